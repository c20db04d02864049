// The lock file is a plain file of the user folder itself: a link in its place was followed
// (making a file outside the folder, or locking two unrelated folders with one shared file),
// and a folder or an immutable file there turned the lock off. Each shape is set aside, a
// fresh lock taken, and a second process on the folder is refused.

#include "Framework/platform/UserFolderLock.h"
#include "tests/support/common/LockFileShapes.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/common/Unwritable.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace zor {
namespace {

namespace fs = std::filesystem;

// What lockUserFolder answers in a process of its own: locks are the process's, so this one's
// own lock would never stop it.
enum ChildAnswer { ChildHeld = 10, ChildHeldByThisProcess = 11, ChildHeldByAnother = 12, ChildUnavailable = 13 };

int lockInAChild(const fs::path& folder) {
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        const UserFolderLock lock = lockUserFolder(folder.string());
        if (lock.outcome == UserFolderLock::Held) ::_exit(ChildHeld);
        if (lock.outcome == UserFolderLock::HeldByOther)
            ::_exit(lock.holder == parent ? ChildHeldByThisProcess : ChildHeldByAnother);
        ::_exit(ChildUnavailable);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

TEST(UserFolderLockTest, EveryShapeAtTheLockFilesNameIsSetAsideAndTheFolderHeldAgainstASecondProcess) {
    std::vector<test::LockFileShape> shapes{
        {"nothing", [](const fs::path&, const fs::path&) {}, ""},
        {"the file an ended game left", [](const fs::path& lock, const fs::path&) { writeText(lock, ""); }, ""},
        {"a hard link to a shared file",
         [](const fs::path& lock, const fs::path& elsewhere) { fs::create_hard_link(elsewhere / "shared", lock); },
         "is a file with other names too (a hard link)"},
    };
    for (const test::LockFileShape& shape : test::lockFileShapesSetAside()) shapes.push_back(shape);
    for (const test::LockFileShape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        test::TempFolder folder;
        test::TempFolder elsewhere;
        elsewhere.write("shared", "a file of its own");
        const fs::path lockFile = folder / UserFolderLockName;
        shape.make(lockFile, elsewhere.path());
        const std::set<std::string> outside = namesIn(elsewhere.path());

        const UserFolderLock lock = lockUserFolder(folder.path().string());
        ASSERT_EQ(lock.outcome, UserFolderLock::Held) << lock.cause;
        EXPECT_EQ(lock.path, lockFile.string());
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lockFile))) << "a fresh plain file";
        EXPECT_EQ(fs::hard_link_count(lockFile), 1u);
        EXPECT_TRUE(lock.keptInPlace.empty()) << lock.keptInPlace;
        if (*shape.reason) {
            ASSERT_EQ(lock.setAside.size(), 1u);
            EXPECT_EQ(lock.setAside[0].from, UserFolderLockName);
            EXPECT_EQ(lock.setAside[0].reason, shape.reason);
            EXPECT_EQ(lock.setAside[0].name, "game.lock.corrupt-1");
            EXPECT_TRUE(fs::exists(fs::symlink_status(folder / "game.lock.corrupt-1")));
        } else {
            EXPECT_TRUE(lock.setAside.empty());
        }
        EXPECT_EQ(namesIn(elsewhere.path()), outside) << "nothing is made outside the folder";
        EXPECT_EQ(elsewhere.read("shared"), "a file of its own");
        if (fs::is_directory(folder / "game.lock.corrupt-1")) {
            EXPECT_EQ(folder.read("game.lock.corrupt-1/inside"), "kept");
        }

        const std::set<std::string> before = namesIn(folder.path());
        EXPECT_EQ(lockInAChild(folder.path()), ChildHeldByThisProcess);
        EXPECT_EQ(namesIn(folder.path()), before) << "the refused process moves nothing";

        // An unrelated folder whose lock file has the same shape, the same shared file or
        // /dev/null included, is no folder of this process's.
        test::TempFolder other;
        shape.make(other / UserFolderLockName, elsewhere.path());
        EXPECT_EQ(lockInAChild(other.path()), ChildHeld);
    }
}

// An immutable lock file can be neither written nor renamed: the lock goes to the spare
// file, which every game that finds it so takes, so a second game is still refused.
TEST(UserFolderLockTest, AnImmutableLockFileIsKeptAndTheSpareTakenByEveryGame) {
    test::TempFolder folder;
    folder.write(UserFolderLockName, "");
    test::Unwritable immutable((folder / UserFolderLockName).string());
    if (!immutable.immutable()) GTEST_SKIP() << "this user cannot make a file immutable: " << immutable.why();

    const UserFolderLock lock = lockUserFolder(folder.path().string());
    ASSERT_EQ(lock.outcome, UserFolderLock::Held) << lock.cause;
    EXPECT_EQ(lock.path, (folder / UserFolderSpareLockName).string());
    EXPECT_EQ(lock.keptInPlace, "cannot be opened for writing (Operation not permitted) and cannot be moved aside "
                                "(Operation not permitted)");
    EXPECT_TRUE(lock.setAside.empty());
    EXPECT_EQ(lockInAChild(folder.path()), ChildHeldByThisProcess);
}

} // namespace
} // namespace zor
