// A save that fails says only that it failed: with the user folder made unwritable in the
// mine, the save stone and the way out of the mine drew "Progress saved." over "The game
// could not be saved…", the notice coming before the save was even tried.

#include "tests/game/program/PlayerFixture.h"
#include "tests/game/program/UserFiles.h"
#include "tests/support/common/Unwritable.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace zor::test {
namespace {

class FailedSaveTest : public PlayerTest {};

TEST_F(FailedSaveTest, ASaveThatCannotBeWrittenShowsOnlyItsProblemAtTheStoneAndOnTheWayOut) {
    user.write("settings.xml", "<Settings><Setting Key=\"Screen.WindowSize\" Value=\"640;360\"/></Settings>");
    writeClaim(user, {"q_full_pack", {{"pickaxe", 1}}, "mine1"});
    std::vector<std::string> arguments = traceSwitch();
    arguments.insert(arguments.end(), {"-set", "Screen.VSync", "0", "-set", "Debug.SetLevel", "mine1"});
    GameProcess game(fs::current_path(), environment(), arguments, errors(), log());
    ASSERT_TRUE(waitUntilShown(game, log()) && playFromTheMenus(game, log())) << failureText();
    ASSERT_TRUE(game.waitUntil([&] { return logged("Entered mine1") > 0; }, 120s)) << failureText();
    ASSERT_TRUE(waitForTrace([](const TraceLine& line) { return line.miner.has_value(); }, 120s, &game))
        << failureText();

    // The control: the stone at the arrival saves, and says so once the save is written.
    const std::string saved = "Showed notice: " + lineOf("en", "ui_saved_game");
    ASSERT_FALSE(lineOf("en", "ui_saved_game").empty());
    ASSERT_TRUE(pressUntilAnotherLogged(game, "e", saved)) << failureText();

    Unwritable locked(user.path().string());
    if (!locked.holds()) GTEST_SKIP() << locked.why();
    const std::size_t savedBefore = logged(saved);
    const std::string failed = "The game could not be saved: ";
    const std::string problem = "Showed notice: " + lineOf("en", "ui_save_problem") + " ";

    ASSERT_TRUE(pressUntilAnotherLogged(game, "e", failed)) << failureText();
    // The save is written on a thread of its own: what it says comes a step or more later.
    EXPECT_TRUE(waitUntilWithin(game, [&] { return logged(problem) >= 1; }, 3s)) << failureText();
    waitGameTime(2s, &game);
    keepFrame(game, "failed-save-at-the-stone", 0ms);
    EXPECT_GE(logged(problem), 1u) << failureText();
    EXPECT_EQ(logged(saved), savedBefore) << "the stone told of a save that failed\n" << failureText();

    // The way out of the mine (the next linked level's key) saves the world too.
    const std::size_t problems = logged(problem);
    ASSERT_TRUE(pressUntilAnotherLogged(game, "F9", failed, 5s)) << failureText();
    EXPECT_TRUE(waitUntilWithin(game, [&] { return logged(problem) > problems; }, 3s)) << failureText();
    waitGameTime(2s, &game);
    EXPECT_EQ(logged(saved), savedBefore) << "the way out told of a save that failed\n" << failureText();

    locked.undo();
    EXPECT_TRUE(game.running()) << failureText();
    game.signal(SIGTERM);
    EXPECT_EQ(game.exitCode(60s), 0) << failureText();
}

} // namespace
} // namespace zor::test
