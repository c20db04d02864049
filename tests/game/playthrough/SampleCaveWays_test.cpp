// The ways out of the sample cave, Cinder Hollow, entered through its door in the mine with
// the drill, by the player's buttons and the game's own rules: a miner who digs below the
// floor anywhere climbs back to the way out (caves take no ladders); a death starts the
// cave again with at least the health a wake in the town gives; giving up carries the miner
// out of the cave.

#include "game/script/PlayContext.h"
#include "game/simulation/Game.h"
#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/Simulator.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/ExitObject.h"
#include "game/world/progress/ItemCountMap.h"

#include "Framework/core/io/Files.h"

#include "tests/support/common/TempFolder.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/game/ScreenPlayer.h"
#include "tests/support/game/ScriptedMiner.h"
#include "tests/support/game/ScriptedPlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zor {
namespace {

using test::GameHarness;
using test::ScriptedMiner;

constexpr std::uint32_t Seed = 3;
constexpr const char* Cave = "cinder_hollow";
constexpr const char* Mine = "mine1";
// Where a wake after a game over is.
constexpr const char* Town = "shalebury";

class SampleCaveWays : public ::testing::Test {
protected:
    void SetUp() override { initFileSystem("BundlePC"); }

    // In the mine's entry room with the drill, health as given, then through the cave's
    // door.
    void enterTheCave(float health = -1.0f) {
        // The old game goes first: the first harness of a program owns the settings.
        screens.reset();
        miner.reset();
        harness.reset();
        test::HarnessOptions options = test::scriptedPlayOptions(Seed);
        options.startLevel = Mine;
        options.actingScreens = true;
        options.playContext = &playContext;
        harness = std::make_unique<GameHarness>(options);
        ASSERT_TRUE(harness->runUntilSettled(600));
        miner = std::make_unique<ScriptedMiner>(*harness);
        screens = std::make_unique<test::ScreenPlayer>(*harness);
        for (const char* upgrade : {"pickaxe_pre", "drill_1"}) {
            world().progress.items.counts[upgrade] = 1;
            world().itemGained.fire(std::string(upgrade));
        }
        if (health > 0.0f) player().hitPoints = health;
        ASSERT_TRUE(miner->settle());
        ASSERT_TRUE(miner->walkOutThrough(Cave));
        ASSERT_TRUE(miner->settle());
    }
    // In the cave from the start, its arrival on the right of the way out.
    void startInTheCave() {
        screens.reset();
        miner.reset();
        harness.reset();
        test::HarnessOptions options = test::scriptedPlayOptions(Seed);
        options.startLevel = Cave;
        options.actingScreens = true;
        options.playContext = &playContext;
        harness = std::make_unique<GameHarness>(options);
        ASSERT_TRUE(harness->runUntilSettled(600));
        miner = std::make_unique<ScriptedMiner>(*harness);
        world().progress.items.counts["drill_1"] = 1;
        ASSERT_TRUE(miner->settle());
    }
    World& world() { return harness->world(); }
    ActorObject& player() { return *world().player(); }
    // The game over's screen answered, the level it leads to entered by a living miner.
    bool continueInto(const std::string& level) {
        if (!harness->runUntil([&] { return screens->screens().gameOverShown(); }, 5.0f)) return false;
        if (!screens->continueAfterGameOver()) return false;
        return harness->runUntil(
            [&] {
                return world().player() && world().player()->isAlive() && world().level->name == level &&
                       !harness->simulator().levelChangePending() && !harness->game().levelBuildRunning() &&
                       harness->game().fadeOver();
            },
            10.0f);
    }
    // The cells of the way out: the cave's exit stands on their floor.
    std::vector<iVector2> wayOut() {
        std::vector<iVector2> cells;
        for (const auto& [id, exit] : world().exits()) {
            const PatchExit& link = *exit->link;
            for (float x = link.x - link.halfSize; x < link.x + link.halfSize; x += TileSize)
                cells.push_back({std::int32_t(x / TileSize), std::int32_t((link.y - 1.0f) / TileSize)});
        }
        return cells;
    }
    float feet() { return player().getPosition().y; }

    test::TempFolder user;
    test::ScopedEnv userDir{"ZOR_USER_DIR", user.path().string()};
    std::unique_ptr<GameHarness> harness;
    std::unique_ptr<ScriptedMiner> miner;
    std::unique_ptr<test::ScreenPlayer> screens;
};

// Down with the drill wherever the miner stands on the cave's floor, as deep as it goes,
// and back to the way out by walking and jumping alone: no hole is deeper than one cell
// below a floor beside it. The floor of the walk is at 440, its trough's at 480.
TEST_F(SampleCaveWays, AMinerWhoDigsBelowTheFloorAnywhereClimbsBackToTheWayOut) {
    struct Site {
        const char* where;
        iVector2 standing;  // the cell the miner stands in to dig down
        float bottom;       // where its feet come to rest
    };
    for (const Site& site : {Site{"the arrival's shale", {3, 10}, 480.0f}, Site{"the walk's earth", {8, 10}, 480.0f},
                             Site{"the trough", {16, 11}, 480.0f}, Site{"the earth over the pocket", {20, 10}, 520.0f},
                             Site{"the walk's edge over the trough", {14, 10}, 480.0f}}) {
        SCOPED_TRACE(site.where);
        enterTheCave();
        // Only the floor matters here: the cave's creatures are gone.
        for (const auto& [id, object] : world().gameObjects())
            if (object->kind() == GameObjectKind::Actor && object != world().player())
                world().removeEntity(const_cast<GameObject*>(object));
        miner->digWithTier(0);
        ASSERT_TRUE(miner->goTo({site.standing}));
        miner->tap("weapon_2");
        harness->press("move_down");
        harness->press("attack");
        // The tank runs dry long before this; the bites go on while it lasts.
        harness->runSteps(6 * 60);
        harness->release("attack");
        harness->release("move_down");
        ASSERT_TRUE(miner->settle());
        EXPECT_EQ(feet(), site.bottom);

        // The way out leads on by itself once the miner stands in it.
        miner->goTo(wayOut());
        EXPECT_TRUE(miner->waitForLevel(Mine)) << "stuck at " << miner->cell().x << "," << miner->cell().y;
    }
}

// The way out leads on by itself once the miner walks into it. A tap of E made on the way
// there, as he reaches it, while the view fades or as he arrives in the mine, one step long
// or a moment (0.12 s), takes him out once: he arrives beside the door into the cave, not in
// it, and stays in the mine.
TEST_F(SampleCaveWays, ATapOfActivateAtTheWayOutTakesTheMinerOutOnce) {
    enum class From { TheWayOutTaken, TheMineEntered };
    struct Case {
        const char* what;
        From from;
        int stepsAfter;
        int heldSteps;
    };
    for (const Case c : {Case{"a tap before the way out", From::TheWayOutTaken, -10, 1},
                         Case{"a tap as he walks into it", From::TheWayOutTaken, -1, 1},
                         Case{"a moment's press as he walks into it", From::TheWayOutTaken, -1, 7},
                         Case{"a tap while the view fades", From::TheWayOutTaken, 10, 1},
                         Case{"a tap as he arrives", From::TheMineEntered, 0, 1},
                         Case{"a moment's press as he arrives", From::TheMineEntered, 0, 7},
                         Case{"a tap once the mine's doors answer", From::TheMineEntered, 35, 1},
                         Case{"a moment's press a second after he arrives", From::TheMineEntered, 60, 7}}) {
        SCOPED_TRACE(c.what);
        startInTheCave();
        // A walk into the way out, played once to learn when it is taken; the game plays
        // the same way each time.
        int takenAt = -1;
        harness->press("move_left");
        for (int step = 0; step < 600 && takenAt < 0; ++step) {
            harness->runSteps(1);
            if (harness->simulator().levelChangePending()) takenAt = step;
        }
        harness->release("move_left");
        ASSERT_GE(takenAt, 0) << "the way out was never taken";
        startInTheCave();

        int entries = 0;
        int enteredAt = -1;
        int pressedAt = c.from == From::TheWayOutTaken ? takenAt + c.stepsAfter : -1;
        std::string level = Cave;
        harness->press("move_left");
        for (int step = 0; step < 900; ++step) {
            if (step == pressedAt) harness->press("activate");
            if (step == pressedAt + c.heldSteps) harness->release("activate");
            harness->runSteps(1);
            if (step == takenAt) harness->release("move_left");
            const bool settled = !harness->simulator().levelChangePending() && !harness->game().levelBuildRunning();
            if (settled && world().level->name != level) {
                level = world().level->name;
                ++entries;
                if (enteredAt < 0) {
                    enteredAt = step;
                    if (c.from == From::TheMineEntered) pressedAt = step + 1 + c.stepsAfter;
                }
            }
        }
        EXPECT_EQ(entries, 1) << "levels entered; now in " << level;
        EXPECT_EQ(level, Mine);
        EXPECT_LT(player().getPosition().x, 880.0f) << "beside the cave's door, not in it";
    }
}

TEST_F(SampleCaveWays, ADeathStartsTheCaveAgainWithAtLeastTheHealthOfAWakeInTheTown) {
    struct Case {
        float enteredWith;
        float startsWith;
    };
    for (const Case& c : {Case{0.5f, 2.0f}, Case{4.0f, 4.0f}}) {
        SCOPED_TRACE(c.enteredWith);
        enterTheCave(c.enteredWith);
        harness->objects().killActor(player());
        ASSERT_TRUE(continueInto(Cave));
        EXPECT_EQ(player().hitPoints, c.startsWith);
        // And again: a weak miner does not come back weaker.
        harness->objects().killActor(player());
        ASSERT_TRUE(continueInto(Cave));
        EXPECT_EQ(player().hitPoints, c.startsWith);
    }
}

TEST_F(SampleCaveWays, GivingUpInTheCaveCarriesTheMinerOutOfItWithoutWhatTheCaveGave) {
    enterTheCave();
    const std::int32_t cash = world().progress.cash;
    world().progress.cash += 75;
    // The pause menu's give-up.
    world().suicideRequested.fireNoArgs();
    ASSERT_TRUE(continueInto(Town));
    EXPECT_EQ(world().progress.cash, cash);
}

} // namespace
} // namespace zor
