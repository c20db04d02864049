// A miner in a hole one cell deep jumps out of it onto the floor beside by key presses
// alone in the real program, with Space and the direction pressed as new players press
// them: at once after the strike that digs the hole, while he still drops into it; then,
// standing in it, together, Space first and the direction a moment later, Space only
// tapped. No debug command that changes the play is sent (the step trace says where the
// miner is, and the game's time the keys are held for). After each jump a ladder set where he
// stands says where that is: the log gives its foot, on the floor beside the hole or on the
// hole's floor (a ladder already standing on the floor there refuses the next, which says
// the same).

#include "tests/game/program/PlayerFixture.h"
#include "tests/game/program/UserFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace zor::test {
namespace {

// The mine's arrival stands on dirt at x 740 on the entry room's top floor (y 120), over a
// floor of stone a cell lower: the hole dug there is one cell deep, and the floor goes on
// to its right. A ladder stands on the cell of the miner's middle, its foot on the floor:
// (740, 160) in the hole.
const std::string OnTheFloorBeside = ", 120)";
const std::string LadderInTheWay = "Refused a building: buildings_ladder_in_the_way";
constexpr int Floor = 120;
constexpr int HoleFloor = 160;

// Keys as a new player presses them: the first presses, the second (or none) once the game
// surely took the first, as xdotool plays them; the keys then held until the miner stands on
// the floor beside the hole, or stands anywhere once the rest of 0.7 s of the game's time has
// passed, and let go. Held longer on a busy machine, the direction would run him on into the
// shaft beyond the floor. A pause within one xdotool action is at most that long of the
// game's time, as the game's clock never runs ahead of the wall clock (a frame counts the
// time it took, 0.1 s at most): on a busy machine less, down to the same frame. A pause
// timed by the trace instead comes only after the test has read it and started xdotool,
// which on a busy machine is when the jump has long peaked. Space tapped is let go once
// the game surely took it (KeysTaken): sooner, the game could take press and release in one
// frame and never see Space held.
struct Timing {
    const char* what;
    const char* presses;
    bool letGoOfSpaceOnceTaken;
    std::chrono::milliseconds held;
    const char* release;
};
const Timing Together{"Space and Right together", "keydown space keydown Right", false, 700ms,
                      "keyup space keyup Right"};
const Timing Timings[] = {
    Together,
    {"Right 0.05 s after Space at most", "keydown space sleep 0.05 keydown Right", false, 650ms,
     "keyup space keyup Right"},
    {"Right 0.1 s after Space at most", "keydown space sleep 0.1 keydown Right", false, 600ms,
     "keyup space keyup Right"},
    {"Space tapped with Right", "keydown space keydown Right", true, 640ms, "keyup Right"},
};

class JumpOutOfAHoleTest : public PlayerTest {
protected:
    void play(GameProcess& game, const Timing& timing) const {
        EXPECT_TRUE(onGameWindow(timing.presses)) << timing.presses;
        const std::optional<TraceLine> pressed = lastTrace();
        if (timing.letGoOfSpaceOnceTaken) {
            waitUntilTaken(0ms, &game);
            EXPECT_TRUE(onGameWindow("keyup space")) << failureText();
        }
        const double until = (pressed ? pressed->clock : 0.0) + double(timing.held.count()) / 1000.0;
        waitForTrace(
            [&](const TraceLine& line) {
                return line.miner && line.miner->onTheGround() && (line.miner->y <= Floor || line.clock >= until);
            },
            guardFor(timing.held), &game);
        EXPECT_TRUE(onGameWindow(timing.release)) << timing.release;
    }

    // Sets a ladder where the miner stands until the log answers: where it stands, the
    // refusal of a ladder standing there already, or empty when neither comes (a try while
    // he is still in the air is refused for that, and tried again).
    std::string whereHeStands(GameProcess& game) {
        const std::string placedLine = "Placed ladder at ";
        const std::size_t placed = logged(placedLine);
        const std::size_t inTheWay = logged(LadderInTheWay);
        const auto answered = [&] { return logged(placedLine) > placed || logged(LadderInTheWay) > inTheWay; };
        for (int attempt = 0; attempt < 5 && game.running() && !answered(); ++attempt) {
            pressKey("k");
            waitUntilWithin(game, answered, 2s);
        }
        if (logged(LadderInTheWay) > inTheWay) return LadderInTheWay;
        if (!answered()) return std::string();
        const std::string text = logText();
        const std::size_t at = text.rfind(placedLine) + placedLine.size();
        return text.substr(at, text.find(')', at) + 1 - at);
    }
    // Plays the keys in the hole and, once he stands again, asks where the miner stands. A
    // ladder set in the hole would stand in the way of the next answers there, so the first
    // miss ends the test.
    void jumpOut(GameProcess& game, const std::string& what, const Timing& timing) {
        play(game, timing);
        waitGameTime(300ms, &game);
        waitForTrace([](const TraceLine& line) { return line.miner && line.miner->onTheGround(); }, 60s, &game);
        const std::string stands = whereHeStands(game);
        ASSERT_TRUE(stands == LadderInTheWay || contains(stands, OnTheFloorBeside))
            << what << ": the ladder's answer: " << stands << "\n" << failureText();
    }
};

TEST_F(JumpOutOfAHoleTest, SpaceWithTheDirectionClearsTheStepOutOfAOneCellHoleAtEveryTiming) {
    // The blunt pick of a fresh claim and the ladder in hand (the second of the miner's
    // tools, after the lamp).
    PlayedClaim claim{"q_full_pack", {{"ladder", 9}, {"pickaxe", 1}}, "mine1"};
    claim.toolIndex = 1;
    const std::unique_ptr<GameProcess> running = playTheClaim(claim);
    ASSERT_TRUE(running);
    GameProcess& game = *running;

    // The hole under the arrival, by one strike down with Down held, and the jump pressed
    // as soon as the trace shows him dropping into it: the cell breaks about 0.2 s after the
    // strike's key, and he drops for 0.3 s more, three lines of the trace. The strike's key
    // is let go once the game took it, while the trace is watched.
    ASSERT_TRUE(onGameWindow("keydown Down keydown j")) << failureText();
    KeysTaken struck;
    bool letGo = false;
    bool dropping = false;
    waitForTrace(
        [&](const TraceLine& line) {
            if (!letGo && struck(line)) letGo = onGameWindow("keyup j");
            dropping = line.miner && line.miner->y > Floor && !line.miner->onTheGround();
            return dropping || (line.miner && line.miner->y >= HoleFloor);
        },
        60s, &game);
    if (!letGo) onGameWindow("keyup j");
    ASSERT_TRUE(dropping) << "never seen dropping into the hole: " << describe(minerPlace()) << "\n" << failureText();
    Timing atOnce = Together;
    const std::string upAndJump = "keyup Down " + std::string(Together.presses);
    atOnce.presses = upAndJump.c_str();
    ASSERT_NO_FATAL_FAILURE(jumpOut(game, "while he drops into the hole just dug", atOnce));
    for (int round = 0; round < 2; ++round) {
        for (const Timing& timing : Timings) {
            // Back to the left into the hole, onto its floor.
            ASSERT_TRUE(holdKeysUntil(game, "Left", [](const MinerPlace& at) {
                return at.y >= HoleFloor && at.onTheGround();
            }, 30s)) << "not back in the hole: " << describe(minerPlace()) << "\n" << failureText();
            waitGameTime(600ms, &game);
            ASSERT_NO_FATAL_FAILURE(jumpOut(game, timing.what, timing));
        }
    }

    expectAnEndWithoutErrors(game);
}

} // namespace
} // namespace zor::test
