// Every row of the game's shops shows its whole name in the row's own font, in every
// language, measured with the real font: German names once showed only their first word
// ("Langbrennende" for "Langbrennende Lampe"), the rest wrapped onto a line the row has no
// room for, and then shrunk into a narrow font beside two prices side by side.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Framework/menu/LabelMenuItem.h"
#include "game/ui/shop/HpEntry.h"
#include "game/ui/shop/UpgradeEntry.h"
#include "game/ui/shop/ValueCounterLabel.h"
#include "tests/game/ui/LabelText.h"
#include "tests/game/ui/shop/ShopFixture.h"

namespace zor::test {
namespace {

class ShopRowNames : public ShopFixture {
protected:
    // Every row a shop of the game can show: its health refill, then each upgrade of each
    // group at each of its tiers, as it stands in the row once the tiers before are owned.
    std::vector<std::unique_ptr<CommonBuyUIEntry>> rowsOf(const ShopDefinition& shop) {
        std::vector<std::unique_ptr<CommonBuyUIEntry>> rows;
        if (shop.restockHealth) {
            setHealth(20.0f, 10.0f);
            rows.push_back(std::make_unique<HpEntry>(std::make_shared<HealthRefillItem>(world), *components, *ui, world));
        }
        for (const std::vector<std::string>& names : shop.upgradeGroups)
            for (const std::string& name : names) {
                const auto upgrade = findUpgradeDefinitionOrNull(name);
                if (!upgrade) {
                    ADD_FAILURE() << shop.character << "'s shop names the unknown upgrade " << name;
                    continue;
                }
                for (std::int32_t owned = 0; owned < std::int32_t(upgrade->tiers.size()); ++owned) {
                    own(name, owned);
                    rows.push_back(std::make_unique<UpgradeEntry>(
                        std::make_shared<UpgradeGroupItem>(group({name.c_str()}), world), *components, *ui, world));
                }
                own(name, 0);
            }
        return rows;
    }
};

// Each row's name as drawn: every letter of it, inside its box and left of the prices.
TEST_F(ShopRowNames, EveryRowOfBothShopsShowsItsWholeNameInEveryLanguage) {
    world.progress.cash = 100000;
    world.progress.orbs = 100;
    std::size_t checked = 0;
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(localization->setLanguage(language));
        for (const char* shopName : {"brannoc_forge", "wenna_supplies", "wenna_supplies_late"}) {
            const auto shop = findShopDefinition(shopName);
            ASSERT_NE(shop, nullptr) << shopName;
            for (const auto& row : rowsOf(*shop)) {
                row->update(UpdateRecord());
                const std::string title = row->getTitle();
                SCOPED_TRACE(shopName + std::string(": \"") + title + "\"");
                const LabelMenuItem* name = nullptr;
                for (const char* item : {"label_item_name", "label_item_name_narrow"}) {
                    const auto* label = row->root().findItemOf<LabelMenuItem>(item);
                    if (label && label->visible() && label->textMesh() && !label->textMesh()->text.empty()) {
                        EXPECT_EQ(name, nullptr) << "one name shows, not one over the other";
                        name = label;
                    }
                }
                ASSERT_NE(name, nullptr) << "a name shows";
                EXPECT_EQ(name, row->root().findItemOf<LabelMenuItem>("label_item_name"))
                    << "in the row's font, not shrunk into the narrow one";
                EXPECT_EQ(name->textMesh()->text, title);
                EXPECT_TRUE(drawsEveryLetter(*name));
                const fpRect box = name->getHitBounds();
                const fpRect text = placedTextBox(*name);
                EXPECT_GE(text.x, box.x - 0.5f);
                EXPECT_LE(text.right(), box.right() + 0.5f) << "drawn inside the name's box";
                std::vector<fpRect> prices;
                for (const char* column : {"label_col1", "label_col2"}) {
                    const auto* price = row->root().findItemOf<LabelMenuItem>(column);
                    if (price && price->visible()) {
                        prices.push_back(placedTextBox(*price));
                        EXPECT_LT(text.right(), prices.back().x) << "clear of the price in " << column;
                    }
                }
                if (prices.size() == 2) {
                    EXPECT_TRUE(prices[0].bottom() <= prices[1].y || prices[1].bottom() <= prices[0].y)
                        << "two prices apart, one over the other";
                }
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 40u);
    EXPECT_TRUE(localization->setLanguage("en"));
}

} // namespace
} // namespace zor::test
