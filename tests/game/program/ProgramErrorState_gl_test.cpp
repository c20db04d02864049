// The error state in the real program: with the on-screen log on, an error line in play
// (here a save that cannot be written) shows the error screen, which the accept key leaves
// for the menus.

#include "tests/game/program/ProgramFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace zor::test {
namespace {

class ErrorStateProgramTest : public ProgramTest {
protected:
    fs::path errors() const { return output / "stderr.txt"; }
    fs::path log() const { return output / "log.txt"; }

    // Pixels of the colour in a capture of the current frame; -1 without a capture.
    int pixelsOf(GameProcess& game, int r, int g, int b) const {
        const std::optional<CapturedImage> frame = captureFrame(game);
        if (!frame) return -1;
        int count = 0;
        for (std::size_t i = 0; i + 3 < frame->pixels.size(); i += 4)
            count += frame->pixels[i + 2] == r && frame->pixels[i + 1] == g && frame->pixels[i] == b;
        return count;
    }
};

TEST_F(ErrorStateProgramTest, AnErrorInPlayShowsTheErrorScreenWhichAcceptLeavesForTheMenus) {
    // A folder where each save slot's file would go: no save can replace it.
    for (int slot = 0; slot < 4; ++slot) user.write("savegame_" + std::to_string(slot) + ".dat/keep", "");
    user.write("settings.xml", "<Settings><Setting Key=\"Screen.WindowSize\" Value=\"640;360\"/></Settings>");
    GameProcess game(fs::current_path(), environment(),
                     {"-set", "Screen.VSync", "0", "-set", "Debug.SetLevel", "mine1", "-debug", "system", "showLog"},
                     errors(), log());
    ASSERT_TRUE(waitUntilShown(game, log())) << readText(log()) << readText(errors());
    ASSERT_TRUE(playFromTheMenus(game, log())) << readText(errors());

    // Leaving the mine saves: the failed save is an error line on the main thread.
    const auto saveFailed = [&] { return contains(readText(log()), "could not be saved"); };
    for (int attempt = 0; attempt < 30 && game.running() && !saveFailed(); ++attempt) {
        pressKey("F9");
        game.waitUntil(saveFailed, 3s);
    }
    ASSERT_TRUE(saveFailed()) << readText(log()) << readText(errors());
    // The error screen: the line in the error colour over black.
    const auto errorShown = [&] { return pixelsOf(game, 255, 96, 96) > 50; };
    ASSERT_TRUE(eventually(errorShown, 30s)) << readText(log()) << readText(errors());

    // Accept goes to the menus, which open the main menu again.
    const auto inTheMenus = [&] {
        const std::string text = readText(log());
        return text.find("Opened screen main menu") != text.rfind("Opened screen main menu");
    };
    for (int attempt = 0; attempt < 10 && !inTheMenus(); ++attempt) {
        pressKey("Return");
        game.waitUntil(inTheMenus, 3s);
    }
    EXPECT_TRUE(inTheMenus()) << readText(log()) << readText(errors());
    std::this_thread::sleep_for(1s);  // past the change of state
    EXPECT_EQ(pixelsOf(game, 255, 96, 96), 0) << "the error screen is gone";

    game.signal(SIGTERM);
    EXPECT_EQ(game.exitCode(60s), 0) << readText(errors());
    EXPECT_FALSE(hasSanitizerReport(readText(errors()))) << readText(errors());
}

} // namespace
} // namespace zor::test
