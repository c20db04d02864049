// The real program running the sample levels' scripts: the ending over Shalebury and the
// vault tube's marker and sign, seen in captured frames.

#include "tests/game/program/ProgramFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zor::test {
namespace {

// The colour of a captured pixel: red, green, blue; the top row first.
std::array<int, 3> colourAt(const CapturedImage& image, int x, int y) {
    const std::size_t i = (std::size_t(image.height - 1 - y) * std::size_t(image.width) + std::size_t(x)) * 4;
    return {image.pixels[i + 2], image.pixels[i + 1], image.pixels[i]};
}

// Pixels of the status display's health bar in the top-left corner.
int healthBarPixels(const CapturedImage& image) {
    int count = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const auto c = colourAt(image, x, y);
            if (c[0] > 170 && c[1] < 90 && c[2] < 90) ++count;
        }
    return count;
}

// Pixels of the vault tube's pale blue sign in the top-left quarter, where the tube is.
int signPixels(const CapturedImage& image) {
    int count = 0;
    for (int y = 0; y < image.height / 2; ++y)
        for (int x = 0; x < image.width / 2; ++x) {
            const auto c = colourAt(image, x, y);
            if (c[2] > 225 && c[1] > 205 && c[0] > 150 && c[0] < 230 && c[2] - c[0] > 15) ++count;
        }
    return count;
}

// The mean of all channels over every other pixel.
double brightness(const CapturedImage& image) {
    double sum = 0.0;
    int count = 0;
    for (int y = 0; y < image.height; y += 2)
        for (int x = 0; x < image.width; x += 2) {
            const auto c = colourAt(image, x, y);
            sum += c[0] + c[1] + c[2];
            count += 3;
        }
    return count > 0 ? sum / count : 0.0;
}

class ScriptProgramTest : public ProgramTest {
protected:
    std::unique_ptr<GameProcess> play(const std::string& level) {
        user.write("settings.xml", "<Settings><Setting Key=\"Screen.WindowSize\" Value=\"640;360\"/></Settings>");
        auto game = std::make_unique<GameProcess>(
            fs::current_path(), environment(),
            std::vector<std::string>{"-set", "Screen.VSync", "0", "-set", "Debug.SetLevel", level}, errors(), log());
        EXPECT_TRUE(waitUntilShown(*game, log())) << readText(log()) << readText(errors());
        EXPECT_TRUE(pressUntilLogged(*game, "Return", log(), "Game built and handed back"))
            << readText(log()) << readText(errors());
        return game;
    }
    fs::path errors() const { return output / "stderr.txt"; }
    fs::path log() const { return output / "log.txt"; }
};

// The ending: on the arrival the HUD goes at once; after the dawn the view fades to black
// while the game still runs, and then the game leaves for the menus by itself.
TEST_F(ScriptProgramTest, TheEndingHidesTheHudAndFadesToBlackBeforeTheMenus) {
    const auto game = play("shalebury_end");
    const auto leftTheGame = [&] { return contains(readText(log()), "Game destroyed, back to the menus"); };
    std::vector<double> shades;
    for (int shot = 0; shot < 40 && game->running() && !leftTheGame(); ++shot) {
        const std::optional<CapturedImage> image = captureFrame(*game);
        if (!image || leftTheGame()) break;
        EXPECT_EQ(healthBarPixels(*image), 0) << "frame " << shot;
        shades.push_back(brightness(*image));
        std::this_thread::sleep_for(300ms);
    }
    EXPECT_TRUE(game->waitUntil(leftTheGame, 60s)) << readText(log());
    ASSERT_GE(shades.size(), 3u);
    // Lit at first, then a frame part of the way to black.
    const double lit = *std::max_element(shades.begin(), shades.end());
    const auto peak = std::max_element(shades.begin(), shades.end());
    EXPECT_GT(lit, 10.0);
    EXPECT_TRUE(std::any_of(peak, shades.end(), [&](double shade) { return shade > 0.1 * lit && shade < 0.8 * lit; }))
        << ::testing::PrintToString(shades);
    EXPECT_FALSE(contains(readText(log()), "Error")) << readText(log());
    game->signal(SIGTERM);
    EXPECT_EQ(game->exitCode(120s), 0) << readText(errors());
}

// Once the player owns the tube's pass, a sign floats over the vault tube.
TEST_F(ScriptProgramTest, TheVaultTubeIsSignedOnceItsPassIsOwned) {
    const auto game = play("shalebury");
    std::this_thread::sleep_for(1s);
    const std::optional<CapturedImage> before = captureFrame(*game);
    ASSERT_TRUE(before) << readText(log());
    EXPECT_GT(healthBarPixels(*before), 50) << "the status display";
    EXPECT_LT(signPixels(*before), 20);
    sendCommand({"-debug", "upgrade", "upgradeDeepvault"});
    std::this_thread::sleep_for(1s);
    const std::optional<CapturedImage> after = captureFrame(*game);
    ASSERT_TRUE(after) << readText(log());
    EXPECT_GT(signPixels(*after), 100);
    ASSERT_TRUE(quitThroughPauseMenu(*game, log())) << readText(log()) << readText(errors());
    game->signal(SIGTERM);
    EXPECT_EQ(game->exitCode(120s), 0) << readText(errors());
}

} // namespace
} // namespace zor::test
