// The error state in the real program: with the on-screen log on, an error line in play
// (here a save that cannot be written, the program's files held to a few bytes) shows the
// error screen, which the accept key leaves for the menus.

#include "tests/game/program/DisplayConnection.h"
#include "tests/game/program/ProgramFixture.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace zor::test {
namespace {

class ErrorStateProgramTest : public ProgramTest {
protected:
    // Pixels of the colour in a capture of the current frame; -1 without a capture.
    int pixelsOf(GameProcess& game, int r, int g, int b) const {
        const std::optional<CapturedImage> frame = captureFrame(game);
        if (!frame) return -1;
        int count = 0;
        for (std::size_t i = 0; i + 3 < frame->pixels.size(); i += 4)
            count += frame->pixels[i + 2] == r && frame->pixels[i + 1] == g && frame->pixels[i] == b;
        return count;
    }
    // The same on the screen as the X server shows it, which needs no file written.
    static int pixelsOnScreen(const DisplayConnection& connection, std::uint32_t colour) {
        const ScreenImage screen = connection.screen();
        return int(std::count(screen.pixels.begin(), screen.pixels.end(), colour));
    }
};

TEST_F(ErrorStateProgramTest, AnErrorInPlayShowsTheErrorScreenWhichAcceptLeavesForTheMenus) {
    user.write("settings.xml", "<Settings><Setting Key=\"Screen.WindowSize\" Value=\"640;360\"/></Settings>");
    // The program ignores SIGXFSZ as its parent does while it starts, so a write beyond its
    // file size limit fails instead of ending it.
    std::optional<GameProcess> started;
    {
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        started.emplace(fs::current_path(), environment(),
                        std::vector<std::string>{"-set", "Screen.VSync", "0", "-set", "Debug.SetLevel", "mine1",
                                                 "-debug", "system", "showLog"},
                        errors(), log());
        std::signal(SIGXFSZ, previous);
    }
    GameProcess& game = *started;
    ASSERT_TRUE(waitUntilShown(game, log())) << readText(log()) << readText(errors());
    ASSERT_TRUE(playFromTheMenus(game, log())) << readText(errors());

    // No file of the program may grow past a few bytes until the error screen shows:
    // leaving the mine saves, the save cannot be written, and the failed save is an error
    // line on the main thread. (A folder in the save's place no longer does: it is moved
    // aside and the save lands.) Neither the log nor a capture can be written meanwhile, so
    // the screen is read from the X server, and the limit is lifted before a capture is
    // looked at.
    const DisplayConnection connection(display.name());
    ASSERT_TRUE(connection.open());
    constexpr std::uint32_t ErrorColour = 0xFF6060;
    const auto errorOnScreen = [&] { return pixelsOnScreen(connection, ErrorColour) > 50; };
    const rlimit tiny{16, RLIM_INFINITY};
    ASSERT_EQ(::prlimit(game.pid(), RLIMIT_FSIZE, &tiny, nullptr), 0) << std::strerror(errno);
    for (int press = 0; press < 6 && game.running() && !errorOnScreen(); ++press) {
        pressKey("F9");
        eventually(errorOnScreen, 30s);
    }
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    ASSERT_EQ(::prlimit(game.pid(), RLIMIT_FSIZE, &unlimited, nullptr), 0) << std::strerror(errno);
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
        game.waitUntil(inTheMenus, 10s);
    }
    EXPECT_TRUE(inTheMenus()) << readText(log()) << readText(errors());
    EXPECT_TRUE(eventually([&] { return pixelsOf(game, 255, 96, 96) == 0; }, 30s)) << "the error screen stays";

    game.signal(SIGTERM);
    EXPECT_EQ(game.exitCode(60s), 0) << readText(errors());
    EXPECT_FALSE(hasSanitizerReport(readText(errors()))) << readText(errors());
}

} // namespace
} // namespace zor::test
