// Upgrade counts are bounded by what the data lets a player own: a save holding more (a
// pouch count of 200 emptied the pack bar) is brought into range with a note naming it, and
// play gives no more than a save may hold.

#include "game/definitions/UpgradeDefinition.h"
#include "game/world/progress/ItemCountMap.h"
#include "game/world/progress/OwnedCounts.h"
#include "game/world/progress/PlayerProgress.h"
#include "tests/game/world/progress/ProgressFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zor {
namespace {

// A pouch bought in two of its three tiers (its limit says 2), boots of one tier and no
// limit, dynamite as a counted stock of at most 5 a purchase.
void loadFixtureUpgrades() {
    static const bool loaded = [] {
        const std::string tier = R"(<Tier Desc="d" CostGold="10" CostOrbs="0"/>)";
        upgradeRegistry().loadText(
            "fixture upgrades",
            "<UpgradeDefinitions>"
            "<Upgrade><Name>up_fixture_pouch</Name><TitleStringId>t</TitleStringId><Limit>2</Limit><Tiers>" +
                tier + tier + tier +
                "</Tiers></Upgrade>"
                "<Upgrade><Name>up_fixture_boots</Name><TitleStringId>t</TitleStringId><Tiers>" +
                tier +
                "</Tiers></Upgrade>"
                "<Upgrade><Name>up_fixture_dynamite</Name><TitleStringId>t</TitleStringId>"
                "<Consumable>true</Consumable><Limit>5</Limit><Tiers>" +
                tier + "</Tiers></Upgrade></UpgradeDefinitions>");
        return true;
    }();
    (void)loaded;
}

class OwnedCountsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::loadProgressDefinitions();
        loadFixtureUpgrades();
    }
};

TEST_F(OwnedCountsTest, ASavedCountAboveAnUpgradesLimitIsBroughtToItWithANote) {
    struct Case {
        const char* name;
        std::int32_t saved;
        std::int32_t read;
    };
    const Case cases[] = {
        {"up_fixture_pouch", 200, 2},  {"up_fixture_pouch", 3, 2},      {"up_fixture_pouch", 2, 2},
        {"up_fixture_boots", 3, 1},    {"up_fixture_boots", 1, 1},      {"up_fixture_boots", 0, 0},
        // A stock is no tier: the dynamite a player carries is counted, not bought up to a level.
        {"up_fixture_dynamite", 40, 40},
        // Items that are no upgrade are counted as they come.
        {"fixture_gem", 255, 255},     {"no_such_upgrade", 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.saved));
        PlayerProgress saved;
        saved.items.counts = {{c.name, c.saved}};
        StringTableDynamic names;
        ByteWriter writer(64);
        saved.write(writer, names);
        PlayerProgress read;
        RangeNotes notes;
        ByteReader reader = test::readerOf(test::bytesOf(writer));
        read.read(reader, test::tableOf(names.strings()), PlayerProgress::SecretsVersion, &notes);
        EXPECT_FALSE(reader.overflow());
        EXPECT_EQ(itemCount(c.name, read.items), c.read);
        if (c.read == c.saved) {
            EXPECT_TRUE(notes.empty()) << notes.front();
        } else {
            EXPECT_EQ(notes, (RangeNotes{"upgrade " + std::string(c.name) + " " + std::to_string(c.saved) +
                                         " is outside 0 to " + std::to_string(c.read) + " and is taken as " +
                                         std::to_string(c.read)}));
        }
    }
}

// Play stops where a save would: an upgrade found after it was bought to its limit stays at
// the limit, so that no honest save is ever brought down with a warning.
TEST_F(OwnedCountsTest, GainingStopsAtWhatMayBeOwned) {
    ItemCountMap items;
    std::vector<bool> gained;
    for (int i = 0; i < 4; ++i) gained.push_back(gainOwnedItem(items, "up_fixture_pouch"));
    EXPECT_EQ(gained, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(itemCount("up_fixture_pouch", items), 2);
    EXPECT_TRUE(gainOwnedItem(items, "up_fixture_boots"));
    EXPECT_FALSE(gainOwnedItem(items, "up_fixture_boots"));
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(gainOwnedItem(items, "up_fixture_dynamite"));
    EXPECT_EQ(itemCount("up_fixture_dynamite", items), 7);
    items.counts["fixture_gem"] = ItemCountMap::MaxRecordCount - 1;
    EXPECT_TRUE(gainOwnedItem(items, "fixture_gem"));
    EXPECT_FALSE(gainOwnedItem(items, "fixture_gem")) << "a save holds no more";
}

} // namespace
} // namespace zor
