/*
 * Sets up game-rule tests over the small data listed below. loadGameRulesDefinitions adds that
 * data on top of the shared fixture definitions, once per process, and defineRuleCounters declares
 * the achievement counters the rules update. GameRulesTest's SetUp calls both before it builds a
 * GameHarness with game rules and a session, then steps the harness past the fade-in, so each test
 * gets a new harness over the same registered data. The helpers reach the harness's world,
 * simulator and recorded user-interface calls, counterValue reads a counter back, and carry
 * replaces the player's inventory outright.
 */
#pragma once
// Harness games that play by the game's own rules, over small data of their own:
//
//   experience  level 0 at 0, 1 at 100, 2 at 300 (shop unlock "unlock_tubes": camera to
//               (320, 180), item "tube_pass"), 3 at 600, the last
//   upgrades    "lamp_kit" and "boots_kit" need level 1, "drill_kit" level 2; Limit 2 each;
//               boots_kit's tier is declared free, the others cost 10 cash
//   items       ore_00 worth 10, ore_12 worth 25, ore_20 worth 40, nugget worth 7
//   talks       "weigh_in" (a prospector) and "small_talk"
//   quests      HaveGold 100, HaveGold 200, Scripted

#include "game/definitions/ConversationDefinition.h"
#include "game/definitions/ExperienceDefinition.h"
#include "game/definitions/InventoryItemDefinition.h"
#include "game/definitions/QuestDefinition.h"
#include "game/definitions/UpgradeDefinition.h"
#include "game/simulation/Simulator.h"
#include "game/world/World.h"

#include "Framework/store/AchievementStore.h"
#include "tests/support/game/FixtureDefinitions.h"
#include "tests/support/game/GameHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zor::test {

inline void loadGameRulesDefinitions() {
    // The static lambda runs on the first call only, so the per-test SetUp registers each set of
    // definitions once in the process.
    static const bool loaded = [] {
        loadFixtureDefinitions();
        // Four thresholds make 3 the last level; the special unlock sits at level 2, which starts
        // at 300 experience.
        addDefinitions(experienceRegistry(), "rules experience", R"(
          <Levels><Name>AllLevels</Name><Exp>0, 100, 300, 600</Exp>
            <SpecialUnlocks><Unlock><Level>2</Level><Name>unlock_tubes</Name>
              <CameraTarget>320;180</CameraTarget><UpgradeName>tube_pass</UpgradeName></Unlock></SpecialUnlocks>
          </Levels>)");
        // boots_kit's one tier costs neither gold nor orbs and has no Title attribute, carrying a
        // TitleStringId instead; lamp_kit and drill_kit cost 10 gold. Each Limit of 2 is above the
        // single declared tier.
        addDefinitions(upgradeRegistry(), "rules upgrades", R"(
          <Upgrade><Name>lamp_kit</Name><Limit>2</Limit><LevelRequired>1</LevelRequired>
            <Tiers><Tier Title="title_lamp_kit" Desc="" CostGold="10" CostOrbs="0"/></Tiers></Upgrade>
          <Upgrade><Name>boots_kit</Name><TitleStringId>title_boots_kit</TitleStringId><Limit>2</Limit>
            <LevelRequired>1</LevelRequired><Tiers><Tier Desc="" CostGold="0" CostOrbs="0"/></Tiers></Upgrade>
          <Upgrade><Name>drill_kit</Name><Limit>2</Limit><LevelRequired>2</LevelRequired>
            <Tiers><Tier Title="title_drill_kit" Desc="" CostGold="10" CostOrbs="0"/></Tiers></Upgrade>)");
        // Only nugget gives no MaxCountPerStack.
        addDefinitions(inventoryItemRegistry(), "rules items", R"(
          <InventoryItem><Name>ore_00</Name><Value>10</Value><MaxCountPerStack>99</MaxCountPerStack></InventoryItem>
          <InventoryItem><Name>ore_12</Name><Value>25</Value><MaxCountPerStack>99</MaxCountPerStack></InventoryItem>
          <InventoryItem><Name>ore_20</Name><Value>40</Value><MaxCountPerStack>99</MaxCountPerStack></InventoryItem>
          <InventoryItem><Name>nugget</Name><Value>7</Value></InventoryItem>)");
        // Only weigh_in is marked as a prospector, so tests can tell the two kinds of talk apart.
        addDefinitions(conversationRegistry(), "rules conversations", R"(
          <Conversation><Name>weigh_in</Name><Prospector>true</Prospector>
            <Dialog><Entry><Speaker>miner</Speaker><Text>talk_weigh</Text></Entry></Dialog></Conversation>
          <Conversation><Name>small_talk</Name>
            <Dialog><Entry><Speaker>miner</Speaker><Text>talk_small</Text></Entry></Dialog></Conversation>)");
        // Two HaveGold goals at different values and one Scripted goal that has no value.
        addDefinitions(questRegistry(), "rules quests", R"(
          <Quest><Name>rules_gold_100</Name><Goal Type="HaveGold" Value="100"/></Quest>
          <Quest><Name>rules_gold_200</Name><Goal Type="HaveGold" Value="200"/></Quest>
          <Quest><Name>rules_scripted</Name><Goal Type="Scripted"/></Quest>)");
        return true;
    }();
    (void)loaded;
}

// The counters of the game rules as the shipped achievements define them.
inline void defineRuleCounters() {
    // Six Add counters and one Maximum counter, each with the third field false; define runs again
    // from every SetUp.
    AchievementFile file;
    for (const char* name : {"cntr_mireth", "cntr_deep_vault", "cntr_quellox", "cntr_sell_resources_mireth",
                             "cntr_sell_resources_deepvault", "cntr_sell_resources_quellox"})
        file.counters.push_back({name, AchievementCounterAdd, false});
    file.counters.push_back({"cntr_fully_loaded", AchievementCounterMaximum, false});
    localAchievements().define(file);
}

// A counter that is not defined reads as -1, so a test can tell a missing counter from a defined
// one.
inline std::int32_t counterValue(const std::string& name) {
    const AchievementCounter* counter = localAchievements().findCounter(name);
    return counter ? counter->value : -1;
}

class GameRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        loadGameRulesDefinitions();
        defineRuleCounters();
        HarnessOptions options;
        options.gameRules = true;
        options.withSession = true;
        harness = std::make_unique<GameHarness>(options);
        // Past the first level's fade-in.
        harness->runSteps(5);
    }

    World& world() { return harness->world(); }
    Simulator& simulator() { return harness->simulator(); }
    RecordingUserInterface& userInterface() { return harness->userInterface(); }
    // The prefix is appended to "UserInterface.", so uiCalls("X") lists the recorded calls whose
    // name begins with UserInterface.X.
    std::vector<std::string> uiCalls(const std::string& prefix) {
        return harness->recordings().callsStartingWith("UserInterface." + prefix);
    }
    // Capacity is set to the number of slots given, so the carried inventory has no free slot
    // beyond them.
    void carry(const std::vector<InventorySlot>& slots) {
        world().progress.inventory.slots = slots;
        world().progress.inventory.capacity = std::int32_t(slots.size());
    }

    std::unique_ptr<GameHarness> harness;
};

} // namespace zor::test
