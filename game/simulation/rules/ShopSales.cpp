/*
 * Builds the rows a shop offers and carries out what a press on a row leads to. The constructor
 * puts the health refill first when the shop restocks health, then one UpgradeGroupItem for each
 * group that shopStock keeps. tryBuy only inspects a row, while buy pays through the row's own
 * buy, fires itemGained and then either takes a tool in hand or counts toward an achievement.
 * leave asks for a save only once buy has run. Rows read and change the World's progress directly,
 * so their costs and states are worked out again on every call.
 */
#include "game/simulation/rules/ShopSales.h"

#include "game/simulation/rules/ShopStock.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"

#include "Framework/store/AchievementStore.h"

#include <algorithm>

namespace zor {

// Both currencies must cover the cost, so a row that costs 0 orbs passes on cash alone.
bool ShopItem::canAfford() const {
    const BuyCost cost = getCost();
    return world().progress.cash >= cost.cash && world().progress.orbs >= cost.orbs;
}

// The price comes from healthRefillCost: for example, 2.5 missing hit points cost ceil(12.5) = 13
// cash.
BuyCost HealthRefillItem::getCost() const {
    const ActorObject* player = world().player();
    return {player ? healthRefillCost(*player) : 0, 0};
}

// Any positive cash is enough, because buyHealthRefill charges at most the cash held and heals
// only what it paid for.
bool HealthRefillItem::canAfford() const { return world().progress.cash > 0; }

bool HealthRefillItem::isMaxed() const {
    const ActorObject* player = world().player();
    return !player || player->definition().hitPoints <= player->hitPoints;
}

void HealthRefillItem::buy() {
    if (ActorObject* player = world().player()) buyHealthRefill(*player, world().progress);
}

// Steps past maxed upgrades but stops at the last one, so m_current stays below the size even when
// every upgrade is maxed; with three upgrades all at their limit, m_current ends at 2.
UpgradeGroupItem::UpgradeGroupItem(std::vector<std::shared_ptr<const UpgradeDefinition>> upgrades, World& world)
    : ShopItem(world), m_upgrades(std::move(upgrades)) {
    while (m_current + 1 < m_upgrades.size() && isMaxed()) ++m_current;
}

std::int32_t UpgradeGroupItem::owned() const { return itemCount(upgrade().name, world().progress.items); }

// A negative count is treated as 0: owning 2 asks for tier 3, and owning none asks for tier 1.
UpgradeDefinition::Tier UpgradeGroupItem::getTier() const {
    // tier() counts from 1 and clamps to the last tier.
    return upgrade().tier(std::max(owned(), 0) + 1);
}

BuyCost UpgradeGroupItem::getCost() const {
    const UpgradeDefinition::Tier tier = getTier();
    return {tier.goldCost, tier.orbCost};
}

bool UpgradeGroupItem::isLocked() const { return upgradeLocked(upgrade(), world().progress.items); }

bool UpgradeGroupItem::isMaxed() const { return owned() >= upgrade().limit; }

// Nothing here checks the price or the limit; callers are expected to check tryBuy first. The
// count grows by one, and m_current does not move on.
void UpgradeGroupItem::buy() {
    const BuyCost cost = getCost();
    PlayerProgress& progress = world().progress;
    progress.cash -= cost.cash;
    progress.orbs -= cost.orbs;
    progress.items.counts[upgrade().name] = owned() + 1;
}

ShopSales::ShopSales(const ShopDefinition& shop, World& world) : m_world(world), m_shopkeeper(shop.character) {
    if (shop.restockHealth) m_items.push_back(std::make_shared<HealthRefillItem>(world));
    for (UpgradeGroup& group : shopStock(shop, world.progress))
        m_items.push_back(std::make_shared<UpgradeGroupItem>(std::move(group), world));
}

// The checks run in this order, so a maxed row is refused as full even when it is also locked or
// too expensive.
ShopSales::Answer ShopSales::tryBuy(const ShopItem& item) {
    if (item.isMaxed()) return item.isHealthRefill() ? Answer::Healthy : Answer::Full;
    if (item.isLocked()) return Answer::Locked;
    if (!item.canAfford()) return Answer::TooExpensive;
    return Answer::Ask;
}

// The flag is set before the purchase, so leave saves even if the row's buy changed nothing.
// itemGained fires after the counts have changed.
void ShopSales::buy(ShopItem& item) {
    m_boughtSomething = true;
    item.buy();
    // The game re-applies upgrades by item name, never by the shown title.
    m_world.itemGained.fire(item.getItemName());
    if (item.isConsumable()) {
        selectToolOf(item);
        return;
    }
    // Only purchases that are not consumable reach this point; the counter is updated only when an
    // achievement counter of that name exists.
    const std::string counter = "cntr_buy_from_" + m_shopkeeper;
    if (hasAchievementCounter(counter)) updateAchievementCounter(1, false, counter);
}

// Takes the first tool whose countedUpgrade matches the item name; with no match, or no player,
// toolIndex stays as it was.
void ShopSales::selectToolOf(const ShopItem& item) {
    ActorObject* player = m_world.player();
    if (!player) return;
    const std::vector<ActorDefinition::Tool>& tools = player->definition().tools;
    const std::string name = item.getItemName();
    for (std::size_t i = 0; i < tools.size(); ++i) {
        if (tools[i].countedUpgrade == name) {
            player->toolIndex = static_cast<std::int32_t>(i);
            return;
        }
    }
}

// A visit without a purchase asks for no save.
void ShopSales::leave() {
    if (m_boughtSomething) m_world.saveRequested.fire();
}

} // namespace zor
