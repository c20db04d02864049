#pragma once
// What the front end's game states share: their area and the log lines program tests and
// developers follow them by.

#include <string>

#include "Framework/core/math/Rect.h"

namespace zor {

// (0, 0, width, height) of viewport 0 in whole virtual units; empty without viewports.
iRect firstViewportArea();

// "Started state <name>", at info level.
void logStateStarted(const std::string& name);
// "Opened screen <name>", at info level; screens are named by their layout.
void logScreenOpened(const std::string& name);

} // namespace zor
