#include "game/simulation/rules/ShopStock.h"

#include "game/simulation/rules/ExperienceLevels.h"
#include "game/world/progress/PlayerProgress.h"

namespace zor {

namespace {

bool unhidden(const UpgradeDefinition& upgrade, const ItemCountMap& items) {
    return upgrade.unhiddenByUpgrade.empty() ||
           holdsRequiredCount(upgrade.unhiddenByUpgrade, upgrade.unhiddenByTier, items);
}

} // namespace

bool holdsRequiredCount(const std::string& upgrade, std::int32_t count, const ItemCountMap& items) {
    if (count == 0) {
        const auto required = findUpgradeDefinitionOrNull(upgrade);
        count = required ? required->limit : 0;
    }
    return hasItemAmount(upgrade, items, count);
}

std::vector<UpgradeGroup> shopStock(const ShopDefinition& shop, const PlayerProgress& progress) {
    const std::int32_t level = experienceLevelFor(experienceTable(), progress.experience).index;
    std::vector<UpgradeGroup> stock;
    for (const std::vector<std::string>& group : shop.upgradeGroups) {
        UpgradeGroup kept;
        for (const std::string& name : group) {
            const std::shared_ptr<const UpgradeDefinition> upgrade = findUpgradeDefinitionOrNull(name);
            if (!upgrade) break;
            if (unhidden(*upgrade, progress.items) && level >= upgrade->levelRequired) kept.push_back(upgrade);
        }
        if (!kept.empty()) stock.push_back(std::move(kept));
    }
    return stock;
}

bool upgradeLocked(const UpgradeDefinition& upgrade, const ItemCountMap& items) {
    const std::string& unlocking = upgrade.unlockedByUpgrade;
    return !unlocking.empty() && !holdsRequiredCount(unlocking, upgrade.unlockedByTier, items);
}

} // namespace zor
