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
// No key follows the start of the game: one pressed while the failing program closes its
// window finds no window.
TEST_F(ProgramTest, AGameThatCannotBeBuiltEndsInTheWorkersFailure) {
    const fs::path folder = copyOfBundle();
    std::ofstream(folder / "BundlePC" / "Levels" / "shalebury.xml") << "<Level Name=";
    user.write("settings.xml", "<Settings><Setting Key=\"Screen.WindowSize\" Value=\"640;360\"/></Settings>");
    const fs::path errors = output / "stderr.txt";
    const fs::path log = output / "log.txt";
    GameProcess game(folder, environment(), {"-set", "Screen.VSync", "0"}, errors, log);
    ASSERT_TRUE(waitUntilShown(game, log)) << readText(log) << readText(errors);
    ASSERT_TRUE(walkIntoTheGame(game, log)) << readText(errors);
    EXPECT_EQ(game.exitCode(60s), 255) << readText(log) << readText(errors);
    EXPECT_TRUE(contains(readText(errors), "Worker thread: ")) << readText(errors);
    EXPECT_FALSE(contains(readText(log), "Game built and handed back")) << readText(log);
    EXPECT_FALSE(hasSanitizerReport(readText(errors))) << readText(errors);
}

} // namespace
} // namespace zor::test
