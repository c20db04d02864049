// One game per user folder: a second game started on the folder of a running one would save
// over its progress, so it says so and ends; and a game killed outright leaves nothing that
// keeps the next one out.

#include "tests/game/program/ProgramFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace zor::test {
namespace {

class OneGamePerFolderTest : public ProgramTest {};

TEST_F(OneGamePerFolderTest, ASecondGameOnAHeldFolderSaysSoAndEndsAndAKilledGameHoldsItNoLonger) {
    const auto first = startShownGame(errors(), log());
    ASSERT_TRUE(waitUntilShown(*first, log())) << failureText();

    const fs::path secondErrors = output / "second-stderr.txt";
    const fs::path secondLog = output / "second-log.txt";
    GameProcess second(fs::current_path(), environment(), {"-set", "Screen.VSync", "0"}, secondErrors, secondLog);
    EXPECT_EQ(second.exitCode(120s), 255) << readText(secondLog) << readText(secondErrors);
    const std::string said = readText(secondErrors);
    EXPECT_TRUE(contains(said, "Another game (process " + std::to_string(first->pid()) +
                                   ") is running on the user folder " + user.path().string() +
                                   "; this one ends, so that neither saves over the other's progress."))
        << said;
    EXPECT_FALSE(contains(readText(secondLog), "First frame shown ")) << readText(secondLog);
    EXPECT_TRUE(first->running()) << "the first game plays on";

    // Killed without a word, the first game leaves its lock file behind: it stops nothing.
    first->signal(SIGKILL);
    EXPECT_EQ(first->exitCode(60s), -1);
    EXPECT_TRUE(fs::exists(user / "game.lock"));
    const auto third = startShownGame(errors(), log());
    ASSERT_TRUE(waitUntilShown(*third, log())) << failureText();
    expectAnEndWithoutErrors(*third);
}

} // namespace
} // namespace zor::test
