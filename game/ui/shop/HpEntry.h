#pragma once
// Refills the player's health for five cash a missing hit point (a fraction rounded up, at
// least one cash). A player who cannot pay it all gets what the cash buys. Without a
// player, with a maximum of 0 hit points or with health at or above the maximum there is
// nothing to refill: free, maxed, and a purchase changes nothing.

#include "game/ui/shop/CommonBuyUIEntry.h"

namespace zor {

class HpEntry : public CommonBuyUIEntry {
public:
    HpEntry(SystemComponents& gameContext, ISpriteManager& spriteManager, World& world);

    std::string getTitle() const override;
    std::string getItemName() const override { return "hp"; }
    std::string getDescription() const override;
    BuyCost getCost() const override;
    // The whole percent of health, "70%".
    std::string getAmountText() const override;
    // Any cash buys a partial refill.
    bool canAfford() const override;
    bool isMaxed() const override;
    bool isConsumable() const override { return true; }
    void buy() override;

private:
    float current() const;
    float maximum() const;
};

} // namespace zor
