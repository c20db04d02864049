// The game's rules for gained items, discards, the achievement counters, the debug
// commands of categories "game" and "upgrade", and the quest tracker in the Simulator's
// step, on harness games.

#include "tests/game/simulation/rules/gamerules/GameRulesFixture.h"

#include "game/definitions/ActorDefinition.h"
#include "game/world/entity/ActorObject.h"

#include "Framework/core/debug/DebugFlags.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zor {
namespace {

class PlayRulesTest : public test::GameRulesTest {
protected:
    // The returned reference points into the world's progress, so assigning to its counts changes
    // what the rules read on the next fired event.
    ItemCountMap& items() { return world().progress.items; }
    ActorObject& player() { return *world().player(); }

    // Requests the debug command and runs the step that serves it.
    void runDebugCommand(const char* category, const char* name) {
        // A failed ASSERT here returns only from this helper, not from the calling test, so the
        // test's own expectations still run and report the missing flag again.
        DebugFlag* flag = findDebugFlag(category, name);
        ASSERT_NE(flag, nullptr) << category << " " << name;
        flag->store(true);
        // Setting the flag only requests the command; one step of the harness is what serves it,
        // and the step is expected to clear the flag so the command runs once.
        harness->runSteps(1);
        EXPECT_FALSE(flag->load()) << "served once";
    }
};

// Only an item named exactly as a region's reached item raises that region's counter: a suffix
// ("_x"), a prefix ("reached_deep") and the empty name raise none.
TEST_F(PlayRulesTest, RegionCountersTakeOnlyTheirExactNames) {
    struct Case {
        const char* item;
        std::map<std::string, std::int32_t> counters;
    };
    const Case cases[] = {
        {"reached_mireth", {{"cntr_mireth", 1}, {"cntr_deep_vault", 0}, {"cntr_quellox", 0}}},
        {"reached_deep_vault", {{"cntr_mireth", 0}, {"cntr_deep_vault", 1}, {"cntr_quellox", 0}}},
        {"reached_quellox", {{"cntr_mireth", 0}, {"cntr_deep_vault", 0}, {"cntr_quellox", 1}}},
        {"reached_mireth_x", {{"cntr_mireth", 0}, {"cntr_deep_vault", 0}, {"cntr_quellox", 0}}},
        {"reached_deep", {{"cntr_mireth", 0}, {"cntr_deep_vault", 0}, {"cntr_quellox", 0}}},
        {"", {{"cntr_mireth", 0}, {"cntr_deep_vault", 0}, {"cntr_quellox", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Counters are defined anew for every case; later cases expect 0 where an earlier case
        // left 1, so each case relies on starting from zero.
        test::defineRuleCounters();
        world().itemGained.fire(c.item);
        for (const auto& [counter, value] : c.counters) EXPECT_EQ(test::counterValue(counter), value) << counter;
    }
}

// The counter is handed the number of loadout items owned on every gain. Under maximum it keeps
// the largest (2, 3, then still 3); under add it sums them (2, then 2+3=5, then 5+1=6).
TEST_F(PlayRulesTest, TheFullLoadoutCounterGetsTheSumEachTimeAndItsModeDecides) {
    struct Case {
        const char* name;
        std::int32_t mode;
        std::int32_t afterEach[3];
    };
    // Owned: 2 of the loadout, then 3, then 1 again.
    const Case cases[] = {
        {"maximum", AchievementCounterMaximum, {2, 3, 3}},
        {"add", AchievementCounterAdd, {2, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AchievementFile file;
        // The mode travels as a byte in the counter's definition, hence the narrowing cast.
        file.counters.push_back({"cntr_fully_loaded", std::uint8_t(c.mode), false});
        localAchievements().define(file);
        items().counts = {{"punch_1", 1}, {"pouch_3", 1}, {"lamp_kit", 2}};
        world().itemGained.fire("pouch_3");
        EXPECT_EQ(test::counterValue("cntr_fully_loaded"), c.afterEach[0]);
        items().counts["drill_2"] = 1;
        world().itemGained.fire("drill_2");
        EXPECT_EQ(test::counterValue("cntr_fully_loaded"), c.afterEach[1]);
        items().counts = {{"armor_3", 1}};
        // Even a gain with an empty name makes the rules recount the loadout; here only armor_3 is
        // owned, which gives the 1.
        world().itemGained.fire("");
        EXPECT_EQ(test::counterValue("cntr_fully_loaded"), c.afterEach[2]);
    }
}

TEST_F(PlayRulesTest, AGainedItemUpgradesThePlayerAndThePouch) {
    // The definition's maximum is read before the gain, so the expectations measure the rise from
    // two armor_1.
    const float hitPoints = player().definition().hitPoints;
    player().hitPoints = 1.0f;
    items().counts = {{"armor_1", 2}, {"pouch_1", 2}};
    world().itemGained.fire("armor_1");
    EXPECT_EQ(player().definition().hitPoints, hitPoints + 2.0f);
    EXPECT_EQ(player().hitPoints, hitPoints + 2.0f) << "a raised maximum fills up";
    // The expected 5 is the capacity of 3 that a fresh progress shows in the debug-command cases,
    // plus one for each of the two pouch_1.
    EXPECT_EQ(world().progress.inventory.capacity, 5);
}

// Ladders handed over to a miner whose lamp is out go into his hand, where the status display
// shows them; lamps in hand stay there.
TEST_F(PlayRulesTest, AGainedToolItemGoesIntoAHandWhoseToolIsSpent) {
    // The rules make the miner again from his registered definition with every item gained.
    const std::shared_ptr<ActorDefinition> base = findActorDefinitionPtr(player().definition().name);
    ASSERT_NE(base, nullptr);
    // The destructor puts the registered tools back even when an assertion below ends the test
    // early, so later tests see the unchanged definition.
    struct Restore {
        ActorDefinition& definition;
        std::vector<ActorDefinition::Tool> tools;
        ~Restore() { definition.tools = tools; }
    } restore{*base, base->tools};
    // Tool 0 is counted by "lamp" and tool 1 by "ladder", so a lamp count of 0 marks the hand's
    // tool as spent.
    base->tools.resize(2);
    base->tools[0].countedUpgrade = "lamp";
    base->tools[1].countedUpgrade = "ladder";
    for (const std::int32_t lamps : {0, 2}) {
        SCOPED_TRACE(std::to_string(lamps) + " lamps");
        items().counts = {{"lamp", lamps}, {"ladder", 3}};
        // Both indices are reset so that each pass starts with the lamp in hand.
        player().toolIndex = player().requestedToolIndex = 0;
        world().itemGained.fire("ladder");
        // With no lamps the hand moves to the ladders (index 1); with 2 lamps it stays on 0.
        EXPECT_EQ(player().toolIndex, lamps == 0 ? 1 : 0);
    }
}

// Carrying three slots, a discard clears the chosen slot; only the last slot is removed, shrinking
// the list to 2. Out-of-range indices and a missing pickaxe_pre discard nothing.
TEST_F(PlayRulesTest, ADiscardNeedsTheFirstPickaxeAndASlotOfTheList) {
    struct Case {
        const char* name;
        bool sharpened;
        std::int32_t slot;
        std::size_t slotsLeft;  // the inventory keeps its trailing filled slot
        bool discarded;
    };
    const Case cases[] = {
        {"middle slot", true, 1, 3, true},
        {"last slot", true, 2, 2, true},
        {"without pickaxe_pre", false, 1, 3, false},
        {"index below the list", true, -1, 3, false},
        {"index past the list", true, 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        items().counts.clear();
        if (c.sharpened) items().counts["pickaxe_pre"] = 1;
        carry({{"ore_00", 1}, {"ore_12", 1}, {"ore_20", 1}});
        harness->recordings().cues.clear();
        int changes = 0;
        EventConnection changed = world().inventoryChanged.connect(&changes, [](int* count) { ++*count; });

        world().discardRequested.fire(c.slot);
        const std::vector<InventorySlot>& slots = world().progress.inventory.slots;
        EXPECT_EQ(slots.size(), c.slotsLeft);
        // For the last slot the list has already shrunk, so the index is checked against the size
        // before the slot is read.
        if (c.discarded && c.slot < std::int32_t(slots.size())) {
            EXPECT_TRUE(slots[std::size_t(c.slot)].itemName.empty());
        }
        EXPECT_EQ(changes, c.discarded ? 1 : 0);
        ASSERT_EQ(harness->recordings().cues.size(), c.discarded ? 1u : 0u);
        if (c.discarded) {
            const test::CuePlay& cue = harness->recordings().cues.front();
            EXPECT_EQ(cue.cue, "inventory_discard");
            // The discard cue is played without a world position.
            EXPECT_FALSE(cue.position.has_value());
        }
    }
}

TEST_F(PlayRulesTest, EveryDebugCommandIsDeclaredUnderItsCategory) {
    const std::pair<const char*, const char*> commands[] = {
        {"game", "cash"},          {"game", "exp"},           {"upgrade", "upgradeAll"},
        {"upgrade", "upgradeNone"}, {"upgrade", "upgradeMireth"}, {"upgrade", "upgradeDeepvault"},
        {"upgrade", "upgradeQuellox"}, {"upgrade", "upgradeBoss"}, {"game", "questNext"},
        {"game", "questPrev"}};
    for (const auto& [category, name] : commands) EXPECT_NE(findDebugFlag(category, name), nullptr) << name;
}

TEST_F(PlayRulesTest, DebugCommandsSetTheirCounts) {
    struct Case {
        const char* command;
        std::map<std::string, std::int32_t> counts;  // expected counts; 0 for none
        std::int32_t experience;
        std::int32_t capacity;  // the pouches applied afterwards
    };
    const Case cases[] = {
        {"upgradeNone", {{"pickaxe_1", 0}, {"lamp_kit", 0}}, 0, 3},
        {"upgradeAll", {{"lamp_kit", 2}, {"boots_kit", 2}, {"drill_kit", 2}}, 0, 3},
        {"upgradeMireth", {{"reached_mireth", 1}, {"pickaxe_pre", 1}, {"pickaxe", 1}, {"reached_deep_vault", 0}}, 0, 3},
        {"upgradeDeepvault",
         {{"reached_deep_vault", 1}, {"enable_tube_deepvault", 1}, {"pickaxe_1", 4}, {"pouch_1", 2},
          {"experience_shop_1", 1}, {"reached_mireth", 1}, {"reached_quellox", 0}, {"drill_1", 1}},
         1200, 5},
        {"upgradeQuellox",
         {{"reached_quellox", 1}, {"dynamite", 5}, {"pickaxe_2", 4}, {"pouch_1", 3}, {"pouch_2", 2}, {"drill_1", 2},
          {"punch_1", 1}, {"enable_jump_double", 0}},
         5000, 8},
        // The Quellox set overrides the deep vault's pouch.
        {"upgradeBoss",
         {{"pickaxe_1", 4}, {"pouch_1", 3}, {"pickaxe_3", 3}, {"drill_2", 1}, {"enable_spark_run", 1},
          {"reached_mireth", 1}, {"water_3", 1}},
         12000, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Progress is reset and then given lamp_kit, pickaxe_1 and a weapon index, so
        // "upgradeNone" expecting 0 shows that the command clears counts the player already had.
        world().progress = PlayerProgress();
        items().counts["lamp_kit"] = 1;
        items().counts["pickaxe_1"] = 2;
        player().weaponIndex = 2;
        runDebugCommand("upgrade", c.command);
        for (const auto& [name, count] : c.counts) EXPECT_EQ(itemCount(name, items()), count) << name;
        EXPECT_EQ(world().progress.experience, c.experience);
        EXPECT_EQ(world().progress.inventory.capacity, c.capacity);
        // "upgradeAll" is the only command not expected to reset the weapon to index 0.
        if (std::string(c.command) != "upgradeAll") {
            EXPECT_EQ(player().weaponIndex, 0);
        }
    }
}

// The region's experience acts as a floor: 20000 is above what "upgradeBoss" gives (12000), so it
// stays.
TEST_F(PlayRulesTest, DebugCommandsRaiseExperienceToAtLeastTheRegionsAndGiveMoney) {
    world().progress.experience = 20000;
    runDebugCommand("upgrade", "upgradeBoss");
    EXPECT_EQ(world().progress.experience, 20000);

    world().progress.cash = 5;
    world().progress.orbs = 1;
    // "cash" adds 1000 money and 10 orbs: 5 becomes 1005, 1 becomes 11.
    runDebugCommand("game", "cash");
    EXPECT_EQ(world().progress.cash, 1005);
    EXPECT_EQ(world().progress.orbs, 11);
    // "exp" adds 100: 20000 becomes 20100.
    runDebugCommand("game", "exp");
    EXPECT_EQ(world().progress.experience, 20100);
}

TEST_F(PlayRulesTest, TheQuestTrackerFollowsGoalsButNotWhileASaleRuns) {
    world().progress.questIndex = 0;
    world().progress.cash = 150;
    // With 150 money, the goal of holding 100 is met, and the step's tracker moves quest 0 to 1.
    harness->runSteps(1);
    EXPECT_EQ(world().progress.questIndex, 1) << "100 gold held";

    carry({{"ore_20", 2}});
    simulator().sellInventory();
    // Two ore_20 raise the money from 150 past 200. The loop waits for that, or gives up after 600
    // steps; one more step then runs the tracker while the sale still holds.
    for (int step = 0; step < 600 && world().progress.cash < 200; ++step) harness->runSteps(1);
    harness->runSteps(1);
    EXPECT_EQ(world().progress.questIndex, 1) << "the sale runs";
    // Once the sale has ended, one further step lets the tracker advance to quest 2.
    for (int step = 0; step < 3600 && simulator().saleRunning(); ++step) harness->runSteps(1);
    harness->runSteps(1);
    EXPECT_EQ(world().progress.questIndex, 2);

    world().progress.questIndex = 0;
    world().progress.cash = 0;
    // finishQuests reaches quest 2 from 0 with no money held, so it advances without checking the
    // goals.
    simulator().finishQuests();
    EXPECT_EQ(world().progress.questIndex, 2);
}

} // namespace
} // namespace zor
