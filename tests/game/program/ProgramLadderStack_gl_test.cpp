// A claim playing in the mine digs a pit nine cells deep under the corridor along the shale,
// climbs out of it up a stack of three ladders, lets go at the stack's top and steps off it
// sideways onto the corridor's floor, by key presses alone in the real program: no debug
// command is sent. Each ladder is set until the log says where it stands, which proves the
// stack; a jump plate, which is set only by a miner standing on firm ground and not on a
// ladder, then says where the miner stands: on the corridor's floor, not fallen back into
// the pit.

#include "tests/game/program/PlayerFixture.h"
#include "tests/game/program/UserFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>

namespace zor::test {
namespace {

// The mine's entry room: its top floor at y 120, the wall on the left ending at x 560, the
// shale under the top floor's dirt at y 280, the shale pillar right of the vein at x 840.
// The corridor dug along the shale has its floor at y 280; the pit against the pillar is
// the column from x 800 to 840, and a ladder stands three cells high.
const std::string Ladders[] = {"(820, 640)", "(820, 520)", "(820, 400)"};
const std::string CorridorFloor = ", 280)";

class LadderStackTest : public PlayerTest {
protected:
    void keep(GameProcess& game, const std::string& name) { keepFrame(game, "stack-" + numbered(name), 300ms); }

    // Uses the tool in hand, the next one chosen first when asked, until the log says the
    // building was placed; between tries the miner climbs on when asked, as the ladder
    // climbed may not have been left at its top yet. Where the building stands as the log
    // gives it, or empty.
    std::string place(GameProcess& game, const std::string& building, bool nextTool, bool climbBetween) {
        const std::string line = "Placed " + building + " at ";
        const std::size_t before = logged(line);
        const auto placed = [&] { return logged(line) > before; };
        for (int attempt = 0; attempt < 10 && game.running() && !placed(); ++attempt) {
            if (attempt > 0 && climbBetween) holdKey("w", 1500ms);
            if (nextTool) pressKeys({"r"});
            pressKeys({"k"});
            game.waitUntil(placed, 3s);
        }
        if (!placed()) return std::string();
        const std::string text = logText();
        const std::size_t at = text.rfind(line) + line.size();
        return text.substr(at, text.find(')', at) + 1 - at);
    }
};

TEST_F(LadderStackTest, AMinerClimbsAStackOfThreeLaddersLetsGoAndStepsOffOntoTheFloor) {
    // The blunt pick of a fresh claim, which only sparks on shale, and the ladder in hand
    // (the second of the miner's tools, after the lamp).
    PlayedClaim claim{"q_full_pack", {{"ladder", 3}, {"jump_plate", 1}, {"pickaxe", 1}}, "mine1"};
    claim.toolIndex = 1;
    writeClaim(user, claim);
    const std::unique_ptr<GameProcess> running = startShownGame(errors(), log());
    GameProcess& game = *running;
    ASSERT_TRUE(waitUntilShown(game, log())) << failureText();
    ASSERT_TRUE(playFromTheMenus(game, log())) << failureText();
    // The quest's banner shows once the play has begun and keys count.
    const auto playing = [&] { return logged("Showed banner banner_quest quest_full_pack") > 0; };
    ASSERT_TRUE(game.waitUntil(playing, 60s) && playing()) << failureText();
    keep(game, "mine");

    // Left to the wall by the way up, down to the shale, along it to the pillar; each walk
    // ends at a wall and each dig at stone the pick only sparks on, so the keys are held
    // long enough for a slow machine.
    holdKey("Left", 3000ms);
    holdKeys("Down j", 8000ms);
    holdKeys("Right j", 10000ms);
    keep(game, "corridor");

    // The pit, one strike a cell, each after the miner has landed in the cell before; then
    // the stack, each ladder set on the top of the one before and climbed.
    holdWhileTapping("Down", "j", 9, 1500ms);
    keep(game, "pit");
    for (const std::string& ladder : Ladders) {
        ASSERT_EQ(place(game, "ladder", false, true), ladder) << failureText();
        holdKey("w", 2500ms);
    }
    keep(game, "stack-top");
    // Let go at the top: the stack holds the miner there.
    std::this_thread::sleep_for(2s);
    keep(game, "let-go");
    holdKey("Left", 400ms);
    std::this_thread::sleep_for(1s);
    keep(game, "stepped-off");

    // The ladders spent, the next tool is the plate.
    const std::string plate = place(game, "jump_plate", true, false);
    keep(game, "plate");
    EXPECT_TRUE(contains(plate, CorridorFloor)) << "the miner stands at " << plate << "\n" << failureText();
    EXPECT_FALSE(contains(plate, "(820,")) << "the plate stands in the pit's column: " << plate;

    game.signal(SIGTERM);
    EXPECT_EQ(game.exitCode(60s), 0) << failureText();
    EXPECT_EQ(logged("Opened screen message_gameover"), 0u) << failureText();
    EXPECT_FALSE(contains(logText(), " Error: ")) << logText();
    EXPECT_FALSE(hasSanitizerReport(readText(errors()))) << readText(errors());
}

} // namespace
} // namespace zor::test
