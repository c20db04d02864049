// The sentinel is seen: a claim whose play goes on at the deep vault's landing walks into
// the sentinel's vault by keys alone, and the frame shows the orb in its own colours where
// it hangs, its eye, and its force field's shell tinting the wall round it while the field
// stands; the same wall away from it shows none of them.

#include "tests/game/program/PlayerFixture.h"
#include "tests/game/program/UserFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zor::test {
namespace {

// The pixel as stored: blue, green, red.
using PixelTest = bool (*)(const std::uint8_t* p);

// A look of the sentinel, the part of the window of 640 x 360 it shows in just after the
// arrival (the view follows the sentinel, at X 440, Y 348 in the vault: one pixel a unit,
// 120 units above the window's top) and the least share of that part it covers.
struct SentinelPart {
    const char* name;
    FrameArea place;
    PixelTest look;
    double least;
};

// The orb's body: bright blue, far bluer than red, as no stone of the vault is.
bool orbBlue(const std::uint8_t* p) { return p[0] >= 180 && p[0] - p[2] >= 60; }
// The eye's white.
bool eyeWhite(const std::uint8_t* p) { return p[0] >= 180 && p[1] >= 180 && p[2] >= 180; }
// The wall seen through the field's shell: tinted blue, darker than the orb.
bool shellTinted(const std::uint8_t* p) { return p[0] < 140 && p[0] - p[2] >= 20; }

// Measured once on the frame: the body covers some 70 % of its part, the eye's white a
// third, the shell's tint all of the band between the shell's rim and the orb's top.
const SentinelPart Parts[] = {
    {"the orb", {405, 155, 70, 50}, orbBlue, 0.3},
    {"the eye", {430, 168, 20, 20}, eyeWhite, 0.1},
    {"the field's shell", {415, 134, 50, 18}, shellTinted, 0.5},
};
// The same parts this far left show the vault's bare wall.
constexpr int WallOffset = -260;

double share(const CapturedImage& frame, FrameArea area, PixelTest look) {
    std::size_t matching = 0;
    const std::size_t pixels = forEachPixel(frame, area, [&](const std::uint8_t* p) { matching += look(p); });
    return pixels == 0 ? 0.0 : double(matching) / double(pixels);
}

class SentinelSeenTest : public PlayerTest {};

TEST_F(SentinelSeenTest, TheVaultShowsTheShieldedOrbWhereItHangs) {
    writeClaim(user, claimAtTheVaultLanding());
    const std::unique_ptr<GameProcess> running = startShownGame(errors(), log());
    GameProcess& game = *running;
    ASSERT_TRUE(walkIntoTheVault(game)) << failureText();
    // Two seconds of the game's time into the vault, taken while that time stands still: a
    // busy machine's slow screenshot shows the same moment.
    waitGameTime(2000ms, &game);
    std::optional<CapturedImage> shown;
    ASSERT_TRUE(whileTimeStandsStill(game, [&] { shown = keepFrame(game, "sentinel-seen", 0ms); })) << failureText();
    ASSERT_TRUE(shown);

    for (const SentinelPart& part : Parts) {
        FrameArea wall = part.place;
        wall.x += WallOffset;
        const double there = share(*shown, part.place, part.look);
        const double away = share(*shown, wall, part.look);
        EXPECT_GE(there, part.least) << part.name << " is not seen where the sentinel hangs";
        EXPECT_LT(away * 3.0, part.least) << part.name << "'s colours cover " << away << " of the bare wall";
    }

    expectAnEndWithoutErrors(game);
}

} // namespace
} // namespace zor::test
