// Damaged and hostile files in the user folder: the real program starts, shows the claims
// and enters a claim over each of them, says in a warning what it set aside or mended, and
// ends normally (the sanitizer build reports nothing).

#include "tests/game/program/ProgramFixture.h"
#include "tests/game/program/UserFiles.h"

#include "game/world/progress/SaveState.h"
#include "tests/support/common/NestedXml.h"
#include "tests/support/world/UnusedSaveNames.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zor::test {
namespace {

// What a writer that was killed leaves; no process has this id.
const char* const DeadWriter = "999999999";

std::string profileWithRespawnLevel(const std::string& level) {
    return "<Settings><Setting Key=\"Profile.SeenIntro\" Value=\"1\"/><Setting Key=\"Profile.RespawnLevel\" Value=\"" +
           level + "\"/></Settings>";
}

class HostileUserFilesTest : public ProgramTest {
protected:
    std::unique_ptr<GameProcess> startGame(const std::vector<std::string>& arguments = {}) const {
        std::vector<std::string> all = traceSwitch();
        all.insert(all.end(), {"-set", "Screen.VSync", "0"});
        all.insert(all.end(), arguments.begin(), arguments.end());
        return std::make_unique<GameProcess>(fs::current_path(), environment(), all, errors(), log());
    }
    // A small window and a claim in the first slot, been down the mine, to respawn in the town.
    void writeClaimInTheFirstSlot() const {
        user.write("settings.xml", "<Settings><Setting Key=\"Screen.WindowSize\" Value=\"640;360\"/></Settings>");
        user.write("session.xml", sessionWithSlot(0, "<TimePlayed>60</TimePlayed><MaxDepth>3</MaxDepth>"));
        user.write("profile_0.xml", profileWithRespawnLevel("shalebury"));
    }
    // Into the game of the current slot, as a player goes.
    bool enterTheClaim(GameProcess& game) const {
        return waitUntilShown(game, log()) && playFromTheMenus(game, log());
    }
    // The same until the log holds the line of the arrival.
    bool enterTheClaimUntil(GameProcess& game, const std::string& arrival) const {
        const auto entered = [&] { return contains(logText(), arrival); };
        return enterTheClaim(game) && game.waitUntil(entered, 60s) && entered();
    }
    // Ends the game as a player closing the window would; true when it ended by itself
    // with exit code 0 and the sanitizers found nothing.
    void endNormally(GameProcess& game) const {
        EXPECT_TRUE(game.running()) << logText() << readText(errors());
        game.signal(SIGTERM);
        EXPECT_EQ(game.exitCode(60s), 0) << readText(errors());
        EXPECT_FALSE(hasSanitizerReport(readText(errors()))) << readText(errors());
    }
    void expectLogged(const std::string& text) const {
        EXPECT_TRUE(contains(logText(), text)) << text << "\n" << logText();
    }
    void expectNoErrorLine() const { EXPECT_FALSE(contains(logText(), " Error: ")) << logText(); }

    // Into the claim's mine, a debug game whose next-level key leaves it.
    std::unique_ptr<GameProcess> startInTheMine() const {
        return startGame({"-set", "Debug.SetLevel", "mine1", "-debug", "system", "showLog"});
    }
    // Leaves the mine, which saves the world, until the slot's save is a file that reads and
    // is no longer `before`; its state then, or nothing.
    std::optional<SaveState> leaveTheMineUntilSaved(GameProcess& game, const std::string& before) const {
        const auto saved = [&]() -> std::optional<SaveState> {
            const fs::path file = user / "savegame_0.dat";
            if (!fs::is_regular_file(file) || readText(file) == before) return std::nullopt;
            return readSave(file);
        };
        for (int attempt = 0; attempt < 30 && game.running() && !saved(); ++attempt) {
            pressKey("F9");
            waitUntilWithin(game, [&] { return saved().has_value(); }, 3s);
        }
        return saved();
    }
};

// Files that the start-up reads: a second unreadable settings file, folders where the input
// files go, temporaries of killed writers, and a time played no count holds.
TEST_F(HostileUserFilesTest, StartUpFilesAreSetAsideOrMendedAndTheClaimsShow) {
    const std::string damagedSettings = "<Settings><Setting Key=\"Screen.VSync\" Value=\"0\"/><Setting";
    user.write("settings.xml.corrupt-1", "kept from an earlier start");
    user.write("settings.xml", damagedSettings);
    user.write("controls.cfg/inside", "a folder where the file goes");
    user.write("gamepads.cfg/inside", "a folder where the file goes");
    // The settings are saved at the end.
    user.write(std::string("settings.xml.backup.tmp-") + DeadWriter + "-3", "<Settings");
    user.write("session.xml", sessionWithSlot(0, "<TimePlayed>1e300</TimePlayed><MaxDepth>12</MaxDepth>"));

    const auto game = startGame();
    ASSERT_TRUE(waitUntilShown(*game, log())) << logText() << readText(errors());
    ASSERT_TRUE(pressUntilLogged(*game, "Return", log(), "Opened screen main menu")) << logText();
    ASSERT_TRUE(pressUntilLogged(*game, "Return", log(), "Opened screen menu_save")) << logText();
    waitGameTime(1s, game.get());  // the claims screen shows its slots
    endNormally(*game);

    expectLogged("it is kept as settings.xml.corrupt-2 and the default settings are used");
    EXPECT_EQ(readText(user / "settings.xml.corrupt-1"), "kept from an earlier start");
    EXPECT_EQ(readText(user / "settings.xml.corrupt-2"), damagedSettings);
    for (const char* file : {"controls.cfg", "gamepads.cfg"}) {
        expectLogged(std::string("Warning: Not a regular file: ") + (user / file).string() + "; the defaults are used");
        EXPECT_EQ(readText(user / (std::string(file) + ".corrupt-1") / "inside"), "a folder where the file goes");
        EXPECT_TRUE(fs::is_regular_file(user / file)) << file << ": the default copied";
    }
    expectLogged((user / "session.xml").string() +
                 ": slot 0 TimePlayed 1e+300 is outside 0 to 999999999 and is taken as 999999999");
    for (const fs::path& file : filesIn(user.path()))
        EXPECT_EQ(file.filename().string().find(".tmp-"), std::string::npos) << file << " is left";
    expectNoErrorLine();
}

// User files nested 100,000 elements deep overflowed the reader's stack at every start, and
// stayed where they were; so did elements whose closing tags hid in a DOCTYPE, and elements
// after a quote in a tag's name. Each is set aside, a backup so shaped too once its file was
// refused, and the claim plays from the session's backup with the profile's backup.
TEST_F(HostileUserFilesTest, FilesNestedDeepAreSetAsideAndTheClaimPlays) {
    const std::map<std::string, std::string> hostile = {
        {"settings.xml", doctypeSubsetXml("Settings", 1500)},
        {"session.xml", nestedXml("Session", 100000)},
        {"profile_0.xml", quotedNameXml("Settings", 100000)},
        {"progress.xml", nestedXml("Progress", 100000)},
        {"progress.xml.backup", doctypeSubsetXml("Progress", 1500)},
    };
    for (const auto& [name, text] : hostile) user.write(name, text);
    user.write("session.xml.backup", sessionWithSlot(0, "<TimePlayed>60</TimePlayed><MaxDepth>0</MaxDepth>"));
    user.write("profile_0.xml.backup", profileWithRespawnLevel("shalebury"));
    SaveState played;
    writeSave(user, "savegame_0.dat", played);

    const auto game = startGame();
    ASSERT_TRUE(enterTheClaimUntil(*game, "Entered shalebury at ")) << logText() << readText(errors());
    // The profile is written, and the deep one set aside, as play starts.
    const auto profileSetAside = [&] { return fs::exists(user / "profile_0.xml.corrupt-1"); };
    EXPECT_TRUE(game->waitUntil(profileSetAside, 60s) && profileSetAside()) << logText();
    endNormally(*game);

    for (const auto& [name, text] : hostile) {
        SCOPED_TRACE(name);
        // The readers of the backed-up files say why; for the settings their own one warning does.
        if (name == "settings.xml") {
            expectLogged("The settings file " + (user / name).string() + " cannot be read (");
        } else {
            expectLogged((user / name).string() + " cannot be read (");
            expectLogged("; it was moved aside as " + name + ".corrupt-1");
        }
        // Compared whole, a failure would print a megabyte.
        EXPECT_TRUE(readText(user / (name + ".corrupt-1")) == text);
    }
    expectLogged("it is kept as settings.xml.corrupt-1 and the default settings are used");
    expectLogged("progress.xml and its backup could not be read; they are kept aside");
    EXPECT_TRUE(contains(readText(user / "session.xml"), "<CurrentProfile>0</CurrentProfile>"));
    EXPECT_TRUE(contains(readText(user / "profile_0.xml"), "Profile.SeenIntro")) << "the backup's settings";
    expectNoErrorLine();
}

// Input files larger than any player writes took gigabytes and seconds at every start once
// split into lines: each is set aside unread, with a warning, and the defaults are used.
TEST_F(HostileUserFilesTest, InputFilesTooLargeAreSetAsideUnreadAndTheDefaultsUsed) {
    user.write("settings.xml", "<Settings><Setting Key=\"Screen.WindowSize\" Value=\"640;360\"/></Settings>");
    const std::map<std::string, std::size_t> sizes = {{"controls.cfg", std::size_t(64) << 20},
                                                      {"gamepads.cfg", (std::size_t(256) << 10) + 1}};
    for (const auto& [name, size] : sizes) user.write(name, std::string(size, '\n'));

    const auto game = startGame();
    ASSERT_TRUE(waitUntilShown(*game, log())) << logText() << readText(errors());
    // The menus answer the default keys.
    ASSERT_TRUE(pressUntilLogged(*game, "Return", log(), "Opened screen main menu")) << logText();
    endNormally(*game);

    for (const auto& [name, size] : sizes) {
        SCOPED_TRACE(name);
        expectLogged("File too large: " + (user / name).string() + " (" + std::to_string(size) +
                     " bytes, at most 262144); the defaults are used");
        EXPECT_EQ(fs::file_size(user / (name + ".corrupt-1")), size);
        EXPECT_LT(fs::file_size(user / name), 65536u) << "the default copied";
    }
    expectNoErrorLine();
}

// Values that do not read as their settings' types were dropped without a word and lost at
// the next save: each is a warning naming the file, the key and the value; the rest of the
// files is read, played and saved again.
TEST_F(HostileUserFilesTest, ValuesThatDoNotReadAreWarnedOfAndTheRestOfTheFilesIsKept) {
    user.write("settings.xml", "<Settings><Setting Key=\"Visualizer.Brightness\" Value=\"nan\"/>"
                               "<Setting Key=\"Visualizer.LetterBoxingEaseTime\" Value=\"1e400\"/>"
                               "<Setting Key=\"Screen.VSync\" Value=\"9223372036854775808\"/>"
                               "<Setting Key=\"Screen.WindowSize\" Value=\"640;360\"/></Settings>");
    user.write("session.xml", sessionWithSlot(0, "<TimePlayed>60</TimePlayed><MaxDepth>0</MaxDepth>"));
    user.write("profile_0.xml", "<Settings><Setting Key=\"Profile.SeenIntro\" Value=\"1\"/>"
                                "<Setting Key=\"Profile.SeenMineWelcome\" Value=\"true\"/>"
                                "<Setting Key=\"Profile.RespawnLevel\" Value=\"shalebury\"/></Settings>");
    SaveState played;
    writeSave(user, "savegame_0.dat", played);

    const auto game = startGame();
    ASSERT_TRUE(enterTheClaimUntil(*game, "Entered shalebury at ")) << logText() << readText(errors());
    endNormally(*game);

    const std::string settings = (user / "settings.xml").string();
    expectLogged(settings + ": Visualizer.Brightness \"nan\" is not a finite number; it keeps 0.5");
    expectLogged(settings + ": Visualizer.LetterBoxingEaseTime \"1e400\" is not a finite number; it keeps 0.5");
    expectLogged(settings + ": Screen.VSync \"9223372036854775808\" is not a whole number");
    expectLogged((user / "profile_0.xml").string() +
                 ": Profile.SeenMineWelcome \"true\" is not a whole number from -2147483648 to 2147483647; it keeps 0");
    expectNoErrorLine();
    EXPECT_TRUE(contains(readText(user / "settings.xml"), "Value=\"640;360\"")) << readText(user / "settings.xml");
    EXPECT_TRUE(contains(readText(user / "profile_0.xml"), "Profile.SeenIntro")) << readText(user / "profile_0.xml");
}

// Values no count or volume holds, in files that read: each is brought into its range, and
// the claim is entered at the town's arrival although its respawn level leads out of the
// levels' folder.
TEST_F(HostileUserFilesTest, ExtremeValuesAreBroughtIntoRangeAndTheClaimIsEntered) {
    user.write("settings.xml", "<Settings><Setting Key=\"Screen.WindowSize\" Value=\"640;360\"/>"
                               "<Setting Key=\"MusicVolume\" Value=\"1e30\"/>"
                               "<Setting Key=\"SoundVolume\" Value=\"-1e30\"/></Settings>");
    user.write("session.xml", sessionWithSlot(0, "<TimePlayed>1e300</TimePlayed><MaxDepth>12</MaxDepth>"
                                                 "<TotalExperience>2147483647</TotalExperience>"
                                                 "<TotalOrbs>2147483647</TotalOrbs><NrDeaths>2147483647</NrDeaths>"));
    user.write("profile_0.xml", profileWithRespawnLevel("../Definitions/settings"));
    // The session is saved as play starts.
    user.write(std::string("session.xml.backup.tmp-") + DeadWriter + "-4", "<Session");
    SaveState save;
    save.progress.cash = std::numeric_limits<std::int32_t>::max();
    save.progress.orbs = std::numeric_limits<std::int32_t>::max();
    save.progress.experience = -1;
    writeSave(user, "savegame_0.dat", save);

    const auto game = startGame();
    ASSERT_TRUE(enterTheClaimUntil(*game, "Entered shalebury at [start]")) << logText() << readText(errors());
    waitGameTime(2s, game.get());  // the interface shows the cash
    endNormally(*game);

    expectLogged("MusicVolume 1e+30 refused (not from 0 to 1); the default 0.3 is kept");
    expectLogged("SoundVolume -1e+30 refused (not from 0 to 1); the default 0.8 is kept");
    expectLogged((user / "session.xml").string() + ": slot 0 TimePlayed 1e+300 is outside 0 to 999999999");
    expectLogged("slot 0 NrDeaths 2147483647 is outside -999999999 to 999999999 and is taken as 999999999");
    expectLogged((user / "savegame_0.dat").string() +
                 ": cash 2147483647 is outside -999999999 to 999999999 and is taken as 999999999");
    expectLogged("experience -1 is outside 0 to 999999999 and is taken as 0");
    expectLogged("Profile.RespawnLevel of " + (user / "profile_0.xml").string() +
                 " names no level: \"../Definitions/settings\"; play starts at the arrival of shalebury");
    expectNoErrorLine();
    EXPECT_FALSE(fs::exists(user / (std::string("session.xml.backup.tmp-") + DeadWriter + "-4")));
    const std::string settings = readText(user / "settings.xml");
    EXPECT_FALSE(contains(settings, "Volume")) << settings;
}

// The respawn level of a claim played before (a fresh one starts in the town anyway) names
// no level: the claim starts at the town's arrival, and the profile is mended.
TEST_F(HostileUserFilesTest, ARespawnLevelThatNamesNoLevelStillLetsTheClaimBeEntered) {
    const std::string longName(200000, 'q');
    for (const std::string& level : {std::string("nowhere"), longName}) {
        SCOPED_TRACE(level.substr(0, 20));
        for (const fs::path& file : filesIn(user.path())) fs::remove_all(file);
        user.write("settings.xml", "<Settings><Setting Key=\"Screen.WindowSize\" Value=\"640;360\"/></Settings>");
        user.write("session.xml", sessionWithSlot(1, "<TimePlayed>60</TimePlayed><MaxDepth>0</MaxDepth>"));
        user.write("profile_1.xml", profileWithRespawnLevel(level));
        SaveState played;
        writeSave(user, "savegame_1.dat", played);
        const auto game = startGame();
        ASSERT_TRUE(enterTheClaimUntil(*game, "Entered shalebury at [start]")) << logText().substr(0, 5000) << readText(errors());
        endNormally(*game);
        expectLogged("Profile.RespawnLevel of " + (user / "profile_1.xml").string() + " names no level: \"" +
                     level.substr(0, 60));
        expectNoErrorLine();
        EXPECT_FALSE(contains(readText(user / "profile_1.xml"), level)) << "mended in the saved profile";
    }
}

// The profile file cannot be written (a folder in its place): the world save and the
// session are, and the warnings say so; nothing sends the game to the error screen.
TEST_F(HostileUserFilesTest, AProfileFileThatCannotBeWrittenCostsOnlyTheProfileSettings) {
    user.write("settings.xml", "<Settings><Setting Key=\"Screen.WindowSize\" Value=\"640;360\"/></Settings>");
    user.write("session.xml", sessionWithSlot(0, "<TimePlayed>60</TimePlayed><MaxDepth>0</MaxDepth>"));
    user.write("profile_0.xml/inside", "a folder where the file goes");
    const auto game = startGame({"-set", "Debug.SetLevel", "mine1", "-debug", "system", "showLog"});
    ASSERT_TRUE(enterTheClaim(*game)) << readText(errors());
    const std::string cause = (user / "profile_0.xml").string() + ": Is a directory";
    const auto sessionSaved = [&] {
        return contains(logText(), "The session was saved; the profile settings were not: " + cause);
    };
    ASSERT_TRUE(game->waitUntil(sessionSaved, 60s) && sessionSaved()) << logText();
    // Leaving the mine saves the world too.
    const auto worldSaved = [&] {
        return contains(logText(), "The world save savegame_0.dat and the session were saved; the profile settings "
                                   "were not: " + cause);
    };
    for (int attempt = 0; attempt < 30 && game->running() && !worldSaved(); ++attempt) {
        pressKey("F9");
        waitUntilWithin(*game, worldSaved, 3s);
    }
    EXPECT_TRUE(worldSaved()) << logText();
    endNormally(*game);
    expectNoErrorLine();
    EXPECT_TRUE(fs::is_regular_file(user / "savegame_0.dat"));
    EXPECT_FALSE(contains(logText(), "could not be saved")) << logText();
}

// A world save whose return point names no level (a path out of the levels' folder): the
// claim plays on, the return point is forgotten with a warning, and the next save holds
// none, where the town's teleporter would have ended the game at its first use.
TEST_F(HostileUserFilesTest, AReturnPointThatNamesNoLevelIsForgottenAndTheClaimPlays) {
    writeClaimInTheFirstSlot();
    SaveState save;
    save.progress.cash = 4321;
    save.progress.returnLevel = "../Definitions/settings";
    save.progress.returnPosition = fpVector2(3e38f, -5000.0f);
    writeSave(user, "savegame_0.dat", save);
    const std::string written = readText(user / "savegame_0.dat");

    const auto game = startInTheMine();
    ASSERT_TRUE(enterTheClaimUntil(*game, "Entered mine1")) << logText() << readText(errors());
    const std::optional<SaveState> saved = leaveTheMineUntilSaved(*game, written);
    endNormally(*game);

    expectLogged("The return point of " + (user / "savegame_0.dat").string() +
                 " names no level: \"../Definitions/settings\"; it is forgotten and the town's teleporter stays hidden");
    expectNoErrorLine();
    ASSERT_TRUE(saved) << logText();
    EXPECT_EQ(saved->progress.returnLevel, "");
    EXPECT_EQ(saved->progress.cash, 4321) << "the rest of the save is played on";
}

// A world save whose table holds every name it can, as a table that only grew came to:
// every continue ended with the fatal load error at the first name a level added. The claim
// is continued in the mine, and leaving it saves a table of the names in use.
TEST_F(HostileUserFilesTest, ASaveWithAFullNameTableIsContinuedAndPlaysOn) {
    writeClaimInTheFirstSlot();
    SaveState save;
    save.progress.cash = 4321;
    const std::vector<std::uint8_t> full = saveWithUnusedNames(save, StringTable::MaxEntries);
    user.write("savegame_0.dat", std::string(full.begin(), full.end()));

    const auto game = startInTheMine();
    ASSERT_TRUE(enterTheClaimUntil(*game, "Entered mine1")) << logText() << readText(errors());
    const std::optional<SaveState> saved = leaveTheMineUntilSaved(*game, std::string(full.begin(), full.end()));
    endNormally(*game);

    expectNoErrorLine();
    EXPECT_FALSE(contains(logText(), "could not be saved")) << logText();
    ASSERT_TRUE(saved) << logText();
    EXPECT_EQ(saved->progress.cash, 4321);
    EXPECT_LT(saved->names.size(), 1000u);
}

// Folders at the backups' names turned every backup off without a word: each is moved aside
// with a warning when its file is written, and the backup is made.
TEST_F(HostileUserFilesTest, FoldersAtTheBackupsNamesAreMovedAsideAndTheBackupsMade) {
    writeClaimInTheFirstSlot();
    SaveState save;
    save.progress.cash = 4321;
    writeSave(user, "savegame_0.dat", save);
    const std::string written = readText(user / "savegame_0.dat");
    const char* const files[] = {"session.xml", "profile_0.xml", "savegame_0.dat"};
    for (const char* file : files) user.write(std::string(file) + ".backup/inside", "a folder where the backup goes");

    const auto game = startInTheMine();
    ASSERT_TRUE(enterTheClaimUntil(*game, "Entered mine1")) << logText() << readText(errors());
    const std::optional<SaveState> saved = leaveTheMineUntilSaved(*game, written);
    endNormally(*game);

    ASSERT_TRUE(saved) << logText();
    for (const std::string file : files) {
        SCOPED_TRACE(file);
        expectLogged((user / (file + ".backup")).string() + " is a folder, not a file; it was moved aside as " + file +
                     ".backup.corrupt-1");
        EXPECT_EQ(readText(user / (file + ".backup.corrupt-1") / "inside"), "a folder where the backup goes");
        EXPECT_TRUE(fs::is_regular_file(user / (file + ".backup")));
    }
    expectNoErrorLine();
}

// Folders where the world save and the session go: each is moved aside as .corrupt-1 with
// the reason, the backups are read, and the next saves land as files again.
TEST_F(HostileUserFilesTest, FoldersInPlaceOfTheSaveAndTheSessionAreMovedAsideAndTheBackupsPlayed) {
    user.write("settings.xml", "<Settings><Setting Key=\"Screen.WindowSize\" Value=\"640;360\"/></Settings>");
    user.write("session.xml/inside", "a folder where the file goes");
    user.write("session.xml.backup", sessionWithSlot(0, "<TimePlayed>60</TimePlayed><MaxDepth>3</MaxDepth>"));
    user.write("profile_0.xml", profileWithRespawnLevel("shalebury"));
    user.write("savegame_0.dat/inside", "a folder where the file goes");
    SaveState backup;
    backup.progress.cash = 4321;
    writeSave(user, "savegame_0.dat.backup", backup);

    const auto game = startInTheMine();
    ASSERT_TRUE(enterTheClaimUntil(*game, "Entered mine1")) << logText() << readText(errors());
    const std::optional<SaveState> saved = leaveTheMineUntilSaved(*game, std::string());
    endNormally(*game);

    for (const char* file : {"session.xml", "savegame_0.dat"}) {
        expectLogged((user / file).string() + " is a folder, not a file; it was moved aside as " + file +
                     ".corrupt-1");
        EXPECT_EQ(readText(user / (std::string(file) + ".corrupt-1") / "inside"), "a folder where the file goes");
        EXPECT_TRUE(fs::is_regular_file(user / file)) << file;
    }
    expectLogged("The save of slot 0 came from its backup");
    expectNoErrorLine();
    ASSERT_TRUE(saved) << logText();
    EXPECT_EQ(saved->progress.cash, 4321) << "the backup is played on";
    EXPECT_TRUE(contains(readText(user / "session.xml"), "<TimePlayed>")) << "the session is saved as a file";
}

} // namespace
} // namespace zor::test
