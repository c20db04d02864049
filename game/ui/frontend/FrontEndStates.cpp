/*
 * Implements what the front-end states share: the surface area each state is built with, and the
 * info-level log lines that mark a started state or an opened screen.
 */
#include "game/ui/frontend/FrontEndStates.h"

#include <vector>

#include "Framework/core/log/LogHandler.h"
#include "Framework/graphics/screen/Screen.h"

namespace zor {

iRect firstViewportArea() {
    const std::vector<Screen::Viewport>& viewports = Screen::viewports();
    // Guarded so front() is never read from an empty list.
    if (viewports.empty()) return iRect();
    return iRect(0, 0, std::int32_t(viewports.front().virtualWidth), std::int32_t(viewports.front().virtualHeight));
}

void logStateStarted(const std::string& name) { LogHandler::log(LogHandler::Info, "States", "Started state " + name); }

void logScreenOpened(const std::string& name) { LogHandler::log(LogHandler::Info, "Menus", "Opened screen " + name); }

} // namespace zor
