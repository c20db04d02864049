#pragma once
// The row of an upgrade group (UpgradeGroupItem): the title, description and icon of the
// tier the next purchase buys, "owned / limit" for a consumable, and the "new" badge of an
// upgrade the player has not seen yet.

#include "game/ui/shop/CommonBuyUIEntry.h"

namespace zor {

class UpgradeEntry : public CommonBuyUIEntry {
public:
    UpgradeEntry(std::shared_ptr<UpgradeGroupItem> group, SystemComponents& gameContext, ISpriteManager& spriteManager,
                 World& world);

    std::string getTitle() const override;
    std::string getDescription() const override;
    // "owned / limit" for a consumable, else empty.
    std::string getAmountText() const override;
    std::string getIconReference() const override;
    bool isNew() const override { return m_isNew; }
    void markSeen() override;

    const UpgradeDefinition& upgrade() const { return m_group->upgrade(); }

private:
    std::shared_ptr<UpgradeGroupItem> m_group;
    World* m_world;
    bool m_isNew = false;
};

} // namespace zor
