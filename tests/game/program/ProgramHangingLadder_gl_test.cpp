// Ladders hung into a drop by key presses alone in the real program: no debug command
// changes the play (the step trace says where the miner is, to end each walk, dig and climb
// there, and the log where each ladder stands). A ladder set at a drop's lip, the miner
// facing the drop, hangs down into it with the miner on its top; S takes him down and holds
// him at its foot where it hangs over the drop, where K's cap says it hangs the next ladder,
// K there hangs the next one below (and above the foot sets none, saying where it would go,
// and shows no such cap), and so on down to the drop's floor; W takes
// him back up the whole column, and a side key onto the lip. Drops three, five and eight cells deep are dug with the game's own pick under the
// corridor along the shale, and left by a second pit beside each, whose ladders rise from its
// floor as anywhere: so the drop's lip is reached with nothing standing in the drop. The
// deepest is the shaft right of the entry room, hung from the post of bedrock on its lip,
// whose straight fall kills.

#include "tests/game/program/PlayerFixture.h"
#include "tests/game/program/UserFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zor::test {
namespace {

constexpr int Cell = 40;
// The mine's entry room: the corridor dug along the shale from the wall by the way up has
// its floor at y 280 and ends at the shale pillar, whose west face is at x 840. The drop is
// the column from x 720 to 760; the way out the column against the pillar; between them the
// lip, from x 760 to 800, all on dirt under the corridor.
constexpr int Corridor = 280;
constexpr int DropWest = 720;
constexpr int LipWest = 760;
constexpr int LipEast = 800;
constexpr int DropMiddle = 740;
constexpr int WayOutMiddle = 820;
// The room's top floor at y 120, and the post on the shaft's lip from x 920 to 960, a cell
// high; the shaft's column next to it from x 960, 21 cells from the post's top to its floor.
constexpr int TopFloor = 120;
constexpr int PostWest = 920;
constexpr int PostEast = 960;
constexpr int PostTop = TopFloor - Cell;
constexpr int ShaftMiddle = 980;
constexpr int ShaftDepth = 21;

// Where the log places a ladder whose foot stands at the point.
std::string ladderAt(int x, int foot) { return "(" + std::to_string(x) + ", " + std::to_string(foot) + ")"; }

// The feet of the ladders down a drop of the depth, in cells under its lip's floor: the
// first hangs from the lip, each next from the foot of the one before, and the last, where
// less than a ladder's length is left, stands on the drop's floor and reaches up into the
// one above.
std::vector<int> laddersDownADrop(int depth) {
    std::vector<int> feet;
    for (int foot = 3; foot < depth; foot += 3) feet.push_back(foot);
    feet.push_back(depth);
    return feet;
}
// The feet of the ladders that rise from a pit's floor one on the top of the other, up to
// the floor over the pit or past it.
std::vector<int> laddersUpAPit(int depth) {
    std::vector<int> feet;
    for (int foot = depth; foot > 0; foot -= 3) feet.push_back(foot);
    return feet;
}

class HangingLadderTest : public PlayerTest {
protected:
    void keep(GameProcess& game, const std::string& name) { keepFrame(game, numbered(name), 300ms); }

    // The log's line as K's cap comes up at a hanging foot, its words in the language, up to
    // the keys of the tool key's row.
    static std::string nextLadderCap(const std::string& language) {
        return "Showing the prompt prompt_hang_next_ladder \"" + lineOf(language, "prompt_hang_next_ladder") +
               "\" over ";
    }

    // Sets a ladder with K (the ladder is the tool in hand) until the log says where it
    // stands; between tries the miner climbs on when asked, as the ladder climbed may not
    // have been left at its top yet. Empty when the game refuses it every time.
    std::string setLadder(GameProcess& game, bool climbBetween = false) {
        const std::string line = "Placed ladder at ";
        const std::size_t before = logged(line);
        const auto placed = [&] { return logged(line) > before; };
        for (int attempt = 0; attempt < 3 && game.running() && !placed(); ++attempt) {
            if (attempt > 0 && climbBetween) holdKeysUntilStill(game, "w", 1000ms);
            pressKey("k");
            waitUntilWithin(game, placed, 2s);
        }
        if (!placed()) return std::string();
        const std::string text = logText();
        const std::size_t at = text.rfind(line) + line.size();
        return text.substr(at, text.find(')', at) + 1 - at);
    }
    // Digs down to the floor, one strike of J with Down held at a time, the next only once
    // the miner has dropped into the cell the last one broke and landed: a strike while he
    // still stands over a cell about to break would dig one more. J is let go within one
    // xdotool action, as the trace is read too late on a busy machine: held a fifth of a
    // second the swing charges and breaks two cells. A press the game missed is tried again.
    // False when he never reaches the floor.
    bool digDownTo(GameProcess& game, int floor) {
        EXPECT_TRUE(onGameWindow("keydown Down")) << failureText();
        for (int strike = 0; strike < 40 && game.running(); ++strike) {
            const std::optional<MinerPlace> before = minerPlace();
            if (!before || before->y >= floor) break;
            onGameWindow("keydown j sleep 0.06 keyup j");
            const double until = gameClock() + 1.0;
            waitForTrace([&](const TraceLine& line) {
                return (line.miner && line.miner->y > before->y) || line.clock >= until;
            }, 30s, &game);
            // A press of J now and then strikes twice, the second time about when the miner
            // lands: into the last cell he aims up, at the cell he came down through.
            const std::optional<MinerPlace> falling = minerPlace();
            const bool last = falling && falling->y > floor - Cell;
            if (last) onGameWindow("keyup Down keydown Up");
            waitForTrace([](const TraceLine& line) { return line.miner && line.miner->onTheGround(); }, 30s, &game);
            if (last) {
                waitGameTime(500ms, &game);
                onGameWindow("keyup Up keydown Down");
            }
        }
        onGameWindow("keyup Down");
        const std::optional<MinerPlace> after = minerPlace();
        return after && after->y == floor && after->onTheGround();
    }
    // From the drop's floor, strikes of J with Right held until the miner walks into the
    // lip's lowest cell, each let go within one xdotool action (digDownTo): J held on, his
    // walk would take him on and strike the cell beyond the way out's floor.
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
    // From the top of the ladder just hung, S held until the miner stands still, and K where
    // he holds on to a foot, until he stands on the drop's floor: K hangs each next ladder of
    // `feet` (in cells under `top`, the first already hung) below the foot he holds, where S
    // held a second and a half has left him, on the ladder and not in the air; at the first
    // foot K's cap says so first, in the language.
    void climbDownHangingLadders(GameProcess& game, const std::string& name, const std::string& language, int x,
                                 int top, const std::vector<int>& feet) {
        for (std::size_t next = 1; next < feet.size(); ++next) {
            ASSERT_TRUE(holdKeysUntilStill(game, "s", 1500ms)) << where();
            const std::optional<MinerPlace> held = minerPlace();
            ASSERT_TRUE(held && held->y == top + feet[next - 1] * Cell && held->footing == "on a ladder")
                << "not held at the foot of ladder " << next << ": " << where();
            if (next == 1) {
                const std::string cap = nextLadderCap(language);
                EXPECT_TRUE(waitUntilWithin(game, [&] { return logged(cap) > 0; }, 2s))
                    << "no cap at the foot: " << cap << "\n" << where();
                const std::string keys = loggedAfter(cap);
                EXPECT_TRUE(keys.size() >= 1 && keys.back() == 'K') << "the cap's keys: " << keys;
                keep(game, name + "-held-at-the-foot");
            }
            ASSERT_EQ(setLadder(game), ladderAt(x, top + feet[next] * Cell)) << "ladder " << next + 1 << ": " << where();
        }
        ASSERT_TRUE(holdKeysUntil(game, "s", [&](const MinerPlace& at) {
            return at.y >= top + feet.back() * Cell && at.onTheGround();
        }, 60s)) << "not down on the drop's floor: " << where();
        keep(game, name + "-on-the-floor");
    }
    // W held up the whole column to its top, level with the lip.
    void climbBackUp(GameProcess& game, int x, int top) {
        ASSERT_TRUE(holdKeysUntilStill(game, "w", 1000ms)) << where();
        const std::optional<MinerPlace> at = minerPlace();
        ASSERT_TRUE(at && at->y == top && at->x == x) << "not back up at the column's top: " << where();
    }

    std::string where() const { return describe(minerPlace()) + "\n" + failureText(); }
};

struct Drop {
    int depth;  // in cells
    std::string language;
};
void PrintTo(const Drop& drop, std::ostream* out) { *out << drop.depth << " cells, " << drop.language; }

class DropTest : public HangingLadderTest, public ::testing::WithParamInterface<Drop> {
protected:
    // From the hung ladder's top, S in short strokes until the trace shows the miner on the
    // ladder: a stroke let go within one xdotool action carries him a few units at most, far
    // short of the foot. Then K, which sets nothing there and says so.
    void refusedAboveTheFoot(GameProcess& game, const std::string& name) {
        const std::string refused = "Refused a building: ladder_hang_from_the_foot";
        const auto onTheLadder = [](const std::optional<MinerPlace>& at) {
            return at && at->footing == "on a ladder" && at->y > Corridor;
        };
        std::optional<MinerPlace> at = minerPlace();
        for (int tap = 0; tap < 10 && game.running() && !onTheLadder(at); ++tap)
            at = stroke(game, "s", strokeHold(tap / 3));
        ASSERT_TRUE(onTheLadder(at) && at->y < Corridor + Cell) << "not on the ladder near its top: " << where();
        ASSERT_TRUE(pressUntilAnother(game, "k", refused)) << where();
        keep(game, name + "-refused-above-the-foot");
        EXPECT_EQ(logged("Placed ladder at "), laddersUpAPit(GetParam().depth).size() + 1u) << "a ladder set there";
    }
};

TEST_P(DropTest, LaddersHungEachFromTheFootAboveTakeTheMinerDownADropAndBackUp) {
    const int depth = GetParam().depth;
    const std::vector<int> down = laddersDownADrop(depth);
    const std::vector<int> up = laddersUpAPit(depth);
    const int floor = Corridor + depth * Cell;
    const std::string name = "drop-" + std::to_string(depth) + "-" + GetParam().language;
    // The blunt pick of a fresh claim, which only sparks on shale, and the ladder in hand
    // (the second of the miner's tools, after the lamp).
    PlayedClaim claim{"q_full_pack", {{"ladder", std::int32_t(down.size() + up.size())}, {"pickaxe", 1}}, "mine1"};
    claim.toolIndex = 1;
    const std::unique_ptr<GameProcess> running =
        playTheClaim(claim, {"-set", "Language.Custom", GetParam().language});
    ASSERT_TRUE(running);
    GameProcess& game = *running;

    // Left to the wall by the way up, down to the shale, along it to the pillar; each walk
    // ends at a wall and each dig at stone the pick only sparks on.
    ASSERT_TRUE(holdKeysUntilStill(game, "Left")) << where();
    ASSERT_TRUE(holdKeysUntilStill(game, "Down j")) << where();
    ASSERT_TRUE(holdKeysUntilStill(game, "Right j")) << where();

    // The way out against the pillar, its ladders rising from its floor one on the top of
    // the other (the miner faces the dirt there, no drop), climbed to the corridor: up to
    // its floor, or against the dirt over it, a few pixels above the floor beside.
    ASSERT_TRUE(digDownTo(game, floor)) << "the way out's floor was never reached: " << where();
    for (const int foot : up) {
        ASSERT_EQ(setLadder(game, true), ladderAt(WayOutMiddle, Corridor + foot * Cell)) << where();
        ASSERT_TRUE(holdKeysUntilStill(game, "w", 1000ms)) << where();
    }

    // Left over the lip to the drop's column and down it; at its floor along to the way
    // out's floor (the strike breaks the lip's lowest cell, the walk ends at the dirt beyond)
    // and up its ladders again.
    ASSERT_TRUE(holdKeysUntil(game, "Left", [](const MinerPlace& at) { return at.x <= LipEast - 10; })) << where();
    ASSERT_TRUE(stepInto(game, DropWest + 10, LipWest - 10)) << "not over the drop's column: " << where();
    ASSERT_TRUE(digDownTo(game, floor)) << "the drop's floor was never reached: " << where();
    ASSERT_TRUE(breakIntoTheLip(game)) << "the lip's lowest cell never broke: " << where();
    ASSERT_TRUE(holdKeysUntilStill(game, "Right", 500ms)) << where();
    ASSERT_TRUE(holdKeysUntilStill(game, "w", 1000ms)) << where();
    const std::optional<MinerPlace> out = minerPlace();
    ASSERT_TRUE(out && out->y <= Corridor && out->y > Corridor - Cell) << "not up the way out: " << where();

    // Onto the lip, facing the drop: the ladder hangs into it and the miner stands on its top.
    ASSERT_TRUE(stepInto(game, LipWest - 4, LipEast - 6)) << "not on the lip: " << where();
    ASSERT_EQ(setLadder(game), ladderAt(DropMiddle, Corridor + down.front() * Cell)) << where();
    ASSERT_TRUE(waitForTrace(
        [](const TraceLine& line) { return line.miner && line.miner->x == DropMiddle && line.miner->y == Corridor; },
        10s, &game))
        << "not on the hanging ladder's top: " << where();

    if (down.size() > 1) {
        ASSERT_NO_FATAL_FAILURE(refusedAboveTheFoot(game, name));
        EXPECT_EQ(logged(nextLadderCap(GetParam().language)), 0u) << "K's cap above the foot";
    }
    ASSERT_NO_FATAL_FAILURE(climbDownHangingLadders(game, name, GetParam().language, DropMiddle, Corridor, down));
    // A ladder whose foot stands on the drop's floor takes none under it.
    if (down.size() == 1) {
        EXPECT_EQ(logged(nextLadderCap(GetParam().language)), 0u) << "K's cap on a standing ladder";
    }
    ASSERT_NO_FATAL_FAILURE(climbBackUp(game, DropMiddle, Corridor));
    ASSERT_TRUE(stepInto(game, LipWest + 6, LipEast - 6)) << "not stepped off onto the lip: " << where();
    waitGameTime(500ms, &game);
    const std::optional<MinerPlace> off = minerPlace();
    EXPECT_TRUE(off && off->y == Corridor && off->onTheGround() && off->x >= LipWest && off->x < LipEast)
        << "not on the lip's floor: " << where();

    EXPECT_EQ(logged("Opened screen message_gameover"), 0u) << failureText();
    expectAnEndWithoutErrors(game);
}

INSTANTIATE_TEST_SUITE_P(Depths, DropTest, ::testing::Values(Drop{3, "en"}, Drop{5, "de"}, Drop{8, "en"}),
                         [](const ::testing::TestParamInfo<Drop>& info) {
                             return std::to_string(info.param.depth) + "Cells_" + info.param.language;
                         });

class ShaftTest : public HangingLadderTest {
protected:
    // From the top floor against the post, a jump with Right held a moment: Right let go
    // within the same xdotool action, so the game, whose clock never runs ahead of the
    // wall's, carries the miner right no further than the hold allows, short of the far
    // edge of the post's top and the fall beyond it. A longer hold each try, until the trace
    // shows him standing on the post. False when he never does (or fell).
    bool jumpOntoThePost(GameProcess& game) {
        const auto onThePost = [](const MinerPlace& at) {
            return at.y == PostTop && at.onTheGround() && at.x > PostWest - 10 && at.x < PostEast + 10;
        };
        for (const char* hold : {"0.3", "0.35", "0.4", "0.45"}) {
            const std::optional<MinerPlace> at = standing(game);
            if (!at || at->y > TopFloor) return false;
            if (onThePost(*at)) return true;
            onGameWindow(std::string("keydown space keydown Right sleep ") + hold + " keyup Right keyup space");
            waitGameTime(1000ms, &game);
        }
        const std::optional<MinerPlace> at = standing(game);
        return at && onThePost(*at);
    }
};

TEST_F(ShaftTest, LaddersHungEachFromTheFootAboveTakeTheMinerDownTheEntryRoomsShaftAndBackUp) {
    const std::vector<int> down = laddersDownADrop(ShaftDepth);
    PlayedClaim claim{"q_full_pack", {{"ladder", std::int32_t(down.size())}, {"pickaxe", 1}}, "mine1"};
    claim.toolIndex = 1;
    const std::unique_ptr<GameProcess> running = playTheClaim(claim);
    ASSERT_TRUE(running);
    GameProcess& game = *running;

    // Right from the arrival until the post stops the walk, and up onto it, facing the shaft.
    ASSERT_TRUE(holdKeysUntilStill(game, "Right")) << where();
    ASSERT_TRUE(jumpOntoThePost(game)) << "not on the post: " << where();
    keep(game, "shaft-on-the-post");
    ASSERT_EQ(setLadder(game), ladderAt(ShaftMiddle, PostTop + down.front() * Cell)) << where();
    ASSERT_TRUE(waitForTrace(
        [](const TraceLine& line) { return line.miner && line.miner->x == ShaftMiddle && line.miner->y == PostTop; },
        10s, &game))
        << "not on the hanging ladder's top: " << where();

    ASSERT_NO_FATAL_FAILURE(climbDownHangingLadders(game, "shaft", "en", ShaftMiddle, PostTop, down));
    ASSERT_NO_FATAL_FAILURE(climbBackUp(game, ShaftMiddle, PostTop));
    // Off the column's top to the left, over the post and down onto the top floor: held
    // until he stands there, as standing on the post's west edge he is past its middle
    // already, and a key let go late on a busy machine walks him off it.
    ASSERT_TRUE(holdKeysUntil(game, "Left", [](const MinerPlace& at) {
        return at.x < PostWest - 10 && at.onTheGround() && at.y >= TopFloor;
    }, 30s)) << "not down on the top floor: " << where();
    waitGameTime(500ms, &game);
    const std::optional<MinerPlace> off = minerPlace();
    EXPECT_TRUE(off && off->y == TopFloor && off->onTheGround()) << "not on the top floor: " << where();

    EXPECT_EQ(logged("Opened screen message_gameover"), 0u) << failureText();
    expectAnEndWithoutErrors(game);
}

} // namespace
} // namespace zor::test
