/*
 * Tests reading the player's controls and gamepad files and their defaults, using temporary
 * game-data and user folders from InputTestFolders, whose logLines collects what is logged.
 * ConfigFile holds a file's lines, and getEntry splits one line into a name and a value.
 * loadUserControls reads controls.cfg from the user folder and returns false when there is nothing
 * to use; installDefaultControls then copies Config/default_controls.cfg there and binds it.
 * loadGamepadMappings loads gamepads.cfg the same way, and findGamepadMapping looks a GUID up in
 * its lines. The DefaultControls and DefaultGamepads tests read the game data at BundlePC.
 */
#include "Framework/core/Errors.h"
#include "Framework/input/InputConfig.h"
#include "Framework/input/InputState.h"
#include "Framework/input/StandardInputs.h"
#include "tests/Framework/input/InputTestFolders.h"
#include "tests/support/common/ResidentMemory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace zor {
namespace {

using test::InputTestFolders;

constexpr KeyCode Space = 45;
constexpr KeyCode GamepadA = 106;

// getBindings adds to the list it is given, so starting from an empty list leaves only this
// action's bindings; an unknown action gives an empty list.
std::vector<std::string> bindingsOf(const InputState& input, const std::string& name) {
    std::vector<std::string> list;
    input.getBindings(name, list);
    return list;
}

TEST(ConfigFile, Entries) {
    ConfigFile file("x.cfg");
    // Each case gives a line's index, whether getEntry finds an entry there, and the trimmed name
    // and value. A lowercase 'version' key is not an entry, even indented, but 'Version' is. Two
    // '=' signs or none give no entry, while an empty name or an empty value still does.
    file.lines() = {
        "jump = Key.Space",
        " \tattack\t=  Mouse.Left , Gamepad.X \t",
        "version = 2",
        " version = 3",
        "Version = 4",
        "# heading without an equals sign",
        "",
        "jump = Key.Space = Key.W",
        "= Key.Q",
        "empty =",
        " # jump = Key.W",
    };
    struct Case {
        std::size_t index;
        bool entry;
        const char* name;
        const char* value;
    } cases[] = {
        {0, true, "jump", "Key.Space"}, {1, true, "attack", "Mouse.Left , Gamepad.X"},
        {2, false, "", ""},             {3, false, "", ""},
        {4, true, "Version", "4"},      {5, false, "", ""},
        {6, false, "", ""},             {7, false, "", ""},
        {8, true, "", "Key.Q"},         {9, true, "empty", ""},
        {10, false, "", ""},            {11, false, "", ""},
    };
    for (const Case& c : cases) {
        // If getEntry reports an entry without writing its name or value, the '?' shows up in the
        // failure.
        std::string name = "?";
        std::string value = "?";
        // ASSERT ends the test at the first line whose entry flag is wrong, and the streamed index
        // names that line.
        ASSERT_EQ(file.getEntry(c.index, name, value), c.entry) << c.index;
        if (c.entry) {
            EXPECT_EQ(name, c.name) << c.index;
            EXPECT_EQ(value, c.value) << c.index;
        }
    }
}

// Each test gets fresh folders and an InputState with the standard threshold buttons registered,
// because a threshold button's name can only be bound after it is added.
class ControlsFiles : public ::testing::Test {
protected:
    ControlsFiles() { addStandardThresholdButtons(input); }

    InputTestFolders folders;
    InputState input;
};

TEST_F(ControlsFiles, DefaultIsCopiedWithCrLfAndApplied) {
    // The default mixes \n and \r\n endings and ends in a newline. The copy uses \r\n throughout,
    // keeps the blank line and drops the final newline, so its five lines are joined by four \r\n.
    folders.gameData.write("Config/default_controls.cfg", "# controls\nversion = 1\njump = Key.Space\r\n\r\n"
                                                           "attack = Gamepad.A, gamepad.righttrigger\n");
    // With no player file yet, loadUserControls returns false and binds nothing. That is the
    // caller's cue to install the default, as setUpInput below does.
    ASSERT_FALSE(loadUserControls(input));
    EXPECT_TRUE(bindingsOf(input, "jump").empty());
    installDefaultControls(input);

    EXPECT_EQ(folders.user.read("controls.cfg"),
              "# controls\r\nversion = 1\r\njump = Key.Space\r\n\r\nattack = Gamepad.A, gamepad.righttrigger");
    // The loaded file is named by its path in the user folder, not by the default's path.
    ASSERT_TRUE(input.controlsConfig());
    EXPECT_EQ(input.controlsConfig()->path(), "controls.cfg");
    // 'gamepad.righttrigger' is kept in the case it was written in.
    EXPECT_EQ(bindingsOf(input, "attack"), (std::vector<std::string>{"Gamepad.A", "gamepad.righttrigger"}));
    // Space reaches jump through the copied default, so pressing it raises jump before any update.
    input.setKeyPressed(Space, true);
    EXPECT_TRUE(input.wasPressed("jump"));

    // The next start reads the player's copy, not the default.
    folders.gameData.write("Config/default_controls.cfg", "jump = Key.W\n");
    InputState next;
    ASSERT_TRUE(loadUserControls(next));
    EXPECT_EQ(bindingsOf(next, "jump"), (std::vector<std::string>{"Key.Space"}));
}

TEST_F(ControlsFiles, EmptyPlayerFileCountsAsMissingVersionOnlyDoesNot) {
    // An empty controls.cfg counts as missing. A file holding only a version line is read, binds
    // no action named version and logs nothing.
    folders.user.write("controls.cfg", "");
    EXPECT_FALSE(loadUserControls(input));

    folders.user.write("controls.cfg", "version = 2");
    EXPECT_TRUE(loadUserControls(input)) << "read, although it binds nothing";
    EXPECT_TRUE(bindingsOf(input, "version").empty());
    EXPECT_TRUE(folders.logLines.empty());
}

TEST_F(ControlsFiles, LinesAndBindingsAreTrimmedCollectedAndMalformedOnesSkipped) {
    // Bindings from every line of an action add up in order, and empty items between commas are
    // dropped without a warning. A line with an unknown input keeps its known ones: attack loses
    // Key.Spacebar but keeps Mouse.Left. No default file exists here, so any action name is taken,
    // even the empty one from '= Key.Q'.
    folders.user.write("controls.cfg",
                       "jump = Key.Space,,Gamepad.A\n"
                       " \t jump\t=\t key.w ,  Gamepad.LeftStickUp\n"
                       "jump = Key.Space = Key.W\n"
                       "attack = Key.Spacebar, Mouse.Left\n"
                       "menu heading\n"
                       "= Key.Q\n");
    ASSERT_TRUE(loadUserControls(input));
    EXPECT_EQ(bindingsOf(input, "jump"),
              (std::vector<std::string>{"Key.Space", "Gamepad.A", "key.w", "Gamepad.LeftStickUp"}));
    EXPECT_EQ(bindingsOf(input, "attack"), (std::vector<std::string>{"Mouse.Left"}));
    EXPECT_EQ(bindingsOf(input, ""), (std::vector<std::string>{"Key.Q"}));

    // Gamepad.A came from the first line, so it still raises jump: later lines added to the
    // bindings and did not replace them.
    input.setKeyPressed(GamepadA, true);
    EXPECT_TRUE(input.wasPressed("jump"));

    // All problems go into one log line: the count, then each line number and reason in file
    // order. The empty item between commas is not counted, so the count is 3.
    ASSERT_EQ(folders.logLines.size(), 1u);
    EXPECT_EQ(folders.logLines[0],
              "controls.cfg: 3 bindings skipped (line 3: more than one '='; line 4: unknown input 'Key.Spacebar'; "
              "line 5: no '=' between an action and its inputs)\n");
}

// Lines that bind nothing were dropped without a word: an action the game does not have (a
// typing error in its name) or a line without "=". Each is named with its line and why;
// comments and blank lines are not.
TEST_F(ControlsFiles, LinesThatBindNoActionAreNamedWithTheirLineAndWhy) {
    // With a default present, action names are checked against it, case included. 'Jump' and the
    // empty name are unknown here, although the previous test, with no default, bound the empty
    // name.
    folders.gameData.write("Config/default_controls.cfg", "version = 1\njump = Key.Space\nattack = Mouse.Left\n");
    struct Case {
        const char* line;
        const char* reason;  // null: no warning
    };
    const Case cases[] = {
        {"jmup = Key.W", "unknown action 'jmup'"},
        {"= Key.Q", "unknown action ''"},
        {"jump Key.W", "no '=' between an action and its inputs"},
        {"jump", "no '=' between an action and its inputs"},
        {"jump = Key.W = Key.S", "more than one '='"},
        {"# jump Key.W", nullptr},
        // A comment is no binding, whatever it holds.
        {"# jump = Key.W", nullptr},
        {"  # jump = Key.W = Key.S", nullptr},
        {"   ", nullptr},
        {"version = 2", nullptr},
        {"Jump = Key.W", "unknown action 'Jump'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        folders.logLines.clear();
        folders.user.write("controls.cfg", std::string("jump = Key.Space\nattack = Mouse.Left\n") + c.line + "\n");
        InputState loaded;
        ASSERT_TRUE(loadUserControls(loaded));
        // A bad line must neither add to jump nor replace its Key.Space.
        EXPECT_EQ(bindingsOf(loaded, "jump"), (std::vector<std::string>{"Key.Space"})) << "nothing more is bound";
        if (!c.reason) {
            // gtest streams the message only when the expectation fails, which is when the list is
            // not empty, so front() is read only then.
            EXPECT_TRUE(folders.logLines.empty()) << folders.logLines.front();
            continue;
        }
        EXPECT_EQ(folders.logLines,
                  (std::vector<std::string>{std::string("controls.cfg: 1 binding skipped (line 3: ") + c.reason + ")\n"}));
    }
}

// Thousands of warnings held up the start for seconds.
TEST_F(ControlsFiles, ManyBindingsThatNameNoInputAreOneWarningWithTheCountAndTheFirstFew) {
    // Two files hold 10,000 unknown inputs each: one file has one per line, the other has all of
    // them on one line after a single 'jump ='. Both end with Key.Space as the only known input.
    std::string eachOnALine;
    std::string allOnOneLine = "jump =";
    // 10,000 each way keeps the file within the bound of a player's file.
    for (int index = 0; index < 10000; ++index) {
        eachOnALine += "jump = Key.Nothing" + std::to_string(index) + "\n";
        allOnOneLine += " Key.Nothing" + std::to_string(index) + ",";
    }
    struct Case {
        const char* what;
        std::string text;
        std::string warning;
    };
    const Case cases[] = {
        {"10,000 lines", eachOnALine + "jump = Key.Space",
         "controls.cfg: 10000 bindings skipped (line 1: unknown input 'Key.Nothing0'; line 2: unknown input "
         "'Key.Nothing1'; line 3: unknown input 'Key.Nothing2'; ...)"},
        {"10,000 on one line", allOnOneLine + " Key.Space",
         "controls.cfg: 10000 bindings skipped (line 1: unknown input 'Key.Nothing0'; line 1: unknown input "
         "'Key.Nothing1'; line 1: unknown input 'Key.Nothing2'; ...)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folders.logLines.clear();
        folders.user.write("controls.cfg", c.text);
        InputState loaded;
        ASSERT_TRUE(loadUserControls(loaded));
        EXPECT_EQ(bindingsOf(loaded, "jump"), (std::vector<std::string>{"Key.Space"}));
        EXPECT_EQ(folders.logLines, (std::vector<std::string>{c.warning + "\n"}));
    }
}

TEST_F(ControlsFiles, ButtonsACutOrEditedPlayerFileLeavesUnboundKeepTheirDefaults) {
    // The default binds four actions. The player's file rebinds jump, gives attack only an unknown
    // input, repeats menu, and ends in a cut-off 'acc' with no '='.
    folders.gameData.write("Config/default_controls.cfg",
                           "jump = Key.Space\naccept = Key.Return, Gamepad.A\nattack = Mouse.Left\nmenu = Key.Escape\n");
    // "accept" is cut off, "attack" names no input, "jump" is the player's own.
    folders.user.write("controls.cfg", "jump = Key.W\nattack = Key.Spacebar\nmenu = Key.Escape\nacc");
    // Loading still succeeds. Each action of the default that gets no binding of the player's own
    // takes the default's bindings, while jump keeps only the player's Key.W.
    ASSERT_TRUE(loadUserControls(input));

    EXPECT_EQ(bindingsOf(input, "jump"), (std::vector<std::string>{"Key.W"}));
    EXPECT_EQ(bindingsOf(input, "accept"), (std::vector<std::string>{"Key.Return", "Gamepad.A"}));
    EXPECT_EQ(bindingsOf(input, "attack"), (std::vector<std::string>{"Mouse.Left"}));
    EXPECT_EQ(bindingsOf(input, "menu"), (std::vector<std::string>{"Key.Escape"}));
    input.setKeyPressed(GamepadA, true);
    EXPECT_TRUE(input.wasPressed("accept"));

    // The skipped-binding warning is logged too, so the restore line is picked out by 'default
    // controls'. It must appear exactly once, name the file and list 'accept, attack', leaving out
    // jump, which the player bound.
    const auto restored = std::find_if(folders.logLines.begin(), folders.logLines.end(), [](const std::string& line) {
        return line.find("default controls") != std::string::npos;
    });
    ASSERT_NE(restored, folders.logLines.end());
    EXPECT_NE(restored->find("controls.cfg"), std::string::npos) << *restored;
    EXPECT_NE(restored->find("accept, attack"), std::string::npos) << *restored;
    EXPECT_EQ(restored->find("jump"), std::string::npos) << *restored;
    EXPECT_EQ(std::count_if(folders.logLines.begin(), folders.logLines.end(),
                            [](const std::string& line) { return line.find("default controls") != std::string::npos; }),
              1);
}

TEST_F(ControlsFiles, MissingDefaultIsFatal) {
    // No default was written, so there is nothing to open. The error is thrown as
    // CheckReleaseError.
    try {
        installDefaultControls(input);
        FAIL() << "no error";
    } catch (const CheckReleaseError& e) {
        const std::string text = e.what();
        // rfind with position 0 equal to 0 checks that the text starts with that prefix.
        EXPECT_EQ(text.rfind("Could not open file: ", 0), 0u) << text;
        EXPECT_NE(text.find("Config/default_controls.cfg"), std::string::npos) << text;
    }
}

TEST(ControlsFilesUnwritable, DefaultStillAppliesWhenTheCopyCannotBeWritten) {
    // Built without InputTestFolders: a regular file named blocker stands where the user folder's
    // parent would be. So the folder named through ZOR_USER_DIR can never be created.
    test::TempFolder gameData;
    test::TempFolder base;
    base.write("blocker", "a file where the user folder should be");
    test::ScopedEnv userEnv("ZOR_USER_DIR", (base.path() / "blocker" / "user").string());
    initFileSystem(gameData.path().string());
    gameData.write("Config/default_controls.cfg", "jump = Key.Space\n");
    // The sink collects each logged line into lines.
    LogHandler log;
    std::vector<std::string> lines;
    log.addSink([&](const std::string& line, LogHandler::LevelType) { lines.push_back(line); }, 1,
                LogHandler::Verbose, "%1%");

    InputState input;
    // Loading fails and the copy cannot be written, yet install still binds the default and logs
    // exactly one line about the failed write.
    EXPECT_FALSE(loadUserControls(input));
    installDefaultControls(input);
    EXPECT_EQ(bindingsOf(input, "jump"), (std::vector<std::string>{"Key.Space"}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Could not write controls.cfg"), std::string::npos) << lines[0];
}

TEST(GamepadsFile, DefaultCopiedWhenMissingPlayerFileWins) {
    InputTestFolders folders;
    // An SDL-style mapping line: the GUID, a name, then button mappings, separated by commas.
    const std::string line = "03000000aaaa0000bbbb000000000000,Cave Pad,a:b0,b:b1,platform:Linux,";
    folders.gameData.write("Config/default_gamepads.cfg", "# mappings\n" + line + "\n");
    loadGamepadMappings();
    // As with controls, the copy uses \r\n endings and has no final newline.
    EXPECT_EQ(folders.user.read("gamepads.cfg"), "# mappings\r\n" + line);
    EXPECT_EQ(findGamepadMapping("03000000aaaa0000bbbb000000000000"), line);

    // A player's gamepads.cfg replaces the default completely. The default's GUID is no longer
    // found, and only the player's one line is loaded.
    folders.user.write("gamepads.cfg", "03000000cccc0000dddd000000000000,Other,a:b1,\n");
    loadGamepadMappings();
    EXPECT_EQ(findGamepadMapping("03000000aaaa0000bbbb000000000000"), "");
    ASSERT_TRUE(gamepadMappings());
    EXPECT_EQ(gamepadMappings()->lines().size(), 1u);
}

// What the input files of the user folder are set up with in these tests: the default's
// text, and a line of the player's own that differs from it.
struct InputFileCase {
    const char* file;
    const char* defaultFile;
    const char* defaultText;
    const char* playerLine;
};
const InputFileCase InputFiles[] = {
    {"controls.cfg", "Config/default_controls.cfg", "jump = Key.Space", "jump = Key.W"},
    {"gamepads.cfg", "Config/default_gamepads.cfg", "03000000aaaa0000bbbb000000000000,Cave Pad,a:b0,",
     "03000000aaaa0000bbbb000000000000,Player Pad,a:b1,"},
};

// As the input set-up at start-up does.
void setUpInput(InputState& input) {
    if (!loadUserControls(input)) installDefaultControls(input);
    loadGamepadMappings();
}

// The player's line repeated to `size` bytes.
std::string fileOfLines(const std::string& line, std::size_t size) {
    // Repeats the line and a newline until there are at least size bytes, then cuts to exactly
    // size, so the last line may stop part-way. For size 262144 and the 13-byte 'jump = Key.W\n',
    // that gives 20,164 whole lines and a last one of 12 bytes with no newline.
    std::string text;
    while (text.size() < size) text += line + "\n";
    text.resize(size);
    return text;
}

// A folder in a file's place would stop every start; a file larger than any player writes
// took gigabytes once split into lines. Both are kept aside unread, and the default is used
// and copied.
TEST(InputFilesInTheUserFolder, AFolderOrAFileTooLargeIsKeptAsideAndTheDefaultIsUsedAndCopied) {
    // Each input file is tried both ways while the other file is left missing, so every run also
    // covers a plain copy of a default.
    for (const InputFileCase& c : InputFiles) {
        for (const bool folderInPlace : {true, false}) {
            SCOPED_TRACE(std::string(c.file) + (folderInPlace ? ", a folder" : ", too large"));
            InputTestFolders folders;
            for (const InputFileCase& each : InputFiles) folders.gameData.write(each.defaultFile, each.defaultText);
            // One byte over MaxUserFileSize is enough to set the file aside.
            const std::string tooLarge = fileOfLines(c.playerLine, ConfigFile::MaxUserFileSize + 1);
            // Writing a file inside the name turns that name into a folder.
            if (folderInPlace)
                folders.user.write(std::string(c.file) + "/kept", "what the folder held");
            else
                folders.user.write(c.file, tooLarge);
            InputState input;
            setUpInput(input);

            // Afterwards the user file holds exactly the default's text. The original was renamed
            // to the same name plus '.corrupt-1', its contents intact.
            EXPECT_EQ(folders.user.read(c.file), c.defaultText);
            if (folderInPlace)
                EXPECT_EQ(folders.user.read(std::string(c.file) + ".corrupt-1/kept"), "what the folder held");
            else
                EXPECT_TRUE(folders.user.read(std::string(c.file) + ".corrupt-1") == tooLarge) << "kept whole";
            const std::string path = (folders.user / c.file).string();
            const std::string warning = folderInPlace ? "Not a regular file: " + path + "; the defaults are used"
                                                      : "File too large: " + path + " (262145 bytes, at most 262144)" +
                                                            "; the defaults are used";
            // The warning gives the full path and the reason, and says the defaults are used. It
            // is searched for among all logged lines.
            const auto warned = std::find_if(folders.logLines.begin(), folders.logLines.end(), [&](const std::string& line) {
                return line.find(warning) != std::string::npos;
            });
            EXPECT_NE(warned, folders.logLines.end()) << ::testing::PrintToString(folders.logLines);
            EXPECT_EQ(bindingsOf(input, "jump"), (std::vector<std::string>{"Key.Space"}));
            EXPECT_EQ(findGamepadMapping("03000000aaaa0000bbbb000000000000"), InputFiles[1].defaultText);
        }
    }
}

TEST(InputFilesInTheUserFolder, AFileAsLargeAsTheBoundIsThePlayersOwn) {
    InputTestFolders folders;
    for (const InputFileCase& c : InputFiles) {
        folders.gameData.write(c.defaultFile, c.defaultText);
        // A file of exactly MaxUserFileSize bytes, repeating the player's line, is still under the
        // bound.
        folders.user.write(c.file, fileOfLines(c.playerLine, ConfigFile::MaxUserFileSize));
    }
    InputState input;
    setUpInput(input);
    // The repeated lines bind Key.W many times, so only the first binding is checked.
    EXPECT_EQ(bindingsOf(input, "jump").front(), "Key.W");
    EXPECT_EQ(findGamepadMapping("03000000aaaa0000bbbb000000000000"), InputFiles[1].playerLine);
    EXPECT_FALSE(std::filesystem::exists(folders.user / "controls.cfg.corrupt-1"));
    EXPECT_FALSE(std::filesystem::exists(folders.user / "gamepads.cfg.corrupt-1"));
}

// 64 MiB of empty lines took 4.3 GB at every start. The set-up runs in a child process,
// which reports the growth of its peak resident memory over what it started with.
TEST(InputFilesInTheUserFolder, AHugeFileCostsLittleMemoryAtStart) {
    // Each user file is 64 << 20 bytes of newlines, far over the bound, so it is set aside and the
    // default is copied.
    InputTestFolders folders;
    for (const InputFileCase& c : InputFiles) {
        folders.gameData.write(c.defaultFile, c.defaultText);
        folders.user.write(c.file, std::string(std::size_t(64) << 20, '\n'));
    }
    // report is a pipe: the child writes its growth in kB to report[1], and the parent reads it
    // from report[0].
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    // The set-up runs in the forked child. It reports peak resident memory (VmHWM) minus the
    // resident memory (VmRSS) it had before, both read through statusKilobytes.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        const long before = test::statusKilobytes("VmRSS:");
        InputState input;
        setUpInput(input);
        const long growth = test::statusKilobytes("VmHWM:") - before;
        // The child exits with 0 only if the whole number was written and jump got a binding.
        // _exit ends it without running atexit handlers or flushing stdio buffers copied from the
        // parent.
        const bool sent = ::write(report[1], &growth, sizeof growth) == sizeof growth;
        ::_exit(sent && !bindingsOf(input, "jump").empty() ? 0 : 1);
    }
    ::close(report[1]);
    // The parent closed its write end first, so if the child ends without writing, read sees end
    // of file instead of waiting; growth then stays -1.
    long growth = -1;
    const bool reported = ::read(report[0], &growth, sizeof growth) == sizeof growth;
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The report, a normal exit and status 0 are checked together, and the raw status is printed
    // on failure.
    ASSERT_TRUE(reported && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The peak may grow by less than 100,000 kB.
    EXPECT_LT(growth, 100 * 1000) << "kB of peak resident memory";
    // Compared whole, a file left in place would fill the failure with 64 MiB.
    EXPECT_TRUE(folders.user.read("controls.cfg") == InputFiles[0].defaultText) << "the default copied";
}

TEST(GamepadsFile, MappingIsTheFirstLineStartingWithTheGuid) {
    // findGamepadMapping returns the first line that starts with the whole GUID, with case
    // compared. For '03000', the line '0300' is too short to start with it, so the next line,
    // '03000000AAAA,upper,', is returned. '03000000aaab' matches no line and gives an empty
    // string.
    ConfigFile mappings("gamepads.cfg");
    mappings.lines() = {"0300", "03000000AAAA,upper,", "03000000aaaa,first,", "03000000aaaa,second,"};
    struct Case {
        const char* guid;
        const char* line;
    } cases[] = {
        {"03000000aaaa", "03000000aaaa,first,"},
        {"03000000AAAA", "03000000AAAA,upper,"},
        {"03000000aaab", ""},
        {"030000", "03000000AAAA,upper,"},
        {"03000", "03000000AAAA,upper,"},
        {"0300000", "03000000AAAA,upper,"},
    };
    for (const Case& c : cases) EXPECT_EQ(findGamepadMapping(mappings, c.guid), c.line) << c.guid;
    EXPECT_EQ(findGamepadMapping(mappings, "03000000"), "03000000AAAA,upper,");
    EXPECT_EQ(findGamepadMapping(mappings, "030000000"), "") << "longer than the short line, no match";
}

TEST(DefaultControls, BindEveryActionOnKeyboardAndGamepad) {
    test::TempFolder user;
    test::ScopedEnv userEnv("ZOR_USER_DIR", user.path().string());
    // The defaults come from the game data at BundlePC, and the user folder is a fresh temporary
    // one.
    initFileSystem("BundlePC");
    LogHandler log;
    std::vector<std::string> lines;
    log.addSink([&](const std::string& line, LogHandler::LevelType) { lines.push_back(line); }, 1,
                LogHandler::Verbose, "%1%");
    InputState input;
    addStandardThresholdButtons(input);
    installDefaultControls(input);
    // An empty log means no binding in the default was skipped as unknown.
    EXPECT_TRUE(lines.empty()) << "every binding known: " << (lines.empty() ? "" : lines[0]);

    const char* actions[] = {
        "move_left", "move_right", "move_up", "move_down", "jump", "attack", "run", "activate", "use_tool",
        "cycle_weapon", "cycle_tool", "weapon_1", "weapon_2", "weapon_3", "inventory", "discard", "pause",
        "menu_accept", "menu_cancel", "menu_up", "menu_down", "menu_left", "menu_right", "menu_skip",
        "menu_any", "cheat_noclip", "cheat_invincible", "cheat_step", "cheat_still",
    };
    // Each action needs at least one Key. or Mouse. binding and at least one Gamepad. binding,
    // told apart by prefix.
    for (const char* action : actions) {
        const auto list = bindingsOf(input, action);
        auto startsWith = [](const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; };
        EXPECT_TRUE(std::any_of(list.begin(), list.end(),
                                [&](const std::string& b) { return startsWith(b, "Key.") || startsWith(b, "Mouse."); }))
            << action << " has no keyboard or mouse binding";
        EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const std::string& b) { return startsWith(b, "Gamepad."); }))
            << action << " has no gamepad binding";
    }
}

// Screens ask about menu buttons in a fixed order and act on the first one pressed: a key
// bound to both of a pair acts as the first only, or (the talk box) as both at once.
TEST(DefaultControls, MenuButtonsAScreenAsksInTurnKeepKeysOfTheirOwn) {
    test::TempFolder user;
    test::ScopedEnv userEnv("ZOR_USER_DIR", user.path().string());
    initFileSystem("BundlePC");
    InputState input;
    addStandardThresholdButtons(input);
    installDefaultControls(input);
    // Returns the bindings of a that b also has, in a's order.
    const auto shared = [&](const char* a, const char* b) {
        std::vector<std::string> both;
        for (const std::string& binding : bindingsOf(input, a)) {
            const std::vector<std::string> other = bindingsOf(input, b);
            if (std::find(other.begin(), other.end(), binding) != other.end()) both.push_back(binding);
        }
        return both;
    };
    struct Case {
        const char* first;   // asked first
        const char* second;  // asked after it
        bool noneShared;     // else: `second` keeps at least one key of its own on each device
        const char* why;
    } cases[] = {
        {"menu_accept", "menu_skip", true, "hurrying a line of talk must not skip the talk"},
        {"menu_cancel", "menu_skip", false, "the claims screen erases with skip after going back with cancel"},
        {"menu_accept", "menu_cancel", true, "every question answers accept and cancel differently"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second + ": " + c.why);
        const std::vector<std::string> both = shared(c.first, c.second);
        if (c.noneShared) {
            EXPECT_TRUE(both.empty()) << both.front();
            continue;
        }
        // When some bindings are shared, the second action must still have, among Key. and among
        // Gamepad. bindings, at least one that is not shared.
        for (const char* device : {"Key.", "Gamepad."}) {
            int own = 0;
            for (const std::string& binding : bindingsOf(input, c.second))
                own += binding.rfind(device, 0) == 0 && std::find(both.begin(), both.end(), binding) == both.end();
            EXPECT_GT(own, 0) << device;
        }
    }
}

// While the inventory is open "discard" throws the selected stack away: an input that also
// acts in play (Gamepad.X attacks) loses a stack to a press made from habit.
TEST(DefaultControls, DiscardSharesNoInputWithAnActionOfPlay) {
    test::TempFolder user;
    test::ScopedEnv userEnv("ZOR_USER_DIR", user.path().string());
    initFileSystem("BundlePC");
    InputState input;
    addStandardThresholdButtons(input);
    installDefaultControls(input);
    const std::vector<std::string> discard = bindingsOf(input, "discard");
    ASSERT_FALSE(discard.empty());
    const char* play[] = {"move_left", "move_right", "move_up", "move_down", "jump", "attack", "run", "activate",
                          "use_tool", "cycle_weapon", "cycle_tool", "weapon_1", "weapon_2", "weapon_3",
                          "inventory", "pause"};
    // Every binding of every play action is looked up in discard's list. Any match fails and names
    // both the binding and the action.
    for (const char* action : play)
        for (const std::string& binding : bindingsOf(input, action))
            EXPECT_EQ(std::find(discard.begin(), discard.end(), binding), discard.end())
                << binding << " both discards and acts as " << action;
}

TEST(DefaultGamepads, HoldNoMappingLineYetAreValid) {
    test::TempFolder user;
    test::ScopedEnv userEnv("ZOR_USER_DIR", user.path().string());
    initFileSystem("BundlePC");
    loadGamepadMappings();
    ASSERT_TRUE(gamepadMappings());
    // Each line of the loaded gamepads file must be blank or start with '#'.
    for (const std::string& line : gamepadMappings()->lines())
        EXPECT_TRUE(line.empty() || line[0] == '#') << "an SDL mapping line would start with a GUID: " << line;
}

} // namespace
} // namespace zor
