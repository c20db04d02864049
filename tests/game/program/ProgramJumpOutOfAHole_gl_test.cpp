// A miner in a hole one cell deep jumps out of it onto the floor beside by key presses
// alone in the real program, with Space and the direction pressed as new players press
// them: at once after the strike that digs the hole, while he still drops into it; then,
// standing in it, together, Space first and the direction a moment later, Space only
// tapped. No debug command is sent. After each jump a ladder set where he stands says where
// that is: the log gives its foot, on the floor beside the hole or on the hole's floor (a
// ladder already standing on the floor there refuses the next, which says the same).

#include "tests/game/program/PlayerFixture.h"
#include "tests/game/program/UserFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace zor::test {
namespace {

// The mine's arrival stands on dirt at x 740 on the entry room's top floor (y 120), over a
// floor of stone a cell lower: the hole dug there is one cell deep, and the floor goes on
// to its right. A ladder stands on the cell of the miner's middle, its foot on the floor:
// (740, 160) in the hole.
const std::string OnTheFloorBeside = ", 120)";
const std::string LadderInTheWay = "Refused a building: buildings_ladder_in_the_way";

// Keys as xdotool plays them: Space and Right down at the moments given, let go together.
struct Timing {
    const char* what;
    const char* keys;
};
const char* const Together = "keydown space keydown Right sleep 0.7 keyup space keyup Right";
const Timing Timings[] = {
    {"Space and Right together", Together},
    {"Right 0.05 s after Space", "keydown space sleep 0.05 keydown Right sleep 0.65 keyup space keyup Right"},
    {"Right 0.1 s after Space", "keydown space sleep 0.1 keydown Right sleep 0.6 keyup space keyup Right"},
    {"Space tapped with Right", "keydown space keydown Right sleep 0.06 keyup space sleep 0.64 keyup Right"},
};

class JumpOutOfAHoleTest : public PlayerTest {
protected:
    void play(const std::string& keys) const {
        const std::string command = "DISPLAY=" + display.name() +
                                    " xdotool search --name '^Morrowdeep$' windowfocus " + keys + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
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
            game.waitUntil(answered, 2s);
        }
        if (logged(LadderInTheWay) > inTheWay) return LadderInTheWay;
        if (!answered()) return std::string();
        const std::string text = logText();
        const std::size_t at = text.rfind(placedLine) + placedLine.size();
        return text.substr(at, text.find(')', at) + 1 - at);
    }
    // Plays the keys in the hole and asks where the miner stands. A ladder set in the hole
    // would stand in the way of the next answers there, so the first miss ends the test.
    void jumpOut(GameProcess& game, const std::string& what, const std::string& keys) {
        play(keys);
        std::this_thread::sleep_for(800ms);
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
    writeClaim(user, claim);
    const std::unique_ptr<GameProcess> running = startShownGame(errors(), log());
    GameProcess& game = *running;
    ASSERT_TRUE(waitUntilShown(game, log())) << failureText();
    ASSERT_TRUE(playFromTheMenus(game, log())) << failureText();
    const auto playing = [&] { return logged("Showed banner banner_quest quest_full_pack") > 0; };
    ASSERT_TRUE(game.waitUntil(playing, 60s) && playing()) << failureText();

    // The hole under the arrival, by one strike down, and the jump pressed at once: the cell
    // breaks about 0.2 s after the strike's key, and he drops into the hole for 0.3 s more.
    const std::string digAndJump =
        "keydown Down keydown j sleep 0.1 keyup j sleep 0.2 keyup Down " + std::string(Together);
    ASSERT_NO_FATAL_FAILURE(jumpOut(game, "while he drops into the hole just dug", digAndJump));
    for (int round = 0; round < 2; ++round) {
        for (const Timing& timing : Timings) {
            // Back to the left into the hole, onto its floor.
            holdKey("Left", 1000ms);
            std::this_thread::sleep_for(600ms);
            ASSERT_NO_FATAL_FAILURE(jumpOut(game, timing.what, timing.keys));
        }
    }

    expectAnEndWithoutErrors(game);
}

} // namespace
} // namespace zor::test
