#include "game/simulation/rules/DeathCost.h"

#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/level/Level.h"
#include "game/world/progress/PlayerProgress.h"

namespace zor {

DeathCost deathCost(const PlayerProgress& progress, bool inCave) {
    DeathCost cost;
    if (hasItemAmount("pickaxe_pre", progress.items, 1) && progress.cash > 0) cost.cash = progress.cash / 2;
    cost.haul = !inCave && progress.inventory.holdsDropOnDeath();
    return cost;
}

bool caveTriedAgain(const World& world) {
    const ActorObject* player = world.player();
    const bool gaveUp = player && player->lastDamageType == DamageType::Suicide;
    return world.level && world.level->isCave && !gaveUp;
}

} // namespace zor
