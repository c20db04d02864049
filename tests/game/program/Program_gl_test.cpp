// The real program, started as a separate process on the sample data.

#include "tests/game/program/FrameMeasures.h"
#include "tests/game/program/ProgramFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zor::test {
namespace {

TEST_F(ProgramTest, RunsUntilSigtermThenShutsDownInOrder) {
    const fs::path errors = output / "stderr.txt";
    std::vector<std::string> arguments = traceSwitch();
    arguments.insert(arguments.end(), {"-set", "Screen.VSync", "0"});
    GameProcess game(fs::current_path(), environment(), arguments, errors, log());
    ASSERT_GT(game.pid(), 0);
    // The player's controls file is written just before the main loop starts, which then
    // steps on (half a second of steps, by the step trace) until the signal.
    ASSERT_TRUE(game.waitUntil([&] { return fs::exists(user / "controls.cfg"); }, 60s)) << readText(errors);
    ASSERT_TRUE(waitSteps(game, 30)) << failureText();
    ASSERT_TRUE(game.running()) << readText(errors);

    game.signal(SIGTERM);
    EXPECT_EQ(game.exitCode(30s), 0) << readText(errors);
    // The settings are saved on the way out, with the command line's change in them.
    ASSERT_TRUE(fs::exists(user / "settings.xml"));
    const std::string settings = readText(user / "settings.xml");
    EXPECT_NE(settings.find("Key=\"Screen.VSync\" Value=\"0\""), std::string::npos) << settings;
}

// What speaks against a frame being a picture: many colours, none covering more than the
// share of it; empty when nothing does.
std::string notAPicture(const CapturedImage& frame, double mostShare, std::size_t leastColours) {
    std::map<std::uint32_t, int> colours;
    for (std::size_t i = 0; i + 3 < frame.pixels.size(); i += 4)
        ++colours[std::uint32_t(frame.pixels[i + 2] << 16 | frame.pixels[i + 1] << 8 | frame.pixels[i])];
    std::ostringstream missing;
    const double most = commonestColourShare(frame);
    if (most >= mostShare) missing << "one colour covers " << most << " of the frame; ";
    if (colours.size() < leastColours) missing << "only " << colours.size() << " colours; ";
    return missing.str();
}

// The tests that judge the front end's pictures run twice: as the program is, and as a
// control run that leaves the pictures (the logos, the title scene) and the screens over
// them out, where the same check must find no picture.
class FrontEndPictureTest : public ProgramTest, public ::testing::WithParamInterface<PictureRun> {};

TEST_P(FrontEndPictureTest, LoadsTheSampleDataShowsItCapturedAndShutsDownInOrder) {
    const fs::path errors = output / "stderr.txt";
    const fs::path log = output / "log.txt";
    const std::unique_ptr<GameProcess> started = startShownGame(errors, log, GetParam().arguments);
    GameProcess& game = *started;
    ASSERT_TRUE(waitUntilShown(game, log)) << readText(log) << readText(errors);
    ASSERT_TRUE(game.running()) << readText(log) << readText(errors);
    waitGameTime(1s, &game);  // past the fade-in

    const std::optional<CapturedImage> frame = captureFrame(game);
    ASSERT_TRUE(frame) << readText(log) << readText(errors);
    EXPECT_EQ(frame->width, 640);
    EXPECT_EQ(frame->height, 360);
    // A picture, the logos' or the title's: many colours, none of them covering the screen.
    expectFinding(GetParam(), notAPicture(*frame, 0.9, 21), "the logos' or the title's picture");

    sendCommand({"-debug", "system", "resetAchievements"});
    ASSERT_TRUE(game.waitUntil([&] { return fs::exists(user / "progress.xml"); }, 60s)) << readText(errors);
    EXPECT_TRUE(game.running()) << readText(errors);

    game.signal(SIGTERM);
    EXPECT_EQ(game.exitCode(60s), 0) << readText(errors);
    const std::string settings = readText(user / "settings.xml");
    EXPECT_TRUE(contains(settings, "Key=\"Screen.VSync\" Value=\"0\"")) << settings;
    EXPECT_TRUE(contains(settings, "Key=\"Screen.WindowSize\" Value=\"640;360\"")) << settings;
    EXPECT_TRUE(contains(readText(user / "progress.xml"), "<Progress")) << readText(user / "progress.xml");
    EXPECT_FALSE(hasSanitizerReport(readText(errors))) << readText(errors);
}

TEST_P(FrontEndPictureTest, PlaysAGameFromTheMenusAndQuitsBackToThem) {
    const fs::path errors = output / "stderr.txt";
    const fs::path log = output / "log.txt";
    const std::unique_ptr<GameProcess> started = startShownGame(errors, log, GetParam().arguments);
    GameProcess& game = *started;
    ASSERT_TRUE(waitUntilShown(game, log)) << readText(log) << readText(errors);

    // Through the logos, the main menu, the slots and the intro into the game, which is
    // built on the worker and handed back.
    ASSERT_TRUE(playFromTheMenus(game, log));
    // Quitting fades the game out, destroys it on the worker and goes back to the menus.
    ASSERT_TRUE(quitThroughPauseMenu(game, log))
        << readText(log) << readText(errors);
    const auto mainMenus = [&] { return occurrences(readText(log), "Opened screen main menu"); };
    EXPECT_TRUE(game.waitUntil([&] { return mainMenus() == 2; }, 120s)) << readText(log);
    waitGameTime(1s, &game);  // past the title's fade from black
    const std::optional<CapturedImage> frame = captureFrame(game);
    ASSERT_TRUE(frame) << readText(log) << readText(errors);
    // The title scene behind the main menu, not a flat screen.
    expectFinding(GetParam(), notAPicture(*frame, 0.5, 51), "the title scene");

    game.signal(SIGTERM);
    EXPECT_EQ(game.exitCode(60s), 0) << readText(errors);
    const std::string text = readText(log);
    EXPECT_EQ(text.find("Game built and handed back"), text.rfind("Game built and handed back")) << text;
    EXPECT_FALSE(contains(text, "Error")) << text;
    EXPECT_FALSE(hasSanitizerReport(readText(errors))) << readText(errors);
}

INSTANTIATE_TEST_SUITE_P(Pictures, FrontEndPictureTest,
                         ::testing::Values(PictureRun{"Drawn", {}, true},
                                           PictureRun{"Hidden", switchFlips({"hidePictures", "hideScreens"}),
                                                      false}),
                         pictureRunName);

TEST_F(ProgramTest, BrokenGameDataEndsInTheLoadErrorOrIsLoggedAndGoesOn) {
    struct Case {
        const char* what;
        const char* file;      // below BundlePC
        const char* contents;  // null: the file is removed
        bool fatal;            // ends in the error box (exit code 255), else runs until SIGTERM
        std::vector<std::string> expected;  // in standard error when fatal, else in the log
    };
    const Case cases[] = {
        {"a missing definition file", "Definitions/quests.xml", nullptr, true,
         {"Error while loading: Worker thread: Could not load QuestDefinitions from file 'Definitions/quests.xml', "
          "reason: Could not read file Definitions/quests.xml\n\nPlease verify game cache integrity.\n"}},
        {"a malformed definition file", "Definitions/actors.xml", "<ActorDefinitions><Actor Name=", true,
         {"Error while loading: Worker thread: Could not load ActorDefinitions from file 'Definitions/actors.xml', "
          "reason: Could not parse file Definitions/actors.xml: "}},
        {"a missing font", "Fonts/medium.fnt", nullptr, true,
         {"Error while loading: Could not read font definition Fonts/medium.fnt\n\nPlease verify game cache "
          "integrity.\n"}},
        {"a font list naming no font at all", "Fonts/fonts.txt", "", true,
         {"Error while loading: ", "debug"}},
        // Loaded on the worker: the data loads on, with the placeholder image.
        {"an unreadable sprite page", "Sprites/ui/page0.png", "\x89PNG\r\n\x1a\n cut short", false,
         {"Warning: Could not load texture 'Sprites/ui/page0.png': ", "Game data loaded in "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        fs::copy("BundlePC", folder / "BundlePC", fs::copy_options::recursive);
        if (c.contents)
            folder.write(std::string("BundlePC/") + c.file, c.contents);
        else
            fs::remove(folder / "BundlePC" / c.file);
        test::TempFolder caseUser;
        Environment env = environment();
        env["ZOR_USER_DIR"] = caseUser.path().string();
        const fs::path errors = output / "stderr.txt";
        const fs::path log = output / "log.txt";
        GameProcess game(folder.path(), env, {}, errors, log);
        if (c.fatal) {
            EXPECT_EQ(game.exitCode(120s), 255) << readText(log);
            for (const std::string& part : c.expected) EXPECT_TRUE(contains(readText(errors), part)) << readText(errors);
            // The services stopped before the exit: the music thread no longer uses the
            // sound device when the process's clean-up closes the library.
            EXPECT_FALSE(contains(readText(errors), "device not closed")) << readText(errors);
        } else {
            const auto logged = [&] {
                const std::string text = readText(log);
                for (const std::string& part : c.expected)
                    if (!contains(text, part)) return false;
                return true;
            };
            EXPECT_TRUE(game.waitUntil(logged, 120s) && logged()) << readText(log) << readText(errors);
            EXPECT_TRUE(game.running()) << readText(errors);
            game.signal(SIGTERM);
            EXPECT_EQ(game.exitCode(60s), 0) << readText(errors);
        }
        EXPECT_FALSE(hasSanitizerReport(readText(errors))) << readText(errors);
    }
}

TEST_F(ProgramTest, TheCrashFlagEndsInTheCrashReport) {
    const fs::path errors = output / "stderr.txt";
    GameProcess game(fs::current_path(), environment(), {"-debug", "system", "crash"}, errors, output / "log.txt");
    EXPECT_EQ(game.exitCode(120s), 255) << readText(errors);
    const std::string report = readText(user / "crash.txt");
    EXPECT_TRUE(contains(report, "Unhandled exception 0xC0000005 at 0x")) << report;
    EXPECT_TRUE(contains(report, "Access violation trying to write to 0x0000000000000000.")) << report;
    EXPECT_TRUE(contains(readText(errors), report.substr(0, report.find('\n')))) << readText(errors);
}

TEST_F(ProgramTest, RunsWithoutChoosingASoundBackend) {
    // Where no sound device opens, the game picks openal-soft's null output itself.
    Environment env = environment();
    env["ALSOFT_DRIVERS"] = "";
    const fs::path errors = output / "stderr.txt";
    const fs::path log = output / "log.txt";
    GameProcess game(fs::current_path(), env, {}, errors, log);
    ASSERT_TRUE(game.waitUntil([&] { return contains(readText(log), "Game data loaded in "); }, 120s))
        << readText(log) << readText(errors);
    EXPECT_TRUE(game.running()) << readText(errors);
    game.signal(SIGTERM);
    EXPECT_EQ(game.exitCode(60s), 0) << readText(errors);
}

TEST_F(ProgramTest, BrokenSettingsDeclarationsEndInAnErrorBox) {
    const fs::path folder = copyOfBundle();
    std::ofstream(folder / "BundlePC/Definitions/settings.xml") << "<Settings><Setting Key=\"Screen.VSync\"";
    const fs::path errors = output / "stderr.txt";
    GameProcess game(folder, environment(), {}, errors);
    EXPECT_EQ(game.exitCode(30s), 255);
    const std::string text = readText(errors);
    EXPECT_NE(text.find("Unexpected runtime error: Could not read settings definition Definitions/settings.xml, "
                        "reason: "),
              std::string::npos)
        << text;
    EXPECT_FALSE(fs::exists(user / "settings.xml"));  // nothing else runs on the way out
}

TEST_F(ProgramTest, BrokenDataDuringInitialisationIsALoadError) {
    const fs::path folder = copyOfBundle();
    std::ofstream(folder / "BundlePC/Definitions/textures.xml") << "<TextureDefinitions><Texture";
    const fs::path errors = output / "stderr.txt";
    GameProcess game(folder, environment(), {}, errors);
    EXPECT_EQ(game.exitCode(60s), 255);
    const std::string text = readText(errors);
    EXPECT_NE(text.find("Error while loading: Could not load "), std::string::npos) << text;
    EXPECT_NE(text.find("\n\nPlease verify game cache integrity.\n"), std::string::npos) << text;
}

} // namespace
} // namespace zor::test
