/*
 * Buys upgrades and health at a shop the way the game's shop screen does, without the screen. The
 * constructor takes a snapshot of the shop's rows and, for each row, the index of the upgrade it
 * sells. rows(), offers() and buy() all read that snapshot. buy() and the free function buyUpgrade
 * share payForNextTier, which takes the money and raises the count. close() asks the game to save
 * only when something was bought since the last close.
 */
#include "tests/support/game/ShopCounter.h"

#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"

#include <algorithm>

namespace zor::test {

namespace {

// Pays for the next tier and counts it, telling the game; false at the limit or when the
// player cannot pay.
bool payForNextTier(World& world, const UpgradeDefinition& upgrade) {
    PlayerProgress& progress = world.progress;
    const std::int32_t owned = itemCount(upgrade.name, progress.items);
    // The next tier is owned + 1: owning 1 of a limit of 3 sells tier 2.
    if (owned >= upgrade.limit) return false;
    const UpgradeDefinition::Tier& tier = upgrade.tier(owned + 1);
    // Both prices are checked before either is taken, so a purchase the player cannot afford
    // changes nothing.
    if (progress.cash < tier.goldCost || progress.orbs < tier.orbCost) return false;
    progress.cash -= tier.goldCost;
    progress.orbs -= tier.orbCost;
    progress.items.counts[upgrade.name] = owned + 1;
    world.itemGained.fire(upgrade.name);
    return true;
}

} // namespace

ShopCounter::ShopCounter(World& world, const std::string& shopName) : m_world(world), m_name(shopName) {
    // An unknown shop leaves no rows and no health restock, so every purchase returns false.
    if (const auto shop = findShopDefinition(shopName)) {
        m_rows = shopStock(*shop, world.progress);
        m_restocksHealth = shop->restockHealth;
    }
    for (const UpgradeGroup& row : m_rows) {
        // The index stops at the row's last upgrade, so a row whose upgrades are all maxed still
        // shows the last one: in a group of three with the first two maxed, it is index 2.
        std::size_t shown = 0;
        while (shown + 1 < row.size() && itemCount(row[shown]->name, world.progress.items) >= row[shown]->limit) ++shown;
        m_shown.push_back(shown);
    }
}

std::vector<std::string> ShopCounter::rows() const {
    std::vector<std::string> names;
    for (std::size_t row = 0; row < m_rows.size(); ++row) names.push_back(m_rows[row][m_shown[row]]->name);
    return names;
}

bool ShopCounter::offers(const std::string& upgrade) const {
    const std::vector<std::string> names = rows();
    return std::find(names.begin(), names.end(), upgrade) != names.end();
}

bool ShopCounter::buy(const std::string& upgrade) {
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        const UpgradeDefinition& sold = *m_rows[row][m_shown[row]];
        if (sold.name != upgrade) continue;
        // A locked upgrade is refused before any price is checked.
        if (upgradeLocked(sold, m_world.progress.items) || !payForNextTier(m_world, sold)) return false;
        m_bought = true;
        return true;
    }
    return false;
}

bool ShopCounter::refillHealth() {
    ActorObject* player = m_world.player();
    if (!m_restocksHealth || !player) return false;
    const float before = player->hitPoints;
    buyHealthRefill(*player, m_world.progress);
    // Counts as a purchase only when hit points actually rose.
    m_bought = m_bought || player->hitPoints > before;
    return player->hitPoints > before;
}

void ShopCounter::close() {
    // Cleared after the save request, so a second close does not ask again.
    if (m_bought) m_world.saveRequested.fireNoArgs();
    m_bought = false;
}

bool buyUpgrade(World& world, const std::string& upgrade) {
    const auto definition = findUpgradeDefinitionOrNull(upgrade);
    if (!definition || !payForNextTier(world, *definition)) return false;
    // Unlike buy(), this checks no lock and asks for the save straight away.
    world.saveRequested.fireNoArgs();
    return true;
}

} // namespace zor::test
