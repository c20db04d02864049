/*
 * Computes what a death takes and how the next continue behaves. deathCost halves positive cash
 * outside caves once pickaxe_pre is held, and flags the inventory's drop-on-death items.
 * caveTriedAgain narrows gaveUp to cave deaths, and fightTriedAgain narrows further to boss
 * fights.
 */
#include "game/simulation/rules/DeathCost.h"

#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/level/Level.h"
#include "game/world/progress/PlayerProgress.h"

namespace zor {

DeathCost deathCost(const PlayerProgress& progress, bool inCave) {
    DeathCost cost;
    if (inCave) return cost;
    if (hasItemAmount("pickaxe_pre", progress.items, 1) && progress.cash > 0) cost.cash = progress.cash / 2;
    cost.haul = progress.inventory.holdsDropOnDeath();
    return cost;
}

bool gaveUp(const World& world) {
    const ActorObject* player = world.player();
    return player && player->lastDamageType == DamageType::Suicide;
}

bool caveTriedAgain(const World& world) { return world.level && world.level->isCave && !gaveUp(world); }

bool fightTriedAgain(const World& world) { return caveTriedAgain(world) && world.bossFightOn(); }

} // namespace zor
