/*
 * Tests SettingsHandler against real files in temporary folders: typed declarations, value files
 * filtered by persistence masks, profile files with backups and moved-aside damaged copies, the
 * set command's refusals, the change event, getters and handles, and reads from two threads. The
 * SettingsTest fixture roots the file system at a game data folder and points the user folder at a
 * second temporary folder through ZOR_USER_DIR. Each test declares settings, through
 * loadDefinitions or declare, before it reads, sets or writes values. Helpers build the XML for
 * declaration and value files, and listen() records every announced change in changes so tests can
 * count events. Warnings and log lines are caught with LogCapture and matched on their text, so
 * the message formats are part of what is checked.
 */
#include "Framework/core/settings/SettingsHandler.h"

#include "Framework/core/Errors.h"
#include "Framework/core/commands/Commands.h"
#include "Framework/core/io/Files.h"
#include "tests/support/common/EmptyFiles.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/NestedXml.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace zor {
namespace {

// Persistence bits of the user settings file: readValues and writeValues with this mask touch
// persistent and permanent records and leave profile and temporary ones alone, as the value-file
// and writing tests show.
constexpr std::uint32_t kUserMask = SettingPersistent | SettingPermanent;

// A game data folder and a user folder of its own for every test.
class SettingsTest : public ::testing::Test {
protected:
    // Declarations load from the game data folder through this file system root, while value files
    // go to the user folder named by the environment variable that userEnv sets.
    void SetUp() override { initFileSystem(gameData.path().string()); }

    void writeDefinitions(const std::string& settings) {
        // Wraps the given Setting elements in a Settings root and stores them where the tests then
        // load them with loadDefinitions("Definitions/settings.xml").
        gameData.write("Definitions/settings.xml", "<?xml version=\"1.0\"?>\n<Settings>\n" + settings + "</Settings>\n");
    }
    void writeValues(const std::string& name, const std::string& settings) {
        // Value files go into the user folder under the given name; readValues,
        // loadProfileSettings and writeValueInto find them there by that bare name.
        user.write(name, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Settings>\n" + settings + "</Settings>\n");
    }
    // Builds one complete declaration with a fixed description and public visibility; persistence
    // defaults to persistent, and tests pass a bad value text or type here to produce a fault.
    static std::string declaration(const std::string& key, const std::string& type, const std::string& value,
                                   const std::string& persistence = "persistent") {
        return "<Setting Key=\"" + key + "\" Description=\"d\" Type=\"" + type + "\" DefaultValue=\"" + value +
               "\" Persistence=\"" + persistence + "\" Visibility=\"public\"/>\n";
    }
    // One value-file entry; the text goes into the attribute unescaped, so a caller can put a
    // character reference such as &#10; in it.
    static std::string value(const std::string& key, const std::string& text) {
        return "<Setting Key=\"" + key + "\" Value=\"" + text + "\"/>\n";
    }
    // Looks in the map directly, because setting() answers an undeclared key with a record without
    // adding it to the map.
    bool hasRecord(const std::string& key) const { return settings.settings().count(key) != 0; }

    // The changes announced on the settings-changed list.
    struct Change {
        std::string key;
        // The value before the change; isSet is false when the key had no record yet.
        OptionalSettingValue previous;
        // The record's Value after the change, as the listener receives it.
        OptionalSettingValue current;
    };
    void listen() {
        // Subscribes with &changes as the context pointer, so the callback appends to this
        // fixture's vector; the connection is kept so a test can release it and stop hearing.
        connection = settings.settingsChanged().connect(
            &changes, [](std::vector<Change>* seen, const std::string& key, const OptionalSettingValue& previous,
                         const SettingsHandler::Setting& record) { seen->push_back({key, previous, record.Value}); });
    }

    test::TempFolder gameData;
    test::TempFolder user;
    // Members are built in declaration order: user exists before this reads its path, and the
    // variable is already set when settings is constructed.
    test::ScopedEnv userEnv{"ZOR_USER_DIR", user.path().string()};
    SettingsHandler settings;
    std::vector<Change> changes;
    // Declared last, so it is destroyed first, before changes and settings, which its subscription
    // refers to.
    EventConnection connection;
};

// One expected outcome of the declaration file; bool declarations are expected as int32 0 or 1.
struct DeclaredCase {
    std::string key;
    SettingValue value;
    std::uint32_t persistence;
    std::int32_t visibility;
};

TEST_F(SettingsTest, DeclarationFileDeclaresEveryKnownTypeWithItsPersistenceAndVisibility) {
    // The file mixes things loadDefinitions must skip (a comment, a non-Setting element, an
    // unknown type) with one entry per known type, and spells some words in other cases to show
    // which readings are exact.
    writeDefinitions(
        "<!-- comments are dropped -->\n"
        "<Note Key=\"Other.Element\" Type=\"int\"/>\n"
        "<Setting Key=\"A.Int\" Description=\"Whole number\" Type=\"int\" DefaultValue=\" 42 \" "
        "Persistence=\"temporary\" Visibility=\"internal\"/>\n"
        "<Setting Key=\"A.Float\" Description=\"\" Type=\"float\" DefaultValue=\"0.25\" "
        "Persistence=\"persistent\" Visibility=\"public\"/>\n"
        "<Setting Key=\"A.BoolOne\" Description=\"\" Type=\"bool\" DefaultValue=\"1\" "
        "Persistence=\"permanent\" Visibility=\"Public\"/>\n"
        "<Setting Key=\"A.BoolTrue\" Description=\"\" Type=\"bool\" DefaultValue=\"TRUE\" "
        "Persistence=\"profile\" Visibility=\"debug\"/>\n"
        "<Setting Key=\"A.BoolBlank\" Description=\"\" Type=\"bool\" DefaultValue=\" true\" "
        "Persistence=\"Profile\" Visibility=\"public\"/>\n"
        "<Setting Key=\"A.String\" Description=\"\" Type=\"string\" DefaultValue=\" Lantern Hollow \" "
        "Persistence=\"never\" Visibility=\"public\"/>\n"
        "<Setting Key=\"A.Vec2\" Description=\"\" Type=\"vec2\" DefaultValue=\" 1280; 720 \" "
        "Persistence=\"permanent\" Visibility=\"public\"/>\n"
        "<Setting Key=\"A.Vec3\" Description=\"\" Type=\"vec3\" DefaultValue=\"1;2;3\" "
        "Persistence=\"permanent\" Visibility=\"public\"/>\n"
        "<Setting Key=\"A.Colour\" Description=\"\" Type=\"color\" Persistence=\"permanent\" Visibility=\"public\"/>\n");
    settings.loadDefinitions("Definitions/settings.xml");

    // Read off the cases: int and vec2 texts may carry blanks and strings keep theirs; a bool is 1
    // for "TRUE" but 0 for "1" and " true", so it is not read as a number; visibility words are
    // exact ("Public" and "debug" give other); unknown persistence texts ("Profile", "never") give
    // profile plus temporary.
    const DeclaredCase cases[] = {
        {"A.Int", std::int32_t(42), SettingTemporary, SettingInternal},
        {"A.Float", 0.25f, SettingPersistent, SettingPublic},
        {"A.BoolOne", std::int32_t(0), SettingPermanent, SettingOtherVisibility},
        {"A.BoolTrue", std::int32_t(1), SettingProfile, SettingOtherVisibility},
        {"A.BoolBlank", std::int32_t(0), SettingProfile | SettingTemporary, SettingPublic},
        {"A.String", std::string(" Lantern Hollow "), SettingProfile | SettingTemporary, SettingPublic},
        {"A.Vec2", fpVector2(1280, 720), SettingPermanent, SettingPublic},
        {"A.Vec3", fpVector3(1, 2, 3), SettingPermanent, SettingPublic},
    };
    // Value and DefaultValue must both equal the parsed default, so declaring also makes the
    // default the current value.
    for (const DeclaredCase& c : cases) {
        ASSERT_TRUE(hasRecord(c.key)) << c.key;
        const SettingsHandler::Setting& record = settings.setting(c.key);
        EXPECT_EQ(record.Value, OptionalSettingValue(c.value)) << c.key;
        EXPECT_EQ(record.DefaultValue, OptionalSettingValue(c.value)) << c.key;
        EXPECT_EQ(record.Persistence, c.persistence) << c.key;
        EXPECT_EQ(record.Visibility, c.visibility) << c.key;
    }
    EXPECT_EQ(settings.setting("A.Int").Description, "Whole number");
    // The color type is not one loadDefinitions knows, so even without a DefaultValue it declares
    // nothing; the size check below confirms exactly the eight cases were made.
    EXPECT_FALSE(hasRecord("A.Colour"));
    EXPECT_FALSE(hasRecord("Other.Element"));
    EXPECT_EQ(settings.settings().size(), std::size(cases));
}

TEST_F(SettingsTest, ADeclarationFaultStopsTheReadAndKeepsWhatCameBefore) {
    // Each fault sits between a good declaration before it and one after it. Text after an int is
    // a fault here, unlike the getters, which take "12abc" as 12.
    const std::pair<std::string, std::string> faults[] = {
        {"missing Description",
         "<Setting Key=\"Bad\" Type=\"int\" DefaultValue=\"1\" Persistence=\"temporary\" Visibility=\"public\"/>\n"},
        {"missing DefaultValue",
         "<Setting Key=\"Bad\" Description=\"\" Type=\"float\" Persistence=\"temporary\" Visibility=\"public\"/>\n"},
        {"int that does not parse", declaration("Bad", "int", "twelve")},
        {"int with text after it", declaration("Bad", "int", "12 units")},
        {"float that does not parse", declaration("Bad", "float", "0,5")},
        {"short vector", declaration("Bad", "vec2", "1280")},
        {"element without attributes", "<Setting/>\n"},
    };
    int round = 0;
    for (const auto& [what, fault] : faults) {
        // Keys change every round because settings lives through the whole loop; fresh names keep
        // one round's records from answering for the next.
        const std::string before = "Before" + std::to_string(round);
        const std::string after = "After" + std::to_string(round++);
        writeDefinitions(declaration(before, "int", "1") + fault + declaration(after, "int", "2"));
        try {
            settings.loadDefinitions("Definitions/settings.xml");
            ADD_FAILURE() << what << ": no error";
        } catch (const CheckReleaseError& error) {
            const std::string text = error.what();
            // Only the prefix is fixed; the reason after it depends on the fault.
            EXPECT_EQ(text.rfind("Could not read settings definition Definitions/settings.xml, reason: ", 0), 0u)
                << what << ": " << text;
        }
        EXPECT_TRUE(hasRecord(before)) << what;
        EXPECT_FALSE(hasRecord(after)) << what;
        EXPECT_FALSE(hasRecord("Bad")) << what;
    }
}

TEST_F(SettingsTest, AMissingOrBrokenDeclarationFileIsAnError) {
    // A missing file, a root other than Settings and a truncated document each throw
    // CheckReleaseError, whereas readValues returns false for the same faults.
    EXPECT_THROW(settings.loadDefinitions("Definitions/absent.xml"), CheckReleaseError);
    gameData.write("Definitions/other.xml", "<Other/>");
    EXPECT_THROW(settings.loadDefinitions("Definitions/other.xml"), CheckReleaseError);
    gameData.write("Definitions/broken.xml", "<Settings><Setting");
    EXPECT_THROW(settings.loadDefinitions("Definitions/broken.xml"), CheckReleaseError);
    // An unknown type needs no default and declares nothing.
    writeDefinitions("<Setting Key=\"K\" Description=\"\" Type=\"rgb\" Persistence=\"temporary\" Visibility=\"public\"/>\n");
    EXPECT_NO_THROW(settings.loadDefinitions("Definitions/settings.xml"));
    EXPECT_FALSE(hasRecord("K"));
}

TEST_F(SettingsTest, ValueFilesFillDeclaredSettingsOfTheMaskOnlyAndNeverFire) {
    settings.declare("I", "", std::int32_t(1), SettingPersistent, SettingPublic);
    settings.declare("F", "", 0.3f, SettingPermanent, SettingPublic);
    settings.declare("S", "", std::string("x"), SettingPersistent, SettingPublic);
    settings.declare("V", "", fpVector2(1, 2), SettingPersistent, SettingPublic);
    settings.declare("R", "", fpRect(1, 2, 3, 4), SettingPersistent, SettingPublic);
    settings.declare("Bad", "", std::int32_t(5), SettingPersistent, SettingPublic);
    settings.declare("Loose", "", fpVector2(5, 6), SettingPersistent, SettingPublic);
    // A default given as a string literal holds the const char* alternative, which the value file
    // does not overwrite, as the check on C below shows.
    settings.declare("C", "", "built in", SettingPersistent, SettingPublic);
    settings.declare("P", "", std::int32_t(7), SettingProfile, SettingPublic);
    settings.declare("T", "", std::int32_t(8), SettingTemporary, SettingPublic);
    listen();
    writeValues("settings.xml", value("I", "12") + value("F", "0.5") + value("S", "Lantern Hollow") +
                                    value("V", "3;4") + value("R", "5;6;7;8") + value("Bad", "12abc") +
                                    value("Loose", "1; 2") + value("C", "text") + value("P", "70") +
                                    value("T", "80") + value("Undeclared", "1"));
    // Returns true although entries were skipped: a skipped entry is not a fault of the file.
    EXPECT_TRUE(settings.readValues("settings.xml", kUserMask));

    EXPECT_EQ(settings.setting("I").Value, OptionalSettingValue(std::int32_t(12)));
    EXPECT_EQ(settings.setting("F").Value, OptionalSettingValue(0.5f));
    EXPECT_EQ(settings.setting("S").Value, OptionalSettingValue(std::string("Lantern Hollow")));
    EXPECT_EQ(settings.setting("V").Value, OptionalSettingValue(fpVector2(3, 4)));
    EXPECT_EQ(settings.setting("R").Value, OptionalSettingValue(fpRect(5, 6, 7, 8)));
    // Texts that do not parse whole, C strings, and other masks are left alone.
    EXPECT_EQ(settings.setting("Bad").Value, OptionalSettingValue(std::int32_t(5)));
    EXPECT_EQ(settings.setting("Loose").Value, OptionalSettingValue(fpVector2(5, 6)));
    // std::get would throw if the file had replaced the const char* alternative with another.
    EXPECT_EQ(std::string(std::get<const char*>(settings.setting("C").Value.value)), "built in");
    EXPECT_EQ(settings.setting("P").Value, OptionalSettingValue(std::int32_t(7)));
    EXPECT_EQ(settings.setting("T").Value, OptionalSettingValue(std::int32_t(8)));
    EXPECT_FALSE(hasRecord("Undeclared"));
    // Reading a value file changes records without announcing them.
    EXPECT_TRUE(changes.empty());
}

// Values no setting of their type holds were dropped without a word, and the next write
// lost them for good. Each is a warning naming the file, the key and the value; the setting
// keeps its default, and the rest of the file is read and written again.
TEST_F(SettingsTest, AValueThatDoesNotReadIsAWarningAndTheRestOfTheFileIsKept) {
    // Each case pairs a declared default with a text its type cannot hold and the reason expected
    // in the warning; shown is needed where the warning escapes bytes, as a line feed read from
    // &#10; appears as \x0A.
    struct Case {
        const char* key;
        SettingValue declared;
        const char* text;
        const char* expected;
        const char* shown = nullptr;  // the value as the warning quotes it, when not as written
    };
    const std::string printable = "is no well-formed text of printable characters";
    // 1e400 overflows float and is refused like nan and -inf; 2147483648 is one past the int32
    // maximum and 9223372036854775808 one past the int64 maximum; "true" is no whole number at
    // all.
    const Case cases[] = {
        {"Volume.Nan", 0.3f, "nan", "is not a finite number"},
        // A line feed in the value must not start a line that reads like a warning of its own.
        {"Volume.Forged", 0.3f, "0.5&#10;                 Settings Warning: FORGED LINE", "is not a finite number",
         "0.5\\x0A                 Settings Warning: FORGED LINE"},
        {"Volume.Inf", 0.3f, "-inf", "is not a finite number"},
        {"Volume.Huge", 0.3f, "1e400", "is not a finite number"},
        {"Screen.Switch", std::int32_t(1), "true", "is not a whole number from -2147483648 to 2147483647"},
        {"Screen.Count", std::int32_t(1), "9223372036854775808", "is not a whole number from -2147483648 to 2147483647"},
        {"Screen.Wide", std::int32_t(1), "2147483648", "is not a whole number from -2147483648 to 2147483647"},
        {"Screen.Size", fpVector2(640, 360), "nan;360", "is not two finite numbers joined by ';'"},
        // A text setting read back raw would reach the console and be written back as it came.
        {"Text.LineFeed", std::string("miner"), "Isolde&#10;                 Settings Warning: FORGED LINE",
         printable.c_str(), "Isolde\\x0A                 Settings Warning: FORGED LINE"},
        {"Text.Escape", std::string("miner"), "\x1B[31mFORGED", printable.c_str(), "\\x1B[31mFORGED"},
        {"Text.EscapeReference", std::string("miner"), "&#27;[2JFORGED", printable.c_str(), "\\x1B[2JFORGED"},
        {"Text.Reversed", std::string("miner"), "FORGED \xE2\x80\xAEredlof", printable.c_str(),
         "FORGED \\xE2\\x80\\xAEredlof"},
    };
    // The same cases run through the user file with readValues and through a profile file with
    // loadProfileSettings, declaring every key again with the persistence that mask reads; the
    // profile pass expects a warning per case again, so the first pass's values are told again for
    // the second file.
    for (const std::uint32_t mask : {kUserMask, std::uint32_t(SettingProfile)}) {
        const std::string file = mask == kUserMask ? "settings.xml" : "profile_0.xml";
        SCOPED_TRACE(file);
        const std::uint32_t persistence = mask == kUserMask ? SettingPermanent : SettingProfile;
        std::string values;
        for (const Case& c : cases) {
            settings.declare(c.key, "", c.declared, persistence, SettingPublic);
            values += value(c.key, c.text);
        }
        settings.declare("Volume.Kept", "", 0.3f, persistence, SettingPublic);
        settings.declare("Player.Name", "", std::string("miner"), persistence, SettingPublic);
        // A good entry before the cases and one after them show that the bad entries neither stop
        // the read nor spoil their neighbours.
        writeValues(file, value("Volume.Kept", "0.75") + values + value("Player.Name", "Isolde"));
        test::LogCapture log;
        if (mask == kUserMask)
            EXPECT_TRUE(settings.readValues(file, mask));
        else
            settings.loadProfileSettings(file);

        // One warning per case, in file order, which the index below relies on.
        ASSERT_EQ(log.warnings.size(), std::size(cases));
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            EXPECT_EQ(settings.setting(c.key).Value, OptionalSettingValue(c.declared)) << c.key;
            // Each warning holds the file's full path, the key, the quoted value with bytes
            // escaped, the reason, and the kept default in settingTextForm, as in "…settings.xml:
            // Volume.Nan "nan" is not a finite number; it keeps " followed by the default's text.
            EXPECT_NE(log.warnings[i].find((user / file).string() + ": " + c.key + " \"" +
                                           (c.shown ? c.shown : c.text) + "\" " + c.expected + "; it keeps " +
                                           settingTextForm(c.declared)),
                      std::string::npos)
                << log.warnings[i];
        }
        EXPECT_EQ(settings.getFloat("Volume.Kept"), 0.75f);
        EXPECT_EQ(settings.getString("Player.Name"), "Isolde");
        // Read again, as a claim's profile is when the session loads and when the claim is
        // chosen, the same values are not told twice.
        log.warnings.clear();
        // The second read of the same file must add no warning.
        if (mask == kUserMask)
            EXPECT_TRUE(settings.readValues(file, mask));
        else
            settings.loadProfileSettings(file);
        EXPECT_TRUE(log.warnings.empty()) << ::testing::PrintToString(log.warnings);
        // Writing after the refusals must carry none of the refused text into the file, which the
        // search for the marker word checks.
        ASSERT_TRUE(settings.writeValues(file, mask));
        EXPECT_EQ(user.read(file).find("FORGED"), std::string::npos) << "written back: " << user.read(file);
        // Resetting and reading again proves the written file still holds the two good values that
        // surrounded the refused ones.
        settings.resetToDefaults(mask);
        EXPECT_TRUE(settings.readValues(file, mask));
        EXPECT_EQ(settings.getFloat("Volume.Kept"), 0.75f) << "written again";
        EXPECT_EQ(settings.getString("Player.Name"), "Isolde") << "written again";
    }
}

TEST_F(SettingsTest, ABrokenValueFileReturnsFalseAndKeepsWhatWasReadBeforeTheFault) {
    // In every case the fault comes after A: readValues returns false, A keeps the 1 read before
    // the fault, and B stays 0 because the read stops there.
    const std::pair<std::string, std::string> cases[] = {
        {"Setting without Key", value("A", "1") + "<Setting Value=\"2\"/>\n" + value("B", "3")},
        {"Setting without attributes", value("A", "1") + "<Setting/>\n" + value("B", "3")},
        {"declared Setting without Value", value("A", "1") + "<Setting Key=\"B\"/>\n"},
    };
    for (const auto& [what, text] : cases) {
        settings.declare("A", "", std::int32_t(0), SettingPersistent, SettingPublic);
        settings.declare("B", "", std::int32_t(0), SettingPersistent, SettingPublic);
        writeValues("settings.xml", text);
        EXPECT_FALSE(settings.readValues("settings.xml", kUserMask)) << what;
        EXPECT_EQ(settings.getInt("A"), 1) << what;
        EXPECT_EQ(settings.getInt("B"), 0) << what;
    }
    // An undeclared key needs no Value.
    writeValues("settings.xml", "<Setting Key=\"Nobody\"/>\n" + value("B", "4"));
    // An undeclared entry without Value is skipped, so B after it reads 4 and the call returns
    // true.
    EXPECT_TRUE(settings.readValues("settings.xml", kUserMask));
    EXPECT_EQ(settings.getInt("B"), 4);

    // Absent, empty, wrong-root and truncated files all return false.
    EXPECT_FALSE(settings.readValues("absent.xml", kUserMask));
    user.write("empty.xml", "");
    EXPECT_FALSE(settings.readValues("empty.xml", kUserMask));
    user.write("other.xml", "<Other/>");
    EXPECT_FALSE(settings.readValues("other.xml", kUserMask));
    user.write("broken.xml", "<Settings><Setting Key=\"A\" Value=\"9\"/>");
    EXPECT_FALSE(settings.readValues("broken.xml", kUserMask));

    // A broken or empty file says why, naming its path; a missing one is no fault.
    std::string error;
    // A parse failure gives the full path followed by "(1): ", while a wrong root gives the bare
    // node message with no path.
    EXPECT_FALSE(settings.readValues("broken.xml", kUserMask, &error));
    EXPECT_EQ(error.rfind((user / "broken.xml").string() + "(1): ", 0), 0u) << error;
    error.clear();
    EXPECT_FALSE(settings.readValues("other.xml", kUserMask, &error));
    EXPECT_EQ(error, "No such node (Settings)");
    error.clear();
    EXPECT_FALSE(settings.readValues("absent.xml", kUserMask, &error));
    EXPECT_EQ(error, "");
    EXPECT_FALSE(settings.readValues("empty.xml", kUserMask, &error));
    EXPECT_EQ(error, (user / "empty.xml").string() + ": it is empty");
}

// The four keys cover the four persistence kinds, so only Audio.Music and Screen.Size can be
// written under kUserMask, and then only if they differ from their defaults.
TEST_F(SettingsTest, WritingKeepsOnlyChangedValuesOfTheMask) {
    settings.declare("Audio.Music", "", 0.3f, SettingPermanent, SettingPublic);
    settings.declare("Screen.Size", "", fpVector2(1280, 720), SettingPersistent, SettingPublic);
    settings.declare("Debug.Level", "", std::string("start"), SettingTemporary, SettingInternal);
    settings.declare("Game.Hints", "", std::int32_t(1), SettingProfile, SettingPublic);

    ASSERT_TRUE(settings.writeValues("settings.xml", kUserMask));
    // With nothing changed the file is still written, with an empty Settings element.
    EXPECT_EQ(user.read("settings.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Settings/>\n");

    settings.setValue("Audio.Music", 0.5f);
    settings.setValue("Debug.Level", std::string("Lantern Hollow"));
    settings.setValue("Game.Hints", std::int32_t(0));
    // The same text as the default counts as unchanged, whatever the alternative.
    settings.setValue("Screen.Size", std::string("1280;720"));
    // Of the four changes only Audio.Music is both in the mask and different from its default;
    // entries are tab-indented, one per line.
    ASSERT_TRUE(settings.writeValues("settings.xml", kUserMask));
    EXPECT_EQ(user.read("settings.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                         "<Settings>\n"
                                         "\t<Setting Key=\"Audio.Music\" Value=\"0.5\"/>\n"
                                         "</Settings>\n");
    // The user settings file gets no backup; profile files do, as the next test shows.
    EXPECT_FALSE(std::filesystem::exists(user / "settings.xml.backup"));

    // What was written reads back.
    settings.resetToDefaults(~0u);
    EXPECT_TRUE(settings.readValues("settings.xml", kUserMask));
    EXPECT_EQ(settings.getFloat("Audio.Music"), 0.5f);

    // A folder in the file's way: the failure names the path and the cause.
    std::filesystem::create_directories(user / "blocked.xml");
    std::string error;
    EXPECT_FALSE(settings.writeValues("blocked.xml", kUserMask, &error));
    // The error is the path followed by the cause's text.
    EXPECT_EQ(error, (user / "blocked.xml").string() + ": Is a directory");
}

TEST_F(SettingsTest, ProfileFilesKeepABackupAndFallBackToIt) {
    settings.declare("Game.Hints", "", std::int32_t(1), SettingProfile, SettingPublic);
    settings.declare("Game.Music", "", 0.3f, SettingPermanent, SettingPublic);
    settings.setValue("Game.Hints", std::int32_t(0));
    // Music is permanent, so a profile write leaves it out, which the find below confirms.
    settings.setValue("Game.Music", 0.9f);
    ASSERT_TRUE(settings.writeValues("profile_1.xml", SettingProfile));
    // The first write finds no earlier file, so it makes no backup.
    EXPECT_FALSE(std::filesystem::exists(user / "profile_1.xml.backup"));
    const std::string first = user.read("profile_1.xml");
    EXPECT_EQ(first.find("Game.Music"), std::string::npos);

    settings.setValue("Game.Hints", std::int32_t(5));
    ASSERT_TRUE(settings.writeValues("profile_1.xml", SettingProfile));
    // The second write keeps the previous content, Hints 0, as profile_1.xml.backup.
    EXPECT_EQ(user.read("profile_1.xml.backup"), first);

    // Loading resets profile settings first, then reads the file.
    settings.loadProfileSettings("profile_1.xml");
    EXPECT_EQ(settings.getInt("Game.Hints"), 5);
    // Music keeps 0.9 because only profile records are reset before the read.
    EXPECT_EQ(settings.getFloat("Game.Music"), 0.9f);

    std::filesystem::remove(user / "profile_1.xml");
    // With the main file gone, loading falls back to the backup, which holds the first write's 0.
    settings.loadProfileSettings("profile_1.xml");
    EXPECT_EQ(settings.getInt("Game.Hints"), 0);

    // A Setting without Key makes the main file unreadable, so the backup answers again.
    user.write("profile_1.xml", "<Settings><Setting Value=\"3\"/></Settings>");
    settings.loadProfileSettings("profile_1.xml");
    EXPECT_EQ(settings.getInt("Game.Hints"), 0);

    settings.setValue("Game.Hints", std::int32_t(9));
    // A profile with neither file leaves only the reset: the 9 goes back to the default 1.
    settings.loadProfileSettings("profile_2.xml");
    EXPECT_EQ(settings.getInt("Game.Hints"), 1);
}

// Read, a damaged profile file is moved aside at once with one warning saying why, and the
// backup stays the backup.
TEST_F(SettingsTest, ADamagedProfileFileIsMovedAsideInsteadOfBecomingTheBackup) {
    settings.declare("Game.Hints", "", std::int32_t(1), SettingProfile, SettingPublic);
    settings.setValue("Game.Hints", std::int32_t(2));
    ASSERT_TRUE(settings.writeValues("profile_1.xml", SettingProfile));
    settings.setValue("Game.Hints", std::int32_t(3));
    // Two writes leave 3 in the main file and 2 in the backup, whose text is kept to compare after
    // each round.
    ASSERT_TRUE(settings.writeValues("profile_1.xml", SettingProfile));
    const std::string backup = user.read("profile_1.xml.backup");
    // The shared hostile cases are joined by a key-less entry, a cut-off document, a file past the
    // size limit and each empty-file variant, each with text the single warning must contain.
    std::vector<test::HostileXml> damagedFiles = test::hostileXml("Settings");
    damagedFiles.push_back({"a Setting without Key", "<Settings><Setting Value=\"3\"/></Settings>", "No such node"});
    damagedFiles.push_back({"cut short", "<Settings><Setting Key=", "(1): "});
    damagedFiles.push_back(
        {"over a megabyte", std::string(std::size_t(1) << 20, ' ') + "<Settings/>", "File too large: "});
    for (const test::EmptyFile& empty : test::emptyFiles())
        damagedFiles.push_back({empty.what, empty.text, "profile_1.xml: " + empty.reason + ")"});
    const std::string path = (user / "profile_1.xml").string();
    for (const test::HostileXml& damaged : damagedFiles) {
        SCOPED_TRACE(damaged.what);
        user.write("profile_1.xml", damaged.text);
        test::LogCapture log;
        settings.loadProfileSettings("profile_1.xml");
        // The damaged main file is set aside, so the value comes from the backup.
        EXPECT_EQ(settings.getInt("Game.Hints"), 2) << "the backup's";
        settings.setValue("Game.Hints", std::int32_t(4));
        // Writing now finds no main file to keep, so the backup still holds the 2 and never takes
        // the damaged text.
        ASSERT_TRUE(settings.writeValues("profile_1.xml", SettingProfile));
        EXPECT_EQ(user.read("profile_1.xml.backup"), backup);
        // The moved-aside copy keeps the damaged bytes exactly.
        EXPECT_TRUE(user.read("profile_1.xml.corrupt-1") == damaged.text) << "kept whole";
        // Removed so that the next round's copy takes the same .corrupt-1 name.
        std::filesystem::remove(user / "profile_1.xml.corrupt-1");
        settings.loadProfileSettings("profile_1.xml");
        EXPECT_EQ(settings.getInt("Game.Hints"), 4);
        // Warned once: a warning on reading and another on moving it aside said the same twice.
        ASSERT_EQ(log.warnings.size(), 1u) << testing::PrintToString(log.warnings);
        EXPECT_NE(log.warnings[0].find(path + " cannot be read ("), std::string::npos) << log.warnings[0];
        EXPECT_NE(log.warnings[0].find("it was moved aside as profile_1.xml.corrupt-1"), std::string::npos)
            << log.warnings[0];
        for (const std::string& warning : log.warnings)
            EXPECT_NE(warning.find(damaged.reason), std::string::npos) << warning;
    }
}

// One value written into a claim's profile file leaves every other value of the file as it
// was: the value the file read from, main or backup, and the file's backup as a write of the
// whole file leaves it.
TEST_F(SettingsTest, OneValueWrittenIntoAProfileFileKeepsTheFilesOtherValues) {
    settings.declare("Game.Hints", "", std::int32_t(1), SettingProfile, SettingPublic);
    settings.declare("Game.Lessons", "", std::int32_t(0), SettingProfile, SettingPublic);
    // The Game.Hints entry put in place of the HINTS marker in a case's files.
    const std::string kept = value("Game.Hints", "7");
    // main and backup are the files present before the write; hints is what Game.Hints reads
    // afterwards.
    struct Case {
        const char* what;
        const char* main;    // null: no file
        const char* backup;  // null: no file
        int hints;           // what the next load reads beside the lessons
    } cases[] = {
        {"a file that reads", "<Settings>HINTS<Setting Key=\"Game.Lessons\" Value=\"1\"/></Settings>", nullptr, 7},
        {"no file yet", nullptr, nullptr, 1},
        {"only the backup reads", "<Settings><Setting Key=", "<Settings>HINTS</Settings>", 7},
        {"neither reads", "<Settings><Setting Key=", "<Settings", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every name the files may end under is cleared, so each case starts from exactly its own
        // files.
        for (const char* name : {"profile_1.xml", "profile_1.xml.backup", "profile_1.xml.corrupt-1",
                                 "profile_1.xml.backup.corrupt-1"})
            std::filesystem::remove(user / name);
        const auto withHints = [&](std::string text) {
            const std::size_t at = text.find("HINTS");
            // Replaces the five-letter HINTS marker with the kept entry, or returns the text
            // unchanged when it has no marker.
            return at == std::string::npos ? text : text.replace(at, 5, kept);
        };
        if (c.main) user.write("profile_1.xml", withHints(c.main));
        if (c.backup) user.write("profile_1.xml.backup", withHints(c.backup));
        test::LogCapture log;
        std::string error;
        // writeValueInto is static, working on the file without any declarations, and must succeed
        // even when neither file reads.
        ASSERT_TRUE(SettingsHandler::writeValueInto("profile_1.xml", "Game.Lessons", "3", &error)) << error;
        settings.loadProfileSettings("profile_1.xml");
        EXPECT_EQ(settings.getInt("Game.Lessons"), 3);
        // Hints shows which file the write took its other values from: 7 from a readable main or
        // backup, the default 1 when no file read.
        EXPECT_EQ(settings.getInt("Game.Hints"), c.hints);
        // find and rfind agree only if Game.Lessons appears once, so a key already in the file is
        // replaced rather than added.
        EXPECT_EQ(user.read("profile_1.xml").find("Game.Lessons"), user.read("profile_1.xml").rfind("Game.Lessons"))
            << "once: " << user.read("profile_1.xml");
    }
    // A folder in the file's place cannot be replaced: the write says so.
    std::filesystem::remove(user / "profile_1.xml");
    std::filesystem::create_directory(user / "profile_1.xml");
    test::LogCapture log;
    std::string error;
    // A directory where the file belongs makes the write return false with the path in the error.
    EXPECT_FALSE(SettingsHandler::writeValueInto("profile_1.xml", "Game.Lessons", "3", &error));
    EXPECT_NE(error.find((user / "profile_1.xml").string()), std::string::npos) << error;
}

TEST_F(SettingsTest, ResetsFollowThePersistenceBits) {
    settings.declare("T", "", std::int32_t(1), SettingTemporary, SettingPublic);
    settings.declare("Pe", "", std::int32_t(2), SettingPersistent, SettingPublic);
    settings.declare("Pm", "", std::int32_t(3), SettingPermanent, SettingPublic);
    settings.declare("Pr", "", std::int32_t(4), SettingProfile, SettingPublic);
    // Odd carries both the profile and the temporary bit.
    settings.declare("Odd", "", std::int32_t(5), SettingProfile | SettingTemporary, SettingPublic);
    listen();
    for (const char* key : {"T", "Pe", "Pm", "Pr", "Odd"}) settings.setValue(key, std::int32_t(0));
    // The five setValue calls fired events; clearing them shows that the resets below add none.
    changes.clear();

    // The debug settings reset: every bit but permanent and profile.
    settings.resetToDefaults(0xFFFFFFF3u);
    EXPECT_EQ(settings.getInt("T"), 1);
    EXPECT_EQ(settings.getInt("Pe"), 2);
    EXPECT_EQ(settings.getInt("Pm"), 0);
    EXPECT_EQ(settings.getInt("Pr"), 0);
    EXPECT_EQ(settings.getInt("Odd"), 5);
    // Profile alone now resets Pr, while Pm keeps 0.
    settings.resetToDefaults(SettingProfile);
    EXPECT_EQ(settings.getInt("Pr"), 4);
    EXPECT_EQ(settings.getInt("Pm"), 0);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SettingsTest, EverySetValueFiresWithThePreviousValueAndTheRecordAfterTheChange) {
    settings.declare("Screen.VSync", "", std::int32_t(1), SettingPermanent, SettingPublic);
    listen();
    settings.setValue("Screen.VSync", std::int32_t(0));
    // Setting the same value again still fires, with previous equal to current.
    settings.setValue("Screen.VSync", std::int32_t(0));
    // A string is stored as a string; getInt converts "-1" when read.
    settings.setValue("Screen.VSync", std::string("-1"));
    // setValue on an undeclared key creates it and fires with an unset previous.
    settings.setValue("New.Key", 2.5f);
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].key, "Screen.VSync");
    EXPECT_EQ(changes[0].previous, OptionalSettingValue(std::int32_t(1)));
    EXPECT_EQ(changes[0].current, OptionalSettingValue(std::int32_t(0)));
    EXPECT_EQ(changes[1].previous, changes[1].current);
    EXPECT_EQ(changes[2].current, OptionalSettingValue(std::string("-1")));
    EXPECT_EQ(settings.getInt("Screen.VSync"), -1);
    EXPECT_EQ(changes[3].key, "New.Key");
    EXPECT_FALSE(changes[3].previous.isSet);

    // The set command stores the text as a string and is announced the same way.
    changes.clear();
    // runCommandLine takes argc and argv as main receives them, program name first.
    runCommandLine(4, std::vector<const char*>{"morrowdeep", "-set", "Screen.VSync", "1"}.data());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].current, OptionalSettingValue(std::string("1")));

    // A one-shot request: read, then reset through setValue so listeners hear of it.
    settings.declare("Debug.SetLevel", "", std::string(""), SettingTemporary, SettingInternal);
    settings.setValue("Debug.SetLevel", std::string("Lantern Hollow"));
    changes.clear();
    // takeString returns the held text and then sets the default back through setValue, which is
    // the one event counted below.
    EXPECT_EQ(settings.takeString("Debug.SetLevel"), "Lantern Hollow");
    EXPECT_EQ(settings.getString("Debug.SetLevel"), "");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].previous, OptionalSettingValue(std::string("Lantern Hollow")));

    // After release the listener hears nothing, so the count stays at one.
    connection.release();
    settings.setValue("Screen.VSync", std::int32_t(1));
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(SettingsTest, GettersFallBackToTheDefaultWhenTheValueDoesNotConvert) {
    settings.declare("B", "", std::int32_t(0), SettingPermanent, SettingPublic);
    settings.declare("B1", "", std::int32_t(1), SettingPermanent, SettingPublic);
    settings.declare("F", "", 0.3f, SettingPermanent, SettingPublic);
    settings.declare("V", "", fpVector2(1280, 720), SettingPermanent, SettingPublic);
    settings.declare("I", "", std::int32_t(4), SettingPermanent, SettingPublic);

    const std::pair<const char*, const char*> texts[] = {
        {"B", "true"}, {"B1", "true"}, {"F", "0.75"}, {"V", "800x600"}, {"I", "12abc"}};
    // Each text is stored as a string; the getters convert it when asked and fall back to the
    // declared default when it does not convert.
    for (const auto& [key, text] : texts) settings.setValue(key, std::string(text));
    // "true" is no numeric bool, so B gives its default 0 and B1 its default 1; "800x600" reads as
    // 800 and 600, and "12abc" as 12, looser than value files.
    EXPECT_FALSE(settings.getBool("B"));
    EXPECT_TRUE(settings.getBool("B1"));
    EXPECT_EQ(settings.getFloat("F"), 0.75f);
    EXPECT_EQ(settings.getVector2("V"), fpVector2(800, 600));
    EXPECT_EQ(settings.getInt("I"), 12);

    const std::pair<const char*, const char*> others[] = {{"B", "1"}, {"F", "fast"}, {"V", "wide"}, {"I", "many"}};
    for (const auto& [key, text] : others) settings.setValue(key, std::string(text));
    EXPECT_TRUE(settings.getBool("B"));
    EXPECT_FLOAT_EQ(settings.getFloat("F"), 0.3f);
    EXPECT_EQ(settings.getVector2("V"), fpVector2(1280, 720));
    EXPECT_EQ(settings.getInt("I"), 4);

    // Both failing: the zero of the type, or the components read before the failure.
    settings.declare("Both", "", std::string("7 px"), SettingPermanent, SettingPublic);
    settings.setValue("Both", std::string("none"));
    // Neither "none" nor the default "7 px" is a vector; the default gets as far as 7 before
    // failing, giving (7, 0).
    EXPECT_EQ(settings.getVector2("Both"), fpVector2(7, 0));
    EXPECT_FALSE(settings.getBool("Both"));

    // An undeclared key reads as the integer 0 and leaves nothing behind: a read changes
    // nothing, so readers on other threads never see the map change under them.
    EXPECT_EQ(settings.getString("Never.Declared"), "0");
    EXPECT_EQ(settings.getInt("Never.Declared"), 0);
    EXPECT_FALSE(settings.getBool("Never.Declared"));
    EXPECT_EQ(settings.getFloat("Never.Declared"), 0.0f);
    EXPECT_EQ(settings.getVector2("Never.Declared"), fpVector2());
    // setting() answers an undeclared key with a record of persistence 0, yet hasRecord shows the
    // map did not grow.
    EXPECT_EQ(settings.setting("Never.Declared").Persistence, 0u);
    EXPECT_FALSE(hasRecord("Never.Declared"));
}

// The getters answer from conversions made when the value changes; a handle reads them
// without the key. Every way a value changes is seen.
TEST_F(SettingsTest, HandlesAndGettersFollowEveryChange) {
    settings.declare("F", "", 0.5f, SettingProfile, SettingPublic);
    settings.declare("V", "", fpVector2(1, 2), SettingProfile, SettingPublic);
    // Handles of different types on one key: float and int32 views of F, vector and text views of
    // V, and a bool view of an undeclared key that reads false.
    const SettingHandle<float> f = settings.handle<float>("F");
    const SettingHandle<std::int32_t> asInt = settings.handle<std::int32_t>("F");
    const SettingHandle<fpVector2> v = settings.handle<fpVector2>("V");
    const SettingHandle<std::string> text = settings.handle<std::string>("V");
    const SettingHandle<bool> unknown = settings.handle<bool>("Not.Declared");
    EXPECT_EQ(f.get(), 0.5f);
    // The int view of 0.5 gives 0, as that of 2.75 below gives 2.
    EXPECT_EQ(asInt.get(), 0);
    EXPECT_EQ(v.get(), fpVector2(1, 2));
    EXPECT_EQ(text.get(), "1;2");
    EXPECT_FALSE(unknown.get());

    // A string set on a float key still updates the float view, to 2.75.
    settings.setValue("F", std::string("2.75"));
    settings.setValue("V", fpVector2(3, 4));
    EXPECT_EQ(f.get(), 2.75f);
    EXPECT_EQ(asInt.get(), 2);
    EXPECT_EQ(settings.getBool("F"), false) << "\"2.75\" is no numeric boolean: the default 0.5 reads 0";
    EXPECT_EQ(v.get(), fpVector2(3, 4));

    // A profile reset brings the handles back to the defaults.
    settings.resetToDefaults(SettingProfile);
    EXPECT_EQ(f.get(), 0.5f);
    EXPECT_EQ(v.get(), fpVector2(1, 2));

    writeValues("profile.xml", value("F", "7.5") + value("V", "5;6"));
    ASSERT_TRUE(settings.readValues("profile.xml", SettingProfile));
    EXPECT_EQ(f.get(), 7.5f);
    EXPECT_EQ(text.get(), "5;6");

    // Declaring F again, now as int32 9, replaces its value, and both views follow.
    settings.declare("F", "", std::int32_t(9), SettingProfile, SettingPublic);
    EXPECT_EQ(f.get(), 9.0f);
    EXPECT_EQ(asInt.get(), 9);

    // A listener already reads the new value.
    float seen = 0.0f;
    // The callback reads the handle and gets 1.25, so the converted value is updated before the
    // event fires.
    const EventConnection listener = settings.settingsChanged().connect(
        &seen, [&](float* out, const std::string&, const OptionalSettingValue&, const SettingsHandler::Setting&) {
            *out = f.get();
        });
    settings.setValue("F", 1.25f);
    EXPECT_EQ(seen, 1.25f);
}

// Readers on two threads, of declared and unknown keys, while nothing changes: reads
// leave the map alone (ThreadSanitizer watches this).
TEST_F(SettingsTest, TwoThreadsReadKnownAndUnknownKeys) {
    settings.declare("Known", "", 3.5f, SettingPermanent, SettingPublic);
    // Each pass adds 3.5 for Known and 0 for every undeclared read, so 2000 passes give 7000 on
    // either thread, whatever the seed.
    const auto reader = [this](int seed) {
        float sum = 0.0f;
        for (int i = 0; i < 2000; ++i) {
            sum += settings.getFloat("Known");
            sum += float(settings.getInt("Unknown." + std::to_string((i + seed) % 50)));
            sum += settings.getVector2("Unknown.Vector").x;
            if (settings.getBool("Unknown.Flag")) sum += 1.0f;
        }
        return sum;
    };
    float first = 0.0f;
    float second = 0.0f;
    std::thread one([&] { first = reader(0); });
    std::thread two([&] { second = reader(7); });
    one.join();
    two.join();
    EXPECT_EQ(first, 7000.0f);
    EXPECT_EQ(second, 7000.0f);
    // Only Known is in the map: no read of an undeclared key added a record.
    EXPECT_EQ(settings.settings().size(), 1u);
}

// A refused value was set all the same, announced as "its default stays in use", and saved
// over the player's own at the end of the run. It is refused now: the warning says why,
// and the setting, and so the file, keeps the player's value. The same words arrive over
// the level editor's channel.
TEST_F(SettingsTest, TheSetCommandRefusesValuesTheSettingCannotHoldAndTheFileKeepsThePlayersOwn) {
    settings.declare("Screen.VSync", "", std::int32_t(1), SettingPermanent, SettingPublic);
    settings.declare("Screen.WindowSize", "", fpVector2(1280, 720), SettingPermanent, SettingPublic);
    settings.declare("Language.Custom", "", std::string(""), SettingPermanent, SettingPublic);
    settings.declare("MusicVolume", "", 0.3f, SettingPermanent, SettingPublic);
    // The ranges make 1.5 for the volume and 99999999999;-1 for the window size refusals that name
    // the bounds.
    settings.limitRange("Screen.WindowSize", 180.0f, 16384.0f);
    settings.limitRange("MusicVolume", 0.0f, 1.0f);
    writeValues("settings.xml", value("MusicVolume", "0.5") + value("Screen.WindowSize", "1024;600") +
                                    value("Language.Custom", "de"));
    // The player's values that the refusals must leave in place: 0.5, 1024;600 and de.
    ASSERT_TRUE(settings.readValues("settings.xml", kUserMask));
    struct Case {
        std::vector<std::string> words;
        std::string warning;  // empty: none
        std::string held;     // the value's text afterwards
    };
    const std::string whole = "it is not a whole number from -2147483648 to 2147483647";
    // Keys match case-sensitively, so Screen.Vsync is no setting, and its held "0" is the integer
    // 0 an undeclared key reads as, not VSync's value; refused bytes appear escaped as \xNN,
    // keeping each warning on one line.
    const Case cases[] = {
        {{"-set", "Screen.VSync", "0"}, "", "0"},
        {{"-set", "Screen.Vsync", "0"}, "set: there is no setting 'Screen.Vsync'", "0"},
        {{"-set", "Screen.VSync", "true"},
         "set: 'true' is no value the setting 'Screen.VSync' can hold (" + whole + "); it keeps 0", "0"},
        {{"-set", "Screen.VSync", "99999999999"},
         "set: '99999999999' is no value the setting 'Screen.VSync' can hold (" + whole + "); it keeps 0", "0"},
        {{"-set", "MusicVolume", "\x1B[31m"},
         "set: '\\x1B[31m' is no value the setting 'MusicVolume' can hold (it is not a finite number); it keeps 0.5",
         "0.5"},
        {{"-set", "MusicVolume", "1.5"},
         "set: '1.5' is no value the setting 'MusicVolume' can hold (it is outside 0 to 1); it keeps 0.5", "0.5"},
        {{"-set", "Screen.WindowSize", "800x600 wide"},
         "set: '800x600 wide' is no value the setting 'Screen.WindowSize' can hold (it is not two finite numbers "
         "joined by ';'); it keeps 1024;600",
         "1024;600"},
        {{"-set", "Screen.WindowSize", "99999999999;-1"},
         "set: '99999999999;-1' is no value the setting 'Screen.WindowSize' can hold (it is outside 180 to 16384); "
         "it keeps 1024;600",
         "1024;600"},
        {{"-set", "Language.Custom", "\xC3("},
         "set: '\\xC3(' is no value the setting 'Language.Custom' can hold (it is no well-formed text of printable "
         "characters); it keeps de",
         "de"},
        {{"-set", "Language.Custom", "sv\n                 Settings Warning: FORGED \xE2\x80\xAE"},
         "set: 'sv\\x0A                 Settings Warning: FORGED \\xE2\\x80\\xAE' is no value the setting "
         "'Language.Custom' can hold (it is no well-formed text of printable characters); it keeps de",
         "de"},
        {{"-set", "MusicVolume", "1"}, "", "1"},
        {{"-set", "Screen.WindowSize", "800;600"}, "", "800;600"},
        {{"-set", "Language.Custom", "Grube \xC3\xA4"}, "", "Grube \xC3\xA4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[1] + " " + c.words[2]);
        test::LogCapture log;
        runCommandArguments(c.words);
        if (c.warning.empty()) {
            // gtest evaluates the streamed message only on failure, so front() runs only when
            // lines is not empty.
            EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        } else {
            ASSERT_EQ(log.lines.size(), 1u);
            // A refusal arrives as exactly one log line ending in a line feed.
            EXPECT_EQ(log.lines[0], c.warning + "\n");
        }
        EXPECT_EQ(settingTextForm(settings.setting(c.words[1]).Value.value), c.held);
    }
    // Only what was taken reaches the file; the refusals left the player's values in place.
    runCommandArguments({"-set", "MusicVolume", "\x1B[31m", "-set", "Screen.WindowSize", "99999999999;-1"});
    // saveUserSettings writes settings.xml here, and the read that follows must give the last
    // accepted values: 1, 800;600 and the text.
    ASSERT_TRUE(settings.saveUserSettings());
    settings.resetToDefaults(kUserMask);
    ASSERT_TRUE(settings.readValues("settings.xml", kUserMask));
    EXPECT_EQ(settings.getFloat("MusicVolume"), 1.0f);
    EXPECT_EQ(settings.getVector2("Screen.WindowSize"), fpVector2(800, 600));
    EXPECT_EQ(settings.getString("Language.Custom"), "Grube \xC3\xA4");
}

// A switch took any whole number from the set command and from the files, and kept it: it
// is off or on, 0 or 1, like the declaration says, and a refused value leaves the player's.
TEST_F(SettingsTest, ASwitchTakesZeroOrOneFromTheSetCommandAndTheFiles) {
    // Declared as bool with default "false", so the switch starts at 0 and takes only 0 or 1.
    writeDefinitions(declaration("Screen.Fullscreen", "bool", "false", "permanent"));
    settings.loadDefinitions("Definitions/settings.xml");
    writeValues("settings.xml", value("Screen.Fullscreen", "1"));
    ASSERT_TRUE(settings.readValues("settings.xml", kUserMask));
    const std::pair<const char*, const char*> refused[] = {{"2", "it is outside 0 to 1"},
                                                           {"-1", "it is outside 0 to 1"},
                                                           {"7", "it is outside 0 to 1"},
                                                           {"true", "it is not a whole number from -2147483648 to "
                                                                    "2147483647"}};
    // Each refusal names its reason and keeps 1, the value the file gave.
    for (const auto& [text, why] : refused) {
        SCOPED_TRACE(text);
        test::LogCapture log;
        runCommandArguments({"-set", "Screen.Fullscreen", text});
        ASSERT_EQ(log.warnings.size(), 1u);
        EXPECT_NE(log.warnings[0].find(std::string("set: '") + text +
                                       "' is no value the setting 'Screen.Fullscreen' can hold (" + why +
                                       "); it keeps 1"),
                  std::string::npos)
            << log.warnings[0];
        EXPECT_TRUE(settings.getBool("Screen.Fullscreen"));
    }
    runCommandArguments({"-set", "Screen.Fullscreen", "0"});
    EXPECT_FALSE(settings.getBool("Screen.Fullscreen"));

    // A value file giving 7 is warned about as well; after the reset the switch keeps its default
    // 0.
    writeValues("settings.xml", value("Screen.Fullscreen", "7"));
    settings.resetToDefaults(kUserMask);
    test::LogCapture log;
    EXPECT_TRUE(settings.readValues("settings.xml", kUserMask));
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find(": Screen.Fullscreen \"7\" is outside 0 to 1; it keeps 0"), std::string::npos)
        << log.warnings[0];
}

TEST_F(SettingsTest, ValueEqualsComparesByTheHeldAlternative) {
    settings.declare("I", "", std::int32_t(12), SettingPermanent, SettingPublic);
    settings.declare("Z", "", std::int32_t(0), SettingPermanent, SettingPublic);
    settings.declare("F", "", 0.5f, SettingPermanent, SettingPublic);
    settings.declare("S", "", std::string("Lantern Hollow"), SettingPermanent, SettingPublic);
    settings.declare("V", "", fpVector2(1, 2), SettingPermanent, SettingPublic);
    settings.declare("C", "", "built in", SettingPermanent, SettingPublic);
    // valueEquals parses the text as the held alternative: an int takes a leading number, and a
    // text that does not parse reads as 0, so "abc" equals Z; a float refuses a trailing blank;
    // strings match case-sensitively; a vector takes "1,2" but no blank or third part; C's const
    // char* record never matches its own text.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"I", "12", true},    {"I", "12abc", true}, {"I", " 12", true},  {"I", "13", false},
        {"Z", "abc", true},   {"F", "0.5", true},   {"F", "0.50", true}, {"F", "0.5 ", false},
        {"F", "half", false}, {"S", "Lantern Hollow", true},             {"S", "lantern hollow", false},
        {"V", "1;2", true},   {"V", "1,2", true},   {"V", "1; 2", false}, {"V", "1;2;3", false},
        {"C", "built in", false},                   {"Absent", "", false},
    };
    for (const auto& [key, text, equal] : cases) EXPECT_EQ(settings.valueEquals(key, text), equal) << key << " " << text;
    // Asking about an absent key creates no record.
    EXPECT_FALSE(hasRecord("Absent"));
}

// The shipped declarations give the engine what it reads before anything else.
TEST(SettingsDataTest, ShippedDeclarationsHoldTheStartUpDefaults) {
    test::TempFolder user;
    test::ScopedEnv userEnv("ZOR_USER_DIR", user.path().string());
    // Roots the file system at the shipped bundle folder, so these checks read the real
    // declaration file.
    initFileSystem("BundlePC");
    SettingsHandler settings;
    settings.loadDefinitions("Definitions/settings.xml");
    EXPECT_EQ(settings.getFloat("System.UpdatesPerSecond"), 60.0f);
    EXPECT_EQ(settings.getFloat("System.MaxFramesPerSecond"), 300.0f);
    EXPECT_EQ(settings.getFloat("System.MinFramesPerSecond"), 10.0f);
    EXPECT_FALSE(settings.getBool("System.BusyWait"));
    EXPECT_EQ(settings.getInt("Screen.VSync"), 1);
    EXPECT_EQ(settings.getVector2("Screen.WindowSize"), fpVector2(1280, 720));
    EXPECT_FALSE(settings.getBool("Screen.Fullscreen"));
    EXPECT_TRUE(settings.getBool("Screen.WindowResizable"));
    EXPECT_FALSE(settings.getBool("Screen.Borderless"));
    EXPECT_EQ(settings.getString("Language.Custom"), "");
    EXPECT_EQ(settings.getString("Language.Fallback"), "en");
    // Each shipped record has a description and one persistence kind alone, never a combined value
    // such as an unknown word gives.
    for (const auto& [key, record] : settings.settings()) {
        EXPECT_FALSE(record.Description.empty()) << key;
        EXPECT_TRUE(record.Persistence == SettingTemporary || record.Persistence == SettingPersistent ||
                    record.Persistence == SettingPermanent || record.Persistence == SettingProfile)
            << key;
    }
}

} // namespace
} // namespace zor
