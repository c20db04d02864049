#pragma once
// Small services the in-game screens share: localised lines and viewport indices.

#include <string>

namespace zor {

// The line of the current language; the id itself while no language is loaded (tests,
// tools).
std::string localLine(const std::string& id);
// A negative index counts from the end of the viewport list (-1: the last viewport).
int resolveViewport(int index);

} // namespace zor
