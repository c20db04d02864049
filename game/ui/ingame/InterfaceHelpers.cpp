/*
 * Gives each line in the current language, or its id while no language is loaded, and counts
 * negative viewport indices from the list's end.
 */
#include "game/ui/ingame/InterfaceHelpers.h"

#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/graphics/screen/Screen.h"

namespace zor {

std::string localLine(const std::string& id) {
    return LocalizationHandler::exists() ? LocalizationHandler::instance().getLine(id) : id;
}

int resolveViewport(int index) {
    // With three viewports, -1 gives 2 and -3 gives 0; indices of zero or more pass unchanged.
    return index < 0 ? static_cast<int>(Screen::viewports().size()) + index : index;
}

} // namespace zor
