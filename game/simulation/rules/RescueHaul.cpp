#include "game/simulation/rules/RescueHaul.h"

#include "game/definitions/UpgradeDefinition.h"
#include "game/world/progress/PlayerProgress.h"

#include <cstdint>

namespace zor {

bool needsRescueHaul(const PlayerProgress& progress) {
    const auto ladder = findUpgradeDefinitionOrNull("ladder");
    const std::int32_t ladderPrice = ladder ? ladder->tier(1).goldCost : 0;
    return progress.inventory.totalValue() == 0 && progress.cash < ladderPrice;
}

} // namespace zor
