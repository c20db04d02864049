/*
 * Builds one English trace line from the boss: its machine's name, its phase counted from 1, and
 * how many of its owned ids isStandingGenerator counts, out of all of them. The line is empty when
 * no fight is on or the boss is not an actor.
 */
#include "game/ui/ingame/FightTraceText.h"

#include "game/simulation/behavior/instructions/BossSupport.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/BehaviorMachine.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zor {

std::string fightTraceText(const World& world) {
    if (!world.bossFightOn()) return std::string();
    const GameObject* found = world.findGameObject(world.bossId);
    if (!found || found->kind() != GameObjectKind::Actor) return std::string();
    const auto& boss = static_cast<const ActorObject&>(*found);
    // Every owned id is counted in the total, whether or not it stands.
    const std::vector<std::int32_t>& ids = boss.ownedEntityIds;
    const auto standing =
        std::count_if(ids.begin(), ids.end(), [&](std::int32_t id) { return isStandingGenerator(world, id); });
    return "sentinel " + (boss.behaviorMachine ? boss.behaviorMachine->name() : std::string("without a machine")) +
           " in phase " + std::to_string(world.bossPhase + 1) + ", " + std::to_string(standing) + " of " +
           std::to_string(ids.size()) + " generators standing";
}

} // namespace zor
