#pragma once
// A shop the game opened, as its screen sells to the player standing at it: one row per
// upgrade group the player may see (the screen's own stock rules), each selling the next
// tier of the group's first upgrade that is not yet maxed; the rows are chosen when the
// shop opens, so an upgrade maxed while it is open stays the row's until the next visit.
//
//     ShopCounter counter(world, "brannoc_forge");
//     ASSERT_TRUE(counter.buy("pickaxe_pre"));
//     counter.close();

#include "game/simulation/rules/ShopStock.h"

#include <string>
#include <vector>

namespace zor {
class World;
}

namespace zor::test {

class ShopCounter {
public:
    ShopCounter(World& world, const std::string& shopName);

    const std::string& name() const { return m_name; }
    // The upgrade each row sells, in the screen's order.
    std::vector<std::string> rows() const;
    bool offers(const std::string& upgrade) const;
    // Buys the next tier of the row selling the upgrade as the screen does: pays its price
    // in money and orbs, raises the count and tells the game (itemGained). False, and
    // nothing changed, when no row sells it or it is maxed, locked or not affordable.
    bool buy(const std::string& upgrade);
    // Refills the player's health as far as the cash goes, when the shop restocks health;
    // false when it does not or nothing changed.
    bool refillHealth();
    bool boughtSomething() const { return m_bought; }
    // Leaves the shop: after a purchase the game is asked to save, as the screen does.
    void close();

private:
    World& m_world;
    std::string m_name;
    std::vector<UpgradeGroup> m_rows;
    std::vector<std::size_t> m_shown;  // per row, the index of the upgrade it sells
    bool m_restocksHealth = false;
    bool m_bought = false;
};

// Buys the next tier of an upgrade as the shop will, whatever a shop offers: pays its price
// in money and orbs, raises the upgrade's count, tells the game through itemGained with the
// upgrade's name and asks for a save. False, and nothing changed, when the upgrade is
// unknown, at its limit or not affordable.
bool buyUpgrade(World& world, const std::string& upgrade);

} // namespace zor::test
