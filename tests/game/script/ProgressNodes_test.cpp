// The progress and flow actions in a harness game with the game's own level scripts:
// settings, upgrades, quests, profile statistics, portals, saving and quitting.

#include "tests/game/script/HarnessGraph.h"

#include "game/simulation/Game.h"
#include "game/simulation/GameSession.h"

#include "Framework/core/settings/SettingsHandler.h"

#include "tests/support/common/LogCapture.h"

#include <gtest/gtest.h>

namespace zor::test {
namespace {

using Properties = std::map<std::string, PatchGraphValue>;

// Wraps a string as a text property value.
PatchGraphValue text(const std::string& value) { return PatchGraphValue(value); }

// An Always firing every pass into the action, whose result the probe notes.
void actionGraph(HarnessGraph& f, const std::string& type, Properties properties) {
    // The Always has no count and fires in every pass. The probe takes the name "probe", which is
    // run's default. The graph is built here, so any state the node reads while running can still
    // be set after this call.
    f.node(1, "Always");
    f.node(2, type, std::move(properties));
    f.node(3, "Probe").name = "probe";
    f.link(1, 2);
    f.link(2, 3);
    f.build();
}

// Counts the harness's recorded calls that start with the prefix. The count covers every call
// since the harness began, so callers compare it with a count taken before the pass.
std::size_t callCount(HarnessGraph& f, const std::string& prefix) {
    return f.harness.recordings().callsStartingWith(prefix).size();
}

// Unlike callCount, this matches only calls equal to the whole string, in the rules' own list.
std::size_t ruleCallCount(HarnessGraph& f, const std::string& call) {
    const auto& calls = f.harness.rules().calls;
    return std::size_t(std::count(calls.begin(), calls.end(), call));
}

// The setting starts as the text "4". After the pass it holds the int32 5, so the stored value
// changes type.
TEST(ProgressNodes, SettingIncreaseStoresTheNextInteger) {
    HarnessGraph f;
    SettingsHandler& settings = SettingsHandler::instance();
    settings.setValue("Script.Visits", SettingValue(std::string("4")));
    actionGraph(f, "SettingIncrease", {{"Setting", text("Script.Visits")}});
    EXPECT_EQ(f.run("0"), "1");
    const OptionalSettingValue& stored = settings.setting("Script.Visits").Value;
    ASSERT_TRUE(std::holds_alternative<std::int32_t>(stored.value));
    EXPECT_EQ(std::get<std::int32_t>(stored.value), 5);
}

TEST(ProgressNodes, SettingEqualsComparesUnderTheValuesOwnType) {
    struct Case {
        const char* setting;
        const char* value;
        const char* emitted;
    };
    // Text settings compare as text and integer settings as integers. The number 7 matches both
    // "7" and "07" but not "8", and "dawn" matches only "dawn". A setting never set matches
    // neither "" nor "0", and reading it must not create it.
    const Case cases[] = {
        {"Script.NeverSet", "", "0"},
        {"Script.NeverSet", "0", "0"},
        {"Script.Word", "dawn", "1"},
        {"Script.Word", "dusk", "0"},
        {"Script.Number", "7", "1"},
        {"Script.Number", "07", "1"},
        {"Script.Number", "8", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " = '" + c.value + "'");
        HarnessGraph f;
        SettingsHandler& settings = SettingsHandler::instance();
        // SettingsHandler is one shared instance, so both settings are written again for each
        // case.
        settings.setValue("Script.Word", SettingValue(std::string("dawn")));
        settings.setValue("Script.Number", SettingValue(7));
        actionGraph(f, "SettingEquals", {{"Setting", text(c.setting)}, {"Value", text(c.value)}});
        EXPECT_EQ(f.run("0"), c.emitted);
        EXPECT_EQ(settings.settings().count("Script.NeverSet"), 0u);
    }
}

TEST(ProgressNodes, SettingSetStoresTheText) {
    HarnessGraph f;
    actionGraph(f, "SettingSet", {{"Setting", text("Script.Door")}, {"Value", text("open")}});
    EXPECT_EQ(f.run("0"), "1");
    EXPECT_EQ(SettingsHandler::instance().getString("Script.Door"), "open");
}

// The node's smaller "Limit" caps the count; every run still announces the upgrade, and a
// banner goes only with a raised count.
TEST(ProgressNodes, GiveUpgradeRaisesUpToItsLimitAndAlwaysAnnounces) {
    HarnessGraph f;
    actionGraph(f, "GiveUpgrade",
                {{"Upgrade", text("script_lamp")}, {"Limit", text("2")}, {"ShowBanner", PatchGraphValue(true)}});
    const ItemCountMap& items = f.world().progress.items;
    const std::string announced = "GameRules.onItemGained script_lamp";
    const std::string banner = "UserInterface.showBanner banner_upgrade banner_script up_script_lamp 3";
    struct Run {
        std::int32_t count;
        std::size_t announcements;
        std::size_t banners;
    };
    // The totals are cumulative. Passes 1 and 2 raise the count to 1 and then 2, each adding two
    // announcements and one banner. Pass 3 finds the node's Limit of 2 reached, keeps the count,
    // and adds one announcement and no banner.
    const Run runs[] = {{1, 2, 1}, {2, 4, 2}, {2, 5, 2}};
    for (const Run& run : runs) {
        EXPECT_EQ(f.run("0"), "1");
        EXPECT_EQ(itemCount("script_lamp", items), run.count);
        EXPECT_EQ(ruleCallCount(f, announced), run.announcements);
        EXPECT_EQ(callCount(f, banner), run.banners);
    }
}

TEST(ProgressNodes, GiveUpgradeOfAnUnknownUpgradeOnlyAnnouncesIt) {
    HarnessGraph f;
    // An upgrade without a definition gets no count and no banner, but onItemGained is still
    // called once.
    actionGraph(f, "GiveUpgrade", {{"Upgrade", text("no_such_upgrade")}, {"ShowBanner", PatchGraphValue(true)}});
    EXPECT_EQ(f.run("0"), "1");
    EXPECT_EQ(itemCount("no_such_upgrade", f.world().progress.items), 0);
    EXPECT_EQ(ruleCallCount(f, "GameRules.onItemGained no_such_upgrade"), 1u);
    EXPECT_EQ(callCount(f, "UserInterface.showBanner"), 0u);
}

TEST(ProgressNodes, SetUpgradeSetsAnyTierAndAnnouncesIt) {
    HarnessGraph f;
    // Starting at 3, a Tier of 0 lowers the count, so the node sets the tier rather than raising
    // it.
    f.world().progress.items.counts["script_lamp"] = 3;
    actionGraph(f, "SetUpgrade", {{"Upgrade", text("script_lamp")}, {"Tier", text("0")}});
    EXPECT_EQ(f.run("0"), "1");
    EXPECT_EQ(itemCount("script_lamp", f.world().progress.items), 0);
    EXPECT_EQ(ruleCallCount(f, "GameRules.onItemGained script_lamp"), 1u);
}

TEST(ProgressNodes, HasUpgradeComparesTheTier) {
    struct Case {
        const char* upgrade;
        const char* tier;
        bool allowLarger;
        std::int32_t count;
        const char* emitted;
    };
    // At count 3, tier 2 matches only with Allow Larger, tier 3 matches exactly, and tier 4 fails
    // even with Allow Larger. At count 0, tier 0 matches for script_lamp, but the upgrade without
    // a definition fails even with Allow Larger.
    const Case cases[] = {
        {"script_lamp", "2", false, 3, "0"}, {"script_lamp", "2", true, 3, "1"}, {"script_lamp", "3", false, 3, "1"},
        {"script_lamp", "4", true, 3, "0"},  {"script_lamp", "0", false, 0, "1"}, {"no_such_upgrade", "0", true, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.upgrade) + " tier " + c.tier + (c.allowLarger ? " or more" : "") + " at " +
                     std::to_string(c.count));
        HarnessGraph f;
        // The count is written even for the unknown upgrade, so its false result cannot come from
        // a missing count.
        f.world().progress.items.counts[c.upgrade] = c.count;
        actionGraph(f, "HasUpgrade",
                    {{"Upgrade", text(c.upgrade)}, {"Tier", text(c.tier)}, {"Allow Larger", PatchGraphValue(c.allowLarger)}});
        EXPECT_EQ(f.run("0"), c.emitted);
    }
}

// QuestNext moves the line into [MinQuest, MaxQuest] and one step along, never beyond.
TEST(ProgressNodes, QuestNextMovesIntoItsWindowAndOneStepAlong) {
    // Quests by their place after "sq_first"; the window is [sq_second, sq_third].
    struct Case {
        std::int32_t current;
        const char* call;  // the quest tracker's, none when empty
        std::int32_t after;
    };
    // Traced from sq_first + current: -1 lies below the window, so the quest at first + 1,
    // sq_second, is started. 1 is sq_second, which advances to sq_third. 2 is MaxQuest and 3 lies
    // past it; both stay put with no call. This relies on the three quests taking consecutive
    // indices after sq_first.
    const Case cases[] = {
        {-1, "QuestTracking.startQuest", 1},
        {1, "QuestTracking.advanceQuest", 2},
        {2, "", 2},
        {3, "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from quest sq_first + " + std::to_string(c.current));
        HarnessGraph f;
        const std::int32_t first = questIndexByName("sq_first");
        f.world().progress.questIndex = first + c.current;
        actionGraph(f, "QuestNext", {{"MinQuest", text("sq_second")}, {"MaxQuest", text("sq_third")}});
        const std::size_t before = f.harness.rules().calls.size();
        EXPECT_EQ(f.run("0"), "1");
        std::vector<std::string> calls;
        // The tracker's update calls are left out, so only the start and advance calls made during
        // the pass are counted.
        for (std::size_t i = before; i < f.harness.rules().calls.size(); ++i)
            if (f.harness.rules().calls[i].rfind("QuestTracking.update", 0) != 0)
                calls.push_back(f.harness.rules().calls[i]);
        std::string expected = c.call;
        // startQuest is recorded with the index of the quest it starts.
        if (expected == "QuestTracking.startQuest") expected += " " + std::to_string(first + 1);
        EXPECT_EQ(calls, expected.empty() ? std::vector<std::string>() : std::vector<std::string>{expected});
        EXPECT_EQ(f.world().progress.questIndex, first + c.after);
    }
}

// The game's quest tracker takes the step; at "MaxQuest" the line stays.
TEST(ProgressNodes, QuestNextAdvancesTheGamesQuestTracker) {
    // Uses the game's own rules and quest tracker. Pass 1 moves sq_second to sq_third; pass 2, at
    // MaxQuest, leaves it there and still emits 1.
    HarnessGraph f(true);
    f.world().progress.questIndex = questIndexByName("sq_second");
    actionGraph(f, "QuestNext", {{"MinQuest", text("sq_first")}, {"MaxQuest", text("sq_third")}});
    EXPECT_EQ(f.run("00"), "11");
    EXPECT_EQ(f.world().progress.questIndex, questIndexByName("sq_third"));
}

TEST(ProgressNodes, QuestSetStartsTheQuest) {
    HarnessGraph f;
    actionGraph(f, "QuestSet", {{"Quest", text("sq_third")}});
    EXPECT_EQ(f.run("0"), "1");
    EXPECT_EQ(f.world().progress.questIndex, questIndexByName("sq_third"));
    EXPECT_EQ(ruleCallCount(f, "QuestTracking.startQuest " + std::to_string(questIndexByName("sq_third"))), 1u);
}

// A typo in a level's data costs the node its action, never the game: one warning at the
// build names the level, the node and the name; the node then emits false.
TEST(ProgressNodes, UnknownQuestsAndPortalLevelsWarnOnceAtBuild) {
    HarnessGraph f;
    // Captures warnings and errors from here on. The three build warnings must be the only ones,
    // with none added by the later passes.
    LogCapture log;
    f.node(1, "Always");
    f.node(2, "QuestSet", {{"Quest", text("sq_forth")}}).name = "typo_quest";
    f.node(3, "QuestNext", {{"MinQuest", text("sq_nil")}, {"MaxQuest", text("sq_nil")}}).name = "typo_window";
    f.node(4, "Portal", {{"Level", text("fixture_nowhere")}, {"Target PlayerStart", text("[start]")}}).name = "typo_portal";
    for (std::uint32_t action : {2u, 3u, 4u}) {
        f.link(1, action);
        f.node(10 + action, "Probe").name = "probe" + std::to_string(action);
        f.link(action, 10 + action);
    }
    // The quest index before the build, which the failing QuestSet and QuestNext must leave
    // unchanged.
    const std::int32_t quest = f.world().progress.questIndex;
    f.build();
    // Each warning starts with the current level's name.
    const std::string level = "Level '" + f.world().level->name + "': the script node ";
    EXPECT_EQ(log.warnings,
              (std::vector<std::string>{
                  level + "'typo_quest' names the quest 'sq_forth', which is not known; it does nothing\n",
                  level + "'typo_window' names the quest 'sq_nil', which is not known; it does nothing\n",
                  level + "'typo_portal' leads to the level 'fixture_nowhere', which has no description; it does nothing\n"}));
    for (const char* probe : {"probe2", "probe3", "probe4"}) EXPECT_EQ(f.run("000", probe), "000") << probe;
    EXPECT_EQ(f.world().progress.questIndex, quest);
    EXPECT_FALSE(f.harness.simulator().levelChangePending());
    EXPECT_EQ(log.warnings.size(), 3u);
    EXPECT_TRUE(log.errors.empty());
}

TEST(ProgressNodes, APortalLeavesTheLevelChangePending) {
    HarnessGraph f;
    actionGraph(f, "Portal", {{"Level", text("fixture_deep")}, {"Target PlayerStart", text("[side]")}});
    EXPECT_EQ(f.run("0"), "1");
    // The Portal only records the request: the level, the entry name and a zero position. The
    // level change itself is left pending.
    EXPECT_EQ(f.harness.simulator().requestedLevel(), "fixture_deep");
    EXPECT_EQ(f.harness.simulator().requestedEntry(), "[side]");
    EXPECT_EQ(f.harness.simulator().requestedPosition(), fpVector2());
}

// The slot keeps seconds and the depth in tiles; without a session both are false.
TEST(ProgressNodes, PlayTimeAndMaxDepthReadTheCurrentSlot) {
    struct Case {
        const char* type;
        const char* key;
        const char* limit;
        double timePlayed;
        std::int32_t maxDepth;
        const char* emitted;
    };
    // PlayTime compares minutes with seconds played. At 30 minutes, or 1800 s, a time of 1799
    // fails and 1800 passes; 0.5 minutes is 30 s. MaxDepth 12 fails at 11 and passes at 12, so
    // reaching the limit is enough.
    const Case cases[] = {
        {"PlayTime", "TimeInMinutes", "30", 1799.0, 0, "0"}, {"PlayTime", "TimeInMinutes", "30", 1800.0, 0, "1"},
        {"PlayTime", "TimeInMinutes", "0.5", 30.0, 0, "1"},  {"MaxDepth", "Depth", "12", 0.0, 11, "0"},
        {"MaxDepth", "Depth", "12", 0.0, 12, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.limit);
        HarnessGraph f;
        // The slot is filled after the build and before the pass, so the node reads it when it
        // runs.
        GameSession::ProfileSlot& slot = f.harness.session()->currentSlot();
        actionGraph(f, c.type, {{c.key, text(c.limit)}});
        slot.timePlayed = c.timePlayed;
        slot.maxDepth = c.maxDepth;
        EXPECT_EQ(f.run("0"), c.emitted);
    }
}

TEST(ProgressNodes, SaveGameSavesUnlessSavesAreOff) {
    struct Case {
        const char* what;
        bool demo;
        bool disabled;
        std::size_t saves;
    };
    // A demo world, or World.DisableSaves set to 1, stops both the save and its notice, yet the
    // node still emits true.
    const Case cases[] = {{"saving", false, false, 1}, {"in a demo", true, false, 0}, {"saves off", false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HarnessGraph f;
        actionGraph(f, "SaveGame", {});
        f.world().demo = c.demo;
        // The shared setting is written in every case, so a value from an earlier case cannot
        // carry over.
        SettingsHandler::instance().setValue("World.DisableSaves", SettingValue(c.disabled ? 1 : 0));
        const std::size_t notices = callCount(f, "UserInterface.showSavedGameNotice");
        const std::size_t saves = ruleCallCount(f, "WorldPersistence.save");
        EXPECT_EQ(f.run("0"), "1");
        EXPECT_EQ(callCount(f, "UserInterface.showSavedGameNotice") - notices, c.saves);
        EXPECT_EQ(ruleCallCount(f, "WorldPersistence.save") - saves, c.saves);
    }
}

// QuitGame tells the menus to roll the credits over the dawn scenes, saves when asked and
// allowed, ends play, and never lets a signal past itself.
TEST(ProgressNodes, QuitGameEndsPlayAndItsSuccessorsNeverRun) {
    struct Case {
        const char* what;
        bool saveGame;
        bool disabled;
        std::size_t saves;
    };
    // The save follows the node's SaveGame property and World.DisableSaves. With ShowCredits set,
    // the menu settings change in every case, whether or not the game saves.
    const Case cases[] = {{"saving", true, false, 1}, {"saves off", true, true, 0}, {"no save asked", false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HarnessGraph f;
        SettingsHandler& settings = SettingsHandler::instance();
        settings.setValue("World.DisableSaves", SettingValue(c.disabled ? 1 : 0));
        actionGraph(f, "QuitGame", {{"ShowCredits", PatchGraphValue(true)}, {"SaveGame", PatchGraphValue(c.saveGame)}});
        const std::size_t notices = callCount(f, "UserInterface.showSavedGameNotice");
        // '.' means the probe did not run in that pass, so nothing after QuitGame ran.
        EXPECT_EQ(f.run("0"), ".");
        EXPECT_TRUE(f.harness.game().quitRequested());
        EXPECT_EQ(callCount(f, "UserInterface.showSavedGameNotice") - notices, c.saves);
        EXPECT_TRUE(settings.getBool("Menus.ShowCredits"));
        EXPECT_TRUE(settings.getBool("Menus.ShowStats"));
        EXPECT_EQ(settings.getString("Menus.BackgroundScene"), "top_scene_end");
        EXPECT_EQ(settings.getString("Menus.MainMenuScene"), "main_menu_end");
    }
}

TEST(ProgressNodes, QuitGameWithoutCreditsLeavesTheMenusAlone) {
    HarnessGraph f;
    SettingsHandler& settings = SettingsHandler::instance();
    // This is set beforehand so the check below can see that a QuitGame without ShowCredits leaves
    // the background scene as it was.
    settings.setValue("Menus.BackgroundScene", SettingValue(std::string("top_scene")));
    actionGraph(f, "QuitGame", {});
    f.run("0");
    EXPECT_TRUE(f.harness.game().quitRequested());
    EXPECT_EQ(settings.getString("Menus.BackgroundScene"), "top_scene");
}

} // namespace
} // namespace zor::test
