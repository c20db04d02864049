// A sale on the sample data, as the town's prospector starts it: the shipped experience
// table and upgrades carry it to its end, the abilities its levels announce are the
// miner's at once, and the shipped ores count towards the trade achievements.

#include "game/definitions/ActorDefinition.h"
#include "game/definitions/ConversationDefinition.h"
#include "game/simulation/Simulator.h"
#include "game/world/World.h"

#include "Framework/store/AchievementStore.h"

#include "tests/support/game/GameHarness.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

class SampleSale : public ::testing::Test {
protected:
    static test::HarnessOptions townOptions() {
        test::HarnessOptions options(1, "shalebury");
        options.sampleData = true;
        options.gameRules = true;
        // The camera pans to a special unlock, and the sale waits for it.
        options.gameMovement = true;
        return options;
    }

    SampleSale() : harness(townOptions()) { harness.runSteps(5); }

    World& world() { return harness.world(); }

    // Talks to the prospector and steps until the sale is over.
    void sellToTheProspector() {
        world().conversationEnded.fire(conversationRegistry().find("isolde_trade").get());
        ASSERT_TRUE(harness.simulator().saleRunning());
        for (int step = 0; step < 60 * 60 && harness.simulator().saleRunning(); ++step) harness.runSteps(1);
        EXPECT_FALSE(harness.simulator().saleRunning());
    }

    test::GameHarness harness;
};

TEST_F(SampleSale, TheProspectorsTalkSellsTheOreForMoneyAndAsMuchExperience) {
    world().progress.inventory.slots = {{"ore_00", 20}, {"ore_20", 5}};
    const std::int32_t value = std::int32_t(world().progress.inventory.totalValue());
    ASSERT_GT(value, 100) << "enough to reach the first level";
    const std::int32_t cash = world().progress.cash;
    const std::int32_t experience = world().progress.experience;
    const std::size_t saves = harness.rules().count("WorldPersistence.save");

    sellToTheProspector();
    EXPECT_TRUE(world().progress.inventory.slots.empty());
    EXPECT_EQ(world().progress.cash - cash, value);
    EXPECT_EQ(world().progress.experience - experience, value);
    EXPECT_EQ(world().player()->busyFlags & BusyFlag::Sale, 0u);
    EXPECT_EQ(harness.rules().count("WorldPersistence.save"), saves + 1);
}

// "Upgrade unlocked! Steam jump" is the miner's steam jump then and there: not a row at $0
// on some page of a shop, and not only from the next level on.
TEST_F(SampleSale, TheAbilitiesALevelAnnouncesAreTheMinersAtOnce) {
    const ActorObject& player = *world().player();
    ASSERT_FALSE(player.definition().enableRun);
    ASSERT_FALSE(player.definition().enableChargeJump);
    world().progress.experience = 240;
    world().progress.inventory.slots = {{"ore_20", 99}, {"ore_20", 99}};  // to level 4
    sellToTheProspector();
    ASSERT_GE(world().progress.experience, 900);
    ASSERT_LT(world().progress.experience, 2100) << "short of level 6";
    EXPECT_EQ(itemCount("enable_run", world().progress.items), 1);
    EXPECT_EQ(itemCount("enable_charge_jump", world().progress.items), 1);
    EXPECT_EQ(itemCount("enable_jump_double", world().progress.items), 0);
    EXPECT_EQ(itemCount("chargejump_1", world().progress.items), 0) << "priced: it waits in Wenna's shop";
    EXPECT_EQ(world().level->name, "shalebury") << "no level change applied them";
    EXPECT_TRUE(player.definition().enableRun);
    EXPECT_TRUE(player.definition().enableChargeJump);
    EXPECT_FALSE(player.definition().enableDoubleJump);
}

// Each shipped ore raises its trade counter by the count sold, over all its slots, and the
// last pieces sold unlock the counter's achievement.
TEST_F(SampleSale, TheShippedOresRaiseTheirTradeCountersUpToTheirAchievements) {
    struct Case {
        const char* item;
        std::int32_t sold;
        const char* counter;
        const char* achievement;
    };
    const Case cases[] = {{"ore_00", 9, "cntr_sell_resources_mireth", "ach_copper_cart"},
                          {"ore_12", 4, "cntr_sell_resources_deepvault", "ach_silver_scales"},
                          {"ore_20", 3, "cntr_sell_resources_quellox", "ach_starlit_ledger"}};
    loadAchievementDefinitions();
    AchievementStore& store = localAchievements();
    for (const Case& c : cases) {
        const Achievement* achievement = store.findAchievement(c.achievement);
        ASSERT_NE(achievement, nullptr) << c.achievement;
        ASSERT_EQ(achievement->counter, store.findCounter(c.counter)) << c.achievement;
        ASSERT_GT(achievement->threshold, c.sold) << c.achievement;
        store.updateCounter(achievement->threshold - c.sold, true, c.counter);
        EXPECT_FALSE(achievement->unlocked) << c.achievement;
    }
    world().progress.inventory.slots = {{"ore_00", 7}, {"ore_12", 4}, {"ore_20", 3}, {"ore_00", 2}};

    sellToTheProspector();
    for (const Case& c : cases) {
        const Achievement* achievement = store.findAchievement(c.achievement);
        EXPECT_EQ(store.findCounter(c.counter)->value, achievement->threshold) << c.counter;
        EXPECT_TRUE(achievement->unlocked) << c.achievement;
    }
}

} // namespace
} // namespace zor
