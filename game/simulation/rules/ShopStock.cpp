/*
 * Works out which upgrades a shop shows and what a health refill costs and grants. shopStock
 * filters each group by the player's item counts and experience level; upgradeLocked and
 * holdsRequiredCount use the same counting rule, where a count of 0 means the upgrade's limit. The
 * refill functions turn missing hit points into cash at CashPerHitPoint and back, and Epsilon
 * absorbs float error in both directions.
 */
#include "game/simulation/rules/ShopStock.h"

#include "game/simulation/rules/ExperienceLevels.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/progress/PlayerProgress.h"

#include <algorithm>
#include <cmath>

namespace zor {

namespace {

// Keeps a whole number of hit points from costing five more than it should, and a paid
// refill from falling just short of a whole point.
constexpr float Epsilon = 1.0f / 8388608.0f; // 2^-23

// An upgrade that names no unhiding upgrade is always visible.
bool unhidden(const UpgradeDefinition& upgrade, const ItemCountMap& items) {
    return upgrade.unhiddenByUpgrade.empty() ||
           holdsRequiredCount(upgrade.unhiddenByUpgrade, upgrade.unhiddenByTier, items);
}

} // namespace

// A count of 0 is replaced by the required upgrade's limit; an upgrade that is not found gives 0.
bool holdsRequiredCount(const std::string& upgrade, std::int32_t count, const ItemCountMap& items) {
    if (count == 0) {
        const auto required = findUpgradeDefinitionOrNull(upgrade);
        count = required ? required->limit : 0;
    }
    return hasItemAmount(upgrade, items, count);
}

// The level is worked out once for all groups. An unknown name breaks out of its group, so the
// names after it in that group are never looked at, even known ones.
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

// An upgrade that names no unlocking upgrade is never locked.
bool upgradeLocked(const UpgradeDefinition& upgrade, const ItemCountMap& items) {
    const std::string& unlocking = upgrade.unlockedByUpgrade;
    return !unlocking.empty() && !holdsRequiredCount(unlocking, upgrade.unlockedByTier, items);
}

// The negated test also returns 0 for NaN. Example: 0.1 missing gives 0.5, which rounds up to 1; 3
// missing gives 15. The floor of 1 only matters when the missing amount is so small that, after
// Epsilon is subtracted, the result rounds to 0.
std::int32_t healthRefillCost(const ActorObject& player) {
    const float missing = player.definition().hitPoints - player.hitPoints;
    if (!(missing > 0.0f)) return 0;
    // However little is missing, a refill is never given away.
    const auto cash = static_cast<std::int32_t>(std::ceil(missing * static_cast<float>(CashPerHitPoint) - Epsilon));
    return std::max(cash, 1);
}

// Example: 3 hit points missing (cost 15) with 7 cash pays 7 and heals 7/5 = 1.4, plus Epsilon,
// capped at the maximum. With no cash, or at full health, paid is 0 and nothing changes.
void buyHealthRefill(ActorObject& player, PlayerProgress& progress) {
    const std::int32_t paid = std::min(healthRefillCost(player), progress.cash);
    if (paid <= 0) return;
    progress.cash -= paid;
    player.hitPoints = std::min(player.definition().hitPoints,
                                static_cast<float>(paid) / static_cast<float>(CashPerHitPoint) + player.hitPoints + Epsilon);
}

} // namespace zor
