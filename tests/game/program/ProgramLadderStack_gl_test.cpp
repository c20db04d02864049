// A claim playing in the mine digs a pit nine cells deep under the corridor along the shale,
// climbs out of it up a stack of three ladders, lets go of the top ladder a little under its
// top without harm, climbs on and steps off the stack's top sideways onto the corridor's
// floor, by key presses alone in the real program: no debug command changes the play (the
// step trace says where the miner is, to end each walk, dig and climb there). Each
// ladder is set until the log says where it stands, which proves the stack; a jump plate,
// which is set only by a miner standing on firm ground and not on a ladder, then says where
// the miner stands: on the corridor's floor, not fallen back into the pit. The health bar
// says he was not hurt; a control run leaves the status display out (the debug switch
// "hideHud"), and there the same check must find no health bar.

#include "tests/game/program/PlayerFixture.h"
#include "tests/game/program/UserFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zor::test {
namespace {

// The mine's entry room: its top floor at y 120, the wall on the left ending at x 560, the
// shale under the top floor's dirt at y 280, the shale pillar right of the vein at x 840.
// The corridor dug along the shale has its floor at y 280; the pit against the pillar is
// the column from x 800 to 840, and a ladder stands three cells high.
const std::string Ladders[] = {"(820, 640)", "(820, 520)", "(820, 400)"};
const std::string CorridorFloor = ", 280)";
constexpr int Corridor = 280;
constexpr int PitFloor = 640;
constexpr int PitWestEdge = 800;

// The red of the health bar in the status display at the top left of the view, whose
// length is the miner's health.
int healthBarPixels(const CapturedImage& frame) {
    int red = 0;
    forEachPixel(frame, {0, 0, 120, 40}, [&](const std::uint8_t* p) { red += p[2] > 150 && p[1] < 90 && p[0] < 90; });
    return red;
}

class LadderStackTest : public PlayerTest, public ::testing::WithParamInterface<PictureRun> {
protected:
    void keep(GameProcess& game, const std::string& name) { keepFrame(game, framePath(name), 300ms); }
    std::string framePath(const std::string& name) { return "stack-" + GetParam().name + "-" + numbered(name); }

    // Uses the tool in hand, the next one chosen first when asked, until the log says the
    // building was placed; between tries the miner climbs on when asked, as the ladder
    // climbed may not have been left at its top yet. Where the building stands as the log
    // gives it, or empty.
    std::string place(GameProcess& game, const std::string& building, bool nextTool, bool climbBetween) {
        const std::string line = "Placed " + building + " at ";
        const std::size_t before = logged(line);
        const auto placed = [&] { return logged(line) > before; };
        for (int attempt = 0; attempt < 10 && game.running() && !placed(); ++attempt) {
            if (attempt > 0 && climbBetween) holdKeysUntilStill(game, "w", 1000ms);
            if (nextTool) pressKeys({"r"});
            pressKeys({"k"});
            waitUntilWithin(game, placed, 3s);
        }
        if (!placed()) return std::string();
        const std::string text = logText();
        const std::size_t at = text.rfind(line) + line.size();
        return text.substr(at, text.find(')', at) + 1 - at);
    }
};

TEST_P(LadderStackTest, AMinerClimbsAStackOfThreeLaddersLetsGoAndStepsOffOntoTheFloor) {
    // The blunt pick of a fresh claim, which only sparks on shale, and the ladder in hand
    // (the second of the miner's tools, after the lamp).
    PlayedClaim claim{"q_full_pack", {{"ladder", 3}, {"jump_plate", 1}, {"pickaxe", 1}}, "mine1"};
    claim.toolIndex = 1;
    const std::unique_ptr<GameProcess> running = playTheClaim(claim, GetParam().arguments);
    ASSERT_TRUE(running);
    GameProcess& game = *running;
    keep(game, "mine");

    // Left to the wall by the way up, down to the shale, along it to the pillar; each walk
    // ends at a wall and each dig at stone the pick only sparks on, where the miner stands
    // still.
    ASSERT_TRUE(holdKeysUntilStill(game, "Left")) << failureText();
    ASSERT_TRUE(holdKeysUntilStill(game, "Down j")) << failureText();
    ASSERT_TRUE(holdKeysUntilStill(game, "Right j")) << failureText();
    keep(game, "corridor");

    // The pit, one strike a cell, each after the miner has landed in the cell before; then
    // the stack, each ladder set on the top of the one before and climbed to its top.
    ASSERT_TRUE(holdWhileTappingUntil(game, "Down", "j", [](const MinerPlace& at) {
        return at.y >= PitFloor && at.onTheGround();
    })) << "the pit's floor was never reached: " << describe(minerPlace()) << "\n" << failureText();
    keep(game, "pit");
    for (const std::string& ladder : Ladders) {
        ASSERT_EQ(place(game, "ladder", false, true), ladder) << failureText();
        ASSERT_TRUE(holdKeysUntilStill(game, "w", 1000ms)) << failureText();
    }
    const std::optional<CapturedImage> unhurt = keepFrame(game, framePath("stack-top"), 300ms);
    ASSERT_TRUE(unhurt);
    // Down a little into the top ladder and let go with a side key: the miner comes down on
    // the top of the ladder under it, a fall that hurts no one, not through the stack onto
    // the pit's floor, a fall of seven cells that costs half his health.
    const std::optional<MinerPlace> top = minerPlace();
    ASSERT_TRUE(top) << failureText();
    ASSERT_TRUE(holdKeysUntil(game, "s", [&](const MinerPlace& at) { return at.y >= top->y + 12; })) << failureText();
    ASSERT_TRUE(holdKeysUntil(game, "Right", [](const MinerPlace& at) { return at.footing != "on a ladder"; }))
        << failureText();
    ASSERT_TRUE(waitForTrace([](const TraceLine& line) { return line.miner && line.miner->footing != "in the air"; },
                             60s, &game))
        << failureText();
    const std::optional<CapturedImage> letGo = keepFrame(game, framePath("let-go"), 1500ms);
    ASSERT_TRUE(letGo);
    std::string missing;
    if (healthBarPixels(*unhurt) <= 100) missing += "no health bar; ";
    if (healthBarPixels(*letGo) < healthBarPixels(*unhurt) * 9 / 10) missing += "the miner was hurt; ";
    expectFinding(GetParam(), missing, "the health bar of a miner unhurt");
    // Up to the stack's top again, held there while nothing is pressed, and off it sideways:
    // the walk ends on the corridor's floor past the pit's edge, or where the miner fell.
    ASSERT_TRUE(holdKeysUntilStill(game, "w", 1000ms)) << failureText();
    waitGameTime(2s, &game);
    ASSERT_TRUE(holdKeysUntil(game, "Left", [](const MinerPlace& at) {
        return (at.x < PitWestEdge - 10 && at.onTheGround()) || at.y > Corridor;
    })) << failureText();
    waitGameTime(1s, &game);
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

INSTANTIATE_TEST_SUITE_P(Hud, LadderStackTest, ::testing::ValuesIn(drawnAndHidden("hideHud")), pictureRunName);

} // namespace
} // namespace zor::test
