#pragma once
// A rename that never replaces what stands at the new name: setting a user file aside must
// not overwrite another file set aside before, nor a lock file another game just made.

#include <string>

namespace zor {

// Renames without replacing: false with errno EEXIST when `to` exists, or with the rename's
// errno when it fails otherwise.
bool renameNoReplace(const std::string& from, const std::string& to);

} // namespace zor
