// The shop's rows over small upgrade definitions: what they show, when they are maxed,
// locked or new, and what a purchase changes.

#include <cmath>

#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/menu/LabelMenuItem.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/ui/shop/HpEntry.h"
#include "game/ui/shop/UpgradeEntry.h"
#include "tests/game/ui/shop/ShopFixture.h"

namespace zor::test {
namespace {

// Fixture with helpers that build shop rows over the fixture's test definitions and read the rows'
// widgets by item name.
class ShopEntriesTest : public ShopFixture {
protected:
    // The group is made of the named definitions in the order given; group() pushes each lookup
    // result as it is, so an unknown name becomes a null element rather than a failure here.
    std::unique_ptr<UpgradeEntry> upgradeEntry(std::initializer_list<const char*> names) {
        return std::make_unique<UpgradeEntry>(std::make_shared<UpgradeGroupItem>(group(names), world), *components, *ui,
                                              world);
    }
    // A missing item counts as not shown, so an expectation of "hidden" also passes when the
    // layout has no such item.
    static bool shown(const CommonBuyUIEntry& entry, const char* item) {
        const AbstractMenuItem* found = entry.root().findItem(item);
        return found && found->visible();
    }
    // Returns an empty string both for a label with empty text and for an item that is missing, is
    // no LabelMenuItem or has no text mesh.
    static std::string text(const CommonBuyUIEntry& entry, const char* item) {
        const auto* label = entry.root().findItemOf<LabelMenuItem>(item);
        return label && label->textMesh() ? label->textMesh()->text : std::string();
    }
    // The found item is dereferenced unchecked, so the item must exist in the row's layout; only
    // its currency child may be absent, which reads as false.
    static bool onFrame(const CommonBuyUIEntry& entry, const char* item, const char* frame) {
        Sprite* currency = entry.root().findItem(item)->node()->findCurrencyChild();
        return currency && static_cast<int>(currency->currentFrame()) == currency->getAnimationFirstFrame(frame);
    }
};

// Health at 10 of 10 means nothing is missing, so the row is maxed, costs 0 and stays at
// brightness 1 although the cash is 0.
TEST_F(ShopEntriesTest, FullHealthStaysBrightIsNeverGreenAndIsMaxed) {
    setHealth(10.0f, 10.0f);
    world.progress.cash = 0;
    HpEntry entry(std::make_shared<HealthRefillItem>(world), *components, *ui, world);
    EXPECT_TRUE(entry.isMaxed());
    EXPECT_FLOAT_EQ(entry.brightness(), 1.0f) << "a maxed row is never dimmed, even unaffordable";
    EXPECT_FALSE(shown(entry, "label_bg_green")) << "health is consumable";
    EXPECT_EQ(text(entry, "label_item_percentage"), "100%");
    EXPECT_EQ(entry.getCost().cash, 0);
}

// Trace at five cash a point: 20 maximum and 10 current leave 10 points missing, so the cost is
// 50. Any positive cash buys some health, so 3 cash makes the row affordable.
TEST_F(ShopEntriesTest, HealthCostsFiveAPointAndAPartialRefillTakesWhatTheCashBuys) {
    setHealth(20.0f, 10.0f);
    world.progress.cash = 3;
    HpEntry entry(std::make_shared<HealthRefillItem>(world), *components, *ui, world);
    EXPECT_EQ(entry.getCost().cash, 50);
    EXPECT_TRUE(entry.canAfford()) << "any cash buys part of it";
    entry.item().buy();
    EXPECT_EQ(world.progress.cash, 0);
    // 3 cash at five a point buys 0.6 of a point, so 10 becomes 10.6 and the cash falls to 0.
    EXPECT_NEAR(player->hitPoints, 10.6f, 1e-5f);
    // 9.4 points are left, and 9.4 times 5 is 47.
    EXPECT_EQ(entry.getCost().cash, 47) << "a fraction of a point costs a whole five";
    world.progress.cash = 100;
    entry.item().buy();
    // The second purchase pays the whole 47 out of 100 and stops at the maximum of 20.
    EXPECT_EQ(world.progress.cash, 53);
    EXPECT_FLOAT_EQ(player->hitPoints, 20.0f) << "never above the maximum";
    setHealth(20.0f, 19.0f);
    EXPECT_EQ(entry.getCost().cash, 5) << "a whole point costs exactly five";
}

// A real refill is never free, and nothing is sold when nothing is missing: health above
// the maximum stays, and debt neither pays nor takes health.
TEST_F(ShopEntriesTest, HealthIsNeverSoldForNothingNorWhenNothingIsMissing) {
    struct Case {
        const char* name;
        float maximum, current;
        std::int32_t cash;
        std::int32_t cost;
        bool maxed;
        std::int32_t cashAfter;
        float healthAfter;
    };
    // The largest float below 0.25, so only one step of float precision is missing; the case
    // expects a cost of 1, not 0, and the purchase then fills health to exactly 0.25 for one cash.
    const float justShort = std::nextafter(0.25f, 0.0f);
    const Case cases[] = {
        {"a sliver missing costs one", 0.25f, justShort, 10, 1, false, 9, 0.25f},
        {"above the maximum", 10.0f, 12.0f, 10, 0, true, 10, 12.0f},
        {"exactly full", 10.0f, 10.0f, 10, 0, true, 10, 10.0f},
        {"in debt", 10.0f, 5.0f, -20, 25, false, -20, 5.0f},
        {"no cash", 10.0f, 5.0f, 0, 25, false, 0, 5.0f},
    };
    // Each case sets health and cash before it builds its own entry, and SCOPED_TRACE tags any
    // failure with the case's name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setHealth(c.maximum, c.current);
        world.progress.cash = c.cash;
        HpEntry entry(std::make_shared<HealthRefillItem>(world), *components, *ui, world);
        EXPECT_EQ(entry.getCost().cash, c.cost);
        EXPECT_EQ(entry.isMaxed(), c.maxed);
        entry.item().buy();
        EXPECT_EQ(world.progress.cash, c.cashAfter);
        EXPECT_FLOAT_EQ(player->hitPoints, c.healthAfter);
    }
}

// A maximum of zero yields "0%" with a cost of 0 and a maxed row, so the percentage is never
// computed against a zero maximum.
TEST_F(ShopEntriesTest, WithoutMaximumHealthTheRowIsEmptyFreeAndMaxed) {
    setHealth(0.0f, 0.0f);
    HpEntry entry(std::make_shared<HealthRefillItem>(world), *components, *ui, world);
    EXPECT_EQ(entry.getAmountText(), "0%");
    EXPECT_EQ(entry.getCost().cash, 0);
    EXPECT_TRUE(entry.isMaxed());
}

// The test_tiers definition reads a limit of 2, its tier count. Owning 5, three past that, still
// shows the second tier's title and its price of 20 cash and 1 orb, and the maxed row turns its
// background green and hides its price.
TEST_F(ShopEntriesTest, LimitZeroIsTheTierCountAndACountPastTheEndKeepsTheLastTier) {
    EXPECT_EQ(findUpgradeDefinitionOrNull("test_tiers")->limit, 2);
    auto entry = upgradeEntry({"test_tiers"});
    EXPECT_EQ(entry->getTitle(), localLine("up_drill"));
    EXPECT_EQ(entry->getCost().cash, 10);
    own("test_tiers", 5);
    entry->refresh();
    EXPECT_TRUE(entry->isMaxed());
    EXPECT_EQ(entry->getTitle(), localLine("up_pickaxe"));
    EXPECT_EQ(entry->getCost().cash, 20);
    EXPECT_EQ(entry->getCost().orbs, 1);
    EXPECT_TRUE(shown(*entry, "label_bg_green"));
    EXPECT_FALSE(shown(*entry, "label_col2")) << "a maxed upgrade shows no price";
}

// With test_first owned once, its single tier is maxed, so the group row moves on to test_second
// at 7 cash. Buying test_first from a row built while it was unowned takes 100 − 5 = 95 and sets
// its count to 1, yet that row goes on naming test_first after refresh.
TEST_F(ShopEntriesTest, AGroupShowsItsFirstUpgradeNotYetMaxed) {
    own("test_first", 1);
    auto entry = upgradeEntry({"test_first", "test_second"});
    EXPECT_EQ(entry->getItemName(), "test_second");
    EXPECT_EQ(entry->getCost().cash, 7);
    world.progress.cash = 100;
    auto fresh = upgradeEntry({"test_first", "test_second"});
    own("test_first", 0);
    auto first = upgradeEntry({"test_first", "test_second"});
    first->item().buy();
    first->refresh();
    EXPECT_EQ(first->getItemName(), "test_first") << "the open shop keeps the maxed upgrade";
    EXPECT_TRUE(shown(*first, "label_bg_green"));
    EXPECT_EQ(world.progress.cash, 95);
    EXPECT_EQ(itemCount("test_first", world.progress.items), 1);
}

// Free is still a price: test_free shows "0" in the second column on the coin frame, with the
// first column hidden. With one test_tiers owned, the second tier shows 20 on coins in column 2
// and 1 on orbs in column 1.
TEST_F(ShopEntriesTest, PricesShowInTheirColumnsWithTheirCurrency) {
    auto free = upgradeEntry({"test_free"});
    EXPECT_TRUE(shown(*free, "label_col2"));
    EXPECT_FALSE(shown(*free, "label_col1"));
    EXPECT_EQ(text(*free, "label_col2"), "0");
    EXPECT_TRUE(onFrame(*free, "label_col2", "coins"));

    own("test_tiers", 1);
    auto both = upgradeEntry({"test_tiers"});
    EXPECT_EQ(text(*both, "label_col2"), "20");
    EXPECT_TRUE(onFrame(*both, "label_col2", "coins"));
    EXPECT_EQ(text(*both, "label_col1"), "1");
    EXPECT_TRUE(onFrame(*both, "label_col1", "orbs"));
}

// A row the shop refuses as full names no price: the healing at full health read "0", a
// full stack of goods the price of one more. A row with something left to buy keeps it.
TEST_F(ShopEntriesTest, AFullRowShowsNoPrice) {
    struct Case {
        const char* what;
        float health;  // of 20; below 0 for the pack's row
        std::int32_t packs;
        const char* price;  // empty: none shown
    };
    // A health of −1 selects the test_pack row. Its limit is 9, so owning 9 shows no price, and
    // owning 8 shows one pack's price of 2.
    const Case cases[] = {
        {"healing at full health", 20.0f, 0, ""},
        {"healing a point short", 19.0f, 0, "5"},
        {"a full stack of packs", -1.0f, 9, ""},
        {"one pack short of full", -1.0f, 8, "2"},
    };
    world.progress.cash = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CommonBuyUIEntry> entry;
        if (c.health >= 0.0f) {
            setHealth(20.0f, c.health);
            entry = std::make_unique<HpEntry>(std::make_shared<HealthRefillItem>(world), *components, *ui, world);
        } else {
            own("test_pack", c.packs);
            entry = upgradeEntry({"test_pack"});
        }
        // None of these rows costs orbs, so the orb column stays hidden in every case.
        EXPECT_FALSE(shown(*entry, "label_col1"));
        // The price string's first character decides whether the cash column is expected to show
        // at all.
        EXPECT_EQ(shown(*entry, "label_col2"), *c.price != '\0');
        if (*c.price) {
            EXPECT_EQ(text(*entry, "label_col2"), c.price);
        }
    }
}

// test_locked is unlocked by test_unlocker with a tier of 0, and test_unlocker has two tiers, so
// only a count of 2 unlocks it. The 1000 cash covers the 500 price, so the 0.5 brightness comes
// from the lock alone.
TEST_F(ShopEntriesTest, UnlockedByCountZeroLocksUntilTheUnlockingUpgradeIsMaxed) {
    world.progress.cash = 1000;
    for (const auto& [count, locked] : {std::pair{0, true}, std::pair{1, true}, std::pair{2, false}}) {
        SCOPED_TRACE(count);
        own("test_unlocker", count);
        auto entry = upgradeEntry({"test_locked"});
        EXPECT_EQ(entry->isLocked(), locked);
        EXPECT_EQ(shown(*entry, "label_locked"), locked);
        EXPECT_EQ(shown(*entry, "label_col2"), !locked);
        EXPECT_FLOAT_EQ(entry->brightness(), locked ? 0.5f : 1.0f);
    }
}

// With 6 cash, test_first at 5 is affordable and bright, while test_tiers at 10 is dimmed to 0.5.
// Highlighting brings both to brightness 1, and the background colour is what keeps telling them
// apart.
TEST_F(ShopEntriesTest, HighlightShowsRedForWhatCannotBeBoughtAndBrownOtherwise) {
    world.progress.cash = 6;
    auto cheap = upgradeEntry({"test_first"});
    auto dear = upgradeEntry({"test_tiers"});
    EXPECT_FLOAT_EQ(cheap->brightness(), 1.0f);
    EXPECT_FLOAT_EQ(dear->brightness(), 0.5f) << "not affordable";
    for (CommonBuyUIEntry* entry : {static_cast<CommonBuyUIEntry*>(cheap.get()), static_cast<CommonBuyUIEntry*>(dear.get())}) {
        entry->highlighted = true;
        // The highlighted flag alone does not change the row; refreshHighlight applies it.
        entry->refreshHighlight();
        EXPECT_FLOAT_EQ(entry->brightness(), 1.0f);
    }
    EXPECT_TRUE(shown(*cheap, "label_bg_brown"));
    EXPECT_FALSE(shown(*cheap, "label_bg_red"));
    EXPECT_TRUE(shown(*dear, "label_bg_red"));
    EXPECT_FALSE(shown(*dear, "label_bg_brown"));
}

// Seeing the upgrade is recorded in world.progress.items, which makes hasItem true and keeps a row
// built afterwards from being new. The badge's alpha is about 0.5 after 0.5 s and the badge is
// disabled by 1.1 s, so the fade lasts between 0.5 and 1.1 s.
TEST_F(ShopEntriesTest, ANewUpgradeIsMarkedUntilSeenAndItsBadgeFadesOut) {
    auto entry = upgradeEntry({"test_first"});
    Sprite* badge = entry->root().findItem("label_newitem")->node();
    EXPECT_TRUE(entry->isNew());
    EXPECT_TRUE(badge->enabled());
    entry->markSeen();
    EXPECT_FALSE(entry->isNew());
    EXPECT_TRUE(hasItem("test_first", world.progress.items));
    run(*entry, 0.5f);
    EXPECT_TRUE(badge->enabled());
    EXPECT_NEAR(badge->localState().a, 0.5f, 0.02f);
    run(*entry, 0.6f);
    EXPECT_FALSE(badge->enabled());
    EXPECT_FALSE(upgradeEntry({"test_first"})->isNew()) << "seen stays seen";
}

// A consumable shows its owned count out of its limit, "3 / 9"; a one-tier upgrade shows no
// amount.
TEST_F(ShopEntriesTest, ConsumablesShowTheirAmountAndEveryIconOfTheDataExists) {
    own("test_pack", 3);
    auto pack = upgradeEntry({"test_pack"});
    EXPECT_EQ(text(*pack, "label_item_percentage"), "3 / 9");
    EXPECT_TRUE(shown(*pack, "label_item_percentage"));
    EXPECT_FALSE(shown(*upgradeEntry({"test_first"}), "label_item_percentage"));
    // Warnings are cleared first, so only warnings raised while building the rows below fail the
    // test. The loop covers every registered definition, the game's and the tests', and tiers[0]
    // assumes each has at least one tier.
    warnings.clear();
    for (const auto& upgrade : upgradeRegistry().definitions()) {
        SCOPED_TRACE(upgrade->name);
        auto entry = upgradeEntry({upgrade->name.c_str()});
        EXPECT_EQ(entry->icon() != nullptr, !upgrade->iconSprite.empty() || !upgrade->tiers[0].iconSprite.empty());
    }
    EXPECT_TRUE(warnings.empty());
}

// A zero-size area is replaced after one update by the row's fixed Width and Height, while its
// position of 100, 50 is kept.
TEST_F(ShopEntriesTest, TheRowTakesItsListSize) {
    auto entry = upgradeEntry({"test_pack"});
    entry->setArea(iRect(100, 50, 0, 0));
    run(*entry, 0.1f);
    EXPECT_EQ(entry->area(), iRect(100, 50, CommonBuyUIEntry::Width, CommonBuyUIEntry::Height));
}

} // namespace
} // namespace zor::test
