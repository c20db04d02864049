// The scripted miner's ways through a level's cells, planned over small pictures: it digs
// a stair where it holds no ladder, sets ladders up a pit it cannot leave otherwise, and a
// miner jumping or dropping within a ladder falls through the tops of the ladders under it,
// one walking into it stands on the top at his feet.

#include "tests/support/game/MinerPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zor::test {
namespace {

// A picture from rows of text, the top row first: '#' dirt, 'X' rock no pick breaks, '.' open.
MineCells pictureOf(const std::vector<std::string>& rows) {
    MineCells cells(std::int32_t(rows.front().size()), std::int32_t(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            if (c == '.') continue;
            cells.set({std::int32_t(x), std::int32_t(y)},
                      std::uint8_t(MineCells::Solid | MineCells::Holds | (c == '#' ? MineCells::Diggable : 0)));
        }
    return cells;
}

std::int32_t count(const MinerPlan& plan, MinerMove::Kind kind) {
    return std::int32_t(std::count_if(plan.moves.begin(), plan.moves.end(), [&](const MinerMove& move) { return move.kind == kind; }));
}

TEST(MinerPaths, AMinerInDirtDigsAStairUpWithoutLadders) {
    const MineCells cells = pictureOf({
        "X........X",
        "X........X",
        "X########X",
        "X########X",
        "X########X",
        "X########X",
        "X########X",
        "X.#######X",
        "XXXXXXXXXX",
    });
    const MinerPlan way = planMoves(cells, {1, 7}, {{8, 1}}, MinerGoal::StandIn, 0);
    ASSERT_TRUE(way.found);
    EXPECT_EQ(count(way, MinerMove::Ladder), 0);
    EXPECT_GT(count(way, MinerMove::Climb), 0);
}

// A cell the climb of a ladder digs through breaks on the way: in a shaft of rock no pick
// breaks, dirt two cells over the miner's head is broken by the ladder set under it, the
// last move of the way; without a ladder nothing reaches it.
TEST(MinerPaths, ACellAClimbDigsThroughIsBrokenByThatClimb) {
    const MineCells cells = pictureOf({
        "XX.XX",
        "XX#XX",
        "XX#XX",
        "XX.XX",
        "XX.XX",
        "XXXXX",
    });
    const MinerPlan way = planMoves(cells, {2, 4}, {{2, 2}}, MinerGoal::Break, 1);
    ASSERT_TRUE(way.found);
    ASSERT_FALSE(way.moves.empty());
    EXPECT_EQ(way.moves.back().kind, MinerMove::Ladder);
    EXPECT_EQ(way.target, iVector2(2, 2));
    EXPECT_FALSE(planMoves(cells, {2, 4}, {{2, 2}}, MinerGoal::Break, 0).found);
}

// A stair step digs the head room over the cell it leaves: a stair cannot turn back on
// itself, as the step back would stand on that dug cell. In a shaft too narrow for a stair
// the miner needs ladders.
TEST(MinerPaths, AStairDoesNotTurnBackOnItsOwnHeadRoom) {
    const MineCells cells = pictureOf({
        "X...X",
        "X...X",
        "X###X",
        "X###X",
        "X###X",
        "X###X",
        "X#.#X",
        "XXXXX",
    });
    EXPECT_FALSE(planMoves(cells, {2, 6}, {{2, 1}}, MinerGoal::StandIn, 0).found);
    const MinerPlan way = planMoves(cells, {2, 6}, {{2, 1}}, MinerGoal::StandIn, 2);
    ASSERT_TRUE(way.found);
    EXPECT_GT(count(way, MinerMove::Ladder), 0);
}

// A pit six cells deep in rock no pick breaks: two ladders, one on top of the other, and a
// step off the top onto the floor beside it; with fewer there is no way out.
TEST(MinerPaths, AMinerSetsALadderForEachThreeCellsOfAPit) {
    const MineCells cells = pictureOf({
        "......",
        "......",
        "XX.XXX",
        "XX.XXX",
        "XX.XXX",
        "XX.XXX",
        "XX.XXX",
        "XX.XXX",
        "XXXXXX",
    });
    for (const std::int32_t ladders : {0, 1}) {
        EXPECT_FALSE(planMoves(cells, {2, 7}, {{4, 1}}, MinerGoal::StandIn, ladders).found) << ladders << " ladders";
    }
    const MinerPlan way = planMoves(cells, {2, 7}, {{4, 1}}, MinerGoal::StandIn, 2);
    ASSERT_TRUE(way.found);
    EXPECT_EQ(count(way, MinerMove::Ladder), 2);
    EXPECT_EQ(way.ladders, (std::vector<iVector2>{{2, 7}, {2, 4}}));
    EXPECT_EQ(way.stops.front(), (iVector2{2, 4})) << "on the first ladder's top";
}

// Two ladders stand one on the other. A miner who steps onto the top of the upper one stands
// there and climbs down both; one who walks into the upper one stands on the lower one's top,
// as the game holds him there.
TEST(MinerPaths, AMinerOnOrWithinALadderStandsOnTheTopUnderHim) {
    MineCells cells = pictureOf({
        "......",
        "......",
        "XXX...",
        "......",
        "......",
        "XXX...",
        "......",
        "......",
        "XXXXXX",
    });
    cells.addLadder({3, 2, 4});
    cells.addLadder({3, 5, 7});
    const MinerPlan onTop = planMoves(cells, {2, 1}, {{3, 7}}, MinerGoal::StandIn, 0);
    ASSERT_TRUE(onTop.found);
    EXPECT_EQ(onTop.stops, (std::vector<iVector2>{{3, 1}, {3, 7}}));
    EXPECT_EQ(onTop.moves.back().kind, MinerMove::Descend);
    const MinerPlan within = planMoves(cells, {2, 4}, {{3, 7}}, MinerGoal::StandIn, 0);
    ASSERT_TRUE(within.found);
    EXPECT_EQ(within.stops.front(), (iVector2{3, 4})) << "on the lower ladder's top";
}

// A stair step onto a ladder that stands on another is no step: the body would be within the
// upper ladder and fall through the lower one's top to its foot, as the fall is too deep.
TEST(MinerPaths, AStairStepIntoALadderOverAnotherIsNoStep) {
    MineCells cells = pictureOf({
        "X...",
        "X...",
        "X...",
        "X...",
        "X...",
        "XX..",
        "XX..",
        "XX..",
        "XX..",
        "XXXX",
    });
    cells.addLadder({2, 1, 3});
    cells.addLadder({2, 4, 6});
    EXPECT_FALSE(planMoves(cells, {1, 4}, {{2, 3}}, MinerGoal::StandIn, 0).found);
}

// The ladder in the shaft is the only way up, and only from its foot, where the miner stands
// on its floor. The way down to the dirt under it goes round by the side shaft, keeping that
// floor: dug straight down, the ladder would hang out of reach from below, and no ladder set
// from the bottom reaches its foot.
TEST(MinerPaths, AMinerKeepsTheFloorUnderALaddersFoot) {
    MineCells cells = pictureOf({
        "X..XXXX",
        "X.XXXXX",
        "X.XX.XX",
        "X....XX",
        "X#XX.XX",
        "X#XX.XX",
        "X#XX.XX",
        "X####XX",
        "XXXXXXX",
    });
    cells.addLadder({1, 1, 3});
    const iVector2 top{1, 0};
    const MinerPlan down = planMoves(cells, top, {{1, 7}}, MinerGoal::Break, 2);
    ASSERT_TRUE(down.found);
    EXPECT_EQ(std::count(down.dug.begin(), down.dug.end(), iVector2{1, 4}), 0) << "the ladder's floor dug";
    for (const iVector2& dug : down.dug) cells.dig(dug);
    EXPECT_TRUE(planMoves(cells, down.rest, {top}, MinerGoal::StandIn, 2).found) << "no way back up";
}

// A move the miner took and that left him elsewhere, as a walk into a dip carried on past its
// floor, is refused whatever its kind: the way to the dip then leaps the gap and steps down
// from the far side, and with that step refused too there is none.
TEST(MinerPaths, ARefusedMoveIsNotPlannedAgain) {
    MineCells cells = pictureOf({
        "X.....X",
        "X.....X",
        "XX.XXXX",
        "XXXXXXX",
    });
    const iVector2 miner{1, 1};
    const iVector2 dip{2, 2};
    const MinerPlan straight = planMoves(cells, miner, {dip}, MinerGoal::StandIn, 0);
    ASSERT_TRUE(straight.found);
    EXPECT_EQ(straight.stops, (std::vector<iVector2>{dip}));
    cells.refuseMove(miner, dip);
    const MinerPlan round = planMoves(cells, miner, {dip}, MinerGoal::StandIn, 0);
    ASSERT_TRUE(round.found);
    EXPECT_EQ(round.stops, (std::vector<iVector2>{{3, 1}, dip}));
    EXPECT_EQ(round.moves.front().kind, MinerMove::Leap);
    cells.refuseMove({3, 1}, dip);
    EXPECT_FALSE(planMoves(cells, miner, {dip}, MinerGoal::StandIn, 0).found);
}

} // namespace
} // namespace zor::test
