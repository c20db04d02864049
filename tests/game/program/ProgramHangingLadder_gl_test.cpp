// A ladder set at a drop's lip, the miner facing the drop, hangs down into it, by key presses
// alone in the real program: no debug command changes the play (the step trace says where
// the miner is, to end each walk, dig and climb there, and the log where each ladder stands).
// The drop is dug with the game's own pick under the corridor along the shale, and left by a
// second pit beside it, whose ladder rises from its floor as anywhere: so the drop's lip is
// reached with nothing standing in the drop. At the lip K hangs the ladder, the miner on its
// top; S takes him down to the drop's floor, W back up, and a side key onto the lip.

#include "tests/game/program/PlayerFixture.h"
#include "tests/game/program/UserFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace zor::test {
namespace {

// The mine's entry room: the corridor dug along the shale from the wall by the way up has
// its floor at y 280 and ends at the shale pillar, whose west face is at x 840. The drop is
// the column from x 720 to 760, three cells deep; the way out the column against the pillar;
// between them the lip, from x 760 to 800, all on dirt under the corridor.
constexpr int Corridor = 280;
constexpr int PitFloor = 400;
constexpr int DropWest = 720;
constexpr int LipWest = 760;
constexpr int LipEast = 800;
// The ladder rising from the way out's floor, and the one hanging into the drop: its top is
// level with the lip's floor, its foot on the drop's floor.
const std::string RisingLadder = "(820, 400)";
const std::string HangingLadder = "(740, 400)";
constexpr int HangingLadderMiddle = 740;

class HangingLadderTest : public PlayerTest {
protected:
    // Sets a ladder with K (the ladder is the tool in hand) until the log says where it
    // stands; empty when the game refuses it every time.
    std::string setLadder(GameProcess& game) {
        const std::string line = "Placed ladder at ";
        const std::size_t before = logged(line);
        const auto placed = [&] { return logged(line) > before; };
        for (int attempt = 0; attempt < 3 && game.running() && !placed(); ++attempt) {
            pressKey("k");
            waitUntilWithin(game, placed, 2s);
        }
        if (!placed()) return std::string();
        const std::string text = logText();
        const std::size_t at = text.rfind(line) + line.size();
        return text.substr(at, text.find(')', at) + 1 - at);
    }
    // Digs down three cells, one strike of J with Down held at a time, the next only once
    // the miner has dropped into the cell the last one broke and landed: a strike while he
    // still stands over a cell about to break would dig a fourth. J is let go within one
    // xdotool action, as the trace is read too late on a busy machine: held a fifth of a
    // second the swing charges and breaks two cells. A press the game missed is tried again.
    // False when he never reaches the pit's floor.
    bool digDownToThePitFloor(GameProcess& game) {
        EXPECT_TRUE(onGameWindow("keydown Down")) << failureText();
        for (int strike = 0; strike < 12 && game.running(); ++strike) {
            const std::optional<MinerPlace> before = minerPlace();
            if (!before || before->y >= PitFloor) break;
            onGameWindow("keydown j sleep 0.06 keyup j");
            const double until = gameClock() + 1.0;
            waitForTrace([&](const TraceLine& line) {
                return (line.miner && line.miner->y > before->y) || line.clock >= until;
            }, 30s, &game);
            // A press of J now and then strikes twice, the second time about when the miner
            // lands: into the last cell he aims up, at the cell he came down through.
            const std::optional<MinerPlace> falling = minerPlace();
            const bool last = falling && falling->y > PitFloor - 40;
            if (last) onGameWindow("keyup Down keydown Up");
            waitForTrace([](const TraceLine& line) { return line.miner && line.miner->onTheGround(); }, 30s, &game);
            if (last) {
                waitGameTime(500ms, &game);
                onGameWindow("keyup Up keydown Down");
            }
        }
        onGameWindow("keyup Down");
        const std::optional<MinerPlace> after = minerPlace();
        return after && after->y == PitFloor && after->onTheGround();
    }
    // From the drop's floor, strikes of J with Right held until the miner walks into the
    // lip's lowest cell, each let go within one xdotool action (digDownToThePitFloor): J
    // held on, his walk would take him on and strike the cell beyond the way out's floor.
    bool breakIntoTheLip(GameProcess& game) {
        EXPECT_TRUE(onGameWindow("keydown Right")) << failureText();
        const auto in = [](const MinerPlace& at) { return at.x >= LipWest + 10; };
        for (int strike = 0; strike < 8 && game.running() && !(minerPlace() && in(*minerPlace())); ++strike) {
            onGameWindow("keydown j sleep 0.06 keyup j");
            const double until = gameClock() + 1.0;
            waitForTrace([&](const TraceLine& line) { return (line.miner && in(*line.miner)) || line.clock >= until; },
                         30s, &game);
        }
        onGameWindow("keyup Right");
        return minerPlace() && in(*minerPlace());
    }
    // Steps the miner until his middle stands from `west` to `east`, by strokes of the
    // direction (stroke): the trace is read too late on a busy machine to end a walk within a
    // cell, and a stroke moves him less than the span, unless strokes before it left him
    // where he stood (strokeHold). False when he never gets there.
    bool stepInto(GameProcess& game, int west, int east) {
        std::optional<MinerPlace> at = standing(game);
        int still = 0;
        for (int tap = 0; tap < 30 && at && game.running(); ++tap) {
            if (at->x >= west && at->x <= east) return true;
            const std::optional<MinerPlace> now = stroke(game, at->x < west ? "Right" : "Left", strokeHold(still));
            still = now && now->x == at->x ? still + 1 : 0;
            at = now;
        }
        return false;
    }
    std::string where() const { return describe(minerPlace()) + "\n" + failureText(); }
};

TEST_F(HangingLadderTest, ALadderSetAtADropsLipHangsIntoItAndTheMinerClimbsDownAndBackUp) {
    // The blunt pick of a fresh claim, which only sparks on shale, and the ladder in hand
    // (the second of the miner's tools, after the lamp).
    PlayedClaim claim{"q_full_pack", {{"ladder", 3}, {"pickaxe", 1}}, "mine1"};
    claim.toolIndex = 1;
    const std::unique_ptr<GameProcess> running = playTheClaim(claim);
    ASSERT_TRUE(running);
    GameProcess& game = *running;

    // Left to the wall by the way up, down to the shale, along it to the pillar; each walk
    // ends at a wall and each dig at stone the pick only sparks on.
    ASSERT_TRUE(holdKeysUntilStill(game, "Left")) << where();
    ASSERT_TRUE(holdKeysUntilStill(game, "Down j")) << where();
    ASSERT_TRUE(holdKeysUntilStill(game, "Right j")) << where();

    // The way out against the pillar, its ladder rising from its floor (the miner faces the
    // dirt there, no drop), climbed to the corridor.
    ASSERT_TRUE(digDownToThePitFloor(game)) << "the way out's floor was never reached: " << where();
    ASSERT_EQ(setLadder(game), RisingLadder) << where();
    ASSERT_TRUE(holdKeysUntilStill(game, "w", 1000ms)) << where();

    // Left over the lip to the drop's column and down it; at its floor along to the way
    // out's floor (the strike breaks the lip's lowest cell, the walk ends at the dirt beyond)
    // and up its ladder again.
    ASSERT_TRUE(holdKeysUntil(game, "Left", [](const MinerPlace& at) { return at.x <= LipEast - 10; })) << where();
    ASSERT_TRUE(stepInto(game, DropWest + 10, LipWest - 10)) << "not over the drop's column: " << where();
    ASSERT_TRUE(digDownToThePitFloor(game)) << "the drop's floor was never reached: " << where();
    ASSERT_TRUE(breakIntoTheLip(game)) << "the lip's lowest cell never broke: " << where();
    ASSERT_TRUE(holdKeysUntilStill(game, "Right", 500ms)) << where();
    ASSERT_TRUE(holdKeysUntilStill(game, "w", 1000ms)) << where();
    ASSERT_EQ(minerPlace()->y, Corridor) << "not up the way out: " << where();

    // Onto the lip, facing the drop: the ladder hangs into it and the miner stands on its top.
    ASSERT_TRUE(stepInto(game, LipWest - 4, LipEast - 6)) << "not on the lip: " << where();
    ASSERT_EQ(setLadder(game), HangingLadder) << where();
    ASSERT_TRUE(waitForTrace(
        [](const TraceLine& line) {
            return line.miner && line.miner->x == HangingLadderMiddle && line.miner->y == Corridor;
        },
        10s, &game))
        << "not on the hanging ladder's top: " << where();

    // Down it to the drop's floor, up again to its top, and off it onto the lip.
    ASSERT_TRUE(holdKeysUntil(game, "s", [](const MinerPlace& at) {
        return at.y >= PitFloor && at.footing != "in the air";
    }, 30s)) << "not down the hanging ladder: " << where();
    ASSERT_TRUE(holdKeysUntilStill(game, "w", 1000ms)) << where();
    const std::optional<MinerPlace> top = minerPlace();
    ASSERT_TRUE(top && top->y == Corridor && top->x == HangingLadderMiddle)
        << "not back up at the hanging ladder's top: " << where();
    ASSERT_TRUE(stepInto(game, LipWest + 6, LipEast - 6)) << "not stepped off onto the lip: " << where();
    waitGameTime(500ms, &game);
    const std::optional<MinerPlace> off = minerPlace();
    EXPECT_TRUE(off && off->y == Corridor && off->onTheGround() && off->x >= LipWest && off->x < LipEast)
        << "not on the lip's floor: " << where();

    expectAnEndWithoutErrors(game);
}

} // namespace
} // namespace zor::test
