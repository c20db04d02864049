#pragma once
// Sells the next tier of the first upgrade of a group that is not yet maxed. The group's
// later upgrades only appear when the shop opens again after the earlier one was maxed:
// buying the last tier while the shop is open leaves the entry maxed (green).

#include <memory>
#include <vector>

#include "game/definitions/UpgradeDefinition.h"
#include "game/ui/shop/CommonBuyUIEntry.h"

namespace zor {

class UpgradeEntry : public CommonBuyUIEntry {
public:
    // `upgrades`: the group's upgrades the shop kept, in group order (not empty).
    UpgradeEntry(std::vector<std::shared_ptr<const UpgradeDefinition>> upgrades, SystemComponents& gameContext,
                 ISpriteManager& spriteManager, World& world);

    std::string getTitle() const override;
    std::string getItemName() const override;
    std::string getDescription() const override;
    BuyCost getCost() const override;
    // "owned / limit" for a consumable, else empty.
    std::string getAmountText() const override;
    // The unlocking upgrade is held fewer times than its count asks (its limit for a count of 0).
    bool isLocked() const override;
    bool isMaxed() const override;
    bool isNew() const override { return m_isNew; }
    bool isConsumable() const override;
    void buy() override;
    void markSeen() override;

    // Skips maxed upgrades of the group (but never the last), then refreshes.
    void selectUpgrade();
    // The tier the next purchase buys (the last one past the end).
    UpgradeDefinition::Tier getTier() const;
    const UpgradeDefinition& upgrade() const { return *m_upgrades[m_current]; }

private:
    std::int32_t owned() const;
    void showTierIcon();

    std::vector<std::shared_ptr<const UpgradeDefinition>> m_upgrades;
    std::size_t m_current = 0;
    bool m_isNew = false;
};

} // namespace zor
