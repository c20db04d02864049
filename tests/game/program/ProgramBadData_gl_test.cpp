// Damaged game data: the program says what is wrong and where, never hangs, and never
// shows a silent black window.

#include "tests/game/program/DisplayConnection.h"
#include "tests/game/program/ProgramFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace zor::test {
namespace {

// How much of the screen the start-up art covers in light colours: the logo's gold, steel
// and snow, the loader's dots or the title's sky and text.
int lightPixels(const ScreenImage& image) {
    // Counts the pixels whose red, from bits 16 up, exceeds 120 and whose green, from bits 8 to
    // 15, exceeds 100; blue is not looked at, so 0xC8C8C8 counts and a dark 0x302010 does not.
    int light = 0;
    for (const std::uint32_t pixel : image.pixels) {
        const int r = int(pixel >> 16), g = int(pixel >> 8 & 0xFF);
        if (r > 120 && g > 100) ++light;
    }
    return light;
}

// The engine is seeded, so a seed gives the same bytes on every run and a failing case comes back
// the same; each byte keeps only the low eight bits of a draw.
std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = char(random());
    return bytes;
}

// The game in a copy of the sample data, with one file of it replaced.
class BadDataTest : public ProgramTest {
protected:
    // The replacement is written after the copy is made, so the copy cannot put the original file
    // back.
    fs::path withFile(const std::string& file, const std::string& contents) {
        const fs::path folder = copyOfBundle();
        work.write("BundlePC/" + file, contents);
        return folder;
    }
    // A `keep` past the file's end gives back the whole file unchanged.
    std::string cutFile(const std::string& file, std::size_t keep) const {
        std::string bytes = readText(fs::path("BundlePC") / file);
        return bytes.substr(0, std::min(keep, bytes.size()));
    }
};

TEST_F(BadDataTest, AQuitSignalEndsTheWaitingErrorBoxWithTheErrorsExitCodeAndLeavesNoProcess) {
    // A definitions file cut to its first 700 bytes makes loading fail, which brings up the error
    // box.
    const fs::path folder = withFile("Definitions/actors.xml", cutFile("Definitions/actors.xml", 700));
    Environment env = environment();
    env["ZOR_NO_MESSAGEBOX"] = "";  // the box is shown on the test's display
    const DisplayConnection watch(display.name());
    ASSERT_TRUE(watch.open());
    struct Case {
        int signal;
        int exitCode;  // -1: ended by the signal
    };
    // A killed program cannot clean up: the box ends itself when it sees it gone.
    for (const Case c : {Case{SIGTERM, 255}, Case{SIGINT, 255}, Case{SIGHUP, 255}, Case{SIGKILL, -1}}) {
        SCOPED_TRACE(c.signal);
        GameProcess game(folder, env, {}, errors(), log());
        const auto boxShown = [&] { return watch.dialogShown(); };
        ASSERT_TRUE(game.waitUntil(boxShown, 60s) && boxShown()) << readText(log()) << readText(errors());
        // The box holds the program, so it must still be running before the signal is sent.
        ASSERT_TRUE(game.running()) << readText(errors());
        EXPECT_TRUE(contains(readText(errors()), "Error while loading: ")) << readText(errors());
        EXPECT_TRUE(contains(readText(errors()), "Definitions/actors.xml")) << readText(errors());
        game.signal(c.signal);
        EXPECT_EQ(game.exitCode(10s), c.exitCode) << readText(errors());
        // The box's own process (SDL shows it from a child) is gone with it.
        EXPECT_TRUE(noProcessLeft("ZOR_USER_DIR", env["ZOR_USER_DIR"], 5s));
        EXPECT_TRUE(eventually([&] { return !watch.dialogShown(); }, 5s));
    }
}

TEST_F(BadDataTest, ImagesAndShadersTheGameSurvivesAreWarningsAndTheStartUpScreensShow) {
    struct Case {
        const char* what;
        const char* file;
        std::string contents;
        const char* warning;
    };
    const Case cases[] = {
        {"a cut key image", "Textures/key_1.png", cutFile("Textures/key_1.png", 60),
         "Warning: Could not load texture 'Textures/key_1.png': "},
        {"a cut font page", "Fonts/medium.png", cutFile("Fonts/medium.png", 300),
         "Warning: Could not load texture 'Fonts/medium.png': "},
        {"a key image of random bytes", "Textures/key_2.png", randomBytes(2000, 2),
         "Warning: Could not load texture 'Textures/key_2.png': "},
        {"a shader that does not compile", "Shaders/BasicEffect_Color.frag", "void main() { gl_FragColor = oops; }",
         "Warning: Could not compile shader 'Shaders/BasicEffect_Color.frag': "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own display, data copy and user folder, so a case cannot see what an
        // earlier one left behind.
        VirtualDisplay screen;
        ASSERT_FALSE(screen.name().empty());
        TempFolder data;
        fs::copy("BundlePC", data / "BundlePC", fs::copy_options::recursive);
        data.write(std::string("BundlePC/") + c.file, c.contents);
        TempFolder caseUser;
        Environment env = environment();
        env["DISPLAY"] = screen.name();
        env["ZOR_USER_DIR"] = caseUser.path().string();
        GameProcess game(data.path(), env, {"-set", "Screen.VSync", "0"}, errors(), log());
        const auto started = [&] {
            const std::string text = readText(log());
            // Both lines must be in the log: the warning alone could come before the game gets as
            // far as drawing.
            return contains(text, c.warning) && contains(text, "First frame shown ");
        };
        ASSERT_TRUE(game.waitUntil(started, 60s) && started()) << readText(log()) << readText(errors());
        EXPECT_FALSE(contains(readText(log()), " Error: ")) << readText(log());
        ASSERT_TRUE(game.running()) << readText(errors());
        const DisplayConnection connection(screen.name());
        ASSERT_TRUE(connection.open());
        // The logos, then the menus: a change of state passes through black, so look again.
        int light = 0;
        eventually(
            [&] {
                const ScreenImage screenImage = connection.screen();
                // Only a capture at the full 1280-pixel width is measured; any other width counts
                // as no light at all.
                light = screenImage.width == 1280 ? lightPixels(screenImage) : 0;
                return light > 5000;
            },
            20s);
        EXPECT_GT(light, 5000) << "the start-up screens' art is missing";
        // Once the screens are shown, the game must still end cleanly on SIGTERM, with exit code 0
        // and no sanitizer report.
        game.signal(SIGTERM);
        EXPECT_EQ(game.exitCode(30s), 0) << readText(errors());
        EXPECT_FALSE(hasSanitizerReport(readText(errors()))) << readText(errors());
    }
}

TEST_F(BadDataTest, ErrorsNameTheFileAndShowDamagedBytesEscaped) {
    struct Case {
        const char* what;
        const char* file;
        std::string contents;
        std::vector<std::string> expected;  // in standard error
    };
    std::string actors = readText("BundlePC/Definitions/actors.xml");
    // The new actor goes just before the closing tag, so the file stays well-formed XML; its name
    // carries an escape byte and a control byte, and its collision box holds a word where the game
    // expects numbers.
    actors.insert(actors.rfind("</ActorDefinitions>"),
                  "<Actor><Name>\x1B[31mdug\x01up</Name><CollisionBox>wide</CollisionBox></Actor>\n");
    const Case cases[] = {
        {"a damaged leaderboard file", "Definitions/leaderboards.xml", "<Leaderboards><Leaderboard Name=",
         {"Error while loading: Could not load leaderboards definition, Definitions/leaderboards.xml, line 1: "}},
        {"raw bytes in a definition's name", "Definitions/actors.xml", actors,
         {"Could not read Actor definition '\\x1B[31mdug\\x01up' in file 'Definitions/actors.xml'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder data;
        fs::copy("BundlePC", data / "BundlePC", fs::copy_options::recursive);
        data.write(std::string("BundlePC/") + c.file, c.contents);
        GameProcess game(data.path(), environment(), {}, errors(), log());
        // Unlike the image cases, these files stop loading, so the program has to end by itself
        // with 255 within the minute.
        EXPECT_EQ(game.exitCode(60s), 255) << readText(log());
        const std::string text = readText(errors());
        for (const std::string& part : c.expected) EXPECT_TRUE(contains(text, part)) << text;
        // The name has to reach standard error written out as "\x1B" text; a raw escape byte there
        // would be taken by the terminal as a command.
        EXPECT_EQ(text.find('\x1B'), std::string::npos) << "a raw escape byte reached the terminal";
        EXPECT_FALSE(contains(text, "device not closed")) << text;
    }
}

} // namespace
} // namespace zor::test
