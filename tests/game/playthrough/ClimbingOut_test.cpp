// A miner who has dug himself in gets out by his buttons alone, by the game's own rules and
// the sample data: up a pit on the ladders he sets one on top of the other, out of a hole
// by a jump, off a jump plate; down on the nearest top when he lets go of a stack. Only the
// hole itself is made by the test (and, for one case, the ladders of two stacks): a blast
// clears the cells where the mine's entry room lies in dirt (the room is fixed, so every seed
// has it).

#include "game/definitions/DamageData.h"
#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/rules/PlayerUpgrades.h"
#include "game/world/PersistentTileMap.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/WorldText.h"
#include "game/world/progress/ItemCountMap.h"

#include "Framework/core/io/Files.h"

#include "tests/support/game/GameHarness.h"
#include "tests/support/game/MinerSight.h"
#include "tests/support/game/ScriptedMiner.h"
#include "tests/support/game/ScriptedPlay.h"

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

// The lip of a drop: the miner stands in the chamber's left cell (its floor at y 320) at the
// edge of the pit dug under the cell right of him.
constexpr int LipColumn = PitColumn - 1;
const fpVector2 Hanging((float(PitColumn) + 0.5f) * Cell, float(ChamberFloor + 3) * Cell);

// The way up on the left of the entry room: its trigger stands on the floor over the column
// a miner digs down on the way to the shale.
constexpr int WayUpColumn = 14;
constexpr int WayUpFloor = 3;

class ClimbingOut : public ::testing::Test {
protected:
    // Also called again by a test that plays a table of cases, each in a fresh game.
    void SetUp() override { startGame(false); }
    // With `drawn`, each step's frame is drawn for a miner who sees it.
    void startGame(bool drawn) {
        miner.reset();
        harness.reset();
        initFileSystem("BundlePC");
        HarnessOptions options = test::sampleLevelOptions(3, "mine1");
        options.drawnFrames = drawn;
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
    // The chamber and a drop of the depth under it (a lamp on its floor where asked), and the
    // first of `ladders` hung into it from the lip.
    void hangALadderFromTheLip(int depth, std::int32_t ladders, bool lampBelow = false) {
        blast(PitColumn - 2, ChamberFloor - 2, PitColumn + 2, ChamberFloor - 1);
        blast(PitColumn, ChamberFloor, PitColumn, ChamberFloor + depth - 1);
        if (lampBelow) {
            ASSERT_TRUE(harness->world().spawnActorFacingRight("lamp", {Hanging.x, float(ChamberFloor + depth) * Cell}));
        }
        standAt(LipColumn, ChamberFloor - 1);
        player().facing = {1.0f, 0.0f};
        count("ladder") = ladders;
        ASSERT_TRUE(miner->useTool("ladder"));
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
    // Holds up until the miner stands on the top of the ladder he climbs or his head meets
    // a ceiling over it.
    void climbAsHighAsItGoes() {
        harness->press("move_up");
        harness->runUntil([&] { return player().climbing != 0; }, 1.0f);
        float last = 0.0f;
        int still = 0;
        harness->runUntil(
            [&] {
                const float y = player().getPosition().y;
                still = std::fabs(y - last) < 0.5f ? still + 1 : 0;
                last = y;
                return (player().climbing == 0 && player().groundState != 0 && miner->standing()) || still >= 10;
            },
            5.0f);
        harness->release("move_up");
        harness->runSteps(2);
    }
    // Walks to the side for a second, the up button still held when asked.
    void stepOff(const char* side, bool upHeld) {
        if (upHeld) harness->press("move_up");
        harness->press(side);
        harness->runSteps(60);
        harness->release(side);
        harness->release("move_up");
        miner->settle(3.0f);
    }
    void stepOffRight(bool upHeld) { stepOff("move_right", upHeld); }
    // Climbs up or down the ladder held until the feet reach the height, and stays there.
    bool hangAt(float feet) {
        const std::string button = player().getPosition().y > feet ? "move_up" : "move_down";
        const bool up = button == "move_up";
        harness->press(button);
        const bool reached = harness->runUntil(
            [&] { return up ? player().getPosition().y <= feet : player().getPosition().y >= feet; }, 5.0f);
        harness->release(button);
        harness->runSteps(2);
        return reached && player().climbing != 0;
    }
    bool tookNoHarm() { return player().hitPoints == player().definition().hitPoints; }

    std::vector<const ActorObject*> laddersStanding() {
        std::vector<const ActorObject*> found;
        for (const auto& [id, actor] : harness->world().actors())
            if (actor->definition().name == "ladder" && actor->alive()) found.push_back(actor);
        return found;
    }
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

// A player who sees his screen late waits for it to show what his press did, however late:
// a miner seeing a second or more late chooses the ladder among his tools as the inventory
// bar shows it, sets it and climbs out of the pit on it, each press answered before the
// next. One that waited for the view no longer than a second took the still view for the
// press not done: it cycled on past the ladder, and gave up the climb before the view
// showed him on the ladder.
TEST_F(ClimbingOut, AMinerWhoSeesLateWaitsForTheViewToShowWhatHisPressDid) {
    for (const float reaction : {0.25f, 1.0f, 1.5f}) {
        startGame(true);
        SCOPED_TRACE("seeing " + std::to_string(reaction) + " s late");
        digPit(3);
        count("ladder") = 1;
        test::MinerSight sight(*harness, reaction);
        harness->observeSteps([&] { sight.look(); });
        miner->seeWith(&sight);
        ASSERT_TRUE(miner->settle());
        miner->tap("move_left");
        EXPECT_TRUE(miner->settle(0.5f)) << "a tap against the pit's wall";
        EXPECT_TRUE(miner->useTool("ladder"));
        EXPECT_TRUE(miner->goTo({{PitColumn, ChamberFloor - 1}}));
        EXPECT_EQ(player().climbing, 0);
        miner->seeWith(nullptr);
        harness->observeSteps(nullptr);
    }
}

// The tops of a column of three ladders in a pit nine cells deep, and its floor (feet's y).
constexpr float StackTop = ChamberFloor * Cell;
constexpr float SecondTop = StackTop + 3.0f * Cell;
constexpr float FirstTop = StackTop + 6.0f * Cell;
constexpr float PitFloor = StackTop + 9.0f * Cell;

// A miner who lets go of a ladder of a stack anywhere below its top cell, by a side key or a
// jump, comes down on the nearest top under his feet, though his body is still inside the
// ladder above it, and a fall of three cells hurts no one. Within the top cell he leaves from
// the stack's top, as from the ground: a side key there takes him onto the chamber's floor
// beside, level with the top, a jump back onto the top. Stepping from a stack's top beside a
// taller stack, into the taller one's ladder, leaves him on the top at his feet.
TEST_F(ClimbingOut, AMinerWhoLetsGoOfAStackLandsOnTheNearestTopUnderHim) {
    struct Case {
        const char* what;
        float hangingAt;  // the feet's y on the ladder; 0 for standing on the lower stack's top
        const char* key;
        float landsAt;  // the feet's y
    };
    for (const Case c : {Case{"right at the stack's top, the floor beside", StackTop + 6.0f, "move_right", StackTop},
                         Case{"left at the stack's top", StackTop + 6.0f, "move_left", StackTop},
                         Case{"right a cell under the stack's top", StackTop + 42.0f, "move_right", SecondTop},
                         Case{"right mid-way up the top ladder", StackTop + 60.0f, "move_right", SecondTop},
                         Case{"right mid-way up the middle ladder", SecondTop + 60.0f, "move_right", FirstTop},
                         Case{"right mid-way up the lowest ladder", FirstTop + 60.0f, "move_right", PitFloor},
                         Case{"a jump near the stack's top", StackTop + 10.0f, "jump", StackTop},
                         Case{"a jump low on the top ladder", SecondTop - 10.0f, "jump", SecondTop},
                         Case{"a jump low on the middle ladder", FirstTop - 10.0f, "jump", FirstTop},
                         Case{"right from a stack of two into one of three", 0.0f, "move_right", SecondTop}}) {
        SetUp();
        SCOPED_TRACE(c.what);
        const bool besideATaller = c.hangingAt == 0.0f;
        if (besideATaller) {
            // Two ladders at the pit's column, three beside them; the miner climbs the two.
            blast(PitColumn - 2, ChamberFloor - 2, PitColumn + 2, ChamberFloor - 1);
            blast(PitColumn, ChamberFloor, PitColumn + 1, ChamberFloor + 8);
            for (int ladder = 0; ladder < 3; ++ladder) {
                for (int column : {PitColumn, PitColumn + 1}) {
                    if (ladder == 2 && column == PitColumn) continue;
                    ASSERT_TRUE(harness->world().spawnActorFacingRight(
                        "ladder", {(float(column) + 0.5f) * Cell, PitFloor - float(ladder) * 3.0f * Cell}));
                }
            }
            standAt(PitColumn, ChamberFloor + 8);
            ASSERT_TRUE(climbToTheTop());
            ASSERT_EQ(player().getPosition().y, SecondTop);
        } else {
            digPit(9);
            count("ladder") = 3;
            for (int ladder = 0; ladder < 3; ++ladder) {
                ASSERT_TRUE(miner->useTool("ladder")) << "ladder " << ladder + 1;
                if (ladder < 2) {
                    ASSERT_TRUE(climbToTheTop()) << "ladder " << ladder + 1;
                }
            }
            ASSERT_TRUE(hangAt(c.hangingAt));
        }
        harness->press(c.key);
        harness->runSteps(std::string(c.key) == "jump" ? 10 : 40);
        harness->release(c.key);
        EXPECT_TRUE(miner->settle(5.0f));
        EXPECT_NEAR(player().getPosition().y, c.landsAt, 1.0f);
        EXPECT_NE(player().groundState, 0);
        EXPECT_TRUE(tookNoHarm());
    }
}

// The top cell of a pit dug down under an old lift the mine's rooms hide, twelve cells of
// diggable ground under the lift's right half; the entry room's own lift stands on bedrock.
iVector2 underAnOldLift(GameHarness& harness, ScriptedMiner& miner) {
    const float entryLift = 920.0f;
    for (const auto& [id, actor] : harness.world().actors()) {
        if (actor->definition().name != "mine_lift" || actor->getPosition().y == entryLift) continue;
        const iVector2 top(std::int32_t(actor->getPosition().x / Cell), std::int32_t(actor->getPosition().y / Cell));
        bool deepEnough = true;
        for (int row = top.y; row <= top.y + 12; ++row) deepEnough = deepEnough && miner.diggable({top.x, row});
        if (deepEnough) return top;
    }
    return {-1, -1};
}

// Under the entry room's way up, whose trigger stands on the floor over the pit, and under an
// old lift, a pit of any depth is climbed out of with one ladder for each three cells, the
// last three begun: the last ladder's top is level with the floor beside or up to two cells
// above it, and the miner steps off it onto the floor.
TEST_F(ClimbingOut, AMinerClimbsOutOfAPitOfAnyDepthUnderTheWayUpAndAnOldLift) {
    struct Place {
        const char* what;
        bool underTheLift;
        const char* side;  // where the floor beside the pit's top is
    };
    for (const Place place : {Place{"the way up", false, "move_right"}, Place{"an old lift", true, "move_left"}}) {
        for (int depth = 2; depth <= 12; ++depth) {
            SetUp();
            SCOPED_TRACE(std::string("under ") + place.what + ", a pit " + std::to_string(depth) + " cells deep");
            miner->digWithTier(1000);
            const iVector2 top =
                place.underTheLift ? underAnOldLift(*harness, *miner) : iVector2(WayUpColumn, WayUpFloor);
            ASSERT_GE(top.x, 0) << "an old lift over twelve cells of ground";
            blast(top.x, top.y, top.x, top.y + depth - 1);
            standAt(top.x, top.y + depth - 1);
            const int ladders = (depth + 2) / 3;
            count("ladder") = ladders;
            for (int ladder = 0; ladder < ladders; ++ladder) {
                ASSERT_TRUE(miner->useTool("ladder")) << "ladder " << ladder + 1;
                if (ladder + 1 < ladders) {
                    ASSERT_TRUE(climbToTheTop()) << "ladder " << ladder + 1;
                }
            }
            climbAsHighAsItGoes();
            stepOff(place.side, false);
            EXPECT_EQ(miner->cell().y, top.y - 1) << "on the floor beside the pit";
            EXPECT_NE(miner->cell().x, top.x);
            EXPECT_EQ(player().groundState, 1);
            EXPECT_TRUE(tookNoHarm());
        }
    }
}

// Space on a ladder's top jumps as from the ground. In a pit dug under an old lift four
// cells deep, whose ladder's top is a cell under the floor of the lift's niche, the miner
// rises as high from the top as from the pit's floor; with no direction he comes down on
// the top again, and with the direction toward the niche's floor, pressed before Space,
// with it or after it, also with up still held from the climb, he lands on that floor. So
// he does holding on within the ladder's top cell, where players pressed the direction
// first, as on the ground: it let go of the ladder, and he dropped down the pit.
TEST_F(ClimbingOut, SpaceOnALadderTopUnderALiftsFloorJumpsAsFromTheGround) {
    struct Case {
        const char* what;
        const char* first;
        const char* second;  // null: none
        int stepsBetween;
        bool upHeld;
        bool out;
        float holdingUnder = 0.0f;  // px under the top where he holds on; 0: standing on it
    };
    for (const Case c : {Case{"Space alone", "jump", nullptr, 0, false, false},
                         Case{"Space and the direction together", "jump", "move_left", 0, false, true},
                         Case{"the direction, Space 0.1 s later", "move_left", "jump", 6, false, true},
                         Case{"Space, the direction 0.1 s later", "jump", "move_left", 6, false, true},
                         Case{"Space with the direction, up still held", "jump", "move_left", 0, true, true},
                         Case{"holding on under the top, Space alone", "jump", nullptr, 0, false, false, 30.0f},
                         Case{"holding on under the top, the direction, Space 0.1 s later", "move_left", "jump", 6,
                              false, true, 12.0f},
                         Case{"holding on a cell's length under the top, the direction, Space 0.1 s later",
                              "move_left", "jump", 6, false, true, 38.0f},
                         Case{"climbing to the top, the direction, Space 0.1 s later", "move_left", "jump", 6, true,
                              true, 20.0f}}) {
        SetUp();
        SCOPED_TRACE(c.what);
        miner->digWithTier(1000);
        const iVector2 lift = underAnOldLift(*harness, *miner);
        ASSERT_GE(lift.x, 0) << "an old lift over twelve cells of ground";
        const float floor = float(lift.y) * Cell;
        const float top = floor + Cell;
        blast(lift.x, lift.y, lift.x, lift.y + 3);
        standAt(lift.x, lift.y + 3);
        // A jump from the pit's floor, for the height a jump from the ground reaches.
        const auto rise = [&] {
            const float from = player().getPosition().y;
            float highest = from;
            harness->press("jump");
            for (int step = 0; step < 40; ++step) {
                harness->runSteps(1);
                highest = std::min(highest, player().getPosition().y);
            }
            harness->release("jump");
            return from - highest;
        };
        const float fromTheGround = rise();
        ASSERT_TRUE(miner->settle());
        count("ladder") = 1;
        ASSERT_TRUE(miner->useTool("ladder"));
        if (c.holdingUnder > 0.0f) {
            // Up the ladder until his feet are that far under its top: let go of up there, or
            // still held for the climb on.
            harness->press("move_up");
            ASSERT_TRUE(harness->runUntil([&] { return player().getPosition().y <= top + c.holdingUnder; }, 5.0f));
            if (!c.upHeld) harness->release("move_up");
            ASSERT_EQ(player().climbing, 1);
            ASSERT_GT(player().getPosition().y, top);
        } else {
            ASSERT_TRUE(climbToTheTop());
            ASSERT_EQ(player().getPosition().y, top) << "on the ladder's top, a cell under the floor";
        }

        if (c.upHeld) harness->press("move_up");
        harness->press(c.first);
        float highest = player().getPosition().y;
        for (int step = 0; step < 40; ++step) {
            if (step == c.stepsBetween && c.second) harness->press(c.second);
            harness->runSteps(1);
            highest = std::min(highest, player().getPosition().y);
        }
        for (const char* button : {"jump", "move_left", "move_up"}) harness->release(button);
        ASSERT_TRUE(miner->settle());
        EXPECT_NEAR(top - highest, fromTheGround, 1.0f) << "as high over the top as from the ground";
        if (c.out) {
            EXPECT_NEAR(player().getPosition().y, floor, 1.0f) << "on the niche's floor";
            EXPECT_EQ(miner->cell().x, lift.x - 1);
        } else {
            EXPECT_NEAR(player().getPosition().y, top, 1.0f) << "down on the ladder's top again";
        }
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

// Space and a direction pressed together, or either up to a tenth of a second after the
// other, carry the miner over a one-cell step: out of the hole he digs under the arrival,
// also when pressed while he still drops into it (the press waits for his feet), out of a
// hole of one cell under a chamber, and onto a step in front of him. Space is tapped (let
// go early, which cuts the rise short) or held.
TEST_F(ClimbingOut, AJumpWithItsDirectionClearsAOneCellStepAtAnyTiming) {
    enum class Place { ArrivalHole, Hole, Step };
    struct Start {
        Place place;
        int stepsAfterTheBreak;  // into the arrival's hole, from the step its cell broke; -1: on its floor
    };
    // The drop into the arrival's hole lasts 19 steps of 1/60 s.
    for (const Start start : {Start{Place::ArrivalHole, -1}, Start{Place::ArrivalHole, 0}, Start{Place::ArrivalHole, 4},
                              Start{Place::ArrivalHole, 8}, Start{Place::ArrivalHole, 12},
                              Start{Place::ArrivalHole, 16}, Start{Place::Hole, -1}, Start{Place::Step, -1}}) {
        const Place place = start.place;
        for (const int spaceSteps : {4, 9, 30}) {
            for (const bool directionFirst : {true, false}) {
                for (const int delay : {0, 1, 2, 4, 5, 6}) {  // steps of 1/60 s: 0, 0.02 .. 0.1 s
                    if (delay == 0 && !directionFirst) continue;
                    SetUp();
                    SCOPED_TRACE(std::string(place == Place::Step ? "a step, " : "a hole, ") +
                                 (start.stepsAfterTheBreak >= 0
                                      ? std::to_string(start.stepsAfterTheBreak) + " steps after its cell broke, "
                                      : std::string()) +
                                 (directionFirst ? "direction" : "Space") + " first, the other " +
                                 std::to_string(delay) + " steps later, Space held " + std::to_string(spaceSteps) +
                                 " steps");
                    iVector2 at(36, 14);  // the cell the miner stands in
                    if (place == Place::ArrivalHole) {
                        at = miner->cell() + iVector2(0, 1);
                        ASSERT_TRUE(miner->swingAt(at, "move_down"));
                        const float floor = float(at.y + 1) * Cell;
                        if (start.stepsAfterTheBreak >= 0) {
                            harness->runSteps(start.stepsAfterTheBreak);
                            ASSERT_LT(player().getPosition().y, floor - 1.0f) << "still dropping";
                        } else {
                            // On the hole's floor: the ore broken out lies in the hole a moment, and he on it.
                            ASSERT_TRUE(harness->runUntil(
                                [&] { return player().getPosition().y > floor - 1.0f && miner->standing(); }, 3.0f));
                        }
                    } else if (place == Place::Hole) {
                        at = {PitColumn, ChamberFloor};
                        digPit(1);
                    } else {
                        blast(at.x - 7, at.y - 2, at.x, at.y);
                        blast(at.x + 1, at.y - 2, at.x + 2, at.y - 1);
                        standAt(at.x, at.y);
                    }
                    harness->press(directionFirst ? "move_right" : "jump");
                    harness->runSteps(delay);
                    harness->press(directionFirst ? "jump" : "move_right");
                    const int spaceFrom = directionFirst ? delay : 0;
                    for (int step = delay; step < 60; ++step) {
                        if (step == spaceFrom + spaceSteps) harness->release("jump");
                        harness->runSteps(1);
                    }
                    harness->release("jump");
                    harness->release("move_right");
                    miner->settle(3.0f);
                    EXPECT_EQ(miner->cell().y, at.y - 1) << "on the step";
                    EXPECT_GT(miner->cell().x, at.x);
                }
            }
        }
    }
}

// A jump pressed in the air waits for the miner's feet while he drops no more than about a
// cell: pressed in the last cell of a fall of three, tapped or held, it lifts him as he
// lands; pressed higher it is lost, and a key held down lifts him once, not again at each
// landing.
TEST_F(ClimbingOut, AJumpPressedInTheAirIsTakenWhenHeLandsSoonAfter) {
    constexpr int FloorRow = 14;
    constexpr int Column = 33;
    const float floor = float(FloorRow + 1) * Cell;
    struct Case {
        const char* what;
        float above;  // the feet's height over the floor at the press; 0: standing on it
        int heldSteps;
        int lifts;  // times he rises off the floor within three seconds
    };
    for (const Case c : {Case{"tapped just before landing", 8.0f, 2, 1}, Case{"tapped half a cell up", 20.0f, 2, 1},
                         Case{"held from a cell up", 36.0f, 200, 1}, Case{"held from two cells up", 80.0f, 200, 0},
                         Case{"tapped two and a half cells up", 100.0f, 2, 0},
                         Case{"held down from a jump on the floor", 0.0f, 300, 1}}) {
        SetUp();
        SCOPED_TRACE(c.what);
        blast(Column - 2, FloorRow - 5, Column + 2, FloorRow);
        standAt(Column, FloorRow);
        if (c.above > 0.0f) {
            player().setPosition({(float(Column) + 0.5f) * Cell, floor - 3.0f * Cell});
            ASSERT_TRUE(harness->runUntil([&] { return player().getPosition().y >= floor - c.above; }, 2.0f));
            ASSERT_EQ(player().groundState, 0);
        }
        harness->press("jump");
        bool landed = false;
        bool up = false;
        int lifts = 0;
        for (int step = 0; step < 180; ++step) {
            if (step == c.heldSteps) harness->release("jump");
            harness->runSteps(1);
            landed = landed || player().getPosition().y > floor - 1.0f;
            const bool nowUp = landed && player().getPosition().y < floor - 10.0f;
            lifts += nowUp && !up;
            up = nowUp;
        }
        harness->release("jump");
        EXPECT_EQ(lifts, c.lifts);
        EXPECT_TRUE(tookNoHarm());
    }
}

// A second tap of Space in a standing jump: made while the miner rises it belongs to the
// jump he is in and lifts him no second time; made on the way down it waits for the floor
// and lifts him again as he lands. A waiting tap is dropped when his controls lock before
// he lands (a talk or a shop opening), even when they are free again by then. The tapped
// jump tops out 16 steps after its press and lands 18 steps later.
TEST_F(ClimbingOut, ASecondTapInAStandingJumpLiftsHimAgainOnlyWhenMadeOnTheWayDown) {
    constexpr int FloorRow = 14;
    constexpr int Column = 33;
    const float floor = float(FloorRow + 1) * Cell;
    struct Case {
        const char* what;
        int stepsAfterTheFirst;
        bool lockedMeanwhile;
        int lifts;  // times he rises off the floor within three seconds
    };
    for (const Case c : {Case{"3 steps after, rising fast", 3, false, 1}, Case{"10 steps after", 10, false, 1},
                         Case{"14 steps after, near the top", 14, false, 1},
                         Case{"20 steps after, on the way down", 20, false, 2}, Case{"30 steps after", 30, false, 2},
                         Case{"32 steps after, just over the floor", 32, false, 2},
                         Case{"20 steps after, the controls locked meanwhile", 20, true, 1},
                         Case{"28 steps after, the controls locked meanwhile", 28, true, 1}}) {
        SetUp();
        SCOPED_TRACE(c.what);
        blast(Column - 2, FloorRow - 5, Column + 2, FloorRow);
        standAt(Column, FloorRow);
        const int second = c.stepsAfterTheFirst;
        bool up = false;
        int lifts = 0;
        for (int step = 0; step < 180; ++step) {
            if (step == 0 || step == second) harness->press("jump");
            if (step == 2 || step == second + 2) harness->release("jump");
            if (c.lockedMeanwhile && step == second + 2) player().busyFlags |= BusyFlag::Screen;
            if (c.lockedMeanwhile && step == second + 3) player().busyFlags &= ~BusyFlag::Screen;
            harness->runSteps(1);
            if (step == second) {
                ASSERT_EQ(player().groundState, 0) << "the second tap is made in the air";
            }
            const bool nowUp = player().getPosition().y < floor - 10.0f;
            lifts += nowUp && !up;
            up = nowUp;
        }
        EXPECT_EQ(lifts, c.lifts);
    }
}

// A pit dug down from a corridor one cell high is left by ladders, a jump and the side keys
// alone, to either side, whether the last ladder the miner can set ends level with the
// corridor's floor, a cell under it (the next would reach into the ceiling: he jumps from
// its top), or against the ceiling, his feet a few pixels over the floor beside (he steps
// off, or jumps off, sideways).
TEST_F(ClimbingOut, AMinerClimbsOutOfAPitDugFromALowCorridor) {
    constexpr int CorridorRow = 14;
    constexpr int Column = 33;
    for (const bool jump : {false, true}) {
        for (const char* side : {"move_right", "move_left"}) {
            for (int depth = 1; depth <= 8; ++depth) {
                if (!jump && depth % 3 == 1) continue;  // a step of a cell: only a jump clears it
                SetUp();
                SCOPED_TRACE("a pit " + std::to_string(depth) + " cells deep, " + side + (jump ? " with a jump" : ""));
                blast(Column - 3, CorridorRow, Column + 3, CorridorRow);
                blast(Column, CorridorRow + 1, Column, CorridorRow + depth);
                standAt(Column, CorridorRow + depth);
                count("ladder") = 3;
                for (int ladder = 0; ladder < (depth + 1) / 3; ++ladder) {
                    ASSERT_TRUE(miner->useTool("ladder")) << "ladder " << ladder + 1;
                    climbAsHighAsItGoes();
                }
                harness->press(side);
                if (jump) harness->press("jump");
                harness->runSteps(40);
                harness->release("jump");
                harness->release(side);
                miner->settle(3.0f);
                EXPECT_EQ(miner->cell().y, CorridorRow) << "in the corridor";
                EXPECT_NE(miner->cell().x, Column);
                EXPECT_TRUE(tookNoHarm());
            }
        }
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

// A ladder is set where the miner stands: K pressed while he rises or falls in a jump sets
// none and spends nothing; pressed once he has landed, it stands on the floor.
TEST_F(ClimbingOut, ALadderIsNotSetInTheAir) {
    constexpr int FloorRow = 14;
    blast(31, FloorRow - 4, 35, FloorRow);
    standAt(33, FloorRow);
    count("ladder") = 2;
    // The ladder chosen by its key, as a player does before the jump.
    const auto& tools = player().definition().tools;
    const auto ladderChosen = [&] {
        return tools[std::size_t(std::max(player().toolIndex, 0))].countedUpgrade == "ladder";
    };
    for (std::size_t turn = 0; turn <= tools.size() && !ladderChosen(); ++turn) {
        miner->tap("cycle_tool");
        harness->runSteps(2);
    }
    ASSERT_TRUE(ladderChosen());
    const auto ladders = [&] {
        std::vector<const ActorObject*> found;
        for (const auto& [id, actor] : harness->world().actors())
            if (actor->definition().name == "ladder") found.push_back(actor);
        return found;
    };
    for (const int stepsAfterTheJump : {8, 30}) {
        SCOPED_TRACE(std::to_string(stepsAfterTheJump) + " steps after the jump");
        harness->press("jump");
        harness->runSteps(stepsAfterTheJump);
        ASSERT_EQ(player().groundState, 0);
        miner->tap("use_tool");
        harness->runSteps(1);
        harness->release("jump");
        EXPECT_EQ(count("ladder"), 2);
        EXPECT_TRUE(ladders().empty());
        ASSERT_TRUE(miner->settle(3.0f));
    }
    miner->tap("use_tool");
    harness->runSteps(2);
    ASSERT_EQ(ladders().size(), 1u);
    EXPECT_EQ(count("ladder"), 1);
    EXPECT_EQ(ladders().front()->getPosition().y, float(FloorRow + 1) * Cell) << "on the floor";
}

// The feet of the ladders set into a drop of the depth (in cells under the chamber's floor):
// the first hangs from the lip, each next from the foot of the one before, and the last,
// where less than a ladder's length is left, stands on the drop's floor.
std::vector<int> laddersDownADrop(int depth) {
    std::vector<int> feet;
    for (int foot = 3; foot < depth; foot += 3) feet.push_back(foot);
    feet.push_back(depth);
    return feet;
}

// At a drop's lip, facing it, K hangs the ladder into the drop, its top level with the
// floor he stands on, and he steps onto its top. Down held takes him down it and holds him
// at its foot where it hangs over the drop, however long it is held; there K hangs the next
// ladder below, and he climbs on down to the drop's floor, back up the whole column with up
// held and off its top onto the floor beside the drop, unharmed. The drops are pits dug
// from the chamber's floor, and the shaft of the entry room from the post on its lip, whose
// straight fall kills.
TEST_F(ClimbingOut, ADropOfAnyDepthIsClimbedDownAndBackUpOnLaddersHungEachFromTheFootAbove) {
    struct Case {
        const char* what;
        iVector2 lip;    // the cell the miner stands in, facing the drop on his right
        int depth;       // in cells under the lip's floor
        int besideRow;   // the row he stands in once stepped off the column's top to the left
        bool dig;        // the drop is a pit dug under the chamber's floor
    };
    const iVector2 post(23, 1);
    for (const Case c : {Case{"a pit 3 cells deep", {LipColumn, ChamberFloor - 1}, 3, ChamberFloor - 1, true},
                         Case{"a pit 4 cells deep", {LipColumn, ChamberFloor - 1}, 4, ChamberFloor - 1, true},
                         Case{"a pit 5 cells deep", {LipColumn, ChamberFloor - 1}, 5, ChamberFloor - 1, true},
                         Case{"a pit 8 cells deep", {LipColumn, ChamberFloor - 1}, 8, ChamberFloor - 1, true},
                         Case{"a pit 12 cells deep", {LipColumn, ChamberFloor - 1}, 12, ChamberFloor - 1, true},
                         Case{"the entry room's shaft", post, 21, post.y + 1, false}}) {
        SetUp();
        SCOPED_TRACE(c.what);
        const int dropColumn = c.lip.x + 1;
        const int lipFloor = c.lip.y + 1;
        if (c.dig) {
            blast(PitColumn - 2, ChamberFloor - 2, PitColumn + 2, ChamberFloor - 1);
            blast(dropColumn, lipFloor, dropColumn, lipFloor + c.depth - 1);
        }
        standAt(c.lip.x, c.lip.y);
        player().facing = {1.0f, 0.0f};
        const std::vector<int> feet = laddersDownADrop(c.depth);
        count("ladder") = std::int32_t(feet.size());
        ASSERT_TRUE(miner->useTool("ladder"));
        const float middle = (float(dropColumn) + 0.5f) * Cell;
        const float top = float(lipFloor) * Cell;
        ASSERT_EQ(laddersStanding().size(), 1u);
        EXPECT_EQ(laddersStanding().front()->getPosition(), fpVector2(middle, top + 3.0f * Cell));
        EXPECT_EQ(player().getPosition(), fpVector2(middle, top)) << "on its top";
        EXPECT_NE(player().groundState, 0);

        const float floor = float(lipFloor + c.depth) * Cell;
        std::vector<int> heldAt;
        harness->press("move_down");
        for (std::size_t ladder = 1; ladder <= feet.size(); ++ladder) {
            float last = 0.0f;
            int still = 0;
            harness->runUntil(
                [&] {
                    const float y = player().getPosition().y;
                    still = player().climbing != 0 && std::fabs(y - last) < 0.5f ? still + 1 : 0;
                    last = y;
                    return (y >= floor - 0.5f && miner->standing()) || still >= 30 || !player().isAlive();
                },
                5.0f);
            if (player().climbing == 0) break;
            // Held at the foot: Down held a second longer moves him no further.
            const float foot = player().getPosition().y;
            harness->runSteps(60);
            EXPECT_EQ(player().getPosition().y, foot) << "let go of the foot";
            heldAt.push_back(int(std::lround(foot / Cell)) - lipFloor);
            if (ladder == feet.size() || !miner->useTool("ladder")) break;
        }
        harness->release("move_down");
        EXPECT_EQ(heldAt, std::vector<int>(feet.begin(), feet.end() - 1)) << "the feet held at, in cells down the drop";
        ASSERT_TRUE(player().isAlive());
        EXPECT_NEAR(player().getPosition().y, floor, 0.5f) << "on the drop's floor";
        std::vector<int> set;
        for (const ActorObject* ladder : laddersStanding())
            set.push_back(int(std::lround(ladder->getPosition().y / Cell)) - lipFloor);
        std::sort(set.begin(), set.end());
        EXPECT_EQ(set, feet) << "the ladders' feet, in cells down the drop";
        EXPECT_EQ(count("ladder"), 0);

        EXPECT_TRUE(climbToTheTop());
        EXPECT_EQ(player().getPosition().y, top) << "on the column's top, level with the lip";
        stepOff("move_left", false);
        EXPECT_EQ(miner->cell().y, c.besideRow) << "on the floor beside the drop";
        EXPECT_LT(miner->cell().x, dropColumn);
        EXPECT_EQ(player().groundState, 1);
        EXPECT_TRUE(tookNoHarm());
    }
}

// At the foot of a ladder that hangs a cell over the drop's floor, Space with Down held, or
// a side key, lets go: the miner lands on the floor, and a jump with up held there takes
// hold of the ladder again and up it he climbs to the lip.
TEST_F(ClimbingOut, AMinerLetsGoOfAHangingFootAndTakesHoldAgainByAJumpWithUpHeld) {
    for (const char* letGo : {"jump", "move_left"}) {
        SetUp();
        SCOPED_TRACE(letGo);
        ASSERT_NO_FATAL_FAILURE(hangALadderFromTheLip(4, 1));
        ASSERT_TRUE(hangAt(Hanging.y));
        harness->press("move_down");
        harness->runSteps(30);
        ASSERT_EQ(player().getPosition().y, Hanging.y) << "held at the foot";
        harness->press(letGo);
        harness->runSteps(10);
        harness->release(letGo);
        harness->release("move_down");
        ASSERT_TRUE(miner->settle(3.0f));
        EXPECT_EQ(player().getPosition().y, float(ChamberFloor + 4) * Cell) << "on the drop's floor";

        harness->press("move_up");
        harness->press("jump");
        harness->runSteps(10);
        harness->release("jump");
        EXPECT_EQ(player().climbing, 1) << "the jump reaches the ladder's foot";
        EXPECT_TRUE(climbToTheTop());
        EXPECT_EQ(player().getPosition().y, float(ChamberFloor) * Cell) << "on the ladder's top, level with the lip";
        EXPECT_TRUE(tookNoHarm());
    }
}

// A ladder set up from a drop's floor, or from the top of one set there, reaches up into the
// ladder hung from the lip where that one's foot is within its length: the climb goes on
// from one to the other, up to the lip.
TEST_F(ClimbingOut, ALadderSetUpFromADropsFloorReachesIntoTheOneHungAbove) {
    for (const int depth : {4, 5, 8}) {
        SetUp();
        SCOPED_TRACE("a drop " + std::to_string(depth) + " cells deep");
        const int risen = (depth - 1) / 3;
        ASSERT_NO_FATAL_FAILURE(hangALadderFromTheLip(depth, 1 + risen));
        standAt(PitColumn, ChamberFloor + depth - 1);
        for (int ladder = 0; ladder < risen; ++ladder) {
            ASSERT_TRUE(miner->useTool("ladder")) << "ladder " << ladder + 1 << " from the floor";
            EXPECT_EQ(laddersStanding().back()->getPosition().y, float(ChamberFloor + depth - 3 * ladder) * Cell);
            if (ladder + 1 < risen) {
                ASSERT_TRUE(climbToTheTop()) << "ladder " << ladder + 1 << " from the floor";
            }
        }
        EXPECT_TRUE(climbToTheTop());
        EXPECT_EQ(player().getPosition().y, float(ChamberFloor) * Cell) << "on the hung ladder's top";
        EXPECT_TRUE(tookNoHarm());
    }
}

// A ladder refused on or at ladders says what works where the miner is: one hung over a
// drop takes the next only at its foot; a ladder standing where he stands, or one he is on
// that stands on a floor, is climbed and the next set on its top. Nothing is spent.
TEST_F(ClimbingOut, ARefusedLadderSaysWhatWorksWhereTheMinerIs) {
    struct Case {
        const char* what;
        int depth;          // of the drop under the hung ladder, in cells
        float climbedDown;  // from the hung ladder's top, px; 0: standing on the drop's floor
        bool lampBelow;     // a lamp stands on the drop's floor
        const char* line;
    };
    for (const Case c : {Case{"half-way down a ladder hung over a drop", 8, 60.0f, false, "ladder_hang_from_the_foot"},
                         Case{"two cells over the foot of one hung", 8, 40.0f, false, "ladder_hang_from_the_foot"},
                         Case{"at its foot, a lamp on the floor below", 5, 120.0f, true, "buildings_in_the_way"},
                         Case{"half-way down a ladder whose foot is on the floor", 3, 60.0f, false,
                              "buildings_ladder_in_the_way"},
                         Case{"on the floor at a ladder's foot", 3, 0.0f, false, "buildings_ladder_in_the_way"}}) {
        SetUp();
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(hangALadderFromTheLip(c.depth, 2, c.lampBelow));
        if (c.climbedDown > 0.0f) {
            ASSERT_TRUE(hangAt(float(ChamberFloor) * Cell + c.climbedDown));
        } else {
            standAt(PitColumn, ChamberFloor + c.depth - 1);
        }
        const std::size_t before = laddersStanding().size();
        EXPECT_FALSE(miner->useTool("ladder"));
        EXPECT_EQ(count("ladder"), 1);
        EXPECT_EQ(laddersStanding().size(), before);
        const Entity* shown = harness->world().findEntity(harness->objects().playerMessageId);
        ASSERT_TRUE(shown && shown->type() == EntityType::WorldText) << "no line over the miner";
        EXPECT_EQ(static_cast<const WorldText*>(shown)->lineId, c.line);
    }
}

// The tool key's cap over a climber names the next ladder wherever its press hangs one, and
// only there: at the foot of a ladder hung over a drop, with a ladder in hand. Each case
// asks the cap and then presses the key, which hangs a ladder exactly where the cap showed.
TEST_F(ClimbingOut, TheToolKeysCapAtAHangingFootShowsWhereItsPressHangsTheNextLadder) {
    const std::string cap = "UserInterface.showIndicator use_tool prompt_hang_next_ladder";
    struct Case {
        const char* what;
        int depth;          // of the drop under the hung ladder, in cells
        float climbedDown;  // from the hung ladder's top, px: 120 is its foot
        int laddersLeft;    // in the pack once the first is hung
        const char* inHand;  // the tool in hand at the foot
        bool lampBelow;     // a lamp stands on the drop's floor
        bool shown;
    };
    for (const Case c : {Case{"at the foot over a deep drop", 8, 120.0f, 1, "ladder", false, true},
                         Case{"at the foot, the floor two cells below", 5, 120.0f, 1, "ladder", false, true},
                         Case{"at the foot with no ladder left", 8, 120.0f, 0, "ladder", false, false},
                         Case{"at the foot with the lamp in hand", 8, 120.0f, 1, "lamp", false, false},
                         Case{"half-way down the hung ladder", 8, 60.0f, 1, "ladder", false, false},
                         Case{"at the foot, a lamp on the floor below", 5, 120.0f, 1, "ladder", true, false},
                         Case{"near the foot of one standing on the floor", 3, 100.0f, 1, "ladder", false, false}}) {
        SetUp();
        SCOPED_TRACE(c.what);
        count("lamp") = 1;
        ASSERT_NO_FATAL_FAILURE(hangALadderFromTheLip(c.depth, 1 + c.laddersLeft, c.lampBelow));
        ASSERT_TRUE(hangAt(float(ChamberFloor) * Cell + c.climbedDown));
        const auto& tools = player().definition().tools;
        for (std::size_t index = 0; index < tools.size(); ++index)
            if (tools[index].countedUpgrade == c.inHand)
                player().toolIndex = player().requestedToolIndex = std::int32_t(index);

        harness->recordings().calls.clear();
        harness->runSteps(10);
        EXPECT_EQ(!harness->recordings().callsStartingWith(cap).empty(), c.shown) << "the cap";
        const std::size_t before = laddersStanding().size();
        miner->tap("use_tool");
        harness->runSteps(5);
        EXPECT_EQ(laddersStanding().size() > before, c.shown) << "a ladder hung by the key";
    }
}

// Only a drop before the miner that takes the whole ladder gets a hanging one; otherwise the
// ladder rises from his feet as anywhere, or is refused where that has no room: the chamber
// is two cells high, or three where the case says so.
TEST_F(ClimbingOut, ALadderHangsOnlyIntoADropBeforeTheMinerThatTakesItWhole) {
    enum class Set { Hangs, Rises, Refused };
    struct Case {
        const char* what;
        int depth;        // of the pit right of the lip
        float facing;
        float x;          // of the miner's middle, in the lip cell or leaning over the pit
        bool high;        // the chamber three cells high
        const char* arrange;  // "": nothing; "rock": the cell before him at his height is rock;
                              // "lamp": a lamp stands on the pit's floor; "ladder": a ladder stands in the pit
        Set set;
    };
    const float lipMiddle = (float(LipColumn) + 0.5f) * Cell;
    const float leaning = float(PitColumn) * Cell + 8.0f;
    for (const Case c : {Case{"facing a drop three cells deep", 3, 1.0f, lipMiddle, false, "", Set::Hangs},
                         Case{"facing a drop twelve cells deep", 12, 1.0f, lipMiddle, false, "", Set::Hangs},
                         Case{"leaning over the drop's edge", 3, 1.0f, leaning, false, "", Set::Hangs},
                         Case{"at the back of the lip cell", 3, 1.0f, lipMiddle - 15.0f, false, "", Set::Hangs},
                         Case{"facing away from the drop", 3, -1.0f, lipMiddle, false, "", Set::Refused},
                         Case{"facing away, room above", 3, -1.0f, lipMiddle, true, "", Set::Rises},
                         Case{"facing no drop", 0, 1.0f, lipMiddle, false, "", Set::Refused},
                         Case{"facing a drop two cells deep", 2, 1.0f, lipMiddle, false, "", Set::Refused},
                         Case{"facing a drop two cells deep, room above", 2, 1.0f, lipMiddle, true, "", Set::Rises},
                         Case{"the cell before him is rock", 3, 1.0f, lipMiddle, false, "rock", Set::Refused},
                         Case{"a lamp in the drop", 3, 1.0f, lipMiddle, false, "lamp", Set::Refused},
                         Case{"a ladder in the drop", 3, 1.0f, lipMiddle, false, "ladder", Set::Refused}}) {
        SetUp();
        SCOPED_TRACE(c.what);
        blast(PitColumn - 2, ChamberFloor - (c.high ? 3 : 2), PitColumn + 2, ChamberFloor - 1);
        if (c.depth > 0) blast(PitColumn, ChamberFloor, PitColumn, ChamberFloor + c.depth - 1);
        standAt(LipColumn, ChamberFloor - 1);
        const std::string arrange = c.arrange;
        if (arrange == "rock") {
            *harness->world().level->tileMap->cell(PitColumn, ChamberFloor - 1) |= TileBits::Solid;
        } else if (!arrange.empty()) {
            ASSERT_TRUE(harness->world().spawnActorFacingRight(arrange, Hanging));
        }
        const std::size_t before = laddersStanding().size();
        player().setPosition({c.x, float(ChamberFloor) * Cell});
        ASSERT_TRUE(miner->settle());
        ASSERT_EQ(player().groundState, 1);
        player().facing = {c.facing, 0.0f};
        count("ladder") = 1;
        EXPECT_EQ(miner->useTool("ladder"), c.set != Set::Refused);
        const std::vector<const ActorObject*> standing = laddersStanding();
        EXPECT_EQ(standing.size(), before + (c.set != Set::Refused ? 1u : 0u));
        if (c.set == Set::Refused) {
            EXPECT_EQ(refusals(), 1u);
            continue;
        }
        if (standing.size() != before + 1u) continue;
        const fpVector2 at = standing.back()->getPosition();
        if (c.set == Set::Hangs) {
            EXPECT_EQ(at, Hanging);
            EXPECT_EQ(player().getPosition(), fpVector2(Hanging.x, float(ChamberFloor) * Cell)) << "on its top";
        } else {
            EXPECT_EQ(at, fpVector2(lipMiddle, float(ChamberFloor) * Cell)) << "at his feet";
            EXPECT_EQ(player().climbing, 0);
        }
    }
}

} // namespace
} // namespace zor
