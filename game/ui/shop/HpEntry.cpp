#include "game/ui/shop/HpEntry.h"

#include <algorithm>
#include <cmath>

#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"

namespace zor {
namespace {

// Keeps a whole number of hit points from costing five more than it should, and a paid
// refill from falling just short of a whole point.
constexpr float Epsilon = 1.0f / 8388608.0f; // 2^-23

} // namespace

HpEntry::HpEntry(SystemComponents& gameContext, ISpriteManager& spriteManager, World& world)
    : CommonBuyUIEntry("item_health", gameContext, spriteManager, world) {
    refresh();
}

float HpEntry::current() const { return world().player() ? world().player()->hitPoints : 0.0f; }
float HpEntry::maximum() const { return world().player() ? world().player()->definition().hitPoints : 0.0f; }

std::string HpEntry::getTitle() const { return localLine("restore_health"); }
std::string HpEntry::getDescription() const { return localLine("restore_health_desc"); }

BuyCost HpEntry::getCost() const {
    if (isMaxed()) return {0, 0};
    const float missing = maximum() - current();
    // However little is missing, a refill is never given away.
    const auto cash = static_cast<std::int32_t>(std::ceil(missing * static_cast<float>(CashPerHitPoint) - Epsilon));
    return {std::max(cash, 1), 0};
}

std::string HpEntry::getAmountText() const {
    const float most = maximum();
    if (most <= 0.0f) return "0%";
    return std::to_string(static_cast<std::int32_t>(current() * 100.0f / most)) + "%";
}

bool HpEntry::canAfford() const { return world().progress.cash > 0; }

bool HpEntry::isMaxed() const { return maximum() <= current(); }

void HpEntry::buy() {
    ActorObject* player = world().player();
    // Nothing is sold when nothing is missing (a refill would only take health above the
    // maximum away) or when there is no cash to pay with.
    if (!player || isMaxed()) return;
    const std::int32_t paid = std::min(getCost().cash, world().progress.cash);
    if (paid <= 0) return;
    world().progress.cash -= paid;
    player->hitPoints =
        std::min(maximum(), static_cast<float>(paid) / static_cast<float>(CashPerHitPoint) + player->hitPoints + Epsilon);
}

} // namespace zor
