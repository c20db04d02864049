/*
 * Tests loading and writing a file that is kept with a ".backup" copy in the user folder named by
 * ZOR_USER_DIR. Loading offers the main file to a reader callback, then falls back to the backup;
 * a file the reader refuses, or one over a size bound, is renamed to the first free ".corrupt-N"
 * name and a warning is logged. Writing checks the current file with the same reader: a readable
 * one becomes the new backup, while a refused one is moved aside and the old backup is left in
 * place. The table-driven cases build a folder, run the call and compare the folder's whole
 * contents afterwards.
 */
#include "Framework/core/io/BackedUpFile.h"
#include "Framework/core/io/Files.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace zor {
namespace {

// The reader of these tests takes a file whose text begins with "good", and remembers it.
struct GoodReader {
    std::string taken;
    FileReader reader() {
        // The callable gets the file's bytes and size and answers whether it takes them.
        return [this](const ByteArray& data, std::size_t size) {
            const std::string text(reinterpret_cast<const char*>(data.get()), size);
            // rfind starting at position 0 can only match at the very start, so this is a prefix
            // check for "good".
            if (text.rfind("good", 0) != 0) return false;
            // Set only on acceptance, so taken stays empty when every file is refused.
            taken = text;
            return true;
        };
    }
};

using Files = std::map<std::string, std::string>;

// Every file of the folder with its text.
Files filesIn(const test::TempFolder& folder) {
    // Only the folder's top level is listed, each file name mapped to its text.
    Files found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        found[entry.path().filename().string()] = folder.read(entry.path().filename().string());
    return found;
}

class BackedUpFileTest : public ::testing::Test {
protected:
    // SetUp runs after the members are built, so the file system is set up with ZOR_USER_DIR
    // already pointing at user.
    void SetUp() override { initFileSystem("BundlePC"); }
    void TearDown() override { initFileSystem("BundlePC"); }

    test::TempFolder user;
    test::ScopedEnv userDir{"ZOR_USER_DIR", user.path().string()};
    test::LogCapture log;
};

TEST_F(BackedUpFileTest, LoadingTakesTheFileOrItsBackupAndMovesRefusedOnesAside) {
    struct Case {
        const char* what;
        Files before;
        BackedUpLoad::Source source;
        std::string taken;
        bool lost;
        Files after;
    };
    // lost is true only when something was there and none of it was taken, not for an empty
    // folder; in the last case -1 and -3 are taken, so the refused file gets corrupt-2.
    const Case cases[] = {
        {"nothing there", {}, BackedUpLoad::None, "", false, {}},
        {"the file", {{"a.sav", "good 2"}, {"a.sav.backup", "good 1"}}, BackedUpLoad::Main, "good 2", false,
         {{"a.sav", "good 2"}, {"a.sav.backup", "good 1"}}},
        {"a damaged backup is not looked at while the file reads",
         {{"a.sav", "good 2"}, {"a.sav.backup", "bad"}}, BackedUpLoad::Main, "good 2", false,
         {{"a.sav", "good 2"}, {"a.sav.backup", "bad"}}},
        {"no file: the backup", {{"a.sav.backup", "good 1"}}, BackedUpLoad::Backup, "good 1", false,
         {{"a.sav.backup", "good 1"}}},
        {"a damaged file: aside, then the backup", {{"a.sav", "bad"}, {"a.sav.backup", "good 1"}},
         BackedUpLoad::Backup, "good 1", false, {{"a.sav.corrupt-1", "bad"}, {"a.sav.backup", "good 1"}}},
        {"an empty file is damaged", {{"a.sav", ""}, {"a.sav.backup", "good 1"}}, BackedUpLoad::Backup, "good 1", false,
         {{"a.sav.corrupt-1", ""}, {"a.sav.backup", "good 1"}}},
        {"both damaged: both aside, lost", {{"a.sav", "bad 2"}, {"a.sav.backup", "bad 1"}}, BackedUpLoad::None, "", true,
         {{"a.sav.corrupt-1", "bad 2"}, {"a.sav.backup.corrupt-1", "bad 1"}}},
        {"only a damaged backup: lost", {{"a.sav.backup", "bad 1"}}, BackedUpLoad::None, "", true,
         {{"a.sav.backup.corrupt-1", "bad 1"}}},
        {"earlier moved files stay; the first free number is taken",
         {{"a.sav", "bad 3"}, {"a.sav.corrupt-1", "bad 1"}, {"a.sav.corrupt-3", "bad 2"}}, BackedUpLoad::None, "", true,
         {{"a.sav.corrupt-1", "bad 1"}, {"a.sav.corrupt-2", "bad 3"}, {"a.sav.corrupt-3", "bad 2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        // Each case gets its own folder and sets up the file system again so paths resolve there.
        test::ScopedEnv dir("ZOR_USER_DIR", folder.path().string());
        initFileSystem("BundlePC");
        for (const auto& [name, text] : c.before) folder.write(name, text);
        GoodReader read;
        const BackedUpLoad load = loadBackedUpFile("a.sav", read.reader());
        EXPECT_EQ(load.source, c.source);
        EXPECT_EQ(read.taken, c.taken);
        EXPECT_EQ(load.lost(), c.lost);
        EXPECT_EQ(filesIn(folder), c.after);
    }
}

TEST_F(BackedUpFileTest, EveryMoveAsideIsLoggedWithBothNames) {
    user.write("a.sav", "bad");
    GoodReader read;
    loadBackedUpFile("a.sav", read.reader());
    // Exactly one warning, naming the refused file's full path and the bare name it was moved to.
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find((user / "a.sav").string()), std::string::npos) << log.warnings[0];
    EXPECT_NE(log.warnings[0].find("a.sav.corrupt-1"), std::string::npos) << log.warnings[0];
}

// The warning of a refused file says why when the reader knows; a file over the bound is
// refused for its size before anything is read, loading or writing alike.
TEST_F(BackedUpFileTest, ARefusedFileIsMovedAsideWithTheReasonAndOneOverTheBoundIsNotRead) {
    const std::string path = (user / "a.sav").string();
    struct Case {
        const char* what;
        std::string text;
        FileVerdict verdict;
        bool write;
        std::string warning;
    };
    const Case cases[] = {
        {"a reason", "bad", FileVerdict::refused("no header"), false,
         path + " cannot be read (no header); it was moved aside as a.sav.corrupt-1"},
        {"none", "bad", false, false, "Unreadable " + path + " was moved aside as a.sav.corrupt-1"},
        {"over the bound", "good but long", true, false,
         path + " cannot be read (File too large: " + path + " (13 bytes, at most 12)); it was moved aside as a.sav.corrupt-1"},
        {"over the bound, written over", "good but long", true, true,
         path + " cannot be read (File too large: " + path + " (13 bytes, at most 12)); it was moved aside as a.sav.corrupt-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's moved file, so each case's refused file is moved to
        // corrupt-1 again.
        std::filesystem::remove(user / "a.sav.corrupt-1");
        user.write("a.sav", c.text);
        test::LogCapture caseLog;
        std::size_t offered = 0;
        const FileReader read = [&](const ByteArray&, std::size_t) {
            ++offered;
            return c.verdict;
        };
        if (c.write)
            EXPECT_TRUE(writeBackedUpFile("a.sav", "good", 4, read, nullptr, FolderInPlace::Kept, 12));
        else
            EXPECT_EQ(loadBackedUpFile("a.sav", read, FolderInPlace::Kept, 12).source, BackedUpLoad::None);
        // The 13-byte files exceed the 12-byte bound and are refused before the reader is asked,
        // so a reader that would take them is never called.
        EXPECT_EQ(offered, c.verdict.taken ? 0u : 1u);
        EXPECT_EQ(user.read("a.sav.corrupt-1"), c.text);
        ASSERT_EQ(caseLog.warnings.size(), 1u);
        EXPECT_NE(caseLog.warnings[0].find(c.warning), std::string::npos) << caseLog.warnings[0];
    }
}

TEST_F(BackedUpFileTest, WritingRotatesTheBackupOnlyFromAReadableFile) {
    struct Case {
        const char* what;
        Files before;
        Files after;
    };
    // In the last case no backup exists and the current file is refused, so the write makes no
    // backup and the refused file goes to corrupt-2, since corrupt-1 is in use.
    const Case cases[] = {
        {"first write", {}, {{"a.sav", "good new"}}},
        {"a readable file becomes the backup", {{"a.sav", "good old"}, {"a.sav.backup", "good older"}},
         {{"a.sav", "good new"}, {"a.sav.backup", "good old"}}},
        {"a damaged file goes aside and the backup stays", {{"a.sav", "bad"}, {"a.sav.backup", "good older"}},
         {{"a.sav", "good new"}, {"a.sav.backup", "good older"}, {"a.sav.corrupt-1", "bad"}}},
        {"a damaged file without a backup makes none", {{"a.sav", "bad"}, {"a.sav.corrupt-1", "worse"}},
         {{"a.sav", "good new"}, {"a.sav.corrupt-1", "worse"}, {"a.sav.corrupt-2", "bad"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        test::ScopedEnv dir("ZOR_USER_DIR", folder.path().string());
        initFileSystem("BundlePC");
        for (const auto& [name, text] : c.before) folder.write(name, text);
        GoodReader read;
        const std::string text = "good new";
        EXPECT_TRUE(writeBackedUpFile("a.sav", text.data(), text.size(), read.reader()));
        EXPECT_EQ(filesIn(folder), c.after);
    }
}

// A folder at the backup's name turned every backup off without a word, whatever the
// writer does with a folder at the file's own name.
TEST_F(BackedUpFileTest, AFolderWhereTheBackupGoesIsMovedAsideAndTheBackupMade) {
    // Both FolderInPlace settings must give the same result, since they govern a folder at the
    // file's own name, not at the backup's.
    for (const FolderInPlace inPlace : {FolderInPlace::Kept, FolderInPlace::MovedAside}) {
        SCOPED_TRACE(inPlace == FolderInPlace::Kept ? "kept" : "moved aside");
        test::TempFolder folder;
        test::ScopedEnv dir("ZOR_USER_DIR", folder.path().string());
        initFileSystem("BundlePC");
        test::LogCapture warnings;
        folder.write("a.sav", "good old");
        // a.sav.backup is a folder holding one file, not a file.
        folder.write("a.sav.backup/inside", "what the folder held");
        GoodReader read;
        const std::string text = "good new";
        EXPECT_TRUE(writeBackedUpFile("a.sav", text.data(), text.size(), read.reader(), nullptr, inPlace));
        EXPECT_EQ(folder.read("a.sav"), "good new");
        EXPECT_EQ(folder.read("a.sav.backup"), "good old");
        // The folder is moved aside whole, with what it held, and the readable old file then
        // becomes the backup.
        EXPECT_EQ(folder.read("a.sav.backup.corrupt-1/inside"), "what the folder held");
        ASSERT_EQ(warnings.warnings.size(), 1u);
        EXPECT_NE(warnings.warnings[0].find((folder / "a.sav.backup").string() +
                                            " is a folder, not a file; it was moved aside as a.sav.backup.corrupt-1"),
                  std::string::npos)
            << warnings.warnings[0];
    }
}

TEST_F(BackedUpFileTest, AFailedWriteReportsTheCauseAndKeepsTheFiles) {
    // A file named "saves" stands where a folder is needed, so the write fails, the error names
    // the path, and the folder is left as it was.
    user.write("saves", "a file where the folder should be");
    GoodReader read;
    std::string error;
    EXPECT_FALSE(writeBackedUpFile("saves/a.sav", "good", 4, read.reader(), &error));
    EXPECT_NE(error.find("saves"), std::string::npos) << error;
    EXPECT_EQ(filesIn(user), (Files{{"saves", "a file where the folder should be"}}));
}

TEST_F(BackedUpFileTest, AFileThatCannotBeMovedAsideIsLoggedAndNamesNothing) {
    // A file that does not exist cannot be moved: an empty name is returned and one warning is
    // logged.
    EXPECT_EQ(moveAsideAsCorrupt("missing.sav"), "");
    EXPECT_TRUE(filesIn(user).empty());
    EXPECT_EQ(log.warnings.size(), 1u);
}

} // namespace
} // namespace zor
