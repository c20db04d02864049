// The key lessons over the sample player and creatures: the strike is asked for while a
// creature that hunts the miner stands in the view, before every other lesson and wherever
// the miner is; only a strike with one in view learns it, as the same key digs; and each
// lesson learnt is told once, for the claim's file to keep it.

#include "game/ui/ingame/KeyLessons.h"

#include "Framework/core/math/Randomizer.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/input/InputState.h"
#include "Framework/input/KeyNames.h"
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
constexpr std::int32_t ChoosePickLearnt = 1 << 10;
constexpr std::int32_t EveryLessonLearnt = (1 << 11) - 1;
// The sample miner's tools and weapons, by index.
constexpr std::int32_t Lamp = 0, Ladder = 1, JumpPlate = 2;
constexpr std::int32_t Fists = 0, Pick = 1, Drill = 2, SteamPunch = 3;

class KeyLessonsTest : public ::testing::Test {
protected:
    KeyLessonsTest() {
        test::loadSampleGameData(settings, localization);
        for (const char* binding : {"attack:Key.J", "move_down:Key.S", "jump:Key.Space", "move_right:Key.D",
                                    "use_tool:Key.K", "cycle_tool:Key.R", "weapon_1:Key.1", "weapon_2:Key.2",
                                    "cycle_weapon:Key.Q"}) {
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
    };
    for (const Case& c : cases) {
        newWorld(c.town);
        if (c.creature) spawn(c.creature, c.at).hitPoints = c.alive ? 2.0f : 0.0f;
        // The town teaches no digging.
        const std::string expected = c.town && std::string(c.lesson) != "lesson_strike" ? "" : c.lesson;
        EXPECT_EQ(shown(), expected) << c.what;
    }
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
// drill as a weapon, which bores.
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

} // namespace
} // namespace zor
