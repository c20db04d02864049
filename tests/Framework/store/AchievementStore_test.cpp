/*
 * Checks AchievementStore end to end. Counters change by mode: add is bounded to 0 through
 * 2147483647, maximum keeps the larger value, fixed ignores updates, and a set always replaces.
 * Each achievement watches one counter and fires progress or unlocked as the counter moves toward
 * its threshold. Definitions come from a binary file that encodeAchievementFile writes into the
 * game data folder. Progress lives in progress.xml in the user folder, with a backup, damaged
 * files set aside as numbered corrupt files, and warnings for whatever is refused. Start-up needs
 * the definitions, then the enabled setting, then init.
 */
#include "Framework/store/AchievementStore.h"

#include "Framework/core/Errors.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/NestedXml.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zor {
namespace {

// A single counter "cntr_a", whose third field is the store-stat flag, and a single achievement
// "ach_a" on it with the given threshold.
AchievementFile oneCounter(std::uint8_t mode, std::int32_t threshold = 100) {
    AchievementFile file;
    file.counters = {{"cntr_a", mode, false}};
    file.achievements = {{"ach_a", "cntr_a", threshold}};
    return file;
}

// A game data folder, a user folder and a settings handler of its own for every test; the
// store's four lists are recorded as lines.
class AchievementStoreTest : public ::testing::Test {
protected:
    // Points file lookups at the fixture's game data folder, so the file that install writes is
    // the one the store loads.
    void SetUp() override { initFileSystem(gameData.path().string()); }

    void install(const AchievementFile& file) {
        const std::vector<std::uint8_t> bytes = encodeAchievementFile(file);
        gameData.write(AchievementFileName, std::string(bytes.begin(), bytes.end()));
    }
    // Start-up as the program does it: definitions file, setting, then the progress.
    void startUp(AchievementStore& target, const AchievementFile& file, bool enabled) {
        install(file);
        // Declared on every start-up. When the setting is off, the store neither reads nor writes
        // progress.xml.
        settings.declare(AchievementStore::EnabledSetting, "Keep achievements in progress.xml",
                         SettingValue(std::int32_t(enabled)), SettingTemporary, SettingInternal);
        target.init();
    }
    void listen(AchievementStore& target) {
        auto record = [](const char* kind) {
            // Each handler gets &events as its receiver and appends "kind name", so event order
            // can be compared as one list.
            return [kind](std::vector<std::string>* lines, const Achievement* a) {
                lines->push_back(std::string(kind) + " " + a->name);
            };
        };
        auto note = [](const char* kind) { return [kind](std::vector<std::string>* lines) { lines->push_back(kind); }; };
        // The connections are held in the fixture, so they last as long as the test does.
        connections.push_back(target.achievementProgress().connect(&events, record("progress")));
        connections.push_back(target.achievementUnlocked().connect(&events, record("unlocked")));
        connections.push_back(target.achievementsReset().connect(&events, note("reset")));
        connections.push_back(target.progressSaved().connect(&events, note("saved")));
    }
    std::string progressText() const { return user.read(AchievementStore::ProgressFileName); }
    void writeProgress(const std::string& text) const { user.write(AchievementStore::ProgressFileName, text); }

    test::TempFolder gameData;
    test::TempFolder user;
    // Declared after user, so the folder exists before the variable points at it; members are
    // built in declaration order.
    test::ScopedEnv userEnv{"ZOR_USER_DIR", user.path().string()};
    SettingsHandler settings;
    AchievementStore store;
    std::vector<std::string> events;
    std::vector<EventConnection> connections;
};

struct ModeCase {
    const char* label;
    std::uint8_t mode;
    std::int32_t start;
    std::int32_t value;
    bool set;
    std::int32_t expected;
};

TEST_F(AchievementStoreTest, CounterModesCombineUpdatesAndSetAlwaysWins) {
    const ModeCase cases[] = {
        {"add", AchievementCounterAdd, 5, 3, false, 8},
        {"add a negative value", AchievementCounterAdd, 5, -3, false, 2},
        {"add stops at 0", AchievementCounterAdd, 5, -7, false, 0},
        {"add stops at the bound", AchievementCounterAdd, INT32_MAX, 1, false, INT32_MAX},
        {"add of the most stops at the bound", AchievementCounterAdd, 1, INT32_MAX, false, INT32_MAX},
        {"add of the least stops at 0", AchievementCounterAdd, 5, INT32_MIN, false, 0},
        {"maximum keeps the larger old value", AchievementCounterMaximum, 5, 3, false, 5},
        {"maximum takes a larger new value", AchievementCounterMaximum, 5, 9, false, 9},
        {"fixed ignores updates", AchievementCounterFixed, 5, 3, false, 5},
        {"any other mode is fixed", 200, 5, 3, false, 5},
        {"set on add", AchievementCounterAdd, 5, 3, true, 3},
        {"set on maximum", AchievementCounterMaximum, 5, 3, true, 3},
        {"set on fixed", AchievementCounterFixed, 5, 3, true, 3},
        {"set below 0 is 0", AchievementCounterFixed, 5, -3, true, 0},
    };
    // Each case uses a fresh store. The first set fixes the start value, and a threshold of
    // 2147483647 keeps unlocks out of the way. For example, 5 plus INT32_MIN stops at 0, and 1
    // plus INT32_MAX stops at INT32_MAX.
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.label);
        AchievementStore local;
        local.define(oneCounter(c.mode, INT32_MAX));
        local.updateCounter(c.start, true, "cntr_a");
        local.updateCounter(c.value, c.set, "cntr_a");
        EXPECT_EQ(local.findCounter("cntr_a")->value, c.expected);
    }
}

TEST_F(AchievementStoreTest, UpdatesThatLeaveTheValueAloneFireNothing) {
    store.define(oneCounter(AchievementCounterAdd));
    store.updateCounter(5, true, "cntr_a");
    listen(store);
    // Setting the same value and adding 0 leave 5 unchanged, so no progress fires.
    store.updateCounter(5, true, "cntr_a");
    store.updateCounter(0, false, "cntr_a");
    EXPECT_TRUE(events.empty());

    AchievementStore maximum;
    maximum.define(oneCounter(AchievementCounterMaximum));
    maximum.updateCounter(5, true, "cntr_a");
    listen(maximum);
    // A maximum counter at 5 offered 3 keeps 5 and stays silent.
    maximum.updateCounter(3, false, "cntr_a");
    EXPECT_TRUE(events.empty());
}

TEST_F(AchievementStoreTest, ProgressFiresUntilTheThresholdUnlocksThenNothing) {
    store.define(oneCounter(AchievementCounterAdd, 10));
    listen(store);
    // The values go 4, 8, 12, 16. The first two fire progress; 12 reaches the threshold of 10 and
    // fires unlocked and then progress; 16 fires nothing, because the achievement is already
    // unlocked.
    for (int i = 0; i < 4; ++i) store.updateCounter(4, false, "cntr_a");
    EXPECT_EQ(events, (std::vector<std::string>{"progress ach_a", "progress ach_a", "unlocked ach_a", "progress ach_a"}));
    EXPECT_TRUE(store.findAchievement("ach_a")->unlocked);
    EXPECT_EQ(store.findCounter("cntr_a")->value, 16);
}

TEST_F(AchievementStoreTest, AchievementsOfOneCounterAreWalkedInDefinitionOrder) {
    AchievementFile file;
    file.counters = {{"cntr_a", AchievementCounterAdd, false}};
    file.achievements = {{"ach_high", "cntr_a", 8}, {"ach_low", "cntr_a", 3}};
    store.define(file);
    listen(store);
    // The first update to 5 gives ach_high (8) progress, and ach_low (3) unlocks. The second
    // update to 10 unlocks ach_high; ach_low is already unlocked and stays silent.
    store.updateCounter(5, false, "cntr_a");
    store.updateCounter(5, false, "cntr_a");
    EXPECT_EQ(events, (std::vector<std::string>{"progress ach_high", "unlocked ach_low", "progress ach_low",
                                                "unlocked ach_high", "progress ach_high"}));
}

TEST_F(AchievementStoreTest, QuietCounterUnlocksWithoutProgressAndIsNotSaved) {
    startUp(store, oneCounter(AchievementCounterAdd, 10), true);
    // Marked quiet after init; 4 and then 12 reach the threshold of 10 with only the unlock
    // reported.
    store.findCounter("cntr_a")->quiet = true;
    listen(store);
    store.updateCounter(4, false, "cntr_a");
    store.updateCounter(8, false, "cntr_a");
    EXPECT_EQ(events, (std::vector<std::string>{"unlocked ach_a"}));
    store.saveProgress();
    EXPECT_EQ(progressText().find("cntr_a"), std::string::npos);
}

TEST_F(AchievementStoreTest, UnknownCounterIsMadeAsAnAddingCounterWithoutAchievements) {
    EXPECT_FALSE(store.hasCounter("cntr_new"));
    listen(store);
    // Each name not yet defined gets a new adding counter with no achievements, so 3 plus 4 gives
    // 7 and fires nothing.
    store.updateCounter(3, false, "cntr_new");
    store.updateCounter(4, false, "cntr_new");
    ASSERT_TRUE(store.hasCounter("cntr_new"));
    EXPECT_EQ(store.findCounter("cntr_new")->value, 7);
    EXPECT_TRUE(events.empty());
}

TEST_F(AchievementStoreTest, UnlockTakesOnlyKnownLockedAchievements) {
    listen(store);
    // With nothing defined yet, this does nothing and fires nothing.
    store.unlock("ach_a"); // empty table
    store.define(oneCounter(AchievementCounterAdd));
    store.unlock("ach_unknown");
    store.unlock("ach_a");
    // A second unlock of the same achievement fires nothing. Unlocking never touches the counter,
    // which stays 0.
    store.unlock("ach_a");
    EXPECT_EQ(events, (std::vector<std::string>{"unlocked ach_a"}));
    EXPECT_EQ(store.findAchievement("ach_unknown"), nullptr);
    EXPECT_EQ(store.findCounter("cntr_a")->value, 0);
}

TEST_F(AchievementStoreTest, DefinitionsLinkEachAchievementToItsFinalCounterOnce) {
    AchievementFile file;
    file.counters = {{"cntr_one", AchievementCounterMaximum, true}, {"cntr_two", AchievementCounterAdd, false}};
    // ach_x is defined twice and the later one wins: counter cntr_two, threshold 7. cntr_one ends
    // with no achievement. ach_y names a counter that is not listed, which gets made as a non-stat
    // adding counter.
    file.achievements = {{"ach_x", "cntr_one", 5}, {"ach_y", "cntr_unlisted", 2}, {"ach_x", "cntr_two", 7}};
    install(file);
    store.loadDefinitions();

    const Achievement* x = store.findAchievement("ach_x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->counter, store.findCounter("cntr_two"));
    EXPECT_EQ(x->threshold, 7);
    EXPECT_TRUE(store.findCounter("cntr_one")->achievements.empty());
    EXPECT_EQ(store.findCounter("cntr_two")->achievements, (std::vector<Achievement*>{store.findAchievement("ach_x")}));
    EXPECT_TRUE(store.findCounter("cntr_one")->storeStat);

    const AchievementCounter* unlisted = store.findCounter("cntr_unlisted");
    ASSERT_NE(unlisted, nullptr);
    EXPECT_EQ(unlisted->mode, AchievementCounterAdd);
    EXPECT_FALSE(unlisted->storeStat);
    EXPECT_EQ(store.findAchievement("ach_y")->counter, unlisted);
}

TEST_F(AchievementStoreTest, MissingDefinitionsFileDefinesNothing) {
    // No definitions file was installed, so init finds nothing to define.
    settings.declare(AchievementStore::EnabledSetting, "", SettingValue(std::int32_t(1)), SettingTemporary,
                     SettingInternal);
    store.init();
    EXPECT_TRUE(store.achievements().empty());
    EXPECT_TRUE(store.counters().empty());
    EXPECT_FALSE(store.hasCounter("cntr_a"));
}

TEST_F(AchievementStoreTest, DamagedDefinitionsFileStopsWithAnErrorAndChangesNothing) {
    startUp(store, oneCounter(AchievementCounterAdd), false);
    store.updateCounter(4, false, "cntr_a");

    AchievementFile other;
    other.counters = {{"cntr_b", AchievementCounterAdd, false}};
    std::vector<std::uint8_t> bytes = encodeAchievementFile(other);
    // Dropping the last byte cuts the file inside its achievement count, since the file has no
    // achievements.
    bytes.pop_back();
    gameData.write(AchievementFileName, std::string(bytes.begin(), bytes.end()));
    try {
        store.loadDefinitions();
        FAIL() << "a truncated file was accepted";
    } catch (const CheckReleaseError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Could not load achievements from file 'Definitions/achievements.dat', reason: the file ends at "
                  "the achievement count");
    }
    EXPECT_FALSE(store.hasCounter("cntr_b"));
    // cntr_b is absent and cntr_a still holds 4: the failed load replaced nothing.
    EXPECT_EQ(store.findCounter("cntr_a")->value, 4);
}

AchievementFile progressDefinitions() {
    AchievementFile file;
    // Covers a dotted counter name, each mode and an untouched spare; the dotted achievement name
    // ach.set also checks element names in the XML.
    file.counters = {{"cntr_dig", AchievementCounterAdd, true},
                     {"depth.best", AchievementCounterMaximum, false},
                     {"cntr_fixed", AchievementCounterFixed, false},
                     {"cntr_spare", AchievementCounterAdd, false}};
    file.achievements = {{"ach_dig", "cntr_dig", 10}, {"ach_deep", "depth.best", 100}, {"ach.set", "cntr_fixed", 1}};
    return file;
}

TEST_F(AchievementStoreTest, ProgressRoundTripKeepsDottedNamesAndFixedCounters) {
    startUp(store, progressDefinitions(), true);
    // 12 reaches 10, 250 reaches 100 and the fixed 4 reaches 1, so all three achievements unlock
    // before the save.
    store.updateCounter(12, false, "cntr_dig");
    store.updateCounter(250, false, "depth.best");
    store.updateCounter(4, true, "cntr_fixed");
    store.saveProgress();
    const std::string text = progressText();
    EXPECT_NE(text.find("<depth.best>250</depth.best>"), std::string::npos) << text;
    EXPECT_NE(text.find("<ach.set/>"), std::string::npos) << text;

    AchievementStore restored;
    // Connected before start-up, so unlocks restored from the file are recorded: one unlocked
    // each, in definition order, with no progress events.
    listen(restored);
    startUp(restored, progressDefinitions(), true);
    EXPECT_EQ(restored.findCounter("cntr_dig")->value, 12);
    EXPECT_EQ(restored.findCounter("depth.best")->value, 250);
    EXPECT_EQ(restored.findCounter("cntr_fixed")->value, 4);
    EXPECT_EQ(restored.findCounter("cntr_spare")->value, 0);
    for (const Achievement* achievement : restored.achievements()) EXPECT_TRUE(achievement->unlocked) << achievement->name;
    EXPECT_EQ(events, (std::vector<std::string>{"unlocked ach_dig", "unlocked ach_deep", "unlocked ach.set"}));
}

TEST_F(AchievementStoreTest, ProgressFileWithoutDotsKeepsItsLayout) {
    startUp(store, oneCounter(AchievementCounterAdd, 10), true);
    store.updateCounter(12, false, "cntr_a");
    store.saveProgress();
    // The exact layout: declaration, tab indentation, Unlocked before Counters, one element per
    // unlocked achievement.
    EXPECT_EQ(progressText(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<Progress>\n\t<Unlocked>\n\t\t<ach_a/>\n\t</Unlocked>\n"
              "\t<Counters>\n\t\t<cntr_a>12</cntr_a>\n\t</Counters>\n</Progress>\n");
}

// A count at the bound wrapped to -2147483648 and on, and the next start refused it: the
// count fell to 0. It stops at the bound, is saved there and reads again.
TEST_F(AchievementStoreTest, ACountFrom2147483646UpwardStopsAtTheBoundAndIsKept) {
    startUp(store, oneCounter(AchievementCounterAdd, INT32_MAX), true);
    // Starting at 2147483646, the first add of 1 reaches the bound; the next two add nothing.
    store.updateCounter(INT32_MAX - 1, false, "cntr_a");
    const std::int32_t expected[] = {INT32_MAX, INT32_MAX, INT32_MAX};
    for (std::size_t dug = 0; dug < std::size(expected); ++dug) {
        store.updateCounter(1, false, "cntr_a");
        EXPECT_EQ(store.findCounter("cntr_a")->value, expected[dug]) << "after " << dug + 1 << " more";
    }
    EXPECT_TRUE(store.findAchievement("ach_a")->unlocked);
    store.saveProgress();
    EXPECT_NE(progressText().find("<cntr_a>2147483647</cntr_a>"), std::string::npos) << progressText();

    test::LogCapture log;
    AchievementStore restored;
    startUp(restored, oneCounter(AchievementCounterAdd, INT32_MAX), true);
    EXPECT_EQ(restored.findCounter("cntr_a")->value, INT32_MAX);
    EXPECT_TRUE(restored.findAchievement("ach_a")->unlocked);
    // Reading 2147483647 back raises no warning, and another add of 2 still stays at the bound.
    EXPECT_TRUE(log.warnings.empty()) << log.warnings.front();
    restored.updateCounter(2, false, "cntr_a");
    EXPECT_EQ(restored.findCounter("cntr_a")->value, INT32_MAX);
}

TEST_F(AchievementStoreTest, SavedProgressPassesThroughTheCounterModesOnLoad) {
    // Saved values go through each counter's mode, except that fixed counters are set.
    startUp(store, progressDefinitions(), true);
    writeProgress("<Progress><Unlocked/><Counters><cntr_dig>3</cntr_dig><depth.best>40</depth.best>"
                  "<cntr_fixed>2</cntr_fixed></Counters></Progress>");
    store.updateCounter(5, false, "cntr_dig");
    store.updateCounter(60, false, "depth.best");
    store.updateCounter(9, true, "cntr_fixed");
    // Loading applies saved values through each mode: add gives 5 + 3 = 8, maximum keeps 60 over
    // 40, and the fixed counter is set to 2 over 9.
    store.loadProgress();
    EXPECT_EQ(store.findCounter("cntr_dig")->value, 8);
    EXPECT_EQ(store.findCounter("depth.best")->value, 60);
    EXPECT_EQ(store.findCounter("cntr_fixed")->value, 2);
}

TEST_F(AchievementStoreTest, WithLocalAchievementsOffNothingIsLoadedOrWrittenButSavedStillFires) {
    writeProgress("<Progress><Unlocked><ach_a/></Unlocked><Counters><cntr_a>50</cntr_a></Counters></Progress>");
    const std::string before = progressText();
    // The file says 50 and unlocked, but with the setting off the store starts at 0 and locked.
    startUp(store, oneCounter(AchievementCounterAdd), false);
    EXPECT_EQ(store.findCounter("cntr_a")->value, 0);
    EXPECT_FALSE(store.findAchievement("ach_a")->unlocked);

    listen(store);
    store.updateCounter(7, false, "cntr_a");
    store.saveProgress();
    // The save leaves the file byte for byte as it was, yet saved still fires. The 7 stays below
    // the threshold of 100, so only progress fires before it.
    EXPECT_EQ(progressText(), before);
    EXPECT_EQ(events, (std::vector<std::string>{"progress ach_a", "saved"}));
}

TEST_F(AchievementStoreTest, ResetZeroesEverythingSavesAndAnnouncesIt) {
    startUp(store, progressDefinitions(), true);
    store.updateCounter(12, false, "cntr_dig");
    store.updateCounter(4, true, "cntr_fixed");
    listen(store);
    // The reset saves before it announces itself. The saved file lists every counter at 0, fixed
    // and spare included, and nothing unlocked.
    store.reset();
    EXPECT_EQ(events, (std::vector<std::string>{"saved", "reset"}));
    for (const Achievement* achievement : store.achievements()) EXPECT_FALSE(achievement->unlocked);
    const std::string text = progressText();
    EXPECT_NE(text.find("<Unlocked/>"), std::string::npos) << text;
    for (const char* zero : {"<cntr_dig>0</cntr_dig>", "<depth.best>0</depth.best>", "<cntr_fixed>0</cntr_fixed>",
                             "<cntr_spare>0</cntr_spare>"})
        EXPECT_NE(text.find(zero), std::string::npos) << zero;
}

struct BrokenProgressCase {
    const char* label;
    std::string text;
    bool unlocked;
    std::int32_t value;
    // Empty means the case must raise no warning at all.
    std::string warning;  // what the one warning says after the file's path; empty: none
};

// Every file refused and every counter dropped is a warning saying why.
TEST_F(AchievementStoreTest, DamagedProgressFileAppliesNothingAndUnknownNamesAreSkipped) {
    // The prefix every refusal of the whole file shares after the path.
    const std::string refused = " cannot be read (";
    // Only 2147483647 and the unknown-names case are accepted. The zero-byte text is 43 characters
    // plus the NUL at index 43, which is why its length is 44.
    const BrokenProgressCase cases[] = {
        {"empty file", "", false, 0, refused + "progress.xml: it is empty)"},
        {"only white space", "\n \n", false, 0, refused + "progress.xml: it is empty but for white space)"},
        {"malformed", "<Progress><Unlocked><ach_a/></Unlocked>", false, 0, refused + "progress.xml(1): "},
        {"no Progress", "<Other><Unlocked><ach_a/></Unlocked></Other>", false, 0,
         refused + "it has no Progress.Unlocked)"},
        {"no Unlocked", "<Progress><Counters><cntr_a>5</cntr_a></Counters></Progress>", false, 0,
         refused + "it has no Progress.Unlocked)"},
        {"no Counters", "<Progress><Unlocked><ach_a/></Unlocked></Progress>", false, 0,
         refused + "it has no Progress.Counters)"},
        {"value not a number", "<Progress><Unlocked/><Counters><cntr_a>many</cntr_a></Counters></Progress>", false, 0,
         ": counter cntr_a \"many\" is no number; it keeps 0"},
        {"control bytes in the value", "<Progress><Unlocked/><Counters><cntr_a>\x01 2</cntr_a></Counters></Progress>",
         false, 0, ": counter cntr_a \"\\x01 2\" is no number; it keeps 0"},
        {"a negative count", "<Progress><Unlocked/><Counters><cntr_a>-5</cntr_a></Counters></Progress>", false, 0,
         ": counter cntr_a -5 is outside 0 to 2147483647; it keeps 0"},
        {"a count beyond 32 bits", "<Progress><Unlocked/><Counters><cntr_a>2147483648</cntr_a></Counters></Progress>",
         false, 0, ": counter cntr_a 2147483648 is outside 0 to 2147483647; it keeps 0"},
        {"the highest count", "<Progress><Unlocked/><Counters><cntr_a>2147483647</cntr_a></Counters></Progress>", true,
         2147483647, ""},
        {"a zero byte", std::string("<Progress><Unlocked/><Counters/></Progress>\0", 44), false, 0,
         refused + "progress.xml(1): zero byte is not allowed"},
        {"unknown names skipped",
         "<Progress><Unlocked><ach_zzz/><ach_a/></Unlocked>"
         "<Counters><cntr_zzz>9</cntr_zzz><cntr_a>5</cntr_a></Counters></Progress>",
         true, 5, ""},
    };
    for (const BrokenProgressCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Removed on each pass, so a refused file is always set aside as corrupt-1.
        std::filesystem::remove(user / "progress.xml.corrupt-1");
        writeProgress(c.text);
        test::LogCapture log;
        AchievementStore local;
        startUp(local, oneCounter(AchievementCounterAdd), true);
        EXPECT_EQ(local.findAchievement("ach_a")->unlocked, c.unlocked);
        EXPECT_EQ(local.findCounter("cntr_a")->value, c.value);
        // Unknown names in a progress file are skipped, and no counter is made for them the way
        // updateCounter makes one.
        EXPECT_FALSE(local.hasCounter("cntr_zzz"));
        if (c.warning.empty()) {
            EXPECT_TRUE(log.warnings.empty()) << log.warnings.front();
            continue;
        }
        ASSERT_FALSE(log.warnings.empty());
        // The warning must start with the full path of progress.xml.
        const std::string expected = (user / "progress.xml").string() + c.warning;
        EXPECT_NE(log.warnings[0].find(expected), std::string::npos) << log.warnings[0] << "\nnot: " << expected;
    }
}

TEST_F(AchievementStoreTest, ADamagedProgressFileIsKeptAsideTheBackupReadAndNeverWrittenOver) {
    startUp(store, oneCounter(AchievementCounterAdd), true);
    store.updateCounter(3, false, "cntr_a");
    // The first save holds 3. The second, holding 7, turns the first into the backup.
    store.saveProgress();
    store.updateCounter(4, false, "cntr_a");
    store.saveProgress();
    const std::string good = progressText();
    // Zero bytes, half as long as the good file.
    const std::string damaged = std::string(good.size() / 2, '\0');
    writeProgress(damaged);

    AchievementStore next;
    startUp(next, oneCounter(AchievementCounterAdd), true);
    // The damaged file is set aside as corrupt-1 and the backup's 3 is used.
    EXPECT_EQ(next.findCounter("cntr_a")->value, 3) << "the backup's progress";
    EXPECT_EQ(user.read("progress.xml.corrupt-1"), damaged);

    next.updateCounter(1, false, "cntr_a");
    next.saveProgress();
    // The save writes 4 without touching corrupt-1.
    EXPECT_NE(progressText().find("<cntr_a>4</cntr_a>"), std::string::npos);
    EXPECT_EQ(user.read("progress.xml.corrupt-1"), damaged);

    // A file damaged while the game runs is moved aside, not rotated over the backup.
    writeProgress("<Progress><Unlocked>");
    next.saveProgress();
    // The file damaged mid-run goes to corrupt-2, and the backup still holds a readable file.
    EXPECT_EQ(user.read("progress.xml.corrupt-2"), "<Progress><Unlocked>");
    EXPECT_NE(user.read("progress.xml.backup").find("<cntr_a>"), std::string::npos);
}

TEST_F(AchievementStoreTest, AHostileOrTooLargeProgressFileIsKeptAsideAndTheBackupRead) {
    startUp(store, oneCounter(AchievementCounterAdd), true);
    store.updateCounter(3, false, "cntr_a");
    store.saveProgress();
    store.saveProgress();  // the first save becomes the backup
    std::vector<test::HostileXml> hostile = test::hostileXml("Progress");
    hostile.push_back({"over a megabyte",
                       "<Progress><Unlocked/><Counters><cntr_a>5</cntr_a>" + std::string(std::size_t(1) << 20, ' ') +
                           "</Counters></Progress>",
                       "File too large: "});
    // Each shape should be set aside whole as corrupt-1 and the backup's 3 used. Two warnings are
    // expected: first the reason, then the fall back to the backup.
    for (const test::HostileXml& shape : hostile) {
        SCOPED_TRACE(shape.what);
        std::filesystem::remove(user / "progress.xml.corrupt-1");
        writeProgress(shape.text);
        test::LogCapture log;
        AchievementStore next;
        startUp(next, oneCounter(AchievementCounterAdd), true);
        EXPECT_EQ(next.findCounter("cntr_a")->value, 3) << "the backup's progress";
        EXPECT_TRUE(user.read("progress.xml.corrupt-1") == shape.text) << "kept whole";
        ASSERT_EQ(log.warnings.size(), 2u);
        EXPECT_NE(log.warnings[0].find(shape.reason), std::string::npos) << log.warnings[0];
        EXPECT_NE(log.warnings[1].find("progress.xml could not be read; the progress of its backup is used"),
                  std::string::npos)
            << log.warnings[1];
    }
}

// A folder in the progress file's place was said nothing of at start, only when the save
// at the end failed: it is a warning at once, and the backup's progress is used.
TEST_F(AchievementStoreTest, AFolderAtTheProgressFileIsAWarningAtStart) {
    startUp(store, oneCounter(AchievementCounterAdd), true);
    store.updateCounter(3, false, "cntr_a");
    store.saveProgress();
    store.saveProgress();
    const std::filesystem::path file = user / AchievementStore::ProgressFileName;
    std::filesystem::remove(file);
    // A folder where progress.xml belongs.
    std::filesystem::create_directory(file);
    test::LogCapture log;
    AchievementStore next;
    startUp(next, oneCounter(AchievementCounterAdd), true);
    EXPECT_EQ(next.findCounter("cntr_a")->value, 3) << "the backup's progress";
    EXPECT_TRUE(std::filesystem::is_directory(file)) << "left in place";
    ASSERT_EQ(log.warnings.size(), 2u) << testing::PrintToString(log.warnings);
    EXPECT_NE(log.warnings[0].find(file.string() + " is a folder, not a file; it is left in place"), std::string::npos)
        << log.warnings[0];
    EXPECT_NE(log.warnings[1].find("progress.xml could not be read; the progress of its backup is used"),
              std::string::npos)
        << log.warnings[1];
    // Removes the folder made in the file's place.
    std::filesystem::remove(file);
}

TEST_F(AchievementStoreTest, SaveReplacesTheProgressFileWholeInsteadOfRewritingIt) {
    startUp(store, oneCounter(AchievementCounterAdd), true);
    store.updateCounter(1, false, "cntr_a");
    store.saveProgress();
    const std::string first = progressText();
    // A second name for the old file: a rewrite in place would change it too.
    std::filesystem::create_hard_link(user / AchievementStore::ProgressFileName, user / "earlier.xml");
    // The value goes from 1 to 2. earlier.xml keeps the old 1, which shows progress.xml is a new
    // file and not the old one rewritten.
    store.updateCounter(1, false, "cntr_a");
    store.saveProgress();
    EXPECT_EQ(user.read("earlier.xml"), first);
    EXPECT_NE(progressText().find("<cntr_a>2</cntr_a>"), std::string::npos);
}

TEST(ShippedAchievementsTest, GeneratedDefinitionsCoverTheCountersTheGameRaises) {
    test::TempFolder user;
    test::ScopedEnv userEnv{"ZOR_USER_DIR", user.path().string()};
    // Loads the shipped definitions from the bundled game data folder, not the fixture's.
    initFileSystem("BundlePC");
    AchievementStore store;
    store.loadDefinitions();

    // The names listed here come to 21, which is the total checked below, so the shipped file
    // defines exactly these.
    for (const char* name : {"cntr_destroy_blocks", "cntr_depth_reached", "cntr_found_secrets", "cntr_crushed_enemies",
                             "cntr_turtle_soup", "cntr_sequence_breaker", "cntr_sell_resources_mireth",
                             "cntr_sell_resources_deepvault", "cntr_sell_resources_quellox", "cntr_mireth",
                             "cntr_deep_vault", "cntr_quellox", "cntr_fully_loaded", "cntr_defeat_boss",
                             "cntr_clear_time_gold", "cntr_clear_cash_gold", "cntr_clear_orbs_gold",
                             "cntr_clear_death_gold", "cntr_clear_all_gold", "cntr_buy_from_wenna",
                             "cntr_buy_from_brannoc"})
        EXPECT_TRUE(store.hasCounter(name)) << name;
    EXPECT_EQ(store.findCounter("cntr_depth_reached")->mode, AchievementCounterMaximum);
    EXPECT_TRUE(store.findCounter("cntr_depth_reached")->storeStat);
    const Achievement* first = store.findAchievement("ach_first_crumbs");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->counter->name, "cntr_destroy_blocks");
    EXPECT_EQ(first->threshold, 100);
    // Every achievement names a declared counter, so loading made no counter of its own.
    EXPECT_EQ(store.counters().size(), 21u);
}

} // namespace
} // namespace zor
