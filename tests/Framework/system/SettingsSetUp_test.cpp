/*
 * Tests setUpSettings, which declares settings in code, reads the definitions from the game data
 * bundle, then reads settings.xml from the folder that ZOR_USER_DIR names. The fixture points that
 * variable at a temporary folder, and TearDown releases the services. Tests that loop call
 * initFileSystem, setUpSettings and releaseServices for each case, so every case starts on freshly
 * declared settings. Covered are version replacement, unreadable user files set aside under
 * numbered names, values outside a setting's range refused with a warning and not saved again,
 * range checks on the set command, and a failed declaration that leaves setup unmarked.
 */
#include "Framework/core/Errors.h"
#include "Framework/core/commands/Commands.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/system/ApplicationState.h"
#include "Framework/system/SettingsSetUp.h"
#include "Framework/system/SystemCore.h"
#include "tests/support/common/EmptyFiles.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/NestedXml.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace zor {
namespace {

class SettingsSetUpTest : public ::testing::Test {
protected:
    void SetUp() override { initFileSystem("BundlePC"); }
    // Releasing the services drops the settings singleton, so the next test declares everything
    // anew.
    void TearDown() override { releaseServices(); }

    test::TempFolder user;
    // Declared after user, so the folder exists when its path is read, and destroyed before it.
    test::ScopedEnv userDir{"ZOR_USER_DIR", user.path().string()};
};

TEST_F(SettingsSetUpTest, DeclaresInCodeThenReadsTheGameDataAndTheUserValues) {
    user.write("settings.xml", "<Settings><Setting Key=\"Screen.VSync\" Value=\"0\"/>"
                               "<Setting Key=\"SoundVolume\" Value=\"0.5\"/></Settings>");
    initFileSystem("BundlePC");
    setUpSettings();
    SettingsHandler& settings = SettingsHandler::instance();
    // The version comes from the game data, because the user file does not carry it.
    EXPECT_EQ(settings.getString("Version"), "1.05");
    // Absent from the user file, so the declared default 0.3 holds.
    EXPECT_FLOAT_EQ(settings.getFloat("MusicVolume"), 0.3f);
    // The user's value replaces the default of 0.8 that the tests below fall back to.
    EXPECT_FLOAT_EQ(settings.getFloat("SoundVolume"), 0.5f);
    EXPECT_EQ(settings.getInt("Screen.VSync"), 0);
    EXPECT_EQ(settings.setting("Version").Persistence, std::uint32_t(SettingPermanent));
    EXPECT_EQ(settings.setting("SoundVolume").Visibility, SettingPublic);
    EXPECT_EQ(buildVersion(), "1.05");
}

TEST_F(SettingsSetUpTest, StaleVersionIsReplacedAndTheFileRewritten) {
    user.write("settings.xml", "<Settings><Setting Key=\"Version\" Value=\"1.01\"/>"
                               "<Setting Key=\"SoundVolume\" Value=\"0.5\"/></Settings>");
    initFileSystem("BundlePC");
    setUpSettings();
    EXPECT_EQ(SettingsHandler::instance().getString("Version"), "1.05");
    const std::string text = user.read("settings.xml");
    // The file on disk was rewritten with the current version, and the user's other values were
    // kept.
    EXPECT_EQ(text.find("1.01"), std::string::npos) << text;
    EXPECT_NE(text.find("SoundVolume"), std::string::npos) << text;
}

TEST_F(SettingsSetUpTest, AnUnreadableUserFileIsKeptAsideAndTheDefaultsAreUsed) {
    // Cut off inside a tag, so it cannot be parsed.
    const std::string broken = "<Settings><Setting Key=\"SoundVolume\" Value=\"0.5\"/><Setting Key=";
    user.write("settings.xml", broken);
    test::LogCapture log;
    initFileSystem("BundlePC");
    setUpSettings();
    SettingsHandler& settings = SettingsHandler::instance();
    EXPECT_FLOAT_EQ(settings.getFloat("SoundVolume"), 0.8f);
    // Moved aside byte for byte, so the player's file is not lost.
    EXPECT_EQ(user.read("settings.xml.corrupt-1"), broken);
    ASSERT_FALSE(log.warnings.empty());
    const std::string& line = log.warnings.back();
    // The warning names the full path, and the reason follows in parentheses.
    EXPECT_NE(line.find("The settings file " + (user / "settings.xml").string() + " cannot be read ("),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("it is kept as settings.xml.corrupt-1 and the default settings are used"), std::string::npos)
        << line;

    // The save at the end writes the version only, beside the kept file.
    ASSERT_TRUE(settings.saveUserSettings());
    // Saving writes a fresh settings.xml and does not touch the kept file.
    EXPECT_EQ(user.read("settings.xml.corrupt-1"), broken);
}

TEST_F(SettingsSetUpTest, EachUnreadableUserFileIsKeptUnderANumberOfItsOwn) {
    // Kept by an earlier version under the unnumbered name: left alone.
    user.write("settings.xml.corrupt", "kept before");
    // Three kinds of damage: truncated XML, a folder where the file should be, and well-formed XML
    // whose setting has no key.
    const std::string damaged[] = {"<Settings><Setting Key=", "", "<Settings><Setting/></Settings>"};
    for (std::size_t start = 0; start < std::size(damaged); ++start) {
        SCOPED_TRACE(start);
        if (damaged[start].empty())
            std::filesystem::create_directory(user / "settings.xml");  // a folder in the file's place
        else
            user.write("settings.xml", damaged[start]);
        test::LogCapture log;
        initFileSystem("BundlePC");
        setUpSettings();
        EXPECT_FLOAT_EQ(SettingsHandler::instance().getFloat("SoundVolume"), 0.8f);
        ASSERT_FALSE(log.warnings.empty());
        // Each start takes the next free number: corrupt-1, corrupt-2, corrupt-3.
        EXPECT_NE(log.warnings.back().find("it is kept as settings.xml.corrupt-" + std::to_string(start + 1)),
                  std::string::npos)
            << log.warnings.back();
        // The damaged file has been moved away, so the next iteration writes into an empty slot.
        releaseServices();
    }
    EXPECT_EQ(user.read("settings.xml.corrupt"), "kept before");
    EXPECT_EQ(user.read("settings.xml.corrupt-1"), damaged[0]);
    // Even a folder in the file's place is moved aside under its number.
    EXPECT_TRUE(std::filesystem::is_directory(user / "settings.xml.corrupt-2"));
    EXPECT_EQ(user.read("settings.xml.corrupt-3"), damaged[2]);
}

// Such files crashed every start before the first frame, and were never set aside.
TEST_F(SettingsSetUpTest, AHostileOrTooLargeUserFileIsKeptAsideAndTheDefaultsAreUsed) {
    std::string large = "<Settings>";
    while (large.size() <= (std::size_t(1) << 20)) large += "<Setting Key=\"SoundVolume\" Value=\"0.5\"/>\n";
    large += "</Settings>";
    struct Case {
        std::string what;
        std::string text;
        std::string reason;
    };
    std::vector<Case> cases;
    for (const test::HostileXml& shape : test::hostileXml("Settings")) cases.push_back({shape.what, shape.text, shape.reason});
    for (const test::EmptyFile& empty : test::emptyFiles())
        cases.push_back({empty.what, empty.text, (user / "settings.xml").string() + ": " + empty.reason + ")"});
    // Measured before it is read.
    cases.push_back({"over a megabyte", large, "File too large: " + (user / "settings.xml").string() + " ("});
    // The reason carries the file's exact byte count as well as the limit.
    cases.back().reason += std::to_string(large.size()) + " bytes, at most 1048576)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed so that every case is kept as corrupt-1.
        std::filesystem::remove(user / "settings.xml.corrupt-1");
        user.write("settings.xml", c.text);
        test::LogCapture log;
        initFileSystem("BundlePC");
        setUpSettings();
        EXPECT_FLOAT_EQ(SettingsHandler::instance().getFloat("SoundVolume"), 0.8f);
        EXPECT_EQ(user.read("settings.xml.corrupt-1"), c.text);
        // One warning, with its reason: a first one without it came before.
        ASSERT_EQ(log.warnings.size(), 1u) << testing::PrintToString(log.warnings);
        const std::string& line = log.warnings.back();
        EXPECT_NE(line.find("The settings file " + (user / "settings.xml").string() + " cannot be read ("),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find("it is kept as settings.xml.corrupt-1"), std::string::npos) << line;
        releaseServices();
    }
}

TEST_F(SettingsSetUpTest, VolumesOutsideZeroToOneAreRefusedWithAWarningAndNotSavedAgain) {
    struct Case {
        const char* what;
        const char* music;
        const char* sound;
        float musicUsed, soundUsed;
        // Each entry is the key and the value as printed; the text before the space is the key
        // that must be missing from the saved file.
        std::vector<std::string> refused;  // the settings the warnings name
        std::string unread;                // the warning of a text no float holds
    };
    // Out-of-range values fall back to the defaults, 0.3 for music and 0.8 for sound. 1e300
    // overflows a float, so it is reported as unreadable rather than refused.
    const Case cases[] = {
        {"in range, the ends included", "0", "1", 0.0f, 1.0f, {}, ""},
        {"far too loud and far below silence", "1e30", "-1e30", 0.3f, 0.8f, {"MusicVolume 1e+30", "SoundVolume -1e+30"},
         ""},
        {"just above full", "1.0001", "0.5", 0.3f, 0.5f, {"MusicVolume 1.0001"}, ""},
        {"just below silence", "0.2", "-0.0001", 0.2f, 0.8f, {"SoundVolume -0.0001"}, ""},
        // A float cannot hold it: the text is not taken, and the warning says so.
        {"beyond a float", "1e300", "0.5", 0.3f, 0.5f, {},
         (user / "settings.xml").string() + ": MusicVolume \"1e300\" is not a finite number; it keeps 0.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user.write("settings.xml", std::string("<Settings><Setting Key=\"MusicVolume\" Value=\"") + c.music +
                                       "\"/><Setting Key=\"SoundVolume\" Value=\"" + c.sound + "\"/></Settings>");
        test::LogCapture log;
        initFileSystem("BundlePC");
        setUpSettings();
        SettingsHandler& settings = SettingsHandler::instance();
        EXPECT_FLOAT_EQ(settings.getFloat("MusicVolume"), c.musicUsed);
        EXPECT_FLOAT_EQ(settings.getFloat("SoundVolume"), c.soundUsed);
        // One warning per refused value, plus one for unreadable text, which comes last.
        ASSERT_EQ(log.warnings.size(), c.refused.size() + (c.unread.empty() ? 0 : 1));
        for (std::size_t i = 0; i < c.refused.size(); ++i)
            EXPECT_NE(log.warnings[i].find(c.refused[i] + " refused (not from 0 to 1); the default "), std::string::npos)
                << log.warnings[i];
        if (!c.unread.empty()) {
            EXPECT_NE(log.warnings.back().find(c.unread), std::string::npos) << log.warnings.back();
        }
        ASSERT_TRUE(settings.saveUserSettings());
        const std::string saved = user.read("settings.xml");
        for (const std::string& refused : c.refused)
            EXPECT_EQ(saved.find(refused.substr(0, refused.find(' '))), std::string::npos) << saved;
        releaseServices();
    }
}

// Each user setting with a range the program can use refuses a value outside it the way the
// volumes do: its default is used, the warning names the value and the range, and the value
// is not saved again.
TEST_F(SettingsSetUpTest, EverySettingWithARangeRefusesAValueOutsideIt) {
    struct Case {
        const char* key;
        const char* value;
        const char* used;     // as the setting's text reads afterwards
        const char* refused;  // the warning's reason; null: kept without a word
    };
    // Ranges and defaults: brightness 0 to 1 (0.5); tile light is a pair, both 0 to 1 (0.5;1);
    // VSync -1 to 1 (1); aspect ratio 1 to 10 (2.35); ease time 0 to 10 (0.5). The ends of each
    // range are accepted.
    const Case cases[] = {
        {"Visualizer.Brightness", "1e+30", "0.5", "not from 0 to 1"},
        {"Visualizer.Brightness", "-0.1", "0.5", "not from 0 to 1"},
        {"Visualizer.Brightness", "1", "1", nullptr},
        {"Visualizer.TileLight", "0.5;2", "0.5;1", "not both from 0 to 1"},
        {"Visualizer.TileLight", "-1e+30;1", "0.5;1", "not both from 0 to 1"},
        {"Visualizer.TileLight", "0;0.25", "0;0.25", nullptr},
        {"Screen.VSync", "5", "1", "not from -1 to 1"},
        {"Screen.VSync", "-2147483648", "1", "not from -1 to 1"},
        {"Screen.VSync", "-1", "-1", nullptr},
        {"Visualizer.LetterBoxingAspectRatio", "0", "2.35", "not from 1 to 10"},
        {"Visualizer.LetterBoxingAspectRatio", "1e+30", "2.35", "not from 1 to 10"},
        {"Visualizer.LetterBoxingAspectRatio", "1.85", "1.85", nullptr},
        {"Visualizer.LetterBoxingEaseTime", "-1", "0.5", "not from 0 to 10"},
        {"Visualizer.LetterBoxingEaseTime", "3e+38", "0.5", "not from 0 to 10"},
        {"Visualizer.LetterBoxingEaseTime", "0", "0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        user.write("settings.xml", std::string("<Settings><Setting Key=\"") + c.key + "\" Value=\"" + c.value +
                                       "\"/></Settings>");
        test::LogCapture log;
        initFileSystem("BundlePC");
        setUpSettings();
        SettingsHandler& settings = SettingsHandler::instance();
        // Compared as text, so the pair settings are checked in their semicolon form.
        EXPECT_EQ(settings.getString(c.key), c.used);
        if (!c.refused) {
            EXPECT_TRUE(log.warnings.empty()) << log.warnings.front();
        } else {
            ASSERT_EQ(log.warnings.size(), 1u);
            EXPECT_NE(log.warnings[0].find(std::string(c.key) + " " + c.value + " refused (" + c.refused +
                                           "); the default " + c.used + " is kept"),
                      std::string::npos)
                << log.warnings[0];
            ASSERT_TRUE(settings.saveUserSettings());
            const std::string saved = user.read("settings.xml");
            // The refused key is left out of the saved file, so the bad value does not come back
            // on the next start.
            EXPECT_EQ(saved.find(c.key), std::string::npos) << saved;
        }
        releaseServices();
    }
}

// The frame-pacing rates escaped the set command: from the command line a rate the loop
// refuses later put the default back, over the player's saved one; over the level editor's
// channel any rate was taken and saved. Both check them as every ranged setting.
TEST_F(SettingsSetUpTest, TheFramePacingRatesAreCheckedByTheSetCommandAndKeepThePlayersOwn) {
    const std::pair<const char*, const char*> saved[] = {{"System.MaxFramesPerSecond", "120"},
                                                         {"System.MinFramesPerSecond", "20"},
                                                         {"System.UpdatesPerSecond", "50"}};
    // All of these lie outside 1 to 1000, including zero, a negative value and one beyond an int.
    const char* refused[] = {"5000", "0", "2000", "-1", "1e+30"};
    for (const auto& [key, players] : saved) {
        for (const bool channel : {false, true}) {
            for (const char* rate : refused) {
                SCOPED_TRACE(std::string(key) + " " + rate + (channel ? " over the channel" : " at start"));
                user.write("settings.xml",
                           std::string("<Settings><Setting Key=\"") + key + "\" Value=\"" + players + "\"/></Settings>");
                initFileSystem("BundlePC");
                setUpSettings();
                // Made after setup, so only the warning from the set command is counted.
                test::LogCapture log;
                // The channel takes one line of quoted arguments; the command line takes them
                // already split.
                if (channel)
                    runPipeText(std::string("\"-set\" \"") + key + "\" \"" + rate + "\"");
                else
                    runCommandArguments({"-set", key, rate});
                ASSERT_EQ(log.warnings.size(), 1u);
                EXPECT_NE(log.warnings[0].find(std::string("set: '") + rate + "' is no value the setting '" + key +
                                               "' can hold (it is outside 1 to 1000); it keeps " + players),
                          std::string::npos)
                    << log.warnings[0];
                SettingsHandler& settings = SettingsHandler::instance();
                // The player's saved rate survives, rather than being replaced by the default.
                EXPECT_EQ(settings.getString(key), players);
                ASSERT_TRUE(settings.saveUserSettings());
                // The saved file still holds the player's value.
                EXPECT_NE(user.read("settings.xml").find(std::string("Value=\"") + players + "\""), std::string::npos)
                    << user.read("settings.xml");
                releaseServices();
            }
        }
    }
}

TEST_F(SettingsSetUpTest, AMissingUserFileIsNoFault) {
    test::LogCapture log;
    initFileSystem("BundlePC");
    setUpSettings();
    // A missing file produces no log line at all, not even a note.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    // There is nothing to set aside.
    EXPECT_FALSE(std::filesystem::exists(user / "settings.xml.corrupt-1"));
}

TEST_F(SettingsSetUpTest, CurrentVersionLeavesTheFileUntouched) {
    const std::string original = "<Settings><Setting Key=\"Version\" Value=\"1.05\"/></Settings>";
    user.write("settings.xml", original);
    initFileSystem("BundlePC");
    setUpSettings();
    // Byte for byte unchanged: a current version means the file is not rewritten.
    EXPECT_EQ(user.read("settings.xml"), original);
}

TEST_F(SettingsSetUpTest, SecondCallDeclaresNothing) {
    initFileSystem("BundlePC");
    setUpSettings();
    SettingsHandler& settings = SettingsHandler::instance();
    // Changed between the calls, so a second declaration would put the default back.
    settings.setValue("MusicVolume", 0.9f);
    setUpSettings();
    EXPECT_FLOAT_EQ(settings.getFloat("MusicVolume"), 0.9f);
    // The same handler instance remains in place.
    EXPECT_EQ(&settings, &SettingsHandler::instance());
}

TEST_F(SettingsSetUpTest, BrokenDeclarationFileThrowsAndCanBeRetried) {
    test::TempFolder bundle;
    // Truncated mid-tag, so the definitions cannot be parsed.
    bundle.write("Definitions/settings.xml", "<Settings><Setting Key=\"Screen.VSync\"");
    initFileSystem(bundle.path().string());
    try {
        setUpSettings();
        FAIL() << "no error";
    } catch (const CheckReleaseError& error) {
        // rfind with position 0 matches only at the start, so this checks that the message begins
        // with this text.
        EXPECT_EQ(std::string(error.what()).rfind("Could not read settings definition Definitions/settings.xml", 0), 0u)
            << error.what();
    }
    // The throw leaves setup unmarked as done.
    EXPECT_FALSE(appState().settingsSetUp);
}

} // namespace
} // namespace zor
