#pragma once
// The texts script nodes show, localized when they are shown, so that they follow a
// change of the language.

#include <string>

namespace zor {

// The line's text in the current language; the empty text for an empty id, and the id
// itself without a localization service (tools, tests).
std::string localizedScriptLine(const std::string& lineId);

} // namespace zor
