/*
 * Resolves a line id through the localization service at each call, so a shown text follows the
 * current language.
 */
#include "game/script/ScriptLines.h"

#include "Framework/core/localization/LocalizationHandler.h"

namespace zor {

std::string localizedScriptLine(const std::string& lineId) {
    if (lineId.empty() || !LocalizationHandler::exists()) return lineId;
    return LocalizationHandler::instance().getLine(lineId);
}

} // namespace zor
