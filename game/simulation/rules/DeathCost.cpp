#include "game/simulation/rules/DeathCost.h"

#include "game/world/progress/PlayerProgress.h"

namespace zor {

DeathCost deathCost(const PlayerProgress& progress, bool inCave) {
    DeathCost cost;
    if (hasItemAmount("pickaxe_pre", progress.items, 1) && progress.cash > 0) cost.cash = progress.cash / 2;
    cost.haul = !inCave && progress.inventory.holdsDropOnDeath();
    return cost;
}

} // namespace zor
