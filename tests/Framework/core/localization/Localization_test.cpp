#include "Framework/core/Errors.h"
#include "Framework/core/commands/Commands.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/localization/LanguageTable.h"
#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/localization/LocalizedFileName.h"
#include "Framework/core/localization/LocalizedFormat.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "tests/support/common/EncodedXml.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zor {
namespace {

TEST(LanguageTableTest, EntriesAreTwoOrThreeTabSeparatedFields) {
    const std::vector<std::string> lines = {
        "greeting\tHello",
        "gap\t\tText after two tabs",
        "\tlead\tA tab at the start",
        "noted\tText\tNote for translators",
        "four\ta\tb\tc",
        "lonely",
        "# comment\tnot an entry",
        " #blank first\tis an entry",
        "   \t  ",
        "",
        "quoted\t\"Line one\\nline two\"",
        "inner\tsay \"hi\" \\\\n",
        "\"\"\tempty id",
        "q\t\"",
        " spaced \t text ",
        "greeting\tSecond greeting loses",
        "crlf\tkept\r",
    };
    LanguageTable table;
    table["already"] = "there";
    const std::vector<SkippedTableLine> skipped = readLanguageTable(lines, table);
    const std::vector<std::pair<std::size_t, std::string>> told = {
        {3, "an empty id"},
        {5, "4 fields or more: more than id, text and note"},
        {6, "1 field: an id without a text (fields are separated by tabs)"},
        {13, "an empty id"},
        {16, "the id greeting comes again (first on line 1); the first is kept"},
    };
    ASSERT_EQ(skipped.size(), told.size()) << "a lost line is a text shown as missing: the caller tells which";
    for (std::size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(skipped[i].line, told[i].first);
        EXPECT_EQ(skipped[i].reason, told[i].second);
    }

    const std::pair<const char*, std::optional<std::string>> expected[] = {
        {"greeting", "Hello"},
        {"gap", "Text after two tabs"},
        {"lead", std::nullopt},  // the line's fields shifted would have made its text the id
        {"noted", "Text"},
        {"four", std::nullopt},
        {"lonely", std::nullopt},
        {"# comment", std::nullopt},
        {" #blank first", "is an entry"},
        {"quoted", "Line one\nline two"},
        {"inner", "say \"hi\" \\\n"},
        {"", std::nullopt},
        {"q", "\""},
        {" spaced ", " text "},
        {"crlf", "kept\r"},
        {"already", "there"},
    };
    for (const auto& [id, text] : expected) {
        const auto found = table.find(id);
        if (!text) {
            EXPECT_EQ(found, table.end()) << id;
        } else {
            ASSERT_NE(found, table.end()) << id;
            EXPECT_EQ(found->second, *text) << id;
        }
    }
    EXPECT_EQ(table.size(), 10u);
}

// A game data folder with language tables and the two language settings.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        initFileSystem(gameData.path().string());
        settings.declare("Language.Custom", "", std::string(""), SettingPermanent, SettingPublic);
        settings.declare("Language.Fallback", "", std::string("en"), SettingTemporary, SettingInternal);
        gameData.write("Language/en.csv", "# English\nmenu_quit\tQuit\nui_money\t%1% silver\n"
                                          "ui_depth\t%2% at %1%\nbad_format\t%1 left open\n");
        gameData.write("Language/sv.csv", "menu_quit\tAvsluta\n");
        gameData.write("Language/ja.csv", "menu_quit\tQ\n");
        gameData.write("Language/de.csv", "");
        gameData.write("Language/ru.csv", "# no entries yet\n");
    }

    // A value as start-up reads it from the user's file, which tells no listener: a set
    // would reach the handler of the start before, which follows the language set.
    void readAtStartUp(const std::string& key, const std::string& value) { settings.correctValue(key, value); }

    // A new handler, as start-up makes it.
    LocalizationHandler& startLocalization() {
        localization.reset();
        localization.emplace();
        localization->init("Language");
        return *localization;
    }

    test::TempFolder gameData;
    test::TempFolder user;
    test::ScopedEnv userEnv{"ZOR_USER_DIR", user.path().string()};
    test::ScopedEnv lcAll{"LC_ALL", ""};
    test::ScopedEnv lcMessages{"LC_MESSAGES", ""};
    test::ScopedEnv lang{"LANG", ""};
    SettingsHandler settings;
    std::optional<LocalizationHandler> localization;
};

TEST_F(LocalizationTest, TheFirstLanguageIsTheCustomOneThenTheSystemOneThenTheFallback) {
    struct Case {
        const char* custom;
        const char* locale;
        const char* fallback;
        const char* chosen;
    };
    const Case cases[] = {
        {"sv", "ja_JP.UTF-8", "en", "sv"},
        {"", "sv_SE.UTF-8", "en", "sv"},
        {"xx", "ja_JP.UTF-8", "en", "ja"},
        {"", "nl_NL.UTF-8", "sv", "sv"},
        {"", "C.UTF-8", "en", "en"},
        {"", "", "en", "en"},
        // A table without entries is refused (with a warning), and an empty file is none.
        {"ru", "", "en", "en"},
        {"de", "", "en", "en"},
        // A region falls back to its language.
        {"sv-FI", "", "en", "sv"},
        // Codes are names, never paths.
        {"../Language/sv", "", "en", "en"},
        {"/tmp/sv", "", "en", "en"},
    };
    for (const Case& c : cases) {
        readAtStartUp("Language.Custom", c.custom);
        readAtStartUp("Language.Fallback", c.fallback);
        test::ScopedEnv locale("LANG", c.locale);
        EXPECT_EQ(startLocalization().currentLanguage(), c.chosen) << c.custom << " " << c.locale << " " << c.fallback;
    }
    {
        test::ScopedEnv messages("LC_MESSAGES", "ja_JP");
        test::ScopedEnv locale("LANG", "sv_SE");
        readAtStartUp("Language.Custom", "");
        EXPECT_EQ(startLocalization().currentLanguage(), "ja");
    }
}

TEST_F(LocalizationTest, WithoutAnyTableStartUpFailsNamingTheDefaultTable) {
    const std::string folder = (gameData.path() / "Language").string();
    const std::pair<const char*, std::string> fallbacks[] = {
        {"nl", folder + "/nl.csv: it does not exist"},
        {"", "\"\": it is no language code (1 to 16 letters, '-' and '_')"},
        {"-", folder + "/-.csv: it does not exist"},
        {"../Language/en", "\"../Language/en\": it is no language code (1 to 16 letters, '-' and '_')"},
    };
    for (const auto& [fallback, named] : fallbacks) {
        readAtStartUp("Language.Fallback", fallback);
        try {
            startLocalization();
            ADD_FAILURE() << "no error for fallback " << fallback;
        } catch (const CheckReleaseError& error) {
            EXPECT_EQ(std::string(error.what()), "Default language file not present: " + named);
        }
    }
}

// The shapes a table can be found in that give no text: each is named with the file and why.
// The default table so shaped ends the start as broken game data does; a chosen one, also
// chosen in the menu during a game, is a warning and the language stays (at start, the
// default), never the end of the game.
TEST_F(LocalizationTest, ATableThatCannotBeReadIsNamedWithWhyAndNeverEndsAGameItWasChosenIn) {
    const std::string folder = (gameData.path() / "Language").string();
    const std::string english = "menu_quit\tQuit\n";
    struct Shape {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        std::string why;
    };
    const Shape shapes[] = {
        {"an empty file", [](const std::filesystem::path& path) { std::ofstream(path).flush(); }, "it is empty"},
        {"a link that leads nowhere",
         [](const std::filesystem::path& path) { std::filesystem::create_symlink(path.string() + ".gone", path); },
         "it is a link that leads nowhere"},
        {"links that loop",
         [](const std::filesystem::path& path) {
             std::filesystem::create_symlink(path.string() + ".loop", path);
             std::filesystem::create_symlink(path, path.string() + ".loop");
         },
         "its links loop"},
        {"a folder", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); },
         "it is a folder"},
        {"a named pipe", [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "it is no regular file (a named pipe or a device)"},
        {"a device", [](const std::filesystem::path& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "it is no regular file (a named pipe or a device)"},
        {"over 512 MiB",
         [](const std::filesystem::path& path) {
             std::ofstream(path) << "menu_quit\tQ\n";
             std::filesystem::resize_file(path, MaxReadFileSize + 1);
         },
         "it holds 536870913 bytes, more than 536870912"},
    };
    const auto remove = [&](const std::string& code) {
        for (const char* suffix : {".csv", ".csv.gone", ".csv.loop"})
            std::filesystem::remove_all(gameData.path() / "Language" / (code + suffix));
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        // Chosen: at start the default is used, in the menu the language stays.
        remove("sv");
        shape.make(gameData.path() / "Language/sv.csv");
        readAtStartUp("Language.Custom", "sv");
        {
            test::LogCapture log;
            EXPECT_EQ(startLocalization().currentLanguage(), "en");
            EXPECT_FALSE(localization->setLanguage("sv"));
            EXPECT_EQ(localization->currentLanguage(), "en");
            EXPECT_EQ(localization->getLine("menu_quit"), "Quit");
            const std::string warning = "The language table " + folder + "/sv.csv is not used: " + shape.why;
            ASSERT_EQ(log.warnings.size(), 2u) << ::testing::PrintToString(log.warnings);
            for (const std::string& line : log.warnings) EXPECT_NE(line.find(warning), std::string::npos) << line;
        }
        // The default: the start fails, naming it.
        readAtStartUp("Language.Custom", "");
        remove("en");
        shape.make(gameData.path() / "Language/en.csv");
        try {
            startLocalization();
            ADD_FAILURE() << "no error";
        } catch (const CheckReleaseError& error) {
            // There, though no table: "not present" would send the reader to look for a file that is there.
            EXPECT_EQ(std::string(error.what()), "Could not read language table " + folder + "/en.csv: " + shape.why);
        }
        remove("en");
        gameData.write("Language/en.csv", english);
    }
    // Without a language folder at all, the folder is named.
    std::filesystem::remove_all(gameData.path() / "Language");
    try {
        startLocalization();
        ADD_FAILURE() << "no error";
    } catch (const CheckReleaseError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Default language file not present: " + folder + "/en.csv: there is no folder " + folder);
    }
}

// A chosen language whose table has gone is told; the system's language without a table
// (the game has few) is no fault and is not.
TEST_F(LocalizationTest, AChosenLanguageWithoutATableIsToldTheSystemsIsNot) {
    test::LogCapture log;
    test::ScopedEnv locale("LANG", "fr_FR.UTF-8");
    readAtStartUp("Language.Custom", "it");
    EXPECT_EQ(startLocalization().currentLanguage(), "en");
    ASSERT_EQ(log.warnings.size(), 1u) << ::testing::PrintToString(log.warnings);
    EXPECT_NE(log.warnings[0].find("The language table " + (gameData.path() / "Language/it.csv").string() +
                                   " is not used: it does not exist"),
              std::string::npos)
        << log.warnings[0];
}

// A skipped line is a text the game shows as missing: one warning names the file, each line
// and what is wrong with it. Only a line of one field is told that fields are separated by
// tabs: an empty or a repeated id was blamed on tabs as well, which sent the translator
// looking for a tab that was there.
TEST_F(LocalizationTest, EachSkippedLineIsNamedWithWhatIsWrongInOneWarning) {
    const struct {
        const char* what;
        const char* table;
        const char* told;  // after the path
    } cases[] = {
        {"wrong numbers of fields",
         "menu_quit\tAvsluta\nui_money %1% silver\n# note\nui_depth\t%1%\tnote\textra\n\nui_lonely\n",
         ": 3 lines skipped (line 2: 1 field: an id without a text (fields are separated by tabs); line 4: 4 fields or "
         "more: more than id, text and note; line 6: 1 field: an id without a text (fields are separated by tabs))"},
        {"an empty id", "menu_quit\tAvsluta\n\tTom\n\"\"\tTom\n",
         ": 2 lines skipped (line 2: an empty id; line 3: an empty id)"},
        {"a repeated id", "menu_quit\tAvsluta\nui_money\t%1% silver\n\nmenu_quit\tSluta\n",
         ": 1 line skipped (line 4: the id menu_quit comes again (first on line 1); the first is kept)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gameData.write("Language/sv.csv", c.table);
        readAtStartUp("Language.Custom", "sv");
        test::LogCapture log;
        EXPECT_EQ(startLocalization().currentLanguage(), "sv");
        EXPECT_EQ(localization->getLine("menu_quit"), "Avsluta");
        ASSERT_EQ(log.warnings.size(), 1u) << ::testing::PrintToString(log.warnings);
        EXPECT_NE(log.warnings[0].find((gameData.path() / "Language/sv.csv").string() + c.told), std::string::npos)
            << log.warnings[0];
    }
}

// A table in another encoding was taken as a table of no line: the game started and showed
// "!LINE MISSING!" for every text, without a word. Text that is no UTF-8, or no line at all,
// is refused: the player's language with a warning naming the file and why (the default
// language is used), the default language as the game data is, with a fatal error.
TEST_F(LocalizationTest, ATableThatIsNoUtf8TextOrHoldsNoLineIsRefused) {
    const std::string english = "menu_quit\tQuit\nui_money\t%1% silver\n";
    struct Case {
        std::string what;
        std::string bytes;
        std::string why;
    };
    std::vector<Case> cases;
    for (const test::TextEncoding& encoding : test::ForeignEncodings)
        cases.push_back({encoding.name, test::encodeText(english, encoding),
                         encoding.byteOrderMark
                             ? std::string("byte-order mark of ") + encoding.name +
                                   " is not allowed (language tables are read as UTF-8) at offset 0"
                             : "zero byte is not allowed (language tables are read as UTF-8) at offset "});
    cases.push_back({"malformed UTF-8", "menu_quit\tAvsluta\nui_money\t%1% \xC0\xAF\n", "malformed UTF-8 at offset 31"});
    cases.push_back({"no line", "# nothing yet\n\nlonely\n", "it holds no line"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gameData.write("Language/sv.csv", c.bytes);
        gameData.write("Language/en.csv", english);
        readAtStartUp("Language.Custom", "sv");
        const std::string path = (gameData.path() / "Language/sv.csv").string();
        {
            test::LogCapture log;
            EXPECT_EQ(startLocalization().currentLanguage(), "en");
            ASSERT_EQ(log.warnings.size(), 1u);
            EXPECT_NE(log.warnings[0].find("The language table " + path + " is not used: " + c.why), std::string::npos)
                << log.warnings[0];
            EXPECT_EQ(localization->getLine("menu_quit"), "Quit");
            // Chosen in the menu, it is refused the same way, and the language stays.
            EXPECT_FALSE(localization->setLanguage("sv"));
            EXPECT_EQ(localization->currentLanguage(), "en");
            EXPECT_EQ(log.warnings.size(), 2u);
        }
        gameData.write("Language/en.csv", c.bytes);
        readAtStartUp("Language.Custom", "");
        try {
            startLocalization();
            ADD_FAILURE() << "no error";
        } catch (const CheckReleaseError& error) {
            const std::string expected = "Could not read language table " +
                                         (gameData.path() / "Language/en.csv").string() + ": " + c.why;
            EXPECT_EQ(std::string(error.what()).substr(0, expected.size()), expected);
        }
    }
}

TEST_F(LocalizationTest, SettingALanguageReplacesTheTableOnlyWhenOneLoads) {
    LocalizationHandler& handler = startLocalization();
    ASSERT_EQ(handler.currentLanguage(), "en");
    EXPECT_TRUE(handler.breaksAtSpaces());
    EXPECT_EQ(handler.getLine("menu_quit"), "Quit");
    EXPECT_EQ(handler.getLine("no_such_line"), "!LINE MISSING!");
    EXPECT_EQ(handler.findLine("no_such_line"), nullptr);

    const std::tuple<const char*, bool, const char*> steps[] = {
        {"nl", false, "en"}, {"de", false, "en"}, {"", false, "en"}, {"en_", false, "en"},
        {"ja", true, "ja"},  {"sv-SE-x", true, "sv"},                {"-sv", false, "sv"},
        {"en-GB", true, "en"},
    };
    for (const auto& [code, loaded, current] : steps) {
        EXPECT_EQ(handler.setLanguage(code), loaded) << code;
        EXPECT_EQ(handler.currentLanguage(), current) << code;
        EXPECT_EQ(handler.breaksAtSpaces(), std::string(current) != "ja") << code;
    }
    EXPECT_EQ(handler.getLine("ui_money"), "%1% silver");

    // The current language is not read again, even when its file changed.
    gameData.write("Language/en.csv", "menu_quit\tLeave\n");
    EXPECT_TRUE(handler.setLanguage("en"));
    EXPECT_EQ(handler.getLine("menu_quit"), "Quit");
    EXPECT_TRUE(handler.setLanguage("sv"));
    EXPECT_EQ(handler.getLine("ui_money"), "!LINE MISSING!");
    EXPECT_TRUE(handler.setLanguage("en"));
    EXPECT_EQ(handler.getLine("menu_quit"), "Leave");
}

// "-set Language.Custom sv" on the command line (or the console's set) once changed the
// saved setting and nothing on screen. After start-up the setting's language becomes
// current as the languages screen makes it; a code with no usable table is refused with one
// warning naming it, as the set command refuses a value its setting cannot hold: language
// and setting keep what they held, so nothing refused is saved. The empty code follows the
// system again.
TEST_F(LocalizationTest, ASetOfTheCustomLanguageAfterStartUpMakesItCurrentOrIsRefusedWithAWarning) {
    LocalizationHandler& handler = startLocalization();
    ASSERT_EQ(handler.currentLanguage(), "en");
    test::ScopedEnv locale("LANG", "ja_JP.UTF-8");
    struct Case {
        const char* code;
        const char* current;
        const char* held;
        bool refused;
    };
    const Case cases[] = {
        {"sv", "sv", "sv", false},
        {"ja", "ja", "ja", false},
        {"xx", "ja", "ja", true},
        {"ru", "ja", "ja", true},
        {"../Language/sv", "ja", "ja", true},
        {"sv-FI", "sv", "sv-FI", false},
        {"", "ja", "", false},
        {"xx", "ja", "", true},
        {"en", "en", "en", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        test::LogCapture log;
        runCommandArguments({"-set", "Language.Custom", c.code});
        EXPECT_EQ(handler.currentLanguage(), c.current);
        EXPECT_EQ(SettingsHandler::instance().getString("Language.Custom"), c.held);
        const std::size_t naming = std::count_if(log.warnings.begin(), log.warnings.end(), [&](const std::string& line) {
            return line.find(std::string("Language.Custom '") + c.code + "'") != std::string::npos;
        });
        EXPECT_EQ(naming, c.refused ? 1u : 0u);
    }
    EXPECT_EQ(handler.getLine("menu_quit"), "Quit");
}

TEST_F(LocalizationTest, LocalizedFormatFillsDirectivesOrSaysTheLineIsInvalid) {
    startLocalization();
    EXPECT_EQ((LocalizedFormat("ui_money") % 250).str(), "250 silver");
    EXPECT_EQ((LocalizedFormat("ui_depth") % 7 % "Lantern Hollow").str(), "Lantern Hollow at 7");
    EXPECT_EQ((LocalizedFormat("ui_depth") % 7 % std::string("Lantern Hollow")).str(), "Lantern Hollow at 7");
    EXPECT_EQ(LocalizedFormat("menu_quit").str(), "Quit");

    const std::pair<LocalizedFormat, const char*> invalid[] = {
        {LocalizedFormat("ui_money"), "nothing fed"},
        {LocalizedFormat("ui_money") % 1 % 2, "one too many"},
        {LocalizedFormat("ui_depth") % 1, "one too few"},
        {LocalizedFormat("bad_format") % 1, "broken directive"},
        {LocalizedFormat("no_such_line"), "missing line"},
        {LocalizedFormat("no_such_line") % 1, "missing line, fed"},
        {LocalizedFormat::fromText("100%"), "lone percent"},
    };
    for (const auto& [format, what] : invalid) EXPECT_EQ(format.str(), "!LINE INVALID!") << what;
    EXPECT_TRUE((LocalizedFormat("ui_money") % 1 % 2).isInvalid());
    EXPECT_FALSE((LocalizedFormat("ui_money") % 1).isInvalid());
    EXPECT_EQ((LocalizedFormat::fromText("%1% of %2%") % 3 % 4).str(), "3 of 4");
}

TEST(LocalizedFormatTest, DirectivesTheFormatterMishandlesMakeALineInvalidInsteadOfCrashing) {
    const std::pair<const char*, const char*> valid[] = {
        {"%05d", "00042"},     {"%|6|", "    42"},     {"%1$-4d|", "42  |"},
        {"%1%12345 coins", "4212345 coins"},             {"100%% of %1%", "100% of 42"},
        {"%|9999|", nullptr},
    };
    for (const auto& [text, result] : valid) {
        LocalizedFormat format = LocalizedFormat::fromText(text);
        format % 42;
        EXPECT_FALSE(format.isInvalid()) << text;
        if (result) {
            EXPECT_EQ(format.str(), result) << text;
        }
    }
    // Tabulations with other fill characters, or "%" in the bracket form, are fine.
    for (const char* text : {"%Tx%%", "%|T%|%%"}) EXPECT_NE(LocalizedFormat::fromText(text).str(), "!LINE INVALID!") << text;
    for (const char* text : {"%0000000000587642649E", "%|10000|", "%1$99999d", "%.100000s", "%10000%",
                             "%|1$20000t|", "%T%%", "a %5T%% b", "%1$T%%%%", "%1t%2333333333333 gold"}) {
        LocalizedFormat format = LocalizedFormat::fromText(text);
        format % 42;
        EXPECT_EQ(format.str(), "!LINE INVALID!") << text;
    }
}

TEST(LocalizedFileNameTest, TheSuffixGoesBeforeTheExtensionOnce) {
    for (const char* name : {"Textures/title.png", "fonts.txt", "noext", ""})
        EXPECT_EQ(localizedFileName(name), name);
    setLocalizedFileSuffix("_sv");
    EXPECT_EQ(localizedFileName("Textures/title.png"), "Textures/title_sv.png");
    EXPECT_EQ(localizedFileName("Textures/title_sv.png"), "Textures/title_sv.png");
    setLocalizedFileSuffix("");
    EXPECT_EQ(localizedFileName("Textures/title.png"), "Textures/title.png");
}

TEST(LocaleLanguageTest, OnlyTheGamesLanguagesAreTakenFromTheLocale) {
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de"}, {"en_GB", "en"},   {"es", "es"},     {"fr_CA.UTF-8@x", "fr"},
        {"it-IT", "it"},       {"ja_JP.eucJP", "ja"}, {"ru_RU.KOI8-R", "ru"}, {"sv_FI", "sv"},
        {"nl_NL", ""},         {"C", ""},         {"POSIX", ""},    {"", ""},
        {"english", ""},       {"EN_us", ""},
    };
    for (const auto& [locale, code] : cases) EXPECT_EQ(knownLanguageOfLocale(locale), code) << locale;
}

// The shipped English table loads and its format lines are well formed.
TEST(LanguageDataTest, ShippedEnglishTableLoads) {
    test::TempFolder user;
    test::ScopedEnv userEnv("ZOR_USER_DIR", user.path().string());
    initFileSystem("BundlePC");
    SettingsHandler settings;
    settings.declare("Language.Fallback", "", std::string("en"), SettingTemporary, SettingInternal);
    settings.declare("Language.Custom", "", std::string("en"), SettingPermanent, SettingPublic);
    LocalizationHandler localization;
    localization.init("Language");
    EXPECT_EQ(localization.currentLanguage(), "en");
    EXPECT_EQ(localization.getLine("menu_confirm_quit"), "Quit Morrowdeep? Your claims will wait for you.");
    EXPECT_EQ(localization.getLine("ui_game_over"), "You did not make it.\nThe deep keeps what it takes.");
    EXPECT_EQ((LocalizedFormat("ui_money") % 40).str(), "$40");
    EXPECT_EQ((LocalizedFormat("ui_level_reached") % 3 % "Glimmer Shaft").str(), "Reached depth 3: Glimmer Shaft");
}

} // namespace
} // namespace zor
