#include "game/ui/shop/UpgradeEntry.h"

#include <algorithm>
#include <cstdio>

#include "game/simulation/rules/ShopStock.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/world/World.h"

namespace zor {

UpgradeEntry::UpgradeEntry(std::vector<std::shared_ptr<const UpgradeDefinition>> upgrades,
                           SystemComponents& gameContext, ISpriteManager& spriteManager, World& world)
    : CommonBuyUIEntry(std::string(), gameContext, spriteManager, world), m_upgrades(std::move(upgrades)) {
    selectUpgrade();
}

std::int32_t UpgradeEntry::owned() const { return itemCount(upgrade().name, world().progress.items); }

UpgradeDefinition::Tier UpgradeEntry::getTier() const {
    // tier() counts from 1 and clamps to the last tier.
    return upgrade().tier(std::max(owned(), 0) + 1);
}

void UpgradeEntry::showTierIcon() {
    const UpgradeDefinition::Tier& tier = upgrade().tier(std::max(owned(), 0) + 1);
    setIcon(tier.iconSprite.empty() ? upgrade().iconSprite : tier.iconSprite);
}

void UpgradeEntry::selectUpgrade() {
    showTierIcon();
    while (m_current + 1 < m_upgrades.size() && isMaxed()) {
        ++m_current;
        showTierIcon();
    }
    m_isNew = !hasItem(upgrade().name, world().progress.items);
    refresh();
}

std::string UpgradeEntry::getTitle() const { return localLine(getTier().title); }
std::string UpgradeEntry::getItemName() const { return upgrade().name; }
std::string UpgradeEntry::getDescription() const { return localLine(getTier().description); }

BuyCost UpgradeEntry::getCost() const {
    const UpgradeDefinition::Tier tier = getTier();
    return {tier.goldCost, tier.orbCost};
}

std::string UpgradeEntry::getAmountText() const {
    if (!upgrade().consumable) return std::string();
    return std::to_string(owned()) + " / " + std::to_string(upgrade().limit);
}

bool UpgradeEntry::isLocked() const { return upgradeLocked(upgrade(), world().progress.items); }

bool UpgradeEntry::isMaxed() const { return owned() >= upgrade().limit; }
bool UpgradeEntry::isConsumable() const { return upgrade().consumable; }

void UpgradeEntry::buy() {
    const BuyCost cost = getCost();
    PlayerProgress& progress = world().progress;
    progress.cash -= cost.cash;
    progress.orbs -= cost.orbs;
    progress.items.counts[upgrade().name] = owned() + 1;
    showTierIcon();
}

void UpgradeEntry::markSeen() {
    if (!m_isNew) return;
    m_isNew = false;
    world().progress.items.names.insert(upgrade().name);
}

} // namespace zor
