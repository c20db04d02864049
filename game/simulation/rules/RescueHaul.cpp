/*
 * Decides whether a miner is broke enough for the rescue haul, and removes a laid haul when a loot
 * bag lies in reach. needsRescueHaul reads only the progress. withdrawRescueHaulBesideABag scans
 * the world's objects twice: once to collect the haul and the reach points, once to look for a bag
 * near any of them.
 */
#include "game/simulation/rules/RescueHaul.h"

#include "game/definitions/UpgradeDefinition.h"
#include "game/world/World.h"
#include "game/world/level/Level.h"
#include "game/world/progress/PlayerProgress.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zor {

namespace {

bool isResourceOf(const GameObject& object, const char* definitionName) {
    // Both the kind and the definition's name must match; the haul itself is matched by the
    // object's own name instead.
    return object.kind() == GameObjectKind::Resource && object.gameObjectDefinition().name == definitionName;
}

} // namespace

bool needsRescueHaul(const PlayerProgress& progress) {
    const auto ladder = findUpgradeDefinitionOrNull("ladder");
    const std::int32_t ladderPrice = ladder ? ladder->tier(1).goldCost : 0;
    // Both conditions are required. With no ladder defined the price is 0, so only negative cash
    // qualifies.
    return progress.inventory.totalValue() == 0 && progress.cash < ladderPrice;
}

void withdrawRescueHaulBesideABag(World& world) {
    // Where a bag lies within a broke miner's reach: by the haul, or by the lift the town's
    // teleporter takes him back to.
    std::vector<fpVector2> reached;
    // The haul is collected first and removed after the scan, so nothing is removed while the map
    // is iterated.
    std::vector<GameObject*> haul;
    for (const auto& [id, object] : world.gameObjects())
        if (object->kind() == GameObjectKind::Resource && object->name == RescueHaulName) {
            haul.push_back(object);
            reached.push_back(object->getPosition());
        }
    // The return position counts only while the return level is the current one.
    if (world.level && world.progress.returnLevel == world.level->name) reached.push_back(world.progress.returnPosition);
    const auto inReach = [&](const GameObject& bag) {
        return std::any_of(reached.begin(), reached.end(), [&](const fpVector2& place) {
            const fpVector2 apart = bag.getPosition() - place;
            // Squared distances are compared, so no square root is needed: a reach of 320 becomes
            // 102400.
            return apart.dot(apart) <= BesideTheHaul * BesideTheHaul;
        });
    };
    const auto& objects = world.gameObjects();
    const bool bagInReach = std::any_of(objects.begin(), objects.end(), [&](const auto& entry) {
        return isResourceOf(*entry.second, LootBagName) && inReach(*entry.second);
    });
    // With no haul laid, or no bag in reach, nothing is removed.
    if (haul.empty() || !bagInReach) return;
    for (GameObject* ore : haul) world.removeEntity(ore);
    // The queued removals are applied before returning.
    world.processRemovals();
}

} // namespace zor
