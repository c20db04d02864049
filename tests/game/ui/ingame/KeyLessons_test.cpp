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
#include "game/world/level/Level.h"
#include "tests/game/ui/InterfaceFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zor {
namespace {

constexpr float Step = 1.0f / 60.0f;
constexpr std::int32_t StrikeLearnt = 1 << 9;

class KeyLessonsTest : public ::testing::Test {
protected:
    KeyLessonsTest() {
        test::loadSampleGameData(settings, localization);
        for (const char* binding : {"attack:Key.J", "move_down:Key.S", "jump:Key.Space", "move_right:Key.D"}) {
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

} // namespace
} // namespace zor
