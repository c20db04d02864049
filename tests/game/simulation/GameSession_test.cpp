/*
 * Checks GameSession's load, save, profile selection and erase against a temporary user folder
 * made for each test. The fixture points ZOR_USER_DIR at that folder and re-inits the file system,
 * so session.xml, session.xml.backup, profile_N.xml and savegame_N.dat land there. Table-driven
 * tests build a CaseFolder for each case so that no case sees another's files. Load is expected to
 * prefer session.xml and fall back to its backup, and to move an unreadable file aside as a
 * numbered .corrupt-N with one warning. When nothing reads, it lists the slots that have world
 * saves. Save is expected to round-trip, keep values within their ranges, rotate the backup only
 * from a readable session, and report a failed profile write separately from a failed session
 * write.
 */
#include "Framework/core/Errors.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "game/simulation/GameSession.h"
#include "game/world/progress/Amounts.h"
#include "tests/support/common/EmptyFiles.h"
#include "tests/support/common/FileSizeLimit.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/NestedXml.h"
#include "tests/support/common/TempFolder.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zor {
namespace {

using Slot = GameSession::ProfileSlot;

// Attribute-only form: each Profile element with a Slot attribute marks that slot as existing, and
// CurrentProfile sits on Session; here slots 0 and 2 exist and slot 2 is current.
const char* const SlotsZeroAndTwoCurrentTwo =
    R"(<Session CurrentProfile="2"><Profile Slot="0"/><Profile Slot="2"/></Session>)";
// Used as the backup in the load cases; its current slot 1 and lone slot 1 differ from every main
// file's values, so the expectations show which of the two files was read.
const char* const SlotOneCurrentOne = R"(<Session CurrentProfile="1"><Profile Slot="1"/></Session>)";

// Declared in SetUp with the default "shalebury"; setting other values between selectProfile calls
// shows whether a selection reset the profile settings, read a file or left them alone.
const char* const RespawnKey = "Profile.RespawnLevel";

// A "Profile" element of the element form with the given children.
std::string profile(const std::string& children) {
    return "<Profile>" + children + "</Profile>";
}

// Sets all seven fields, including the three totals; FullSlot below lists the values it must read
// as, in the same order as the elements.
const std::string FullProfile = profile(
    "<Exists>true</Exists><Finished>false</Finished><TimePlayed>84.5</TimePlayed><MaxDepth>12</MaxDepth>"
    "<TotalExperience>40</TotalExperience><TotalOrbs>3</TotalOrbs><NrDeaths>1</NrDeaths>");
const Slot FullSlot{true, false, 84.5, 12, 40, 3, 1};
// Omits the three totals and still reads as Slot(), so an absent total is read as 0.
const std::string EmptyProfile =
    profile("<Exists>false</Exists><Finished>false</Finished><TimePlayed>0</TimePlayed><MaxDepth>0</MaxDepth>");

// Builds the element form: CurrentProfile is a child element, and the position of each Profile
// inside Profiles gives its slot number.
std::string session(const std::string& current, const std::string& profiles) {
    return "<Session><CurrentProfile>" + current + "</CurrentProfile><Profiles>" + profiles +
           "</Profiles></Session>";
}

// The backup of the element-form cases: slot 2 finished, current 2.
const std::string BackupSession = session("2", EmptyProfile + EmptyProfile +
                                                   profile("<Exists>1</Exists><Finished>1</Finished>"
                                                           "<TimePlayed>7</TimePlayed><MaxDepth>9</MaxDepth>"));
// What slot 2 of BackupSession reads as: "1" for Exists and Finished reads as true, and the absent
// totals as 0.
const Slot BackupSlot{true, true, 7.0, 9, 0, 0, 0};

// A user folder of one case's own, the user folder of the file system while it lives.
class CaseFolder : public test::TempFolder {
public:
    // The member initializer sets ZOR_USER_DIR before the body runs, so initFileSystem picks up
    // this folder; the TempFolder base is built first, so path() is already valid.
    CaseFolder() : m_userDir("ZOR_USER_DIR", path().string()) { initFileSystem("BundlePC"); }

private:
    // Declared in the derived class, so it is constructed after the base folder exists and is
    // destroyed before it.
    test::ScopedEnv m_userDir;
};

// Longer than a profile file, shorter than any session file.
constexpr rlim_t SessionLimit = 256;

// Member order matters: user is constructed before userDir, which reads user.path() in its
// initializer.
class GameSessionTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the re-init sees ZOR_USER_DIR already pointing at this
    // test's folder. It also declares the respawn key as an internal profile setting with the
    // default "shalebury".
    void SetUp() override {
        initFileSystem("BundlePC");
        settings.declare(RespawnKey, "", std::string("shalebury"), SettingProfile, SettingInternal);
    }
    // Runs before the members are destroyed, while the variable still names this test's folder.
    void TearDown() override { initFileSystem("BundlePC"); }

    // Looks only in the fixture folder, not in any CaseFolder a test builds.
    bool exists(const std::string& name) const { return std::filesystem::exists(user / name); }

    test::TempFolder user;
    test::ScopedEnv userDir{"ZOR_USER_DIR", user.path().string()};
    // Fixture-wide warning capture, read by AnUnreadableSessionIsMovedAsideAndLogged; tests with
    // several cases make their own LogCapture per case instead.
    test::LogCapture log;
    // Profile selection is observed through this handler's value for RespawnKey.
    SettingsHandler settings;
};

// A default session has current slot 0 and every slot equal to Slot(), with exists false and all
// numbers zero.
TEST_F(GameSessionTest, ANewSessionHasEveryFieldZero) {
    const GameSession session;
    EXPECT_EQ(session.currentProfile, 0);
    for (const GameSession::ProfileSlot& slot : session.profiles) EXPECT_EQ(slot, Slot());
}

// Attribute-form cases. A file that fails to read in any way sends the load to the backup.
// Slot="3" names no slot, a CurrentProfile of -1 or one that is absent is refused, and a Session
// with only CurrentProfile="0" is a valid empty session. Only when both files fail does load
// return false.
TEST_F(GameSessionTest, LoadsTheSessionFileOrElseItsBackup) {
    struct Case {
        const char* what;
        const char* file;    // null: no such file
        const char* backup;  // null: no such file
        bool read;
        std::int32_t current;
        bool slots[GameSession::ProfileCount];
    };
    // In "both damaged" the backup is an empty string, which counts as unreadable just like the
    // cut "<Session".
    const Case cases[] = {
        {"the file", SlotsZeroAndTwoCurrentTwo, SlotOneCurrentOne, true, 2, {true, false, true}},
        {"no file: the backup", nullptr, SlotOneCurrentOne, true, 1, {false, true, false}},
        {"a cut file: the backup", "<Session CurrentProfile=\"2\"><Prof", SlotOneCurrentOne, true, 1, {false, true, false}},
        {"not a session: the backup", "<Settings/>", SlotOneCurrentOne, true, 1, {false, true, false}},
        {"a fourth slot: the backup", R"(<Session CurrentProfile="0"><Profile Slot="3"/></Session>)", SlotOneCurrentOne,
         true, 1, {false, true, false}},
        {"a current slot out of range: the backup", R"(<Session CurrentProfile="-1"/>)", SlotOneCurrentOne, true, 1,
         {false, true, false}},
        {"no current slot: the backup", R"(<Session><Profile Slot="0"/></Session>)", SlotOneCurrentOne, true, 1,
         {false, true, false}},
        {"an empty session is a session", R"(<Session CurrentProfile="0"/>)", SlotOneCurrentOne, true, 0,
         {false, false, false}},
        {"neither: nothing read", nullptr, nullptr, false, 0, {false, false, false}},
        {"both damaged: nothing read", "<Session", "", false, 0, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built before the session so that load reads this case's folder.
        CaseFolder folder;
        if (c.file) folder.write("session.xml", c.file);
        if (c.backup) folder.write("session.xml.backup", c.backup);
        // A fresh session for each case, so a failed load shows the defaults: current 0 and no
        // slot existing.
        GameSession session;
        EXPECT_EQ(session.load(), c.read);
        EXPECT_EQ(session.currentProfile, c.current);
        // Only exists is compared; the other fields are covered by the element-form tests.
        for (std::int32_t slot = 0; slot < GameSession::ProfileCount; ++slot)
            EXPECT_EQ(session.profiles[std::size_t(slot)].exists, c.slots[slot]) << "slot " << slot;
    }
}

// In the earlier form a listed slot exists with finished false and every number 0, while an
// unlisted slot 1 stays equal to Slot().
TEST_F(GameSessionTest, TheEarlierFormHasNoTotals) {
    user.write("session.xml", SlotsZeroAndTwoCurrentTwo);
    GameSession session;
    ASSERT_TRUE(session.load());
    EXPECT_EQ(session.profiles[0], (Slot{true, false, 0.0, 0, 0, 0, 0}));
    EXPECT_EQ(session.profiles[1], Slot());
}

// CurrentProfile 9 names no slot and the fixture folder has no backup, so load fails. The fields
// set beforehand must survive, so a failed load assigns nothing.
TEST_F(GameSessionTest, AFailedLoadKeepsWhatTheSessionHeld) {
    GameSession session;
    session.currentProfile = 2;
    session.profiles[1].exists = true;
    user.write("session.xml", "<Session CurrentProfile=\"9\"/>");
    EXPECT_FALSE(session.load());
    EXPECT_EQ(session.currentProfile, 2);
    EXPECT_TRUE(session.profiles[1].exists);
}

// Element-form cases; each case also writes BackupSession, so a refused file shows up as current 2
// with slot 2 equal to BackupSlot.
TEST_F(GameSessionTest, ReadsTheElementFormOrElseItsBackup) {
    struct Case {
        const char* what;
        std::string file;
        std::int32_t current;
        Slot slots[GameSession::ProfileCount];
    };
    // The three slots expected whenever a case falls back to the backup.
    const Slot backup[] = {Slot(), Slot(), BackupSlot};
    // Makes a case whose expectations are the backup's values, so only its name and file need
    // listing.
    const auto fromBackup = [&](const char* what, const std::string& file) {
        return Case{what, file, 2, {backup[0], backup[1], backup[2]}};
    };
    // Out-of-range CurrentProfile values such as 5 or -1 select slot 0 instead of refusing the
    // file, unlike the attribute form. A fourth Profile is skipped unread, and two profiles leave
    // slot 2 empty. Surrounding white space is trimmed, so " 1 " is slot 1 and "\n1e3\n" is
    // 1000.0. A missing MaxDepth, a non-boolean Exists, "12x", a value past 32 bits such as
    // 4294967296, a non-numeric optional total, "nan" or a missing Profiles refuses the whole
    // file.
    const Case cases[] = {
        {"three profiles", session("1", EmptyProfile + FullProfile + EmptyProfile), 1, {Slot(), FullSlot, Slot()}},
        {"current slot 5 selects slot 0", session("5", FullProfile + FullProfile + FullProfile), 0,
         {FullSlot, FullSlot, FullSlot}},
        {"current slot -1 selects slot 0", session("-1", FullProfile), 0, {FullSlot, Slot(), Slot()}},
        {"no deaths, orbs or experience: 0",
         session("0", profile("<Exists>true</Exists><Finished>true</Finished><TimePlayed>2.25</TimePlayed>"
                              "<MaxDepth>3</MaxDepth>")),
         0,
         {Slot{true, true, 2.25, 3, 0, 0, 0}, Slot(), Slot()}},
        {"a fourth profile is ignored, even a broken one",
         session("0", FullProfile + EmptyProfile + FullProfile + profile("<Exists>maybe</Exists>")), 0,
         {FullSlot, Slot(), FullSlot}},
        {"two profiles leave slot 2 empty", session("0", FullProfile + FullProfile), 0, {FullSlot, FullSlot, Slot()}},
        {"white space around values", session(" 1 ", EmptyProfile + profile(
                                                             "<Exists> true </Exists><Finished>0</Finished>"
                                                             "<TimePlayed>\n1e3\n</TimePlayed><MaxDepth> 4 </MaxDepth>")),
         1,
         {Slot(), Slot{true, false, 1000.0, 4, 0, 0, 0}, Slot()}},
        fromBackup("the second profile lacks MaxDepth",
                   session("0", FullProfile +
                                    profile("<Exists>true</Exists><Finished>false</Finished><TimePlayed>1</TimePlayed>") +
                                    FullProfile)),
        fromBackup("Exists is no boolean",
                   session("0", profile("<Exists>maybe</Exists><Finished>0</Finished><TimePlayed>1</TimePlayed>"
                                        "<MaxDepth>1</MaxDepth>"))),
        fromBackup("MaxDepth is no number",
                   session("0", profile("<Exists>1</Exists><Finished>0</Finished><TimePlayed>1</TimePlayed>"
                                        "<MaxDepth>12x</MaxDepth>"))),
        fromBackup("MaxDepth beyond 32 bits",
                   session("0", profile("<Exists>1</Exists><Finished>0</Finished><TimePlayed>1</TimePlayed>"
                                        "<MaxDepth>4294967296</MaxDepth>"))),
        fromBackup("an optional total is present but no number",
                   session("0", profile("<Exists>1</Exists><Finished>0</Finished><TimePlayed>1</TimePlayed>"
                                        "<MaxDepth>1</MaxDepth><TotalOrbs>lots</TotalOrbs>"))),
        fromBackup("TimePlayed is not a number", session("0", profile("<Exists>1</Exists><Finished>0</Finished>"
                                                                      "<TimePlayed>nan</TimePlayed><MaxDepth>1</MaxDepth>"))),
        fromBackup("no Profiles", "<Session><CurrentProfile>0</CurrentProfile></Session>"),
        fromBackup("the current slot is no number", session("one", FullProfile)),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaseFolder folder;
        folder.write("session.xml", c.file);
        folder.write("session.xml.backup", BackupSession);
        GameSession session;
        // True in every case, because either the file or the always-readable backup is taken.
        EXPECT_TRUE(session.load());
        EXPECT_EQ(session.currentProfile, c.current);
        for (std::size_t slot = 0; slot < session.profiles.size(); ++slot)
            EXPECT_EQ(session.profiles[slot], c.slots[slot]) << "slot " << slot;
    }
}

// A valid-looking session may hold any number in its totals: each one play adds to, or
// that the menus turn into whole hours and scores, is brought into its range with one
// warning naming the file; the rest of the session reads as it stands.
TEST_F(GameSessionTest, TotalsOutsideTheirRangesAreBroughtInWithAWarning) {
    // Places the fields under test in slot 1 between two empty profiles, with slot 1 current.
    const auto withSlotOne = [](const std::string& children) {
        return session("1", EmptyProfile + profile("<Exists>true</Exists><Finished>false</Finished>" + children) +
                                EmptyProfile);
    };
    struct Case {
        const char* what;
        std::string file;
        Slot read;
        std::vector<std::string> notes;  // in the warning; none: no warning
    };
    // Range texts expected in the warning: time played 0 to 999999999, the three totals
    // ±999999999, and depth 0 to 99999.
    const std::string timeRange = " is outside 0 to 999999999 and is taken as ";
    const std::string totalRange = " is outside -999999999 to 999999999 and is taken as ";
    const std::string depthRange = " is outside 0 to 99999 and is taken as ";
    // Values that fit in 32 bits but fall outside their range are clamped, not refused. For
    // example, TotalExperience 2147483647 reads as 999999999 and TotalOrbs -2147483648 as
    // -999999999, and all four notes share one warning. The number in a note is printed to about
    // 15 significant digits, so 1e300 appears as 1e+300. Values exactly at the bounds give no
    // warning.
    const Case cases[] = {
        // The claims screen shows the deepest point: the 11 characters of the lowest int cut off its unit.
        {"the lowest depth of 32 bits", withSlotOne("<TimePlayed>5</TimePlayed><MaxDepth>-2147483648</MaxDepth>"),
         Slot{true, false, 5.0, 0, 0, 0, 0}, {"slot 1 MaxDepth -2147483648" + depthRange + "0"}},
        {"a depth above the surface", withSlotOne("<TimePlayed>5</TimePlayed><MaxDepth>-1</MaxDepth>"),
         Slot{true, false, 5.0, 0, 0, 0, 0}, {"slot 1 MaxDepth -1" + depthRange + "0"}},
        {"a time beyond any count", withSlotOne("<TimePlayed>1e300</TimePlayed><MaxDepth>3</MaxDepth>"),
         Slot{true, false, 999999999.0, 3, 0, 0, 0}, {"slot 1 TimePlayed 1e+300" + timeRange + "999999999"}},
        {"the largest double", withSlotOne("<TimePlayed>1.7976931348623157e308</TimePlayed><MaxDepth>3</MaxDepth>"),
         Slot{true, false, 999999999.0, 3, 0, 0, 0},
         {"slot 1 TimePlayed 1.79769313486232e+308" + timeRange + "999999999"}},
        {"a time below 0", withSlotOne("<TimePlayed>-5</TimePlayed><MaxDepth>3</MaxDepth>"),
         Slot{true, false, 0.0, 3, 0, 0, 0}, {"slot 1 TimePlayed -5" + timeRange + "0"}},
        {"totals at the ends of 32 bits",
         withSlotOne("<TimePlayed>10</TimePlayed><MaxDepth>2147483647</MaxDepth>"
                     "<TotalExperience>2147483647</TotalExperience><TotalOrbs>-2147483648</TotalOrbs>"
                     "<NrDeaths>2147483647</NrDeaths>"),
         Slot{true, false, 10.0, GameSession::MaxDepth, MaxAmount, -MaxAmount, MaxAmount},
         {"slot 1 MaxDepth 2147483647" + depthRange + "99999",
          "slot 1 TotalExperience 2147483647" + totalRange + "999999999",
          "slot 1 TotalOrbs -2147483648" + totalRange + "-999999999",
          "slot 1 NrDeaths 2147483647" + totalRange + "999999999"}},
        {"the ends of the ranges themselves",
         withSlotOne("<TimePlayed>999999999</TimePlayed><MaxDepth>99999</MaxDepth>"
                     "<TotalExperience>999999999</TotalExperience><TotalOrbs>-999999999</TotalOrbs>"
                     "<NrDeaths>0</NrDeaths>"),
         Slot{true, false, 999999999.0, GameSession::MaxDepth, MaxAmount, -MaxAmount, 0},
         {}},
        {"no depth yet", withSlotOne("<TimePlayed>0</TimePlayed><MaxDepth>0</MaxDepth>"), Slot{true, false, 0.0, 0, 0, 0, 0},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaseFolder folder;
        folder.write("session.xml", c.file);
        test::LogCapture warnings;
        GameSession read;
        ASSERT_TRUE(read.load());
        EXPECT_EQ(read.currentProfile, 1);
        EXPECT_EQ(read.profiles[1], c.read);
        // Clamping a value is no reason to move the file aside.
        EXPECT_FALSE(std::filesystem::exists(folder / "session.xml.corrupt-1")) << "the session is kept";
        if (c.notes.empty()) {
            // The streamed front() runs only when the expectation fails, that is, when the vector
            // is not empty.
            EXPECT_TRUE(warnings.warnings.empty()) << warnings.warnings.front();
            continue;
        }
        ASSERT_EQ(warnings.warnings.size(), 1u);
        // Expected text: "<path>: note1; note2; ...", with a space before the first note and "; "
        // before each later one.
        std::string expected = (folder / "session.xml").string() + ":";
        // The notes must appear joined in this order, because the whole joined string is searched
        // for at once.
        for (std::size_t i = 0; i < c.notes.size(); ++i) expected += (i == 0 ? " " : "; ") + c.notes[i];
        EXPECT_NE(warnings.warnings[0].find(expected), std::string::npos) << warnings.warnings[0];
    }
}

// A current slot that names none enters slot 0, saying so; the earlier form refuses it.
TEST_F(GameSessionTest, ACurrentSlotThatNamesNoneSelectsSlotZeroWithAWarning) {
    // Element form only. 2147483647 fits in 32 bits, so it is warned about and replaced by slot 0
    // rather than refused; a valid "2" is taken silently.
    const struct {
        const char* current;
        std::int32_t selected;
        const char* note;  // null: no warning
    } cases[] = {
        {"7", 0, "CurrentProfile 7 names no slot; slot 0 is taken"},
        {"-1", 0, "CurrentProfile -1 names no slot; slot 0 is taken"},
        {"2147483647", 0, "CurrentProfile 2147483647 names no slot; slot 0 is taken"},
        {"2", 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        CaseFolder folder;
        // All three slots are full, so the chosen slot exists whichever one is selected.
        folder.write("session.xml", session(c.current, FullProfile + FullProfile + FullProfile));
        test::LogCapture warnings;
        GameSession read;
        ASSERT_TRUE(read.load());
        EXPECT_EQ(read.currentProfile, c.selected);
        if (!c.note) {
            EXPECT_TRUE(warnings.warnings.empty()) << warnings.warnings.front();
            continue;
        }
        ASSERT_EQ(warnings.warnings.size(), 1u);
        EXPECT_NE(warnings.warnings[0].find((folder / "session.xml").string() + ": " + c.note), std::string::npos)
            << warnings.warnings[0];
    }
}

// 0.1 + 0.2 and 123456.789012345678 have no short decimal form, so exact equality shows the saved
// time keeps enough digits to read back the same double. Negative totals and MaxDepth at its bound
// also round-trip.
TEST_F(GameSessionTest, ASavedSessionLoadsBackEqual) {
    GameSession written;
    written.currentProfile = 2;
    written.profiles[0] = Slot{true, true, 0.1 + 0.2, GameSession::MaxDepth, -5, 7, 0};
    written.profiles[2] = Slot{true, false, 123456.789012345678, 1, 40, 0, 3};
    written.save();

    GameSession read;
    ASSERT_TRUE(read.load());
    EXPECT_EQ(read.currentProfile, 2);
    for (std::size_t slot = 0; slot < read.profiles.size(); ++slot)
        EXPECT_EQ(read.profiles[slot], written.profiles[slot]) << "slot " << slot;
}

TEST_F(GameSessionTest, ATimeThatIsNoNumberIsSavedAsZeroSoTheFileStillReads) {
    // NaN and infinity are written as 0, so the saved file still parses and nothing is moved
    // aside.
    for (const double time : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        GameSession written;
        written.profiles[1] = Slot{true, false, time, 4, 0, 0, 0};
        written.save();
        GameSession read;
        ASSERT_TRUE(read.load()) << time;
        EXPECT_EQ(read.profiles[1], (Slot{true, false, 0.0, 4, 0, 0, 0})) << time;
    }
    // Checked in the fixture folder, which is the one this test's saves and loads use.
    EXPECT_FALSE(exists("session.xml.corrupt-1"));
}

// A time played past its bound was written as it stood and taken back with a warning at
// every start after; the bound itself reads back as it is.
TEST_F(GameSessionTest, ATimePlayedIsSavedWithinItsRangeSoTheNextStartReadsItWithoutAWarning) {
    // The clamping happens at save time. A time above the bound reads back as MaxTimePlayed, -3.0
    // reads back as 0, and times within range such as MaxTimePlayed - 0.25 keep their exact value.
    // Loading produces no warning because the file already holds in-range values.
    const struct {
        double time;
        double read;
    } cases[] = {
        {GameSession::MaxTimePlayed, GameSession::MaxTimePlayed},
        {GameSession::MaxTimePlayed - 0.25, GameSession::MaxTimePlayed - 0.25},
        {1000000058.55, GameSession::MaxTimePlayed},
        {-3.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        CaseFolder folder;
        GameSession written;
        written.profiles[1] = Slot{true, false, c.time, 4, 0, 0, 0};
        // Each case saves into its own CaseFolder, so each load reads only this case's file.
        written.save();
        test::LogCapture warnings;
        GameSession read;
        ASSERT_TRUE(read.load());
        EXPECT_EQ(read.profiles[1], (Slot{true, false, c.read, 4, 0, 0, 0}));
        EXPECT_TRUE(warnings.warnings.empty()) << warnings.warnings.front();
    }
}

// Parses the saved file independently with Boost's property tree, trimming white space, to check
// the layout rather than GameSession's own reader.
TEST_F(GameSessionTest, TheSavedFileHasTheDocumentedElements) {
    GameSession written;
    written.currentProfile = 1;
    written.profiles[1] = FullSlot;
    written.save();

    boost::property_tree::ptree tree;
    std::istringstream text(user.read("session.xml"));
    // trim_whitespace removes the surrounding white space, so values compare as bare text such as
    // "84.5".
    boost::property_tree::read_xml(text, tree, boost::property_tree::xml_parser::trim_whitespace);
    EXPECT_EQ(tree.get<int>("Session.CurrentProfile"), 1);
    const std::vector<std::string> fields = {"Exists",          "Finished",  "TimePlayed", "MaxDepth",
                                             "TotalExperience", "TotalOrbs", "NrDeaths"};
    std::vector<std::vector<std::string>> values;
    // Children come back in document order; each Profile must list all seven elements in the fixed
    // order, even for the empty slots 0 and 2, so the totals are always written.
    for (const auto& [tag, element] : tree.get_child("Session.Profiles")) {
        EXPECT_EQ(tag, "Profile");
        std::vector<std::string> names;
        values.emplace_back();
        for (const auto& [field, value] : element) {
            names.push_back(field);
            values.back().push_back(value.data());
        }
        EXPECT_EQ(names, fields);
    }
    // All three slots are written, whether or not they exist.
    ASSERT_EQ(values.size(), 3u);
    // Booleans are written as "true" and "false", and 84.5 without trailing digits.
    EXPECT_EQ(values[1], (std::vector<std::string>{"true", "false", "84.5", "12", "40", "3", "1"}));
}

// selectProfile(slot, create). Selecting an empty slot without create switches the current slot
// but leaves both the slot and the settings alone. Selecting with create marks the slot as
// existing and resets the settings to their defaults. Selecting an existing slot reads
// profile_N.xml, or else its backup.
TEST_F(GameSessionTest, SelectingAProfileLoadsCreatesOrLeavesItsSettings) {
    GameSession session;
    settings.setValue(RespawnKey, std::string("deepvault"));
    // The slot stays absent, and "deepvault" survives the selection.
    session.selectProfile(1, false);
    EXPECT_EQ(session.currentProfile, 1);
    EXPECT_FALSE(session.profiles[1].exists);
    EXPECT_EQ(settings.getString(RespawnKey), "deepvault") << "an empty slot leaves the profile settings";

    // The settings go back to the declared default "shalebury".
    session.selectProfile(1, true);
    EXPECT_TRUE(session.profiles[1].exists);
    EXPECT_EQ(settings.getString(RespawnKey), "shalebury") << "a new slot starts from the defaults";

    settings.setValue(RespawnKey, std::string("mireth_1"));
    // Slot 1 is current and exists, so save writes "mireth_1" into profile_1.xml.
    session.save();
    EXPECT_TRUE(exists("profile_1.xml"));
    settings.setValue(RespawnKey, std::string("elsewhere"));
    // Creating slot 0 resets the settings, so any "mireth_1" seen afterwards must come from the
    // file.
    session.selectProfile(0, true);
    session.selectProfile(1, false);
    EXPECT_EQ(settings.getString(RespawnKey), "mireth_1") << "an existing slot reads its profile file";

    // With only the backup left, the same value must still be read.
    std::filesystem::rename(user / "profile_1.xml", user / "profile_1.xml.backup");
    session.selectProfile(1, false);
    EXPECT_EQ(settings.getString(RespawnKey), "mireth_1") << "or else its backup";
}

// Loading the attribute form with current slot 2 reads profile_2.xml, so the settings take the
// file's "deepvault".
TEST_F(GameSessionTest, LoadingSelectsTheCurrentProfile) {
    user.write("profile_2.xml", R"(<Settings><Setting Key="Profile.RespawnLevel" Value="deepvault"/></Settings>)");
    user.write("session.xml", SlotsZeroAndTwoCurrentTwo);
    GameSession session;
    // The fixture folder has no session backup, so this load can only succeed from session.xml.
    ASSERT_TRUE(session.load());
    EXPECT_EQ(settings.getString(RespawnKey), "deepvault");
}

// A default session's slot 0 does not exist, so save writes only session.xml; once the slot is
// created, the profile file follows.
TEST_F(GameSessionTest, OnlyAnExistingCurrentSlotWritesItsProfileFile) {
    GameSession session;
    session.save();
    EXPECT_TRUE(exists("session.xml"));
    EXPECT_FALSE(exists("profile_0.xml"));
    session.selectProfile(0, true);
    session.save();
    EXPECT_TRUE(exists("profile_0.xml"));
}

// Erasing slot 1 clears that slot, keeps the current slot number, deletes its profile and savegame
// files with their backups, and rewrites session.xml. Files of other slots stay.
TEST_F(GameSessionTest, ErasingAProfileClearsItAndDeletesItsFourFiles) {
    GameSession session;
    session.profiles[0] = FullSlot;
    session.selectProfile(1, true);
    // currentSlot() is assigned through, so it returns a reference to the current slot.
    session.currentSlot() = FullSlot;
    const std::vector<std::string> slotFiles = {"profile_1.xml", "profile_1.xml.backup", "savegame_1.dat",
                                                "savegame_1.dat.backup"};
    const std::vector<std::string> otherFiles = {"profile_0.xml", "savegame_0.dat", "savegame_0.dat.backup"};
    for (const std::string& name : slotFiles) user.write(name, "x");
    for (const std::string& name : otherFiles) user.write(name, "x");

    // Slot 1 is current and erased, yet currentProfile stays 1.
    session.eraseProfile(1);
    EXPECT_EQ(session.currentProfile, 1);
    EXPECT_EQ(session.profiles[1], Slot());
    EXPECT_EQ(session.profiles[0], FullSlot);
    for (const std::string& name : slotFiles) EXPECT_FALSE(exists(name)) << name;
    for (const std::string& name : otherFiles) EXPECT_TRUE(exists(name)) << name;

    // A fresh session read back from disk shows that the erase rewrote session.xml.
    GameSession read;
    ASSERT_TRUE(read.load());
    EXPECT_EQ(read.currentProfile, 1);
    EXPECT_EQ(read.profiles[1], Slot()) << "the file records the erased slot as empty";
    EXPECT_EQ(read.profiles[0], FullSlot);

    session.eraseProfile(2);  // nothing to delete is no error
}

// -1 and 3 throw std::out_of_range from both calls before anything changes: the current slot stays
// 0 and no session.xml is written.
TEST_F(GameSessionTest, SlotsOutsideTheThreeAreRefused) {
    GameSession session;
    for (const std::int32_t slot : {-1, 3}) {
        EXPECT_THROW(session.selectProfile(slot, true), std::out_of_range);
        EXPECT_THROW(session.eraseProfile(slot), std::out_of_range);
    }
    EXPECT_EQ(session.currentProfile, 0);
    EXPECT_FALSE(exists("session.xml"));
}

TEST_F(GameSessionTest, AFailedWriteThrowsAndNamesTheFile) {
    GameSession session;
    // With a 256-byte file-size limit the session write fails with the system text "File too
    // large".
    test::FileSizeLimit limit(SessionLimit);
    try {
        session.save();
        FAIL() << "no error";
    } catch (const CheckReleaseError& error) {
        // The message is "Could not save session! " followed by the file's path and the system
        // error text.
        EXPECT_EQ(std::string(error.what()),
                  "Could not save session! " + (user / "session.xml").string() + ": File too large");
    }
}

// The profile is blocked by a folder in its place and the session by the size limit. A profile
// failure alone throws ProfileSettingsNotSaved after session.xml is written. A session failure
// throws the plain error, and when both fail that error still names profile_1.xml as well.
TEST_F(GameSessionTest, AProfileFileThatCannotBeWrittenIsToldApartFromASessionThatCannotBe) {
    struct Case {
        const char* what;
        bool profileBlocked;
        bool sessionBlocked;
        const char* error;  // the start of the error's text; null for none
        bool partial;       // the error is ProfileSettingsNotSaved
    };
    const Case cases[] = {
        {"both written", false, false, nullptr, false},
        {"the profile settings alone not", true, false, "The session was saved; the profile settings were not: ", true},
        {"the session alone not", false, true, "Could not save session! ", false},
        {"neither", true, true, "Could not save session! ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaseFolder folder;
        // A folder in the profile file's place: no write can replace it.
        if (c.profileBlocked) std::filesystem::create_directory(folder / "profile_1.xml");
        // Each case uses its own session, so the slot 1 it creates and fills is the one saved.
        GameSession session;
        session.selectProfile(1, true);
        session.currentSlot() = FullSlot;
        std::string error;
        bool partial = false;
        try {
            // Held in an optional inside the try, so the limit is lifted before the read-back
            // below.
            std::optional<test::FileSizeLimit> limit;
            if (c.sessionBlocked) limit.emplace(SessionLimit);
            session.save();
        } catch (const ProfileSettingsNotSaved& notSaved) {
            error = notSaved.what();
            partial = true;
            // cause holds the profile file's path followed by the system error text.
            EXPECT_EQ(notSaved.cause, (folder / "profile_1.xml").string() + ": Is a directory");
        } catch (const CheckReleaseError& failed) {
            error = failed.what();
        }
        if (!c.error) {
            EXPECT_EQ(error, "");
            continue;
        }
        // rfind with position 0 matches only at the start, so this tests that the error text
        // begins with the expected prefix.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(partial, c.partial) << error;
        // The error names each blocked file and no other.
        EXPECT_EQ(error.find("profile_1.xml") != std::string::npos, c.profileBlocked) << error;
        EXPECT_EQ(error.find("session.xml") != std::string::npos, c.sessionBlocked) << error;
        // When the session itself could not be written there is nothing new to read back.
        if (c.sessionBlocked) continue;
        GameSession read;
        ASSERT_TRUE(read.load());
        EXPECT_EQ(read.profiles[1], FullSlot) << "the session was written";
    }
}

// profile_0.xml is a folder, so writing the current profile fails. eraseProfile(2) still deletes
// slot 2's files and writes session.xml with slot 2 empty before throwing ProfileSettingsNotSaved.
TEST_F(GameSessionTest, ErasingAnotherSlotDeletesItsFilesThoughTheCurrentProfileCannotBeWritten) {
    std::filesystem::create_directory(user / "profile_0.xml");
    for (const char* name : {"profile_2.xml", "savegame_2.dat", "savegame_2.dat.backup"}) user.write(name, "x");
    GameSession session;
    session.profiles[2] = FullSlot;
    session.selectProfile(0, true);
    // The throw reports the profile failure only; the checks below show the erase and the session
    // write happened anyway.
    EXPECT_THROW(session.eraseProfile(2), ProfileSettingsNotSaved);
    for (const char* name : {"profile_2.xml", "savegame_2.dat", "savegame_2.dat.backup"})
        EXPECT_FALSE(exists(name)) << name;
    GameSession read;
    ASSERT_TRUE(read.load());
    EXPECT_EQ(read.profiles[2], Slot());
}

// A folder where the session or its backup goes is never read, and no save could replace it:
// it is moved aside with the reason, the load takes the backup, and the next save lands.
TEST_F(GameSessionTest, AFolderInPlaceOfTheSessionIsMovedAsideAndTheNextSaveLands) {
    // A folder in place of the backup with no session file leaves nothing readable, so load
    // returns false and slot 2 keeps its default.
    const struct {
        const char* what;
        bool folderAsSession;
        bool folderAsBackup;
        bool read;
    } cases[] = {
        {"a folder as the session", true, false, true},
        {"a folder as the backup, none as the session", false, true, false},
        {"folders as both", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CaseFolder folder;
        // Writing a path inside session.xml creates a folder with that name holding one file.
        if (c.folderAsSession) folder.write("session.xml/inside", "a folder where the file goes");
        if (c.folderAsBackup)
            folder.write("session.xml.backup/inside", "a folder where the backup goes");
        else
            folder.write("session.xml.backup", BackupSession);
        test::LogCapture warnings;
        GameSession read;
        // When the backup is a real file it is read, so slot 2 becomes BackupSlot.
        EXPECT_EQ(read.load(), c.read);
        EXPECT_EQ(read.profiles[2], c.read ? BackupSlot : Slot());
        const std::pair<bool, std::string> folders[] = {{c.folderAsSession, "session.xml"},
                                                        {c.folderAsBackup, "session.xml.backup"}};
        for (const auto& [inPlace, name] : folders) {
            if (!inPlace) continue;
            // The folder is moved whole, with its contents, under the .corrupt-1 name.
            EXPECT_TRUE(std::filesystem::is_regular_file(folder / (name + ".corrupt-1") / "inside")) << name;
            const std::string reason =
                (folder / name).string() + " is a folder, not a file; it was moved aside as " + name + ".corrupt-1";
            EXPECT_TRUE(std::any_of(warnings.warnings.begin(), warnings.warnings.end(),
                                    [&reason](const std::string& w) { return w.find(reason) != std::string::npos; }))
                << reason << "\n" << ::testing::PrintToString(warnings.warnings);
        }

        // A folder that comes back before the next save is moved aside again.
        folder.write("session.xml/inside", "a folder made during play");
        // Gives the saved session a slot that the later load can check.
        read.profiles[0] = FullSlot;
        // Save moves the new folder aside first, then writes; it must not throw.
        EXPECT_NO_THROW(read.save());
        // The next free number is used: .corrupt-2 when the first folder already took .corrupt-1.
        EXPECT_EQ(folder.read(std::string("session.xml") + (c.folderAsSession ? ".corrupt-2" : ".corrupt-1") + "/inside"),
                  "a folder made during play");
        GameSession again;
        ASSERT_TRUE(again.load());
        EXPECT_EQ(again.profiles[0], FullSlot);
    }
}

// The first save has no earlier file, so nothing rotates. The second copies the first file to the
// backup. A damaged session.xml is moved to .corrupt-1 rather than copied over the good backup,
// and the new save still lands.
TEST_F(GameSessionTest, TheBackupIsRotatedOnlyFromAReadableSession) {
    GameSession session;
    session.profiles[0].maxDepth = 1;
    session.save();
    const std::string first = user.read("session.xml");
    session.profiles[0].maxDepth = 2;
    session.save();
    // The backup holds the previous session file exactly, byte for byte.
    EXPECT_EQ(user.read("session.xml.backup"), first);

    // A cut file that cannot parse.
    user.write("session.xml", "<Session><Cur");
    session.profiles[0].maxDepth = 3;
    session.save();
    // The backup still holds the first save, not the damaged text.
    EXPECT_EQ(user.read("session.xml.backup"), first) << "a damaged session is not rotated over the backup";
    EXPECT_EQ(user.read("session.xml.corrupt-1"), "<Session><Cur");
    GameSession read;
    ASSERT_TRUE(read.load());
    EXPECT_EQ(read.profiles[0].maxDepth, 3);
}

// .corrupt-1 is already taken, so the unreadable session goes to .corrupt-2 and session.xml is
// gone. One warning names the new file, and the load takes the backup.
TEST_F(GameSessionTest, AnUnreadableSessionIsMovedAsideAndLogged) {
    user.write("session.xml.corrupt-1", "older");
    user.write("session.xml", "<Session>");
    user.write("session.xml.backup", BackupSession);
    GameSession session;
    ASSERT_TRUE(session.load());
    EXPECT_EQ(session.profiles[2], BackupSlot);
    EXPECT_FALSE(exists("session.xml"));
    // Existing moved files are never overwritten.
    EXPECT_EQ(user.read("session.xml.corrupt-1"), "older") << "no moved file is replaced";
    EXPECT_EQ(user.read("session.xml.corrupt-2"), "<Session>");
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("session.xml.corrupt-2"), std::string::npos) << log.warnings[0];

    // The next save starts afresh beside the good backup, which stays.
    session.save();
    // No readable session.xml remains to rotate, so the good backup is left unchanged.
    EXPECT_EQ(user.read("session.xml.backup"), BackupSession);
}

// The warning of the file moved aside says why, whatever the reason.
TEST_F(GameSessionTest, AHostileOrTooLargeSessionIsMovedAsideWithItsReasonAndTheBackupRead) {
    // The shapes supplied by the test support are joined by four more. The first is a valid backup
    // padded with 2^20 spaces, refused for size alone; the others are the wrong root element, a
    // slot missing MaxDepth, and a fourth slot in the attribute form.
    std::vector<test::HostileXml> hostile = test::hostileXml("Session");
    hostile.push_back({"over a megabyte", BackupSession + std::string(std::size_t(1) << 20, ' '),
                       "File too large: "});
    hostile.push_back({"no session", "<Settings/>", "its document element is no Session"});
    hostile.push_back({"a slot without MaxDepth", R"(<Session><CurrentProfile>0</CurrentProfile><Profiles>)" +
                                                      profile("<Exists>1</Exists><Finished>0</Finished>"
                                                              "<TimePlayed>7</TimePlayed>") +
                                                      "</Profiles></Session>",
                       "the profile of slot 0: MaxDepth is missing or does not convert"});
    hostile.push_back({"a fourth slot in the earlier form", R"(<Session CurrentProfile="0"><Profile Slot="3"/></Session>)",
                       "a Profile's Slot is missing or names none of the slots 0 to 2"});
    // Each empty-file shape's reason is followed by ")", which closes the parenthesis the warning
    // opens after "cannot be read (".
    for (const test::EmptyFile& empty : test::emptyFiles())
        hostile.push_back({empty.what, empty.text, "session.xml: " + empty.reason + ")"});
    // Every shape must lead to the same result: the backup's slot 1 is read and the bad file is
    // kept byte for byte as .corrupt-1. Exactly one warning names the path, the reason and the new
    // name.
    for (const test::HostileXml& shape : hostile) {
        SCOPED_TRACE(shape.what);
        CaseFolder folder;
        folder.write("session.xml", shape.text);
        folder.write("session.xml.backup", SlotOneCurrentOne);
        test::LogCapture caseLog;
        GameSession session;
        ASSERT_TRUE(session.load());
        EXPECT_EQ(session.currentProfile, 1);
        EXPECT_TRUE(session.profiles[1].exists);
        EXPECT_FALSE(session.profiles[2].exists);
        EXPECT_TRUE(folder.read("session.xml.corrupt-1") == shape.text) << "kept whole";
        ASSERT_EQ(caseLog.warnings.size(), 1u);
        const std::string& warning = caseLog.warnings[0];
        // The warning names the file by its full path.
        EXPECT_NE(warning.find((folder / "session.xml").string() + " cannot be read ("), std::string::npos) << warning;
        EXPECT_NE(warning.find(shape.reason), std::string::npos) << warning;
        EXPECT_NE(warning.find("it was moved aside as session.xml.corrupt-1"), std::string::npos) << warning;
    }
}

// When neither session file reads, load returns false but marks as existing each slot that has
// savegame_N.dat or its backup. Profile files alone mark nothing, and the other fields are left
// untouched.
TEST_F(GameSessionTest, WithoutAReadableSessionEverySlotWithAWorldSaveIsListed) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        bool slots[GameSession::ProfileCount];
    };
    const Case cases[] = {
        {"no files", {}, {false, false, false}},
        {"saves of slots 0 and 2", {"savegame_0.dat", "savegame_2.dat"}, {true, false, true}},
        {"a backup alone", {"savegame_1.dat.backup"}, {false, true, false}},
        {"both session files damaged", {"session.xml", "session.xml.backup", "savegame_1.dat"}, {false, true, false}},
        {"profile files alone list nothing", {"profile_0.xml", "profile_1.xml"}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaseFolder folder;
        // Every file holds the text "damaged", so in the fourth case both session files are
        // unreadable.
        for (const std::string& name : c.files) folder.write(name, "damaged");
        GameSession session;
        // Set beforehand to show that the listing changes only exists.
        session.profiles[2].totalOrbs = 6;
        EXPECT_FALSE(session.load());
        for (std::size_t slot = 0; slot < session.profiles.size(); ++slot)
            EXPECT_EQ(session.profiles[slot].exists, c.slots[slot]) << "slot " << slot;
        EXPECT_EQ(session.profiles[2].totalOrbs, 6) << "the totals stay as they were";
    }
}

} // namespace
} // namespace zor
