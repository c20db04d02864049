/*
 * Picks a variant of the line by whether the death cost cash and whether it left a haul; the
 * amount is formatted in only for the variants that hold cash.
 */
#include "game/ui/ingame/DeathCostText.h"

#include "Framework/core/localization/LocalizedFormat.h"
#include "game/simulation/rules/DeathCost.h"
#include "game/ui/ingame/InterfaceHelpers.h"

namespace zor {

std::string deathCostText(const std::string& lineId, const DeathCost& cost) {
    const bool coin = cost.cash > 0;
    if (!coin) return localLine(lineId + (cost.haul ? "_haul" : "_nothing"));
    return (LocalizedFormat(cost.haul ? lineId : lineId + "_coin") % cost.cash).str();
}

} // namespace zor
