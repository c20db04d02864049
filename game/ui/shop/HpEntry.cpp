#include "game/ui/shop/HpEntry.h"

#include "game/simulation/rules/ShopStock.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"

namespace zor {

HpEntry::HpEntry(SystemComponents& gameContext, ISpriteManager& spriteManager, World& world)
    : CommonBuyUIEntry("item_health", gameContext, spriteManager, world) {
    refresh();
}

float HpEntry::current() const { return world().player() ? world().player()->hitPoints : 0.0f; }
float HpEntry::maximum() const { return world().player() ? world().player()->definition().hitPoints : 0.0f; }

std::string HpEntry::getTitle() const { return localLine("restore_health"); }
std::string HpEntry::getDescription() const { return localLine("restore_health_desc"); }

BuyCost HpEntry::getCost() const {
    const ActorObject* player = world().player();
    return {player ? healthRefillCost(*player) : 0, 0};
}

std::string HpEntry::getAmountText() const {
    const float most = maximum();
    if (most <= 0.0f) return "0%";
    return std::to_string(static_cast<std::int32_t>(current() * 100.0f / most)) + "%";
}

bool HpEntry::canAfford() const { return world().progress.cash > 0; }

bool HpEntry::isMaxed() const { return maximum() <= current(); }

void HpEntry::buy() {
    if (ActorObject* player = world().player()) buyHealthRefill(*player, world().progress);
}

} // namespace zor
