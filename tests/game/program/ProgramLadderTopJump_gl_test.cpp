// A miner climbs out of a pit by a jump from a ladder's top one cell under the floor the
// vault tube stands on, the lift between the deep vault's landing and the town, by key
// presses alone in the real program: no debug command is sent. He digs a pit four cells
// deep into the earth of the landing's floor and sets a ladder on its floor; from its top
// no step leads out, only a jump, and the ride up to the town that the log then shows is
// taken on the landing's floor. Holding on within the ladder's top cell, the direction
// pressed before Space carries him out as from the top: it let go of the ladder, and
// players dropped down the pit.

#include "tests/game/program/PlayerFixture.h"
#include "tests/game/program/UserFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace zor::test {
namespace {

// The landing's floor is at y 120; its earth lies from x 720 to 880 between glimmerstone.
// A pit dug four cells deep there has its floor at y 280, where a ladder stands with its
// top at 160, a cell under the floor.
constexpr int EarthLeft = 720;
constexpr int EarthRight = 880;
constexpr int PitFloorY = 280;
const std::string PitFloor = ", " + std::to_string(PitFloorY) + ")";
constexpr int Floor = 120;
constexpr int LadderTop = 160;
constexpr int EarthMiddle = (EarthLeft + EarthRight) / 2;
// How near a ladder's middle the miner must stand for W to take it.
constexpr int LadderReach = 11;

class LadderTopJumpTest : public PlayerTest {
protected:
    // Sets a ladder where the miner stands until the log says where it stands: "(x, y)",
    // or empty when it never does.
    std::string setLadder(GameProcess& game) {
        const std::string line = "Placed ladder at ";
        if (!pressUntilAnother(game, "k", line)) return std::string();
        const std::string text = logText();
        const std::size_t at = text.rfind(line) + line.size();
        return text.substr(at, text.find(')', at) + 1 - at);
    }
    // A claim on the landing with the ladder in hand, the second of the miner's tools after
    // the lamp: right from the tube's mouth onto the earth's middle, and down a strike a
    // cell, each once the miner has landed in the cell before, until he stands on the pit's
    // floor (a busy machine may lose a quick tap, and a count of taps then leaves the pit
    // short, or a tap that comes late digs it too deep); there the ladder, whose middle the
    // log gives as `x`.
    void digThePitAndSetItsLadder(GameProcess& game, int& x) {
        ASSERT_NO_FATAL_FAILURE(playInto(game, "deepvault"));
        ASSERT_TRUE(game.waitUntil([&] { return logged("Showed banner ") > 0; }, 60s)) << failureText();
        ASSERT_TRUE(holdKeysUntil(game, "Right", [](const MinerPlace& at) { return at.x >= EarthMiddle; }))
            << describe(minerPlace()) << "\n" << failureText();
        ASSERT_TRUE(holdWhileTappingUntil(game, "Down", "j", [](const MinerPlace& at) {
            return at.y >= PitFloorY && at.onTheGround();
        })) << "the pit's floor was never reached: " << describe(minerPlace()) << "\n" << failureText();
        const std::string ladder = setLadder(game);
        ASSERT_TRUE(contains(ladder, PitFloor)) << "no pit four cells deep in the earth: " << ladder << "\n"
                                                << failureText();
        x = std::atoi(ladder.c_str() + 1);
        ASSERT_GT(x, EarthLeft);
        ASSERT_LT(x, EarthRight);
    }
    // W takes the ladder only within a few pixels of its middle, the middle of the cell he
    // stood in; the pit is two cells wide, and where a walk stopped (later on a busy machine)
    // may leave him a step off it.
    void stepToTheLaddersMiddle(GameProcess& game, int x) {
        const std::optional<MinerPlace> foot = minerPlace();
        if (foot && foot->y >= PitFloorY && std::abs(foot->x - x) >= LadderReach)
            walkBy(game, foot->x < x ? "Right" : "Left", std::abs(foot->x - x) - LadderReach / 2);
    }
    std::unique_ptr<GameProcess> startOnTheLanding() {
        PlayedClaim claim = claimAtTheVaultLanding();
        claim.items["ladder"] = 12;
        claim.toolIndex = 1;
        writeClaim(user, claim);
        return startShownGame(errors(), log());
    }
};

TEST_F(LadderTopJumpTest, AJumpFromALadderTopOneCellUnderTheTubesFloorLeadsOut) {
    const std::unique_ptr<GameProcess> running = startOnTheLanding();
    GameProcess& game = *running;
    int x = 0;
    ASSERT_NO_FATAL_FAILURE(digThePitAndSetItsLadder(game, x));

    // Up the ladder until he stands still at its top, Space alone there (straight up, and down on
    // the top again), then Space with Left held until he lands (on the floor, or back in the
    // pit for another try; a jump that has not begun within a second of the game's time
    // never will), and along the floor to the tube, whose E rides up.
    const std::string up = "Entered shalebury at ";
    const auto rode = [&] { return logged(up) > 0; };
    for (int attempt = 0; attempt < 8 && game.running() && !rode(); ++attempt) {
        stepToTheLaddersMiddle(game, x);
        holdKeysUntilStill(game, "w", 500ms);
        pressKeys({"space"});
        bool rose = false;
        std::optional<double> pressed;
        holdKeysUntilTrace(
            game, "Left space",
            [&](const TraceLine& line) {
                if (!line.miner) return false;
                if (!pressed) pressed = line.clock;
                rose = rose || line.miner->footing == "in the air";
                return rose ? line.miner->footing != "in the air" : line.clock - *pressed >= 1.0;
            },
            60s);
        // The tube stands against the landing's left wall.
        if (minerPlace() && minerPlace()->y <= Floor && holdKeysUntilStill(game, "Left", 500ms))
            pressUntilAnother(game, "e", up);
    }
    EXPECT_TRUE(rode()) << failureText();
    EXPECT_EQ(logged("Opened screen message_gameover"), 0u) << failureText();
    expectAnEndWithoutErrors(game);
}

// On the ladder's top, S takes him down into its top cell, where he holds on; there Left
// held, and a tenth of a second later Space with it, jump him out onto the landing's floor,
// as from the top, not down the pit. Each try to hold on there starts on the top again.
TEST_F(LadderTopJumpTest, HoldingOnInTheTopCellTheDirectionThenSpaceLeadsOut) {
    const std::unique_ptr<GameProcess> running = startOnTheLanding();
    GameProcess& game = *running;
    int x = 0;
    ASSERT_NO_FATAL_FAILURE(digThePitAndSetItsLadder(game, x));
    const auto holdingInTheTopCell = [](const std::optional<MinerPlace>& at) {
        return at && at->footing == "on a ladder" && at->y > LadderTop && at->y < LadderTop + 40;
    };
    for (int attempt = 0; attempt < 4 && game.running() && !holdingInTheTopCell(minerPlace()); ++attempt) {
        stepToTheLaddersMiddle(game, x);
        ASSERT_TRUE(holdKeysUntilStill(game, "w", 500ms)) << failureText();
        ASSERT_TRUE(minerPlace() && minerPlace()->y == LadderTop) << "not on the ladder's top: "
                                                                   << describe(minerPlace());
        // S from the top until the trace shows him under it: a tenth of a second at most,
        // some 18 pixels, and about as long again till the key is up.
        holdKeysUntil(game, "s", [](const MinerPlace& at) { return at.y > LadderTop; }, 30s);
        waitGameTime(300ms, &game);
    }
    ASSERT_TRUE(holdingInTheTopCell(minerPlace())) << "never held on in the top cell: " << describe(minerPlace())
                                                   << "\n" << failureText();
    ASSERT_TRUE(onGameWindow("keydown Left"));
    waitGameTime(100ms, &game);
    bool rose = false;
    holdKeysUntilTrace(
        game, "space",
        [&](const TraceLine& line) {
            if (!line.miner) return false;
            rose = rose || line.miner->footing == "in the air";
            return rose && line.miner->footing == "on the ground";
        },
        60s);
    onGameWindow("keyup Left");
    const std::optional<MinerPlace> landed = minerPlace();
    ASSERT_TRUE(landed) << failureText();
    EXPECT_EQ(landed->y, Floor) << "not out on the landing's floor: " << describe(landed) << "\n" << failureText();
    EXPECT_LT(landed->x, x) << describe(landed);
    EXPECT_EQ(logged("Opened screen message_gameover"), 0u) << failureText();
    expectAnEndWithoutErrors(game);
}

} // namespace
} // namespace zor::test
