#include "game/simulation/rules/RescueHaul.h"

#include "game/definitions/UpgradeDefinition.h"
#include "game/world/World.h"
#include "game/world/progress/PlayerProgress.h"

#include <algorithm>
#include <cstdint>

namespace zor {

namespace {

bool isResourceOf(const GameObject& object, const char* definitionName) {
    return object.kind() == GameObjectKind::Resource && object.gameObjectDefinition().name == definitionName;
}

} // namespace

bool needsRescueHaul(const PlayerProgress& progress) {
    const auto ladder = findUpgradeDefinitionOrNull("ladder");
    const std::int32_t ladderPrice = ladder ? ladder->tier(1).goldCost : 0;
    return progress.inventory.totalValue() == 0 && progress.cash < ladderPrice;
}

void withdrawRescueHaulBesideABag(World& world) {
    const auto& objects = world.gameObjects();
    const bool bagLies = std::any_of(objects.begin(), objects.end(),
                                     [](const auto& entry) { return isResourceOf(*entry.second, LootBagName); });
    if (!bagLies) return;
    for (const auto& [id, object] : objects)
        if (object->kind() == GameObjectKind::Resource && object->name == RescueHaulName) world.removeEntity(object);
    world.processRemovals();
}

} // namespace zor
