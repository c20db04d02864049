#pragma once
// A shop as the player buys at it, without a window: its rows (the health refill of a shop
// that restocks health, then one row per upgrade group the player may see), the answer a
// press on a row gets, and what a purchase does to the game. The shop screen shows the rows
// and asks the counter; the stand-in of the screens in the scenarios buys at the same one.
//
//     ShopSales counter(*findShopDefinition("brannoc_forge"), world);
//     ShopItem& row = *counter.items().front();
//     if (counter.tryBuy(row) == ShopSales::Answer::Ask) counter.buy(row);  // after a "Yes"
//     counter.leave();

#include "game/definitions/ShopDefinition.h"
#include "game/definitions/UpgradeDefinition.h"
#include "game/simulation/rules/BuyCost.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zor {

class World;

// What one row sells.
class ShopItem {
public:
    virtual ~ShopItem() = default;

    // The key of the player's item counts.
    virtual std::string getItemName() const = 0;
    virtual BuyCost getCost() const = 0;
    // Cash and orbs both cover the cost.
    virtual bool canAfford() const;
    virtual bool isLocked() const { return false; }
    virtual bool isMaxed() const = 0;
    // Bought again and again: shows how many the player holds, and its tool is taken in
    // hand when bought.
    virtual bool isConsumable() const = 0;
    // Refills the player's health: maxed, it is refused because nothing is missing.
    virtual bool isHealthRefill() const { return false; }
    // Pays and grants one purchase.
    virtual void buy() = 0;

protected:
    explicit ShopItem(World& world) : m_world(&world) {}
    World& world() const { return *m_world; }

private:
    World* m_world;
};

// Refills the player's health for five cash a missing hit point (buyHealthRefill): any cash
// buys what it covers. Without a player, or at full health, it is maxed and free.
class HealthRefillItem final : public ShopItem {
public:
    explicit HealthRefillItem(World& world) : ShopItem(world) {}

    std::string getItemName() const override { return "hp"; }
    BuyCost getCost() const override;
    bool canAfford() const override;
    bool isMaxed() const override;
    bool isConsumable() const override { return true; }
    bool isHealthRefill() const override { return true; }
    void buy() override;
};

// The next tier of the first upgrade of a group that is not yet maxed. The group's later
// upgrades only come forward when the shop opens again: buying the last tier while it is
// open leaves the row maxed.
class UpgradeGroupItem final : public ShopItem {
public:
    // `upgrades`: the group's upgrades the shop kept, in group order (not empty).
    UpgradeGroupItem(std::vector<std::shared_ptr<const UpgradeDefinition>> upgrades, World& world);

    std::string getItemName() const override { return upgrade().name; }
    BuyCost getCost() const override;
    // The unlocking upgrade is held fewer times than its count asks.
    bool isLocked() const override;
    bool isMaxed() const override;
    bool isConsumable() const override { return upgrade().consumable; }
    void buy() override;

    const UpgradeDefinition& upgrade() const { return *m_upgrades[m_current]; }
    std::int32_t owned() const;
    // The tier the next purchase buys (the last one past the end).
    UpgradeDefinition::Tier getTier() const;

private:
    std::vector<std::shared_ptr<const UpgradeDefinition>> m_upgrades;
    std::size_t m_current = 0;
};

class ShopSales {
public:
    // What a press on a row gets, in the order the counter asks: a full row (the health
    // refill at full health: Healthy), a locked one and one the player cannot pay are
    // refused with the shopkeeper's line; anything else is asked about first, in every
    // shop alike: a player who met the question at one shop presses again for its "Yes" at
    // the next, and a purchase made at once took that press for a second one.
    enum class Answer { Full, Healthy, Locked, TooExpensive, Ask };

    ShopSales(const ShopDefinition& shop, World& world);

    const std::string& shopkeeper() const { return m_shopkeeper; }
    const std::vector<std::shared_ptr<ShopItem>>& items() const { return m_items; }
    static Answer tryBuy(const ShopItem& item);
    // Pays for the row and tells the game (itemGained with the item's name); a consumable's
    // tool is taken in hand, any other purchase counts toward the shopkeeper's achievement.
    void buy(ShopItem& item);
    bool boughtSomething() const { return m_boughtSomething; }
    // The player has left the shop: after a purchase the game is asked to save.
    void leave();

private:
    void selectToolOf(const ShopItem& item);

    World& m_world;
    std::string m_shopkeeper;
    std::vector<std::shared_ptr<ShopItem>> m_items;
    bool m_boughtSomething = false;
};

} // namespace zor
