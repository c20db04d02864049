// The front end's rules without a screen: the credits file lines and layout, the credits
// file's language, the end-of-game ranks and the time played as shown.

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Framework/core/io/Files.h"
#include "Framework/graphics/font/FontSet.h"
#include "Framework/store/AchievementStore.h"
#include "Framework/store/LeaderboardDefinitions.h"
#include "game/ui/frontend/CreditsText.h"
#include "game/ui/frontend/EndStatistics.h"
#include "game/ui/frontend/TimePlayed.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

namespace fs = std::filesystem;

// Leading "$" letter-and-argument pairs are taken as commands, and the rest is the text. "$c" with
// no argument is no command, so the whole line stays text.
TEST(CreditsLine, CommandsThenText) {
    const CreditsLine both = parseCreditsLine("$f medium $a nw Halvard Quennel");
    ASSERT_EQ(both.commands.size(), 2u);
    EXPECT_EQ(both.commands[0].letter, 'f');
    EXPECT_EQ(both.commands[0].argument, "medium");
    EXPECT_EQ(both.commands[1].letter, 'a');
    EXPECT_EQ(both.commands[1].argument, "nw");
    EXPECT_EQ(both.text, "Halvard Quennel");
    const CreditsLine lone = parseCreditsLine("$c 2");
    ASSERT_EQ(lone.commands.size(), 1u);
    EXPECT_EQ(lone.text, "");
    EXPECT_TRUE(parseCreditsLine("$c").commands.empty()) << "too short for a command";
    EXPECT_EQ(parseCreditsLine("$c").text, "$c");
    EXPECT_EQ(parseCreditsLine("").text, "");
}

class CreditsLayoutTest : public ::testing::Test {
protected:
    // Every layout test reads from the "BundlePC" file system and loads its fonts from "Fonts".
    CreditsLayoutTest() {
        initFileSystem("BundlePC");
        fonts->load("Fonts");
    }
    std::shared_ptr<FontSet> fonts = std::make_shared<FontSet>();
};

// A file of random bytes named no font, and rolled nothing without a word: the first line
// of text before any font is told, naming the file and the line, once.
TEST_F(CreditsLayoutTest, TextBeforeAnyFontIsToldOnceNamingTheFileAndTheLine) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"random bytes", {"", "\x8f\x01q$%", "\xff\xfe more"},
         {"credits.xx line 2: text before the first font (\"$f <font>\") is left out, as is all such text"}},
        {"blank lines before the font", {"", "", "$f medium Title", "text"}, {}},
        {"an unknown font, told by its own warning", {"$f nosuchfont after", "more"},
         {"credits.xx: no font 'nosuchfont'; its lines are left out"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture log;
        // Width 400 and height 300 are the layout's area, and "credits.xx" is the name the
        // warnings give.
        CreditsLayout layout(fonts.get(), 400.0f, 300.0f, "credits.xx");
        for (const std::string& line : c.lines) layout.addFileLine(line);
        // The count of warnings must match exactly, and each one is matched by substring in order.
        ASSERT_EQ(log.warnings.size(), c.warnings.size()) << ::testing::PrintToString(log.warnings);
        for (std::size_t i = 0; i < c.warnings.size(); ++i)
            EXPECT_NE(log.warnings[i].find(c.warnings[i]), std::string::npos) << log.warnings[i];
    }
}

TEST_F(CreditsLayoutTest, ColumnsRowsAndDroppedLines) {
    CreditsLayout layout(fonts.get(), 400.0f, 300.0f, "test");
    layout.addFileLine("before any font");
    EXPECT_TRUE(layout.rows().empty()) << "dropped before the first font";
    layout.addFileLine("$f medium $a w Title");
    EXPECT_EQ(layout.anchor(), CompassAnchor::West);
    ASSERT_EQ(layout.rows().size(), 1u);
    layout.addFileLine("$c x");
    EXPECT_EQ(layout.columns(), 1) << "no integer keeps the count";
    layout.addFileLine("$c 0");
    EXPECT_EQ(layout.columns(), 1) << "0 or less is 1";
    // Three rows: the title, plus one empty cell each for "$c x" and "$c 0".
    EXPECT_EQ(layout.rows().size(), 3u) << "each command line adds an empty cell";
    // With two columns, "one" and "two" share row 3 and "three" starts row 4 lower down.
    layout.addFileLine("$c 2 one");
    layout.addFileLine("two");
    layout.addFileLine("three");
    ASSERT_EQ(layout.rows().size(), 5u);
    EXPECT_EQ(layout.rows()[3].items.size(), 2u);
    EXPECT_EQ(layout.rows()[4].items.size(), 1u);
    EXPECT_GT(layout.rows()[4].y, layout.rows()[3].y);
    // This is the bottom edge of the last row before the blank line is added.
    const float before = layout.rows().back().y + layout.rows().back().height;
    layout.addFileLine("$c 1");
    layout.addFileLine("");
    EXPECT_GE(layout.rows().back().height, float(fonts->require("medium").lineHeight)) << "a blank line is a line high";
    EXPECT_GT(layout.rows().back().y, before - 1.0f);
    // Lines after an unknown font are dropped silently; only the font line itself warns.
    layout.addFileLine("$f nosuchfont after");
    const std::size_t count = layout.rows().size();
    layout.addFileLine("still dropped");
    EXPECT_EQ(layout.rows().size(), count) << "an unknown font drops lines, no throw";
    // Cells are placed once after all lines, with no throw expected.
    layout.placeCells();
}

TEST(CreditsFile, LanguageThenFallbackAndNoPathsOutOfTheFolder) {
    initFileSystem("BundlePC");
    // "de" is found. "xx" and a path-like language fall back to "en", and a path-like fallback
    // gives "".
    EXPECT_EQ(creditsFileName("de", "en"), "Language/credits.de");
    EXPECT_EQ(creditsFileName("xx", "en"), "Language/credits.en");
    EXPECT_EQ(creditsFileName("../../etc", "en"), "Language/credits.en");
    EXPECT_EQ(creditsFileName("xx", "../x"), "");
}

// A credits file that cannot be read ended the game ("Not a regular file", rc 255). It is a
// warning naming it and why, and the fallback language's roll is shown; with neither, an
// empty roll.
TEST(CreditsFile, OneThatCannotBeReadIsAWarningAndTheFallbacksRollIsShown) {
    // A temporary folder becomes the file system root, with a readable "en" file and a "de" entry
    // reshaped per case.
    test::TempFolder gameData;
    initFileSystem(gameData.path().string());
    gameData.write("Language/credits.en", "$f medium Quarry\nthanks\n");
    const fs::path german = gameData.path() / "Language/credits.de";
    struct Shape {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* why;
    };
    // The four shapes are a folder, a named pipe, a symlink to a device, and a file one byte over
    // MaxReadFileSize.
    const Shape shapes[] = {
        {"a folder", [](const fs::path& path) { fs::create_directory(path); }, "it is a folder"},
        {"a named pipe", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "it is no regular file (a named pipe or a device)"},
        {"a device", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); },
         "it is no regular file (a named pipe or a device)"},
        {"over 512 MiB",
         [](const fs::path& path) {
             std::ofstream(path) << "Dank\n";
             fs::resize_file(path, MaxReadFileSize + 1);
         },
         "it holds 536870913 bytes, more than 536870912"},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        // The previous shape is removed first, since the next one needs the path free.
        fs::remove_all(german);
        shape.make(german);
        test::LogCapture log;
        std::string file;
        // The fallback's lines come back without their newlines, and `file` names the fallback.
        EXPECT_EQ(readCreditsLines("de", "en", file), (std::vector<std::string>{"$f medium Quarry", "thanks"}));
        EXPECT_EQ(file, "Language/credits.en");
        ASSERT_EQ(log.warnings.size(), 1u);
        EXPECT_NE(log.warnings[0].find("The credits " + german.string() + " cannot be read (" + shape.why +
                                       "); those of Language/credits.en are shown"),
                  std::string::npos)
            << log.warnings[0];

        // The fallback's own so shaped: nothing to show, and still no end.
        log.warnings.clear();
        // With the broken file as its own fallback, the result is an empty roll with a single
        // warning and an empty file name.
        EXPECT_TRUE(readCreditsLines("de", "de", file).empty());
        EXPECT_EQ(file, "");
        ASSERT_EQ(log.warnings.size(), 1u);
        EXPECT_NE(log.warnings[0].find("; the roll is empty"), std::string::npos) << log.warnings[0];
    }
    fs::remove_all(german);
    gameData.write("Language/credits.de", "Dank\n");
    std::string file;
    EXPECT_EQ(readCreditsLines("de", "en", file), std::vector<std::string>{"Dank"});
    EXPECT_EQ(file, "Language/credits.de");
    // The file system root is set back to "BundlePC" for the tests that follow.
    initFileSystem("BundlePC");
}

TEST(EndStatistics, ThresholdsOfEachValue) {
    struct Case {
        double seconds;
        int experience, orbs, deaths;
        StatisticsRanks ranks;
    };
    // The cases sit on the rank boundaries: 9000 s is gold and 9001 s silver, 18000 s silver and
    // 18001 s bronze. Deaths work the same way: 0 is gold, 1 and 10 are silver, 11 is bronze.
    const Case cases[] = {
        {9000.0, 20000, 150, 0, {RankGold, RankGold, RankGold, RankGold}},
        {9001.0, 19999, 149, 10, {RankSilver, RankSilver, RankSilver, RankSilver}},
        {18000.0, 15000, 100, 1, {RankSilver, RankSilver, RankSilver, RankSilver}},
        {18001.0, 14999, 99, 11, {RankBronze, RankBronze, RankBronze, RankBronze}},
    };
    for (const Case& c : cases) {
        GameSession::ProfileSlot slot;
        slot.timePlayed = c.seconds;
        slot.totalExperience = c.experience;
        slot.totalOrbs = c.orbs;
        slot.deaths = c.deaths;
        EXPECT_EQ(rankStatistics(slot), c.ranks) << c.seconds;
    }
    EXPECT_STREQ(starSpriteName(RankGold), "star_gold");
    EXPECT_STREQ(starSpriteName(RankBronze), "star_bronze");
}

// Over the program's own stores with the shipped definitions: what went up and what was sent.
TEST(EndStatistics, GoldsRaiseTheirCountersAndEveryGoldAlsoTheMasterBoard) {
    // The shipped achievement and leaderboard definitions are loaded into the program's global
    // stores.
    initFileSystem("BundlePC");
    loadAchievementDefinitions();
    loadLeaderboardDefinitions();
    std::vector<std::pair<std::string, LeaderboardScoreRecord>> uploads;
    // Every score upload is recorded with its board's name.
    const EventConnection connection = leaderboardDefinitions().leaderboardScoreUpload().connect(
        &uploads, [](std::vector<std::pair<std::string, LeaderboardScoreRecord>>* list,
                     const LeaderboardDefinition& board, const LeaderboardScoreRecord& record) {
            list->push_back({board.name, record});
        });
    const char* const counters[] = {"cntr_defeat_boss",      "cntr_clear_time_gold", "cntr_clear_cash_gold",
                                    "cntr_clear_orbs_gold",  "cntr_clear_death_gold", "cntr_clear_all_gold"};
    // A counter that is missing reads as -1.
    const auto values = [&] {
        std::map<std::string, int> now;
        for (const char* name : counters) {
            const AchievementCounter* counter = localAchievements().findCounter(name);
            now[name] = counter ? counter->value : -1;
        }
        return now;
    };
    struct Case {
        const char* what;
        double seconds;
        int experience, orbs, deaths;
        std::vector<std::string> raised;  // besides "cntr_defeat_boss", raised every time
        std::vector<std::string> boards;
        std::int32_t score;
    };
    // "four golds": 11220.7 - 3600 = 7620.7 s is a gold time and scores 7620. At 11220.7 s the
    // time is silver and the score is 11220, and only then is "Master" absent.
    const Case cases[] = {
        {"four golds", 11220.7 - 3.0 * 3600.0 + 2.0 * 3600.0, 20000, 150, 0,
         {"cntr_clear_time_gold", "cntr_clear_cash_gold", "cntr_clear_orbs_gold", "cntr_clear_death_gold",
          "cntr_clear_all_gold"},
         {"Master", "Completion"},
         7620},
        {"three golds, a silver time", 11220.7, 20000, 150, 0,
         {"cntr_clear_cash_gold", "cntr_clear_orbs_gold", "cntr_clear_death_gold"},
         {"Completion"},
         11220},
        {"no gold", 20000.0, 100, 3, 40, {}, {"Completion"}, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uploads.clear();
        // The stores keep their counts across cases, so each case compares against a fresh
        // snapshot.
        const std::map<std::string, int> before = values();
        GameSession::ProfileSlot slot;
        slot.timePlayed = c.seconds;
        slot.totalExperience = c.experience;
        slot.totalOrbs = c.orbs;
        slot.deaths = c.deaths;
        const StatisticsRanks ranks = awardStatistics(slot);
        std::map<std::string, int> expected = before;
        ++expected["cntr_defeat_boss"];
        for (const std::string& name : c.raised) ++expected[name];
        EXPECT_EQ(values(), expected);
        std::vector<std::string> boards;
        for (const auto& [board, record] : uploads) {
            boards.push_back(board);
            EXPECT_EQ(record.score, c.score) << board << ": whole seconds played";
        }
        EXPECT_EQ(boards, c.boards);
        ASSERT_FALSE(uploads.empty());
        // The ranks ride along as the last upload's details.
        EXPECT_EQ(uploads.back().second.details, std::vector<std::int32_t>(ranks.begin(), ranks.end()))
            << "the ranks go with the score";
    }
}

TEST(TimePlayed, HoursAndMinutesTwoDigitsAtLeast) {
    // 3930 s is 65 minutes, shown as "01:05". 11220.7 s is 3 h 7 min and 0.7 s, shown as "03:07".
    EXPECT_EQ(formatTimePlayed(3930.0), "01:05");
    EXPECT_EQ(formatTimePlayed(125.0 * 3600.0), "125:00");
    EXPECT_EQ(formatTimePlayed(11220.7), "03:07");
    EXPECT_EQ(formatTimePlayed(0.0), "00:00");
    EXPECT_EQ(formatTimePlayed(-5.0), "00:00");
}

TEST(TimePlayed, ATimeNoCountCanHoldShowsTheLongestASessionKeeps) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double seconds;
        const char* shown;
    };
    // 999999999 seconds are 277777 hours and 46 minutes.
    const Case cases[] = {{1e300, "277777:46"}, {inf, "277777:46"}, {-inf, "00:00"},
                          {std::nan(""), "00:00"}, {-1e300, "00:00"}, {999999999.0, "277777:46"}};
    // Huge values and infinity are capped at 277777:46, while -inf, NaN and negatives show
    // "00:00".
    for (const Case& c : cases) EXPECT_EQ(formatTimePlayed(c.seconds), c.shown) << c.seconds;
}

} // namespace
} // namespace zor
