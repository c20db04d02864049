// A miner who has dug himself in gets out by his buttons alone, by the game's own rules and
// the sample data: up a pit on the ladders he sets one on top of the other, out of a hole
// by a jump, off a jump plate. Only the hole itself is made by the test: a blast clears the
// cells where the mine's entry room lies in dirt (the room is fixed, so every seed has it).

#include "game/definitions/DamageData.h"
#include "game/script/PlayContext.h"
#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/rules/PlayerUpgrades.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/progress/ItemCountMap.h"

#include "Framework/core/io/Files.h"

#include "tests/support/game/GameHarness.h"
#include "tests/support/game/ScriptedMiner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace zor {
namespace {

using test::GameHarness;
using test::HarnessOptions;
using test::ScriptedMiner;

constexpr float Cell = 40.0f;
// The pits are dug down from the floor of a chamber of the entry room's dirt: two cells
// high, five wide, its floor at this row, the pit under its middle column.
constexpr int ChamberFloor = 8;
constexpr int PitColumn = 18;

class ClimbingOut : public ::testing::Test {
protected:
    // Also called again by a test that plays a table of cases, each in a fresh game.
    void SetUp() override {
        miner.reset();
        harness.reset();
        initFileSystem("BundlePC");
        HarnessOptions options(3, "mine1");
        options.sampleData = true;
        options.playContext = &playContext;
        harness = std::make_unique<GameHarness>(options);
        miner = std::make_unique<ScriptedMiner>(*harness);
        harness->runSteps(120);
    }

    ActorObject& player() { return miner->player(); }
    std::int32_t& count(const std::string& item) { return harness->world().progress.items.counts[item]; }

    // Clears the cells of the rectangle (in cells, both corners included).
    void blast(int left, int top, int right, int bottom) {
        DamageData damage;
        damage.amount = 1e30f;
        damage.tier = 1000;
        damage.ignoreDepth = true;
        for (int column = left; column <= right; ++column)
            for (int row = top; row <= bottom; ++row) {
                harness->objects().digCell(column, row, damage, {(float(column) + 0.5f) * Cell, float(row) * Cell});
                ASSERT_FALSE(miner->solid({column, row})) << column << "," << row;
            }
        harness->runSteps(30);
    }
    // The chamber and a pit of the depth under it, with the miner standing at its foot.
    void digPit(int depth) {
        blast(PitColumn - 2, ChamberFloor - 2, PitColumn + 2, ChamberFloor - 1);
        blast(PitColumn, ChamberFloor, PitColumn, ChamberFloor + depth - 1);
        standAt(PitColumn, ChamberFloor + depth - 1);
    }
    void standAt(int column, int row) {
        player().setPosition({(float(column) + 0.5f) * Cell, float(row + 1) * Cell});
        ASSERT_TRUE(miner->settle(5.0f));
    }

    // Holds up until the miner stands on the top of the ladder he climbs.
    bool climbToTheTop() {
        harness->press("move_up");
        const bool took = harness->runUntil([&] { return player().climbing != 0; }, 1.0f);
        const bool atTop = took && harness->runUntil(
            [&] { return player().climbing == 0 && player().groundState != 0 && miner->standing(); }, 5.0f);
        harness->release("move_up");
        harness->runSteps(2);
        return atTop;
    }
    // Walks right for a second, the up button still held when asked.
    void stepOffRight(bool upHeld) {
        if (upHeld) harness->press("move_up");
        harness->press("move_right");
        harness->runSteps(60);
        harness->release("move_right");
        harness->release("move_up");
        miner->settle(3.0f);
    }
    bool tookNoHarm() { return player().hitPoints == player().definition().hitPoints; }

    std::size_t refusals() {
        const std::vector<std::string>& sounds = harness->recordings().objectSounds;
        return std::size_t(std::count(sounds.begin(), sounds.end(), "building_not_possible"));
    }

    std::unique_ptr<GameHarness> harness;
    std::unique_ptr<ScriptedMiner> miner;
};

// Each ladder reaches three cells up from where the miner stands; on its top he stands, sets
// the next, takes hold of it at once and climbs on. Where the last ladder's top is level with
// the floor beside the pit he steps off, also with up still held, and he goes down again by
// the ladders.
TEST_F(ClimbingOut, AMinerClimbsOutOfEveryPitWithOneLadderForEachThreeCells) {
    struct Case {
        int depth;
        bool upHeldWhileSteppingOff;
    };
    for (const Case c : {Case{3, false}, Case{6, true}, Case{9, false}, Case{12, true}}) {
        SetUp();
        SCOPED_TRACE("a pit " + std::to_string(c.depth) + " cells deep");
        digPit(c.depth);
        count("ladder") = c.depth / 3;
        for (int ladder = 0; ladder < c.depth / 3; ++ladder) {
            ASSERT_TRUE(miner->useTool("ladder")) << "ladder " << ladder + 1;
            ASSERT_TRUE(climbToTheTop()) << "ladder " << ladder + 1;
        }
        EXPECT_EQ(count("ladder"), 0);
        stepOffRight(c.upHeldWhileSteppingOff);
        EXPECT_EQ(miner->cell().y, ChamberFloor - 1) << "on the floor beside the pit's top";
        EXPECT_GT(miner->cell().x, PitColumn);
        EXPECT_EQ(player().groundState, 1);

        miner->moveTo((float(PitColumn) + 0.5f) * Cell);
        harness->press("move_down");
        EXPECT_TRUE(harness->runUntil([&] { return miner->cell().y == ChamberFloor + c.depth - 1 && miner->standing(); },
                                      10.0f))
            << "down again by the ladders";
        harness->release("move_down");
        EXPECT_TRUE(tookNoHarm());
    }
}

// A standing jump clears one cell, whether the side is pressed before or after the jump; a
// two-cell step needs a running jump.
TEST_F(ClimbingOut, AStandingJumpClearsOneCellAndARunningJumpTwo) {
    struct Case {
        const char* what;
        int height;          // of the step in front of the miner, in cells
        bool sideFirst;      // pressed against the wall before the jump
        bool running;
        bool out;
    };
    for (const Case c : {Case{"a hole, jump then side", 1, false, false, true},
                         Case{"a hole, side then jump", 1, true, false, true},
                         Case{"two cells, standing", 2, false, false, false},
                         Case{"two cells, running", 2, false, true, true}}) {
        SetUp();
        SCOPED_TRACE(c.what);
        // A corridor three cells high and seven long, ending at a step into open air above it.
        const int floorRow = 14;
        const int stepColumn = 37;
        blast(stepColumn - 8, floorRow - 2, stepColumn - 1, floorRow);
        blast(stepColumn, floorRow - 2 - c.height + 1, stepColumn + 1, floorRow - c.height);
        count("enable_run") = 1;
        applyPlayerUpgrades(harness->world().progress.items, player(), false);
        standAt(c.running ? stepColumn - 8 : stepColumn - 1, floorRow);
        if (c.running) {
            harness->press("run");
            harness->press("move_right");
            harness->runUntil([&] { return player().center().x > float(stepColumn) * Cell - 24.0f; }, 5.0f);
        }
        if (c.sideFirst) {
            harness->press("move_right");
            harness->runSteps(10);
        }
        harness->press("jump");
        harness->runSteps(6);
        harness->press("move_right");
        harness->runSteps(60);
        for (const char* button : {"jump", "move_right", "run"}) harness->release(button);
        miner->settle(3.0f);
        EXPECT_EQ(miner->cell().y == floorRow - c.height, c.out) << "stands in row " << miner->cell().y;
    }
}

// On a jump plate the miner walks on as on the floor, a jump launches him high, and the
// plate goes when the cell under it is dug away.
TEST_F(ClimbingOut, AJumpPlateLaunchesLetsTheMinerWalkOffAndGoesWithItsGround) {
    const int floorRow = 14;
    blast(29, floorRow - 5, 36, floorRow);
    standAt(32, floorRow);
    count("jump_plate") = 1;
    ASSERT_TRUE(miner->useTool("jump_plate"));
    const float ground = player().getPosition().y;

    harness->press("jump");
    float highest = ground;
    for (int step = 0; step < 60; ++step) {
        harness->runSteps(1);
        highest = std::min(highest, player().getPosition().y);
    }
    harness->release("jump");
    EXPECT_LT(highest, ground - 3.0f * Cell) << "launched more than three cells up";
    ASSERT_TRUE(miner->settle(3.0f));
    EXPECT_TRUE(tookNoHarm()) << "a landing on the plate hurts no one";

    for (const char* side : {"move_right", "move_left"}) {
        const float from = player().getPosition().x;
        harness->press(side);
        harness->runSteps(40);
        harness->release(side);
        miner->settle(3.0f);
        EXPECT_GT(std::fabs(player().getPosition().x - from), Cell) << side;
        standAt(32, floorRow);
    }

    const auto plates = [&] {
        int found = 0;
        for (const auto& [id, actor] : harness->world().actors()) found += actor->definition().name == "jump_plate";
        return found;
    };
    ASSERT_EQ(plates(), 1);
    blast(32, floorRow + 1, 32, floorRow + 1);
    harness->runSteps(30);
    EXPECT_EQ(plates(), 0);
}

// A ladder that cannot stand where the miner is (on another ladder, under a low ceiling) is
// refused with the refusal's cue and the tool slot's flash, and the count stays.
TEST_F(ClimbingOut, ARefusedLadderIsHeardAndSpendsNothing) {
    struct Case {
        const char* what;
        bool onALadder;
    };
    for (const Case c : {Case{"on a ladder", true}, Case{"under a ceiling two cells up", false}}) {
        SetUp();
        SCOPED_TRACE(c.what);
        if (c.onALadder) {
            digPit(6);
            count("ladder") = 2;
            ASSERT_TRUE(miner->useTool("ladder"));
            harness->press("move_up");
            harness->runSteps(20);
            harness->release("move_up");
            ASSERT_EQ(player().climbing, 1);
        } else {
            blast(PitColumn - 2, ChamberFloor - 2, PitColumn + 2, ChamberFloor - 1);
            standAt(PitColumn, ChamberFloor - 1);
            count("ladder") = 2;
        }
        const std::int32_t before = count("ladder");
        const std::size_t flashes = harness->recordings().callsStartingWith("UserInterface.flashToolSlot").size();
        EXPECT_FALSE(miner->useTool("ladder"));
        EXPECT_EQ(count("ladder"), before);
        EXPECT_EQ(refusals(), 1u);
        EXPECT_EQ(harness->recordings().callsStartingWith("UserInterface.flashToolSlot").size(), flashes + 1);
    }
}

} // namespace
} // namespace zor
