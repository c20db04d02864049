// The key lessons over the sample player and creatures: the strike is asked for while a
// creature that hunts the miner stands in the view, before every other lesson and wherever
// the miner is; only a strike with one in view learns it, as the same key digs; and each
// lesson learnt is told once, for the claim's file to keep it. A miner deep in a mine with
// no way up in his pack is told what he can do and what giving up costs; running, once
// earned, is taught where it first helps.

#include "game/ui/ingame/KeyLessons.h"

#include "Framework/core/math/Randomizer.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/input/InputState.h"
#include "Framework/input/KeyNames.h"
#include "game/definitions/NameEnumerations.h"
#include "game/simulation/rules/PlayerUpgrades.h"
#include "game/world/PersistentTileMap.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/ui/widgets/Indicator.h"
#include "game/world/level/Level.h"
#include "tests/game/ui/InterfaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace zor {
namespace {

constexpr float Step = 1.0f / 60.0f;
constexpr std::int32_t StrikeLearnt = 1 << 9;
constexpr std::int32_t ChooseDrillLearnt = 1 << 6;
constexpr std::int32_t InventoryLearnt = 1 << 7;
constexpr std::int32_t ChoosePickLearnt = 1 << 10;
constexpr std::int32_t StrandedLearnt = 1 << 11;
constexpr std::int32_t RunLearnt = 1 << 12;
constexpr std::int32_t WalkLearnt = 1 << 13;
constexpr std::int32_t EveryLessonLearnt = (1 << 14) - 1;
// The sample miner's tools and weapons, by index.
constexpr std::int32_t Lamp = 0, Ladder = 1, JumpPlate = 2;
constexpr std::int32_t Fists = 0, Pick = 1, Drill = 2, SteamPunch = 3;

class KeyLessonsTest : public ::testing::Test {
protected:
    KeyLessonsTest() {
        test::loadSampleGameData(settings, localization);
        for (const char* binding : {"attack:Key.J", "move_down:Key.S", "jump:Key.Space", "move_right:Key.D",
                                    "move_left:Key.A",
                                    "use_tool:Key.K", "cycle_tool:Key.R", "weapon_1:Key.1", "weapon_2:Key.2",
                                    "cycle_weapon:Key.Q", "pause:Key.Escape", "run:Key.LeftShift"}) {
            const std::string text(binding);
            input.bind(text.substr(0, text.find(':')), text.substr(text.find(':') + 1));
        }
        SettingsHandler::instance().setValue(KeyLessons::LearntSetting, 0);
        newWorld(false);
    }
    ~KeyLessonsTest() override { SettingsHandler::instance().setValue(KeyLessons::LearntSetting, 0); }

    // The miner standing at (400, 300) in the middle of a view of 640 x 360, below the town
    // or in it.
    void newWorld(bool town) {
        lessons.reset();
        world = std::make_unique<World>(random);
        world->level = std::make_shared<Level>();
        world->level->atSurface = town;
        ActorObject* miner = world->spawnPlayer();
        miner->setPosition({400.0f, 300.0f});
        miner->groundState = 1;
        world->camera.viewSize = {640.0f, 360.0f};
        world->camera.setTopLeft({80.0f, 120.0f});
        lessons = std::make_unique<KeyLessons>(*world, input);
    }
    ActorObject& spawn(const std::string& name, fpVector2 at) {
        ActorObject* actor = world->spawnActorFacingRight(name, at);
        EXPECT_NE(actor, nullptr) << name;
        return *actor;
    }
    std::string shown() {
        const KeyLessons::Prompt* prompt = lessons->update(Step, true);
        return prompt ? prompt->lineId : "";
    }
    void hold(const char* key, bool down) { input.setKeyHeld(*findKeyCode(key), down); }
    void press(const char* key, bool down) { input.setKeyPressed(*findKeyCode(key), down); }
    // Every key bound to the buttons of a prompt, alternatives and all.
    std::vector<std::string> keysOf(const std::string& buttons) {
        std::vector<std::string> keys;
        for (std::size_t start = 0; start <= buttons.size();) {
            const std::size_t end = std::min(buttons.find_first_of("|+", start), buttons.size());
            input.getBindings(buttons.substr(start, end - start), keys);
            start = end + 1;
        }
        return keys;
    }
    static std::int32_t learnt() { return SettingsHandler::instance().getInt(KeyLessons::LearntSetting); }

    std::unique_ptr<SettingsHandler> settings;
    std::unique_ptr<LocalizationHandler> localization;
    InputState input;
    Randomizer random{5, 6};
    std::unique_ptr<World> world;
    std::unique_ptr<KeyLessons> lessons;
};

TEST_F(KeyLessonsTest, TheStrikeComesFirstWhileACreatureThatHuntsTheMinerIsInView) {
    struct Case {
        const char* what;
        const char* creature;  // null: none
        fpVector2 at;
        bool alive;
        bool town;
        const char* lesson;
        std::int32_t bossPhase = 0;  // of a boss spawned: 3 once it has fallen
    } cases[] = {
        {"nothing about", nullptr, {}, true, false, "lesson_dig_down"},
        {"a crawler beside the miner", "mire_crawler", {500.0f, 300.0f}, true, false, "lesson_strike"},
        {"a crawler at the view's corner", "mire_crawler", {710.0f, 470.0f}, true, false, "lesson_strike"},
        {"a crawler in the town's view", "mire_crawler", {500.0f, 300.0f}, true, true, "lesson_strike"},
        {"a spitter of another faction", "gleam_spitter", {300.0f, 200.0f}, true, false, "lesson_strike"},
        {"a crawler past the view's edge", "mire_crawler", {730.0f, 300.0f}, true, false, "lesson_dig_down"},
        {"a crawler below the view", "mire_crawler", {400.0f, 490.0f}, true, false, "lesson_dig_down"},
        {"a dead crawler", "mire_crawler", {500.0f, 300.0f}, false, false, "lesson_dig_down"},
        {"a powder barrel, of no faction", "powder_barrel", {500.0f, 300.0f}, true, false, "lesson_dig_down"},
        {"the sentinel in its fight", "vault_sentinel", {500.0f, 300.0f}, true, false, "lesson_strike", 1},
        {"the sentinel fallen in a quiet vault", "vault_sentinel", {500.0f, 300.0f}, true, false, "lesson_dig_down", 3},
    };
    for (const Case& c : cases) {
        newWorld(c.town);
        if (c.creature) {
            ActorObject& creature = spawn(c.creature, c.at);
            creature.hitPoints = c.alive ? 2.0f : 0.0f;
            if (creature.definition().specialType == SpecialType::BossCore) {
                world->bossId = creature.id();
                world->bossPhase = c.bossPhase;
            }
        }
        // The town teaches no digging: a new claim starts there, and walking comes first.
        const std::string expected = c.town && std::string(c.lesson) != "lesson_strike" ? "lesson_walk" : c.lesson;
        EXPECT_EQ(shown(), expected) << c.what;
    }
}

// In the sentinel's fight only the fight's lessons come (the strike, the weapons, the moves):
// the others wait for its end.
TEST_F(KeyLessonsTest, InABossFightOnlyTheFightsLessonsComeAndTheOthersWaitForItsEnd) {
    const struct {
        const char* what;
        std::int32_t learnt;
        bool fight;
        const char* shown;
        bool drillOwned = false;
    } cases[] = {
        {"digging, out of a fight", 0, false, "lesson_dig_down"},
        {"digging, in the fight", 0, true, ""},
        {"the pack, out of a fight", EveryLessonLearnt & ~InventoryLearnt, false, "lesson_inventory"},
        {"the pack, in the fight", EveryLessonLearnt & ~InventoryLearnt, true, ""},
        {"the drill, in the fight", EveryLessonLearnt & ~ChooseDrillLearnt, true, "lesson_choose_drill", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        newWorld(false);
        SettingsHandler::instance().setValue(KeyLessons::LearntSetting, c.learnt);
        world->progress.inventory.add("ore_00", 1);
        if (c.drillOwned) world->progress.items.counts["drill_1"] = 1;
        world->player()->weaponIndex = Pick;
        // Far out of the view: a fight on, or won, and no creature in sight to teach the strike.
        ActorObject& sentinel = spawn("vault_sentinel", {4000.0f, 300.0f});
        world->bossId = sentinel.id();
        world->bossPhase = c.fight ? 0 : 3;
        EXPECT_EQ(shown(), c.shown);
    }
}

// A new claim starts standing in the town: the walk's keys are shown there, left and right
// as alternatives, until either is pressed, wherever; the mine does not ask for them.
TEST_F(KeyLessonsTest, TheWalkIsTaughtInTheTownUntilLeftOrRightIsPressed) {
    for (const char* key : {"Key.A", "Key.D"}) {
        SCOPED_TRACE(key);
        SettingsHandler::instance().setValue(KeyLessons::LearntSetting, 0);
        newWorld(true);
        const KeyLessons::Prompt* prompt = lessons->update(Step, true);
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(std::string(prompt->lineId), "lesson_walk");
        EXPECT_EQ(std::string(prompt->buttons), "move_left|move_right");
        world->player()->groundState = 0;
        EXPECT_EQ(shown(), "lesson_walk") << "stays a moment through a hop";
        world->player()->groundState = 1;
        hold(key, true);
        shown();
        hold(key, false);
        EXPECT_EQ(learnt(), WalkLearnt);
        EXPECT_EQ(shown(), "");
    }
    SettingsHandler::instance().setValue(KeyLessons::LearntSetting, EveryLessonLearnt & ~WalkLearnt);
    newWorld(false);
    EXPECT_EQ(shown(), "") << "asked in the mine";
}

TEST_F(KeyLessonsTest, OnlyAStrikeWithACreatureInViewLearnsItAndEachLessonLearntIsToldOnce) {
    hold("Key.J", true);
    EXPECT_EQ(shown(), "lesson_dig_down");
    EXPECT_EQ(learnt(), 0) << "a swing at the rock is no lesson in striking";
    EXPECT_FALSE(lessons->takeLearnt());

    spawn("mire_crawler", {500.0f, 300.0f});
    shown();
    EXPECT_EQ(learnt(), StrikeLearnt);
    EXPECT_TRUE(lessons->takeLearnt());
    EXPECT_FALSE(lessons->takeLearnt()) << "told once";

    hold("Key.J", false);
    EXPECT_EQ(shown(), "lesson_dig_down") << "with the crawler still in view, a lesson learnt is not asked again";
    EXPECT_FALSE(lessons->takeLearnt());
    hold("Key.S", true);
    hold("Key.J", true);
    shown();
    EXPECT_EQ(learnt(), StrikeLearnt | 1) << "dig down";
    EXPECT_TRUE(lessons->takeLearnt());
}

// The tool key's prompt says what it sets; with a tool other than the ladder, shown as the
// tool is chosen and after each press, its label names the key that changes the tool. It
// goes before a lesson: it answers the player's own press.
TEST_F(KeyLessonsTest, TheToolKeysPromptSaysWhatItSetsAndForAllButTheLadderWhatChangesIt) {
    struct Case {
        const char* what;
        std::int32_t learnt;
        bool town;
        std::int32_t toolBefore;
        std::int32_t tool;
        bool pressK;
        const char* shown;
    } cases[] = {
        {"the lamp in hand, K pressed", EveryLessonLearnt, false, Lamp, Lamp, true, "lesson_tool_lamp"},
        {"the jump plate in hand, K pressed", EveryLessonLearnt, false, JumpPlate, JumpPlate, true,
         "lesson_tool_jump_plate"},
        {"the ladder in hand, K pressed", EveryLessonLearnt, false, Ladder, Ladder, true, ""},
        {"the lamp in hand, no press", EveryLessonLearnt, false, Lamp, Lamp, false, ""},
        {"the lamp in hand in the town", EveryLessonLearnt, true, Lamp, Lamp, true, ""},
        {"the lamp chosen", EveryLessonLearnt, false, Ladder, Lamp, false, "lesson_tool_lamp"},
        {"the ladder chosen", EveryLessonLearnt, false, Lamp, Ladder, false, "lesson_set_ladder"},
        {"K pressed while a lesson is taught", 0, false, Lamp, Lamp, true, "lesson_tool_lamp"},
        {"the lesson without a press", 0, false, Lamp, Lamp, false, "lesson_dig_down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newWorld(c.town);
        world->level->disableBuilding = c.town;
        SettingsHandler::instance().setValue(KeyLessons::LearntSetting, c.learnt);
        world->progress.items.counts["ladder"] = 3;
        world->progress.items.counts["lamp"] = 1;
        ActorObject& miner = *world->player();
        miner.toolIndex = c.toolBefore;
        shown();  // the first look at the miner
        miner.toolIndex = c.tool;
        press("Key.K", c.pressK);
        EXPECT_EQ(shown(), c.shown);
        press("Key.K", false);
    }
    // The label names the key that changes the tool as the player's controls bind it, in
    // the platform's name for it.
    input.setKeyDisplayNames({{"Key.R", "R"}});
    EXPECT_EQ(withButtonsNamed(LocalizationHandler::instance().getLine("lesson_tool_lamp"), input),
              "Hang a lamp (R: change the tool)");
}

// A weapon newly chosen says what the attack key does with it: "Strike with it" taught the
// drill as a weapon, which bores. The drill's says which key takes the pick again: players
// with the drill in hand never found 1.
TEST_F(KeyLessonsTest, AWeaponChosenSaysWhatTheAttackKeyDoesWithIt) {
    const struct {
        std::int32_t weapon;
        const char* shown;
    } cases[] = {
        {Pick, "lesson_weapon_pick"},
        {Drill, "lesson_weapon_drill"},
        {SteamPunch, "lesson_use_weapon"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        newWorld(false);
        SettingsHandler::instance().setValue(KeyLessons::LearntSetting, EveryLessonLearnt);
        ActorObject& miner = *world->player();
        miner.weaponIndex = Fists;
        shown();  // the first look at the miner
        miner.weaponIndex = c.weapon;
        const KeyLessons::Prompt* prompt = lessons->update(Step, true);
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(std::string(prompt->lineId), c.shown);
        EXPECT_EQ(std::string(prompt->buttons), "attack");
        EXPECT_NE(LocalizationHandler::instance().findLine(prompt->lineId), nullptr) << "a line of the game's texts";
    }
    // With the drill in hand the label names the key that takes the pick again, as the
    // player's controls bind it, in both languages.
    input.setKeyDisplayNames({{"Key.1", "1"}});
    for (const auto& [language, line] : {std::pair{"en", "Drill into rock (1: take the pick)"},
                                         std::pair{"de", "In den Fels bohren (1: Spitzhacke nehmen)"}}) {
        ASSERT_TRUE(LocalizationHandler::instance().setLanguage(language));
        EXPECT_EQ(withButtonsNamed(LocalizationHandler::instance().getLine("lesson_weapon_drill"), input), line);
    }
    ASSERT_TRUE(LocalizationHandler::instance().setLanguage("en"));
}

// The drill is chosen with 2 or with Q, as the README says; a drill whose tank has run dry
// asks for the pick, with 1 or Q, until the pick is taken once.
TEST_F(KeyLessonsTest, TheDrillIsChosenWith2OrQAndADryDrillAsksForThePickWith1OrQ) {
    struct Case {
        const char* what;
        std::int32_t weapon;
        float water;
        const char* shown;
        std::vector<std::string> keys;
    } cases[] = {
        {"the drill owned, the pick in hand", Pick, 1.0f, "lesson_choose_drill", {"Key.2", "Key.Q"}},
        {"the drill in hand, its tank dry", Drill, 0.0f, "lesson_choose_pick", {"Key.1", "Key.Q"}},
        {"the drill in hand with water", Drill, 1.0f, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newWorld(false);
        SettingsHandler::instance().setValue(KeyLessons::LearntSetting,
                                             EveryLessonLearnt & ~ChooseDrillLearnt & ~ChoosePickLearnt);
        world->progress.items.counts["drill_1"] = 1;
        ActorObject& miner = *world->player();
        miner.weaponIndex = c.weapon;
        miner.water = c.water;
        const KeyLessons::Prompt* prompt = lessons->update(Step, true);
        EXPECT_EQ(prompt ? prompt->lineId : "", std::string(c.shown));
        if (prompt) {
            std::vector<std::string> keys = keysOf(prompt->buttons);
            std::sort(keys.begin(), keys.end());
            EXPECT_EQ(keys, c.keys);
        }
    }
    // Taking the pick learns it: a dry drill chosen again asks no more.
    newWorld(false);
    SettingsHandler::instance().setValue(KeyLessons::LearntSetting, EveryLessonLearnt & ~ChoosePickLearnt);
    world->progress.items.counts["drill_1"] = 1;
    world->player()->weaponIndex = Drill;
    world->player()->water = 0.0f;
    EXPECT_EQ(shown(), "lesson_choose_pick");
    world->player()->weaponIndex = Pick;
    shown();
    EXPECT_EQ(learnt(), EveryLessonLearnt);
}

// A miner has the pick in hand from his first step, long before he owns a drill: holding it
// then answers no lesson. Once his drill runs dry, the lesson asks for the pick.
TEST_F(KeyLessonsTest, ThePickHeldFromTheStartIsNoAnswerToTheDryDrillsLesson) {
    SettingsHandler::instance().setValue(KeyLessons::LearntSetting,
                                         EveryLessonLearnt & ~ChooseDrillLearnt & ~ChoosePickLearnt);
    ActorObject& miner = *world->player();
    miner.weaponIndex = Pick;
    for (int i = 0; i < 60; ++i) EXPECT_EQ(shown(), "") << "no drill yet";
    world->progress.items.counts["drill_1"] = 1;
    EXPECT_EQ(shown(), "lesson_choose_drill");
    miner.weaponIndex = Drill;
    miner.water = 0.0f;
    // What the drill does shows first, for a moment after it is chosen.
    for (int i = 0; i < 180; ++i) shown();
    EXPECT_EQ(shown(), "lesson_choose_pick");
    EXPECT_EQ(learnt() & ChoosePickLearnt, 0);
}

// A miner standing three cells below the mine's arrival, every other lesson learnt, with
// nothing in his pack unless a case gives it.
class StrandedTest : public KeyLessonsTest {
protected:
    void strand(bool cave = false, float arrivalFeet = 180.0f) {
        newWorld(false);
        world->level->isCave = cave;
        world->level->markers["[start]"] = {LevelMarker{400.0f, arrivalFeet, true}};
        SettingsHandler::instance().setValue(KeyLessons::LearntSetting, EveryLessonLearnt & ~StrandedLearnt);
    }
};

TEST_F(StrandedTest, AMinerDeepInAMineWithNoWayUpInHisPackIsToldWhatHeCanDo) {
    struct Case {
        const char* what;
        const char* carried;  // an item in the pack, or null
        bool cave;
        float arrivalFeet;
        bool onGround;
        bool told;
    } cases[] = {
        {"three cells below the arrival, nothing in the pack", nullptr, false, 180.0f, true, true},
        {"with a ladder", "ladder", false, 180.0f, true, false},
        {"with a jump plate", "jump_plate", false, 180.0f, true, false},
        {"with a teleporter", "teleporter", false, 180.0f, true, false},
        {"two cells below the arrival, which a jump climbs back", nullptr, false, 220.0f, true, false},
        {"in a cave, whose drops are all shallow", nullptr, true, 180.0f, true, false},
        {"in the air", nullptr, false, 180.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        strand(c.cave, c.arrivalFeet);
        if (c.carried) world->progress.items.counts[c.carried] = 1;
        world->player()->groundState = c.onGround ? 1 : 0;
        EXPECT_EQ(shown(), c.told ? "lesson_stranded" : "");
    }
    // The pause key leads to the give-up: pressed there, the lesson is learnt.
    strand();
    EXPECT_EQ(shown(), "lesson_stranded");
    hold("Key.Escape", true);
    shown();
    hold("Key.Escape", false);
    EXPECT_EQ(learnt(), EveryLessonLearnt);
}

// The lesson speaks of the cells over the miner's head: it stands under his feet. Once he
// has climbed a cell above the lowest floor he was stranded on (the stair it teaches, still
// deep below the arrival), it is learnt and goes; a hop back onto the same floor is no way
// up. (It stayed on for the better part of a minute after the stair was climbed.)
TEST_F(StrandedTest, TheLessonStandsUnderTheMinersFeetUntilHeHasClimbedACell) {
    strand(false, 100.0f);
    ActorObject& miner = *world->player();
    const KeyLessons::Prompt* prompt = lessons->update(Step, true);
    ASSERT_NE(prompt, nullptr);
    EXPECT_STREQ(prompt->lineId, "lesson_stranded");
    EXPECT_TRUE(prompt->underFeet);
    const auto hopTo = [&](float feet) {
        miner.groundState = 0;
        for (int i = 0; i < 20; ++i) shown();
        miner.setPosition({400.0f, feet});
        miner.groundState = 1;
        return shown();
    };
    EXPECT_EQ(hopTo(300.0f), "lesson_stranded") << "back on the floor he was stranded on";
    EXPECT_EQ(hopTo(320.0f), "lesson_stranded") << "a cell down, where the stair begins again";
    EXPECT_EQ(hopTo(290.0f), "lesson_stranded") << "less than a cell above the lowest floor";
    EXPECT_NE(hopTo(280.0f), "lesson_stranded") << "on the stair's first step, still deep";
    EXPECT_EQ(learnt(), EveryLessonLearnt);
}

// The lesson names what the give-up's question will: the haul left behind and half the coin
// once the pick is sharpened, either alone, or neither.
TEST_F(StrandedTest, TheLessonNamesWhatGivingUpCostsNow) {
    struct Case {
        const char* what;
        std::int32_t cash;
        bool sharpened;
        bool haul;
        const char* ends;
    } cases[] = {
        {"a haul and $24 with the sharpened pick", 24, true, true,
         "your haul stays here, and you lose $12, half your coin."},
        {"$24 with the sharpened pick", 24, true, false, "you lose $12, half your coin."},
        {"a haul and $24 before the pick is sharpened", 24, false, true, "your haul stays here; your coin is safe."},
        {"nothing carried, no coin", 0, true, false, "you lose nothing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        strand();
        world->progress.cash = c.cash;
        if (c.sharpened) world->progress.items.counts["pickaxe_pre"] = 1;
        if (c.haul) world->progress.inventory.slots.push_back(InventorySlot{"ore_00", 2});
        const KeyLessons::Prompt* prompt = lessons->update(Step, true);
        ASSERT_NE(prompt, nullptr);
        const std::string label = lessons->label(*prompt);
        EXPECT_EQ(label.substr(label.rfind('\n') + 1), c.ends) << label;
        EXPECT_EQ(label.substr(0, label.find('\n')), "No way up? Cut a stair: open the cell above you and the one beside it,");
    }
}

// Running, once earned, is taught where it first helps: after two seconds of walking, or
// at the lip of a gap two cells wide that only a running jump clears.
class RunLessonTest : public KeyLessonsTest {
protected:
    // Open rock from row 0 to row 7, the miner's feet on the floor of row 8 at column 10;
    // the gap's columns opened to its depth beside him.
    void lip(int gapWidth, int gapDepth, bool earned) {
        newWorld(false);
        SettingsHandler::instance().setValue(KeyLessons::LearntSetting, EveryLessonLearnt & ~RunLearnt);
        world->level->tileMap = std::make_shared<PersistentTileMap>(24, 12, TileBits::Solid);
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 24; ++column) *world->level->tileMap->cell(column, row) = 0;
        for (int column = 11; column < 11 + gapWidth; ++column)
            for (int row = 8; row < 8 + gapDepth; ++row) *world->level->tileMap->cell(column, row) = 0;
        ActorObject& miner = *world->player();
        miner.setPosition({410.0f, 320.0f});
        miner.facing.x = 1.0f;
        if (earned) world->progress.items.counts["enable_run"] = 1;
        applyPlayerUpgrades(world->progress.items, miner, false);
    }
};

TEST_F(RunLessonTest, RunningIsTaughtAtAGapOnlyARunningJumpClears) {
    struct Case {
        const char* what;
        int width, depth;
        float facing;
        bool earned;
        bool taught;
    } cases[] = {
        {"a gap two cells wide", 2, 3, 1.0f, true, true},
        {"a gap two cells wide, running not yet earned", 2, 3, 1.0f, false, false},
        {"a gap of one cell, which a standing jump clears", 1, 3, 1.0f, true, false},
        {"a gap of three cells, which no jump clears", 3, 3, 1.0f, true, false},
        {"a dip two cells wide and one deep, walked through", 2, 1, 1.0f, true, false},
        {"the gap behind him", 2, 3, -1.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lip(c.width, c.depth, c.earned);
        world->player()->facing.x = c.facing;
        EXPECT_EQ(shown(), c.taught ? "lesson_run" : "");
    }
}

TEST_F(RunLessonTest, RunningIsTaughtOnALongWalkAndLearntByRunning) {
    lip(0, 0, true);
    ActorObject& miner = *world->player();
    hold("Key.D", true);
    miner.physicalObject.velocity.x = 120.0f;
    const int almost = int(KeyLessons::LongWalkSeconds / Step) - 2;
    for (int step = 0; step < almost; ++step) EXPECT_EQ(shown(), "") << "walked " << step << " steps";
    miner.physicalObject.velocity.x = 0.0f;
    shown();
    miner.physicalObject.velocity.x = 120.0f;
    for (int step = 0; step < almost; ++step) EXPECT_EQ(shown(), "") << "a stop starts the walk again: " << step;
    for (int step = 0; step < 4; ++step) shown();
    EXPECT_EQ(shown(), "lesson_run");
    miner.running = true;
    shown();
    hold("Key.D", false);
    EXPECT_EQ(learnt(), EveryLessonLearnt);
}

} // namespace
} // namespace zor
