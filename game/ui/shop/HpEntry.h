#pragma once
// The health refill's row (HealthRefillItem): its title, description and the whole percent
// of health the player has.

#include "game/ui/shop/CommonBuyUIEntry.h"

namespace zor {

class HpEntry : public CommonBuyUIEntry {
public:
    HpEntry(std::shared_ptr<HealthRefillItem> refill, SystemComponents& gameContext, ISpriteManager& spriteManager,
            World& world);

    std::string getTitle() const override;
    std::string getDescription() const override;
    // The whole percent of health, "70%".
    std::string getAmountText() const override;
    std::string getIconReference() const override { return "item_health"; }

private:
    World* m_world;
};

} // namespace zor
