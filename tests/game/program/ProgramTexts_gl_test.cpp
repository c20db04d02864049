// The texts the real program shows, in each of its languages: each screen asks its own
// question. Each screen looked at is kept as "screenshots/texts-<screen>-<language>.png"
// beside the tests, for people to look at.

#include "tests/game/program/FrameMeasures.h"
#include "tests/game/program/ProgramFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zor::test {
namespace {

class ProgramTextsTest : public ProgramTest {
protected:
    // The game in a small window in the language, with the first claim played before; more
    // arguments and variables of the environment when given.
    std::unique_ptr<GameProcess> startInLanguage(const std::string& language,
                                                 const std::vector<std::string>& more = {},
                                                 const Environment& variables = {}) const {
        user.write("settings.xml", "<Settings><Setting Key=\"Screen.WindowSize\" Value=\"640;360\"/>"
                                   "<Setting Key=\"Language.Custom\" Value=\"" + language + "\"/></Settings>");
        user.write("session.xml", "<Session><CurrentProfile>0</CurrentProfile><Profiles>"
                                  "<Profile><Exists>true</Exists><Finished>false</Finished><TimePlayed>3725</TimePlayed>"
                                  "<MaxDepth>42</MaxDepth></Profile>"
                                  "<Profile><Exists>false</Exists><Finished>false</Finished><TimePlayed>0</TimePlayed>"
                                  "<MaxDepth>0</MaxDepth></Profile>"
                                  "<Profile><Exists>false</Exists><Finished>false</Finished><TimePlayed>0</TimePlayed>"
                                  "<MaxDepth>0</MaxDepth></Profile></Profiles></Session>");
        Environment changed = environment();
        for (const auto& [name, value] : variables) changed[name] = value;
        std::vector<std::string> arguments = traceSwitch();
        arguments.insert(arguments.end(), {"-set", "Screen.VSync", "0"});
        arguments.insert(arguments.end(), more.begin(), more.end());
        auto game = std::make_unique<GameProcess>(fs::current_path(), changed, arguments, errors(), log());
        EXPECT_GT(game->pid(), 0);
        return game;
    }

    void keep(GameProcess& game, const std::string& name) const { keepFrame(game, "texts-" + name); }

    // From the start to the claims screen's erase question of the played claim; whether it
    // asked in the words of the language.
    bool askToErase(GameProcess& game, const std::string& language, const std::string& kept) const {
        const std::string erase = lineOf(language, "menu_confirm_erase");
        EXPECT_FALSE(erase.empty()) << language;
        if (!waitUntilShown(game, log()) || !pressUntilLogged(game, "Return", log(), "Opened screen main menu") ||
            !pressUntilLogged(game, "Return", log(), "Opened screen menu_save"))
            return false;
        keep(game, "claims-" + kept);
        // Right moves from the played claim to its erase button, which asks.
        const std::string asked = "Opened screen message_confirm asking \"" + erase + "\"";
        pressKey("Right");
        waitGameTime(300ms, &game);
        pressKey("Return");
        const auto logged = [&] { return contains(readText(log()), asked); };
        return waitUntilWithin(game, logged, 10s);
    }
};

// The claims screen's erase question shows the erase line of the language, not the quit
// question the main menu asks with the same layout.
TEST_F(ProgramTextsTest, TheEraseQuestionAsksToEraseInEveryLanguage) {
    for (const std::string language : {"en", "de"}) {
        SCOPED_TRACE(language);
        ASSERT_NE(lineOf(language, "menu_confirm_erase"), lineOf(language, "menu_confirm_quit"));
        const std::unique_ptr<GameProcess> running = startInLanguage(language);
        GameProcess& game = *running;
        ASSERT_TRUE(askToErase(game, language, language)) << failureText();
        keep(game, "erase-question-" + language);
        game.signal(SIGTERM);
        EXPECT_EQ(game.exitCode(30s), 0) << failureText();
    }
}

// "-set Language.Custom de" on the command line shows the game in German, as the options'
// languages screen does, and keeps it for the next start (it once changed nothing and said
// nothing); a code the game has no table for is refused with a warning naming it, the game
// stays in the system's language, and the player's own choice is what is saved. The claims
// screen's erase question shows which language is shown.
TEST_F(ProgramTextsTest, TheLanguageSetOnTheCommandLineIsShownOrRefusedWithAWarning) {
    const struct {
        const char* code;
        const char* shown;
        const char* saved;
    } cases[] = {{"de", "de", "de"}, {"xx", "en", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const std::unique_ptr<GameProcess> running =
            startInLanguage("", {"-set", "Language.Custom", c.code},
                            {{"LC_ALL", "C.UTF-8"}, {"LC_MESSAGES", "C.UTF-8"}, {"LANG", "C.UTF-8"}});
        GameProcess& game = *running;
        EXPECT_TRUE(askToErase(game, c.shown, std::string("command-line-") + c.code)) << failureText();
        keep(game, std::string("command-line-language-") + c.code);
        const bool refused = std::string(c.code) != c.saved;
        EXPECT_EQ(this->logged(std::string("Language.Custom '") + c.code + "'"), refused ? 1u : 0u) << failureText();
        game.signal(SIGTERM);
        EXPECT_EQ(game.exitCode(30s), 0) << failureText();
        const std::string settings = readText(user.path() / "settings.xml");
        EXPECT_EQ(contains(settings, std::string("\"Language.Custom\" Value=\"") + c.code + "\""), !refused)
            << settings;
    }
}

// The widest run, as a share of the frame's width, of the key caps' dark face in the top
// tenth of the frame, where the intro's skip prompt stands.
double widestKeyCap(const CapturedImage& frame) {
    int widest = 0;
    for (int row = frame.height * 9 / 10; row < frame.height; ++row) {  // bottom-up rows
        int run = 0;
        for (int x = 0; x < frame.width; ++x) {
            const std::uint8_t* p = &frame.pixels[(std::size_t(row) * std::size_t(frame.width) + std::size_t(x)) * 4];
            const bool face = std::abs(p[2] - 77) <= 16 && std::abs(p[1] - 71) <= 16 && std::abs(p[0] - 66) <= 16;
            run = face ? run + 1 : 0;
            widest = std::max(widest, run);
        }
    }
    return frame.width > 0 ? double(widest) / double(frame.width) : 0.0;
}

// The intro's skip prompt names its key in the language: "Escape" in English, the shorter
// "Esc" of German keyboards in German. The control run leaves the key caps' drawing out (the
// debug switch "hideKeyCaps"), and the same check must find no key cap.
class SkipPromptTest : public ProgramTextsTest, public ::testing::WithParamInterface<PictureRun> {};

TEST_P(SkipPromptTest, TheSkipPromptNamesItsKeyInTheLanguage) {
    std::map<std::string, double> capWidths;
    for (const std::string language : {"en", "de"}) {
        SCOPED_TRACE(language);
        ASSERT_FALSE(lineOf(language, "keycap_Key.Escape").empty());
        // Any key but the skip shows the prompt for three seconds, fully in the middle of
        // them; a frame may still catch it fading in or out, or a press while the film still
        // loads (slow on a busy machine) may show none, so the widest cap of the rounds that
        // see one is the one shown fully. Only frames taken while the intro still plays
        // count: on a busy machine it may end before three rounds have seen the prompt, and
        // then a fresh claim plays it again.
        std::optional<CapturedImage> widest;
        int roundsShowingACap = 0;
        for (int intro = 0; intro < 3 && roundsShowingACap < 3; ++intro) {
            // A fresh user each time: a new claim starts with the intro.
            emptyUserFolder();
            user.write("settings.xml", "<Settings><Setting Key=\"Screen.WindowSize\" Value=\"640;360\"/>"
                                       "<Setting Key=\"Language.Custom\" Value=\"" + language + "\"/></Settings>");
            std::vector<std::string> arguments = traceSwitch();
            arguments.insert(arguments.end(), {"-set", "Screen.VSync", "0"});
            arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
            GameProcess game(fs::current_path(), environment(), arguments, errors(), log());
            ASSERT_TRUE(waitUntilShown(game, log())) << failureText();
            ASSERT_TRUE(pressUntilLogged(game, "Return", log(), "Opened screen main menu")) << failureText();
            ASSERT_TRUE(pressUntilLogged(game, "Return", log(), "Opened screen menu_save")) << failureText();
            ASSERT_TRUE(pressUntilLogged(game, "Return", log(), "Started state Intro")) << failureText();
            const auto introOver = [&] { return logged("Started state Ingame") > 0; };
            for (int round = 0; round < 16 && roundsShowingACap < 3 && !introOver(); ++round) {
                roundsShowingACap += capWidths[language] > 0.01 ? 1 : 0;
                waitGameTime(2s, &game);
                pressKey("Right");
                waitGameTime(1s, &game);
                for (int frameNumber = 0; frameNumber < 2; ++frameNumber) {
                    std::optional<CapturedImage> frame = captureFrame(game);
                    ASSERT_TRUE(frame) << failureText();
                    const double width = widestKeyCap(*frame);
                    if (introOver() || (widest && width <= capWidths[language])) continue;
                    capWidths[language] = width;
                    widest = std::move(frame);
                }
            }
            game.signal(SIGTERM);
            EXPECT_EQ(game.exitCode(30s), 0) << failureText();
        }
        ASSERT_TRUE(widest) << "no frame of the intro was taken";
        writeFramePng(*widest, fs::current_path() / "screenshots" /
                                   ("texts-skip-prompt-" + GetParam().name + "-" + language + ".png"));
    }
    std::ostringstream missing;
    if (capWidths["de"] <= 0.01) missing << "no key cap shows; ";
    if (capWidths["en"] - capWidths["de"] <= 0.012)
        missing << "\"Esc\" is not three letters shorter than \"Escape\": en " << capWidths["en"] << ", de "
                << capWidths["de"] << "; ";
    expectFinding(GetParam(), missing.str(), "the key's name in either language");
}

INSTANTIATE_TEST_SUITE_P(KeyCaps, SkipPromptTest, ::testing::ValuesIn(drawnAndHidden("hideKeyCaps")), pictureRunName);

} // namespace
} // namespace zor::test
