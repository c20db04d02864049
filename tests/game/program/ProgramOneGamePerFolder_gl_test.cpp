// One game per user folder: a second game started on the folder of a running one would save
// over its progress, so it says so and ends; and a game killed outright leaves nothing that
// keeps the next one out.

#include "tests/game/program/ProgramFixture.h"
#include "tests/support/common/LockFileShapes.h"
#include "tests/support/common/Unwritable.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zor::test {
namespace {

class OneGamePerFolderTest : public ProgramTest {
protected:
    // A game on the folder, its log and standard error named after `name`, in a small window.
    std::unique_ptr<GameProcess> startOn(const fs::path& folder, const std::string& name) const {
        std::ofstream(folder / "settings.xml") << "<Settings><Setting Key=\"Screen.WindowSize\" Value=\"640;360\"/>"
                                                  "</Settings>";
        Environment env = environment();
        env["ZOR_USER_DIR"] = folder.string();
        return std::make_unique<GameProcess>(fs::current_path(), env, std::vector<std::string>{"-set", "Screen.VSync", "0"},
                                             output / (name + "-stderr.txt"), output / (name + "-log.txt"));
    }
    std::string textOf(const std::string& name, const char* kind) const {
        return readText(output / (name + "-" + kind + ".txt"));
    }
    // Whether the game named so refused to start for the game `holder`, as a second game does.
    void expectRefused(GameProcess& second, const std::string& name, const fs::path& folder, pid_t holder) const {
        EXPECT_EQ(second.exitCode(120s), 255) << textOf(name, "log") << textOf(name, "stderr");
        EXPECT_TRUE(contains(textOf(name, "stderr"), "Another game (process " + std::to_string(holder) +
                                                         ") is running on the user folder " + folder.string() + ";"))
            << textOf(name, "stderr");
    }
    void expectAnEnd(GameProcess& game, const std::string& name) const {
        EXPECT_TRUE(game.running()) << textOf(name, "log") << textOf(name, "stderr");
        game.signal(SIGTERM);
        EXPECT_EQ(game.exitCode(60s), 0) << textOf(name, "stderr");
        EXPECT_FALSE(contains(textOf(name, "log"), " Error: ")) << textOf(name, "log");
    }
};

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

// game.lock as a link was followed (the file made outside the folder, or one shared file
// locking unrelated folders), and as a folder or an immutable file it turned the lock off, so
// two games ran on one folder. Each shape is set aside, as other user files are, or kept with
// the spare lock taken, and a second game on the folder is still refused.
TEST_F(OneGamePerFolderTest, EveryShapeAtTheLockFilesNameIsSetAsideAndASecondGameIsStillRefused) {
    struct Shape {
        const char* what;
        std::function<void(const fs::path& lock, const fs::path& elsewhere)> make;
        std::string said;  // the warning after the lock file's path
    };
    std::vector<Shape> shapes;
    for (const LockFileShape& shape : lockFileShapesSetAside())
        shapes.push_back({shape.what, shape.make, std::string(" ") + shape.reason + "; it was moved aside as game.lock.corrupt-1"});
    shapes.push_back({"an immutable file", [](const fs::path& lock, const fs::path&) { std::ofstream(lock) << ""; },
                      " cannot be opened for writing (Operation not permitted) and cannot be moved aside (Operation not "
                      "permitted); the lock is taken on game.lock.spare instead"});
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        test::TempFolder folder;
        test::TempFolder elsewhere;
        elsewhere.write("shared", "a file of its own");
        const fs::path lockFile = folder / "game.lock";
        shape.make(lockFile, elsewhere.path());
        std::optional<Unwritable> immutable;
        if (std::string(shape.what) == "an immutable file") {
            immutable.emplace(lockFile.string());
            if (!immutable->immutable()) {
                std::cout << "skipped " << shape.what << ": " << immutable->why() << "\n";
                continue;
            }
        }

        const auto first = startOn(folder.path(), "first");
        ASSERT_TRUE(waitUntilShown(*first, output / "first-log.txt")) << textOf("first", "log") << textOf("first", "stderr");
        EXPECT_TRUE(contains(textOf("first", "log"), "Warning: " + lockFile.string() + shape.said))
            << textOf("first", "log");
        EXPECT_EQ(filesIn(elsewhere.path()), std::vector<fs::path>{elsewhere / "shared"}) << "nothing made outside";
        EXPECT_EQ(readText(elsewhere / "shared"), "a file of its own");

        const auto second = startOn(folder.path(), "second");
        expectRefused(*second, "second", folder.path(), first->pid());
        expectAnEnd(*first, "first");
    }
}

// Links in two unrelated folders to one shared file, or to /dev/null, made the second game
// end as if a game ran on its folder: each game plays on its own.
TEST_F(OneGamePerFolderTest, UnrelatedFoldersWhoseLockFilesLinkToOneFileNeverLockEachOther) {
    test::TempFolder elsewhere;
    elsewhere.write("shared", "");
    for (const fs::path& target : {fs::path("/dev/null"), elsewhere / "shared"}) {
        SCOPED_TRACE(target.string());
        test::TempFolder a;
        test::TempFolder b;
        fs::create_symlink(target, a / "game.lock");
        fs::create_symlink(target, b / "game.lock");
        const auto first = startOn(a.path(), "first");
        const auto second = startOn(b.path(), "second");
        EXPECT_TRUE(waitUntilShown(*first, output / "first-log.txt")) << textOf("first", "stderr");
        EXPECT_TRUE(waitUntilShown(*second, output / "second-log.txt")) << textOf("second", "stderr");
        expectAnEnd(*first, "first");
        expectAnEnd(*second, "second");
    }
}

} // namespace
} // namespace zor::test
