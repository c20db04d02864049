#include "game/simulation/rules/RescueHaul.h"

#include "game/definitions/UpgradeDefinition.h"
#include "game/world/World.h"
#include "game/world/progress/PlayerProgress.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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
    std::vector<fpVector2> bags;
    std::vector<GameObject*> haul;
    for (const auto& [id, object] : world.gameObjects()) {
        if (isResourceOf(*object, LootBagName)) bags.push_back(object->getPosition());
        if (object->kind() == GameObjectKind::Resource && object->name == RescueHaulName) haul.push_back(object);
    }
    const auto besideABag = [&](const GameObject* ore) {
        return std::any_of(bags.begin(), bags.end(), [&](const fpVector2& bag) {
            const fpVector2 apart = bag - ore->getPosition();
            return apart.dot(apart) <= BesideTheHaul * BesideTheHaul;
        });
    };
    if (std::none_of(haul.begin(), haul.end(), besideABag)) return;
    for (GameObject* ore : haul) world.removeEntity(ore);
    world.processRemovals();
}

} // namespace zor
