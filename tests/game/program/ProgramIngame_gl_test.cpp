// The real program's in-game state with a game that cannot be built.

#include "tests/game/program/ProgramFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zor::test {
namespace {

// A level file the game cannot read: the game's construction on the worker fails, which
// ends in the worker's failure report and the error exit, not in a loader shown for ever.
TEST_F(ProgramTest, AGameThatCannotBeBuiltEndsInTheWorkersFailure) {
    const fs::path folder = copyOfBundle();
    std::ofstream(folder / "BundlePC" / "Levels" / "shalebury.xml") << "<Level Name=";
    user.write("settings.xml", "<Settings><Setting Key=\"Screen.WindowSize\" Value=\"640;360\"/></Settings>");
    const fs::path errors = output / "stderr.txt";
    const fs::path log = output / "log.txt";
    GameProcess game(folder, environment(), {"-set", "Screen.VSync", "0"}, errors, log);
    ASSERT_TRUE(waitUntilShown(game, log)) << readText(log) << readText(errors);
    // The failure ends the game between two presses: the last may find no window.
    for (int attempt = 0; attempt < 60 && game.running(); ++attempt) {
        typeKey("Return");
        game.waitUntil([] { return false; }, 2s);
    }
    EXPECT_EQ(game.exitCode(60s), 255) << readText(log) << readText(errors);
    EXPECT_TRUE(contains(readText(errors), "Worker thread: ")) << readText(errors);
    EXPECT_FALSE(contains(readText(log), "Game built and handed back")) << readText(log);
    EXPECT_FALSE(hasSanitizerReport(readText(errors))) << readText(errors);
}

} // namespace
} // namespace zor::test
