/*
 * Checks the framework's file layer. It covers how names resolve under the user and game-data
 * roots, and how files, text, lines and XML are read or refused. It covers how writes replace,
 * append, keep a backup and clear stale temporary files, and how existence, deletion, wildcard
 * listing, folder creation and letter case in game data behave. Each test builds a FilesTest
 * fixture, which points ZOR_USER_DIR at a "user" folder and then calls initFileSystem on a
 * "BundlePC" folder, so every call under test sees those two roots. userFolderEntries gives a
 * sorted listing, so anything a write leaves behind can be compared exactly.
 */
#include "Framework/core/Errors.h"
#include "Framework/core/io/Files.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/NestedXml.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zor {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class FilesTest : public testing::Test {
protected:
    // The variable is set before initFileSystem runs, so the user root comes from the override.
    // initFileSystem also creates that folder: the fixture itself creates only BundlePC, yet
    // RootsAndPaths finds the user folder present.
    FilesTest() : m_userEnv("ZOR_USER_DIR", (m_temp / "user").string()) {
        fs::create_directories(m_temp / "BundlePC");
        initFileSystem((m_temp / "BundlePC").string());
    }

    // An empty name gives the root with a trailing separator, because appending an empty
    // std::filesystem::path adds one. So userPath("") is "<temp>/user/", the form resolvePath is
    // expected to return for "".
    std::string userPath(const std::string& name) const { return (m_temp / "user" / name).string(); }
    std::string gameDataPath(const std::string& name) const { return (m_temp / "BundlePC" / name).string(); }
    // These helpers write through the temporary folder, not through writeFile, and create any
    // folders the name needs. Tests can therefore lay out files without the code under test.
    void writeGameData(const std::string& name, const std::string& text) const { m_temp.write("BundlePC/" + name, text); }
    void writeUser(const std::string& name, const std::string& text) const { m_temp.write("user/" + name, text); }
    std::string readUser(const std::string& name) const { return m_temp.read("user/" + name); }
    Strings userFolderEntries() const {
        Strings names;
        // directory_iterator yields entries in no set order, so the names are sorted before
        // comparison. The sort is by byte, so "Saves" comes before "empty.bin".
        for (const auto& entry : fs::directory_iterator(m_temp / "user")) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are built in declaration order, so m_temp exists before m_userEnv's initializer
    // reads its path. Declaring m_userEnv first would read a folder not yet built.
    test::TempFolder m_temp;
    test::ScopedEnv m_userEnv;
};

// The length-taking string constructor keeps embedded zero bytes, so the bytes 1, 0, 2 compare as
// three characters. buffer must hold at least size bytes.
std::string textOf(const ByteArray& buffer, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(buffer.get()), size);
}

TEST_F(FilesTest, RootsAndPaths) {
    EXPECT_TRUE(fs::is_directory(userPath("")));
    EXPECT_EQ(resolvePath("", FileLocation::User), userPath(""));
    // A leading slash and a trailing space are expected to be stripped: "/saves/slot1.dat "
    // resolves to <user>/saves/slot1.dat.
    EXPECT_EQ(resolvePath("/saves/slot1.dat ", FileLocation::User), userPath("saves/slot1.dat"));
    EXPECT_EQ(resolvePath("Levels/a.xml", FileLocation::GameData), gameDataPath("Levels/a.xml"));
    EXPECT_EQ(gamePath("Audio/files.lst"), gameDataPath("Audio/files.lst"));
    EXPECT_EQ(toBackslashes("a/b"), "a/b");
}

// With ZOR_USER_DIR empty the override counts as absent. The user root becomes
// XDG_DOCUMENTS_DIR/My Games/<game folder>, which initFileSystem creates, and the relative root
// "BundlePC" stays relative in gamePath.
TEST_F(FilesTest, UserFolderComesFromTheDocumentsFolderWithoutOverride) {
    test::ScopedEnv noOverride("ZOR_USER_DIR", "");
    test::ScopedEnv documents("XDG_DOCUMENTS_DIR", (m_temp / "docs").string());
    initFileSystem("BundlePC");
    const fs::path expected = m_temp / "docs" / "My Games" / "Morrowdeep";
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_EQ(resolvePath("settings.xml", FileLocation::User), (expected / "settings.xml").string());
    EXPECT_EQ(gamePath("x"), "BundlePC/x");
}

TEST_F(FilesTest, ReadFileReplacesTheBuffer) {
    // The zero byte in the middle shows that readFile counts bytes and does not stop at a
    // terminator.
    writeGameData("Definitions/data.bin", std::string("\x01\x00\x02", 3));
    ByteArray buffer;
    ASSERT_EQ(readFile(buffer, "Definitions/data.bin", FileLocation::GameData, true), 3u);
    EXPECT_EQ(textOf(buffer, 3), std::string("\x01\x00\x02", 3));

    writeUser("empty.txt", "");
    EXPECT_EQ(readFile(buffer, "empty.txt", FileLocation::User, true), 0u);
}

TEST_F(FilesTest, ReadFileOfAMissingFile) {
    // buffer holds one byte, so the comparisons with before show whether a failed read replaced or
    // reset it.
    ByteArray buffer(new std::uint8_t[1]{42});
    const ByteArray before = buffer;
    EXPECT_EQ(readFile(buffer, "missing.bin", FileLocation::GameData, false), 0u);
    EXPECT_EQ(buffer, before);

    try {
        readFile(buffer, "missing.bin", FileLocation::User, true);
        FAIL() << "no error for a required missing file";
    } catch (const CheckReleaseError& error) {
        // The message names the fully resolved path, not the name as passed.
        EXPECT_EQ(std::string(error.what()), "Could not open file: " + userPath("missing.bin"));
    }
    EXPECT_EQ(buffer, before);
}

// Each of these shapes throws even with required false. A missing file may be skipped, but one
// that is there and unusable is an error either way, and the buffer stays empty.
TEST_F(FilesTest, ReadFileRefusesWhatIsNoPlainFileOfSaneSize) {
    fs::create_directories(gameDataPath("folder"));
    ASSERT_EQ(::mkfifo(gameDataPath("pipe").c_str(), 0600), 0);
    // The link is followed, so the target is the character device /dev/zero, which a read would
    // never reach the end of.
    fs::create_symlink("/dev/zero", gameDataPath("device"));
    {
        std::ofstream huge(gameDataPath("huge.bin"), std::ios::binary);
    }
    fs::resize_file(gameDataPath("huge.bin"), MaxReadFileSize + 1); // sparse: takes no disk space

    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"folder", "Not a regular file: "},
        {"pipe", "Not a regular file: "},
        {"device", "Not a regular file: "},
        {"huge.bin", "File too large: "},
    };
    for (const Case& c : cases) {
        for (bool required : {false, true}) {
            ByteArray buffer;
            try {
                readFile(buffer, c.name, FileLocation::GameData, required);
                ADD_FAILURE() << c.name << " was read";
            } catch (const CheckReleaseError& error) {
                // rfind starting at 0 can only match at position 0, which makes this a prefix
                // test: the message starts with the reason and the full path.
                EXPECT_EQ(std::string(error.what()).rfind(c.message + gameDataPath(c.name), 0), 0u) << error.what();
            }
            EXPECT_FALSE(buffer) << c.name;
        }
    }
}

TEST_F(FilesTest, ReadTextAndReadLines) {
    writeGameData("crlf.txt", "a\r\nb\r\n");
    writeGameData("two-breaks.txt", "a\n\n");
    writeGameData("no-break.txt", "a\rb");
    writeGameData("empty.txt", "");

    struct Case {
        const char* name;
        Strings expected;
    };
    const Case cases[] = {
        {"crlf.txt", {"a", "b"}},
        {"two-breaks.txt", {"a", ""}},
        {"no-break.txt", {"a", "b"}},
        {"empty.txt", {"untouched"}},
        {"missing.txt", {"untouched"}},
    };
    // readLines is expected to replace the vector when the file has content. It takes \r\n, \n and
    // a lone \r each as one break, drops only the final break ("a\n\n" gives "a" and ""), and
    // leaves the vector as it was for an empty or missing file.
    for (const Case& c : cases) {
        Strings lines{"untouched"};
        readLines(c.name, lines, FileLocation::GameData, false);
        EXPECT_EQ(lines, c.expected) << c.name;
    }
    Strings lines;
    EXPECT_THROW(readLines("missing.txt", lines, FileLocation::GameData, true), CheckReleaseError);

    std::string text = "untouched";
    // readText returns the raw bytes with their line endings, and their count: "a\r\nb\r\n" is 6.
    // Called without a location, it finds the file under game data.
    EXPECT_EQ(readText("crlf.txt", text), 6u);
    EXPECT_EQ(text, "a\r\nb\r\n");
    text = "untouched";
    EXPECT_EQ(readText("missing.txt", text), 0u);
    EXPECT_EQ(text, "untouched");
}

TEST_F(FilesTest, ReadXmlDropsCommentsAndKeepsWhiteSpace) {
    writeUser("settings.xml", "<Settings><!-- note --><Setting Key=\"a\"> 1 </Setting></Settings>");
    writeUser("broken.xml", "<Settings><Setting></Settings>");

    boost::property_tree::ptree tree;
    tree.put("old", 1);
    // A successful read replaces the whole tree, so "old" is gone. Text keeps its surrounding
    // spaces.
    ASSERT_GT(readXml("settings.xml", tree, FileLocation::User), 0u);
    EXPECT_FALSE(tree.get_child_optional("old"));
    const auto& settings = tree.get_child("Settings");
    EXPECT_EQ(settings.size(), 1u); // the comment is gone
    EXPECT_EQ(settings.get<std::string>("Setting"), " 1 ");
    EXPECT_EQ(settings.get<std::string>("Setting.<xmlattr>.Key"), "a");

    // A missing file returns 0 and a parse failure throws. In both cases the tree keeps what the
    // last good read put there.
    EXPECT_EQ(readXml("missing.xml", tree, FileLocation::User), 0u);
    EXPECT_TRUE(tree.get_child_optional("Settings"));
    EXPECT_THROW(readXml("broken.xml", tree, FileLocation::User), boost::property_tree::xml_parser_error);
    EXPECT_TRUE(tree.get_child_optional("Settings"));

    // Refused before a tree is built, naming the file.
    writeUser("deep.xml", test::nestedXml("Settings", 100000));
    try {
        readXml("deep.xml", tree, FileLocation::User);
        ADD_FAILURE() << "a file nested 100,000 deep was read";
    } catch (const boost::property_tree::xml_parser_error& error) {
        // The error names the resolved path, not the name as passed.
        EXPECT_EQ(error.filename(), resolvePath("deep.xml", FileLocation::User));
    }
    EXPECT_TRUE(tree.get_child_optional("Settings"));
}

TEST_F(FilesTest, WriteFileReplacesAppendsAndCreatesFolders) {
    ASSERT_TRUE(writeFile("settings.xml", "long old content", 16, 0));
    // Replacing 16 bytes with 3 leaves only "new", so no old tail remains.
    ASSERT_TRUE(writeFile("settings.xml", "new", 3, 0));
    EXPECT_EQ(readUser("settings.xml"), "new");

    ASSERT_TRUE(writeFile("log.txt", "ab", 2, WriteFileAppend));
    ASSERT_TRUE(writeFile("log.txt", "cd", 2, WriteFileAppend));
    EXPECT_EQ(readUser("log.txt"), "abcd");

    ASSERT_TRUE(writeFile("Saves/Slot1/world.dat", "w", 1, 0));
    EXPECT_EQ(readUser("Saves/Slot1/world.dat"), "w");
    // A null pointer with size 0 is accepted and creates an empty file.
    ASSERT_TRUE(writeFile("empty.bin", nullptr, 0, 0));
    EXPECT_EQ(readUser("empty.bin"), "");

    // Only the targets remain: no temporary files, no backups nobody asked for.
    EXPECT_EQ(userFolderEntries(), (Strings{"Saves", "empty.bin", "log.txt", "settings.xml"}));
}

TEST_F(FilesTest, WriteFileBackupHoldsThePreviousFile) {
    ASSERT_TRUE(writeFile("profile.xml", "one", 3, WriteFileBackup));
    // A first write with the backup flag has no earlier file, so no backup appears.
    EXPECT_EQ(userFolderEntries(), (Strings{"profile.xml"})); // nothing to back up yet
    ASSERT_TRUE(writeFile("profile.xml", "two", 3, WriteFileBackup));
    ASSERT_TRUE(writeFile("profile.xml", "three", 5, WriteFileBackup));
    EXPECT_EQ(readUser("profile.xml"), "three");
    // The backup holds the file as it was before the latest backup write: writing "three" moved
    // "two" into it, and "one" is gone.
    EXPECT_EQ(readUser("profile.xml.backup"), "two");
    ASSERT_TRUE(writeFile("profile.xml", "four", 4, 0));
    // A write without the flag leaves an existing backup untouched.
    EXPECT_EQ(readUser("profile.xml.backup"), "two");
    EXPECT_EQ(userFolderEntries(), (Strings{"profile.xml", "profile.xml.backup"}));
}

// Whatever keeps the backup from being made (here a folder in its place), the write lands
// and the loss of the backup is told.
TEST_F(FilesTest, ABackupThatCannotBeMadeIsAWarningAndTheWriteLands) {
    ASSERT_TRUE(writeFile("profile.xml", "one", 3, 0));
    // A non-empty folder sits where the backup goes, so the backup cannot be made. The folder is
    // left in place.
    fs::create_directories(userPath("profile.xml.backup/inside"));
    test::LogCapture log;
    ASSERT_TRUE(writeFile("profile.xml", "two", 3, WriteFileBackup));
    EXPECT_EQ(readUser("profile.xml"), "two");
    EXPECT_TRUE(fs::is_directory(userPath("profile.xml.backup/inside")));
    // Exactly one warning is logged, naming the backup path with a reason in parentheses and the
    // target written without a backup.
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("Could not keep the backup " + userPath("profile.xml.backup") + " ("),
              std::string::npos)
        << log.warnings[0];
    EXPECT_NE(log.warnings[0].find(userPath("profile.xml") + " is written without one"), std::string::npos)
        << log.warnings[0];
}

TEST_F(FilesTest, FailedWriteKeepsTheOldFileAndItsBackup) {
    ASSERT_TRUE(writeFile("save.dat", "first", 5, 0));
    ASSERT_TRUE(writeFile("save.dat", "second", 6, WriteFileBackup));

    // A file size limit makes the write run short, as a full disk would.
    const std::string big(64 * 1024, 'x');
    // Exceeding RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. Ignoring the
    // signal makes the over-limit write fail with an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit limit = oldLimit;
    // 4096 bytes is far below the 64 KiB payload, so both calls run short.
    limit.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool written = writeFile("save.dat", big.data(), big.size(), WriteFileBackup);
    const bool appended = writeFile("save.dat", big.data(), big.size(), WriteFileAppend);
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(appended);
    // The target still holds "second" and the backup still "first". The failed backup write did
    // not move the old file into the backup, and the failed append added no partial tail.
    EXPECT_EQ(readUser("save.dat"), "second");
    EXPECT_EQ(readUser("save.dat.backup"), "first");
    EXPECT_EQ(userFolderEntries(), (Strings{"save.dat", "save.dat.backup"}));
}

TEST_F(FilesTest, WriteFileFailsWithoutTouchingAnything) {
    writeUser("plain", "file");
    // A plain file where a folder is needed makes the write fail, and that file is left as it was.
    EXPECT_FALSE(writeFile("plain/inside.txt", "x", 1, 0)); // folder part is a plain file
    EXPECT_EQ(readUser("plain"), "file");

    fs::create_directories(userPath("folder"));
    EXPECT_FALSE(writeFile("folder", "x", 1, 0)); // target is a folder
    EXPECT_TRUE(fs::is_directory(userPath("folder")));
    EXPECT_EQ(userFolderEntries(), (Strings{"folder", "plain"}));
}

// The process id of a writer that has ended.
std::string endedWriterId() {
    // The child ends at once with _Exit, skipping exit handlers and the test framework's teardown
    // in the copied process. waitpid reaps it, so the returned id names a process that has ended.
    const pid_t ended = ::fork();
    if (ended == 0) std::_Exit(0);
    ::waitpid(ended, nullptr, 0);
    return std::to_string(ended);
}

TEST_F(FilesTest, StaleTemporaryFilesOfTheTargetAreRemovedOnItsNextWrite) {
    const std::string endedWriter = endedWriterId();
    const std::string thisProcess = std::to_string(::getpid());
    const std::string liveWriter = std::to_string(::getppid());
    // Temporary names take the form <target>.tmp-<pid>-<n>. The ended writer's file and this
    // process's own file are stale and go. The parent's file is live and stays, as do a name
    // without pid and counter and a file of session.xml.
    for (const std::string& name :
         {"settings.xml.tmp-" + endedWriter + "-3", "settings.xml.tmp-" + thisProcess + "-12345",
          "settings.xml.tmp-" + liveWriter + "-1", std::string("settings.xml.tmp-notes"),
          "session.xml.tmp-" + endedWriter + "-1"})
        writeUser(name, "<Settings");

    ASSERT_TRUE(writeFile("settings.xml", "new", 3, 0));
    // A live writer's file and another target's stay; so does what is no temporary file.
    EXPECT_EQ(userFolderEntries(), (Strings{"session.xml.tmp-" + endedWriter + "-1", "settings.xml",
                                            "settings.xml.tmp-" + liveWriter + "-1", "settings.xml.tmp-notes"}));
}

TEST_F(FilesTest, StaleTemporaryFilesOfTheBackupAreRemovedAsThoseOfTheTarget) {
    const std::string endedWriter = endedWriterId();
    const std::string liveWriter = std::to_string(::getppid());
    struct Case {
        const char* what;
        unsigned flags;
        bool targetPresent;  // with WriteFileBackup, the present target becomes the backup
    };
    const Case cases[] = {
        {"a write that keeps a backup", WriteFileBackup, true},
        {"a write that keeps no backup", 0, true},
        {"a first write with the backup flag", WriteFileBackup, false},
        {"an append", WriteFileAppend, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The user folder is cleared before each case, so a backup made in one case cannot appear
        // in the next.
        for (const std::string& name : userFolderEntries()) fs::remove_all(userPath(name));
        if (c.targetPresent) writeUser("save.dat", "old");
        // What a kill while the backup was copied leaves, and what is not the backup's.
        for (const std::string& name :
             {"save.dat.backup.tmp-" + endedWriter + "-4", "save.dat.backup.tmp-" + liveWriter + "-2",
              std::string("save.dat.backup.tmp-notes"), "other.dat.backup.tmp-" + endedWriter + "-1"})
            writeUser(name, "partial");

        // The same stale backup temporaries are removed on every kind of write, including appends
        // and writes without the backup flag.
        ASSERT_TRUE(writeFile("save.dat", "new", 3, c.flags));
        Strings expected = {"other.dat.backup.tmp-" + endedWriter + "-1", "save.dat",
                            "save.dat.backup.tmp-" + liveWriter + "-2", "save.dat.backup.tmp-notes"};
        // When a backup is made it sorts between "save.dat" and its temporaries, so it goes in at
        // index 2.
        if ((c.flags & WriteFileBackup) && c.targetPresent) expected.insert(expected.begin() + 2, "save.dat.backup");
        EXPECT_EQ(userFolderEntries(), expected);
    }
}

TEST_F(FilesTest, AFailedWriteSaysWhereAndWhy) {
    writeUser("plain", "file");
    std::string error;
    // When an error string is passed, a failure fills it with "<path>: <reason>". The path is the
    // component that blocked, here the plain file, not the target.
    EXPECT_FALSE(writeFile("plain/inside.txt", "x", 1, 0, &error));
    EXPECT_EQ(error, userPath("plain") + ": Not a directory");
    ::chmod(userPath("").c_str(), 0500);
    const bool written = writeFile("settings.xml", "x", 1, 0, &error);
    ::chmod(userPath("").c_str(), 0700);
    // The superuser is not stopped by file modes, so the failure is checked only for other users.
    if (::geteuid() != 0) {  // the superuser writes anyway
        EXPECT_FALSE(written);
        EXPECT_EQ(error, userPath("settings.xml") + ": Permission denied");
    }
}

TEST_F(FilesTest, FileExistsAndDelete) {
    writeUser("a.txt", "a");
    fs::create_directories(userPath("dir"));
    EXPECT_TRUE(fileExists("a.txt", FileLocation::User));
    // A folder does not count as an existing file, and each location is looked up only under its
    // own root.
    EXPECT_FALSE(fileExists("dir", FileLocation::User));
    EXPECT_FALSE(fileExists("b.txt", FileLocation::User));
    EXPECT_FALSE(fileExists("a.txt", FileLocation::GameData));

    EXPECT_TRUE(deleteUserFile("a.txt"));
    EXPECT_FALSE(fileExists("a.txt", FileLocation::User));
    // Deleting a missing file or a folder returns false, and the folder is left in place.
    EXPECT_FALSE(deleteUserFile("a.txt"));
    EXPECT_FALSE(deleteUserFile("dir"));
    EXPECT_TRUE(fs::is_directory(userPath("dir")));
}

TEST_F(FilesTest, ListFilesMatchesWildcards) {
    for (const char* name : {"Levels/cave.xml", "Levels/Town.XML", "Levels/town.xml.bak", "Levels/a[1].png",
                             "Levels/ab.png", "Levels/sub/deep.xml"})
        writeGameData(name, "x");
    writeUser("Captures/left0001.tga", "x");
    writeUser("Captures/Left0002.tga", "x");
    writeUser("Captures/right0001.tga", "x");

    struct Case {
        FileLocation location;
        const char* pattern;
        Strings expected;
    };
    // Game-data matching ignores letter case, so "*.xml" takes Town.XML but not town.xml.bak.
    // Results keep the pattern's folder spelling and come in byte order. "?" matches one character
    // and brackets are plain characters. "*" lists a subfolder but not its contents, and a missing
    // folder gives nothing. User files match case exactly, so Left0002 is not taken.
    const Case cases[] = {
        {FileLocation::GameData, "Levels/*.xml", {"Levels/Town.XML", "Levels/cave.xml"}},
        {FileLocation::GameData, "levels/*.xml", {"levels/Town.XML", "levels/cave.xml"}},
        {FileLocation::GameData, "Levels/a?.png", {"Levels/ab.png"}},
        {FileLocation::GameData, "Levels/a[1].png", {"Levels/a[1].png"}},
        {FileLocation::GameData, "Levels/*", {"Levels/Town.XML", "Levels/a[1].png", "Levels/ab.png",
                                              "Levels/cave.xml", "Levels/sub", "Levels/town.xml.bak"}},
        {FileLocation::GameData, "Missing/*", {}},
        {FileLocation::User, "Captures/left*.tga", {"Captures/left0001.tga"}},
    };
    for (const Case& c : cases) {
        Strings names{"kept"};
        // listFiles appends to names and returns how many it added, so "kept" must remain first.
        EXPECT_EQ(listFiles(c.location, names, c.pattern), c.expected.size()) << c.pattern;
        Strings expected{"kept"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(names, expected) << c.pattern;
    }
}

TEST_F(FilesTest, CreateDirectories) {
    const std::string nested = userPath("a/b/c");
    EXPECT_TRUE(createDirectories(nested));
    EXPECT_TRUE(fs::is_directory(nested));
    // Creating an existing folder succeeds, with or without a trailing slash.
    EXPECT_TRUE(createDirectories(nested + "/"));
    EXPECT_TRUE(createDirectories(userPath("")));

    writeUser("file", "x");
    // Creation fails when a file stands in the path or is the target itself.
    EXPECT_FALSE(createDirectories(userPath("file/sub")));
    EXPECT_FALSE(createDirectories(userPath("file")));
}

TEST_F(FilesTest, GameDataNamesIgnoreLetterCase) {
    writeGameData("Levels/Cave.xml", "cave");
    writeGameData("Audio/a.txt", "lower");
    writeGameData("Audio/A.txt", "upper");
    writeUser("Settings.xml", "user");

    ByteArray buffer;
    // A name in any letter case finds the file's real spelling, and gamePath returns that
    // spelling.
    ASSERT_EQ(readFile(buffer, "LEVELS/cave.XML", FileLocation::GameData, true), 4u);
    EXPECT_EQ(textOf(buffer, 4), "cave");
    EXPECT_EQ(gamePath("levels/cave.xml"), gameDataPath("Levels/Cave.xml"));
    EXPECT_TRUE(fileExists("levels/CAVE.xml", FileLocation::GameData));

    // The exact spelling wins; among other spellings the lowest name does.
    EXPECT_EQ(gamePath("Audio/a.txt"), gameDataPath("Audio/a.txt"));
    EXPECT_EQ(gamePath("Audio/A.txt"), gameDataPath("Audio/A.txt"));
    // With no exact match for "audio/a.TXT", the lowest spelling wins. "Audio/A.txt" sorts before
    // "Audio/a.txt" because 'A' is below 'a'.
    EXPECT_EQ(gamePath("audio/a.TXT"), gameDataPath("Audio/A.txt"));

    // Unknown names keep their spelling; user files are matched exactly.
    EXPECT_EQ(gamePath("levels/none.xml"), gameDataPath("levels/none.xml"));
    // User names are matched exactly, so Settings.xml is not found as settings.xml.
    EXPECT_FALSE(fileExists("settings.xml", FileLocation::User));
}

} // namespace
} // namespace zor
