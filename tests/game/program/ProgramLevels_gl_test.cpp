// The real program playing levels of the sample data: the level asked for on the command
// line, its rendered view, and level changes made with the host's own key.

#include "tests/game/program/FrameMeasures.h"
#include "tests/game/program/ProgramFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zor::test {
namespace {

class LevelProgramTest : public ProgramTest {
protected:
    // The shown game (640 x 360) starting in the level, played from the menus on.
    std::unique_ptr<GameProcess> play(const std::string& level, const std::vector<std::string>& more = {}) {
        user.write("settings.xml", "<Settings><Setting Key=\"Screen.WindowSize\" Value=\"640;360\"/></Settings>");
        std::vector<std::string> arguments = traceSwitch();
        arguments.insert(arguments.end(), {"-set", "Screen.VSync", "0", "-set", "Debug.SetLevel", level});
        arguments.insert(arguments.end(), more.begin(), more.end());
        auto game = std::make_unique<GameProcess>(fs::current_path(), environment(), arguments, errors(), log());
        EXPECT_TRUE(waitUntilShown(*game, log())) << readText(log()) << readText(errors());
        EXPECT_TRUE(playFromTheMenus(*game, log())) << readText(errors());
        return game;
    }
    // The levels entered so far, in order, as the log names them.
    std::vector<std::string> entered() const {
        std::vector<std::string> levels;
        const std::string text = readText(log());
        const std::string mark = "Entered ";
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
            const std::size_t begin = at + mark.size();
            levels.push_back(text.substr(begin, text.find(' ', begin) - begin));
        }
        return levels;
    }
    // Where the log says the player entered the level, or nothing.
    std::optional<std::pair<int, int>> arrival(const std::string& level) const {
        const std::string text = readText(log());
        const std::size_t at = text.find("Entered " + level + " at ");
        const std::size_t open = at == std::string::npos ? at : text.find('(', at);
        if (open == std::string::npos) return std::nullopt;
        int x = 0;
        int y = 0;
        if (std::sscanf(text.c_str() + open, "(%d, %d)", &x, &y) != 2) return std::nullopt;
        return std::make_pair(x, y);
    }
    void quitToTheMenusAndEnd(GameProcess& game) {
        ASSERT_TRUE(quitThroughPauseMenu(game, log()))
            << readText(log()) << readText(errors());
        endFromTheMenus(game);
    }
    // Back at the menus: a quit signal ends the program cleanly, nothing having gone wrong.
    void endFromTheMenus(GameProcess& game) {
        game.signal(SIGTERM);
        EXPECT_EQ(game.exitCode(120s), 0) << readText(errors());
        EXPECT_FALSE(contains(readText(log()), "Error")) << readText(log());
        EXPECT_FALSE(hasSanitizerReport(readText(errors()))) << readText(errors());
    }
};

// The tests that judge a level's view by its pixels run twice: as the program is, and as a
// control run that leaves the level's drawing out (the debug switch "hideLevel"), where the
// same check must find it missing.
class LevelViewTest : public LevelProgramTest, public ::testing::WithParamInterface<PictureRun> {};

TEST_P(LevelViewTest, TheLevelAskedForIsBuiltEnteredAtItsStartShownAndLeftForTheMenus) {
    const std::unique_ptr<GameProcess> game = play("mine1", GetParam().arguments);
    ASSERT_TRUE(game->running()) << readText(errors());
    EXPECT_TRUE(contains(readText(log()), "Entered mine1 at [start]")) << readText(log());
    waitGameTime(1s, game.get());  // past the fade-in

    const std::optional<CapturedImage> frame = captureFrame(*game);
    ASSERT_TRUE(frame) << readText(log()) << readText(errors());
    writeFramePng(*frame, "program_mine1-" + GetParam().name + ".png");
    // The rendered view: the dug earth of the wall behind the lit cells (brown, red above
    // green above blue), the unlit cave black, the cells' own earth; none of the old debug
    // view's flat colours. Measured once: some 100,000 pixels of lit wall, the status display
    // alone 7,700.
    int litWall = 0;
    int dark = 0;
    int debugColours = 0;
    for (std::size_t i = 0; i + 3 < frame->pixels.size(); i += 4) {
        const int b = frame->pixels[i], g = frame->pixels[i + 1], r = frame->pixels[i + 2];
        if (r > 40 && r >= g && g > b && r - b > 12) ++litWall;
        if (r < 8 && g < 8 && b < 8) ++dark;
        if ((r == 120 && g == 92 && b == 60) || (r == 90 && g == 230 && b == 110)) ++debugColours;
    }
    std::ostringstream missing;
    if (litWall <= 40000) missing << "only " << litWall << " pixels of lit wall; ";
    if (dark <= 10000) missing << "only " << dark << " dark pixels; ";
    if (debugColours != 0) missing << debugColours << " pixels of the old debug view's colours; ";
    missing << cellsMissing(*frame);
    expectFinding(GetParam(), missing.str(), "the mine's view");
    quitToTheMenusAndEnd(*game);
}

// A captured frame by screen position, (0, 0) at the top left.
class Frame {
public:
    using Colour = std::array<int, 3>;
    explicit Frame(const CapturedImage& image) : m_image(image) {}

    Colour at(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_image.width || y >= m_image.height) return {-1, -1, -1};
        const std::size_t i = (std::size_t(m_image.height - 1 - y) * std::size_t(m_image.width) + std::size_t(x)) * 4;
        return {m_image.pixels[i + 2], m_image.pixels[i + 1], m_image.pixels[i]};
    }
    // The smallest box holding every pixel of the colour: left, top, right, bottom; nothing
    // when there is none.
    std::optional<std::array<int, 4>> box(const Colour& colour) const {
        std::optional<std::array<int, 4>> found;
        for (int y = 0; y < m_image.height; ++y)
            for (int x = 0; x < m_image.width; ++x) {
                if (at(x, y) != colour) continue;
                if (!found) found = std::array<int, 4>{x, y, x, y};
                auto& b = *found;
                b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
            }
        return found;
    }

private:
    const CapturedImage& m_image;
};

TEST_P(LevelViewTest, TheTownIsDrawnFromItsTilesAndDecals) {
    const std::unique_ptr<GameProcess> game = play("shalebury", GetParam().arguments);
    ASSERT_TRUE(game->running()) << readText(errors());
    waitGameTime(1s, game.get());  // past the fade-in
    const std::optional<CapturedImage> image = captureFrame(*game);
    ASSERT_TRUE(image) << readText(log()) << readText(errors());
    writeFramePng(*image, "program_town-" + GetParam().name + ".png");
    const Frame frame(*image);
    // The town's ground fills the lower part of the view with its textured tiles: no black,
    // and no two neighbouring cells' worth of one flat colour, as the old debug view drew;
    // the earth of its cells, which the sky behind them lacks.
    int covered = 0;
    int flat = 0;
    int total = 0;
    for (int y = image->height * 3 / 4; y < image->height; ++y)
        for (int x = 0; x + 1 < image->width; ++x) {
            const Frame::Colour c = frame.at(x, y);
            ++total;
            if (c[0] + c[1] + c[2] > 60) ++covered;
            if (c == frame.at(x + 1, y)) ++flat;
        }
    std::ostringstream missing;
    if (covered <= total * 9 / 10) missing << "only " << covered << " of " << total << " pixels covered; ";
    // Textured tiles vary from pixel to pixel.
    if (flat >= total * 9 / 10) missing << flat << " of " << total << " pixels like the next; ";
    for (const Frame::Colour debug : {Frame::Colour{120, 92, 60}, Frame::Colour{90, 230, 110}})
        if (frame.box(debug)) missing << "a colour of the old debug view; ";
    missing << cellsMissing(*image);
    expectFinding(GetParam(), missing.str(), "the town's ground");
    quitToTheMenusAndEnd(*game);
}

// The play screen of the town: the status display over the top left, the inventory bar
// along the bottom, each in its own colours where a frame of the same moment without them
// (the debug switch "hideHud" flipped) shows none. The frame is written beside the test
// program as "town_interface.tga". The control run starts with their drawing left out, and
// the same check must find them missing.
class TownInterfaceTest : public LevelProgramTest, public ::testing::WithParamInterface<PictureRun> {
protected:
    bool flipHud(GameProcess& game) const { return flipDrawingSwitches(game, {"hideHud"}); }
};

// The red health bar and the blue water bar below it at the top left; the dark inventory
// bar over the bright ground of the town, along the bottom middle. Colours and shares as
// measured once.
struct HudPart {
    const char* what;
    FrameArea area;
    SubjectLook look;
};
const HudPart HudParts[] = {
    {"the health bar", {20, 6, 50, 13}, {{{208, 50, 36, 0.15}}, 14}},
    {"the water bar", {20, 19, 50, 13}, {{{50, 150, 226, 0.1}}, 16}},
    {"the inventory bar", {180, 328, 280, 28}, {{{24, 21, 20, 0.2}}, 5}},
};

TEST_P(TownInterfaceTest, TheTownIsShownWithTheStatusDisplayAndTheInventoryBar) {
    const std::unique_ptr<GameProcess> game = play("shalebury", GetParam().arguments);
    ASSERT_TRUE(game->running()) << readText(errors());
    waitGameTime(2s, game.get());  // past the fade-in and the screens' intros
    const std::optional<CapturedImage> shown = captureFrame(*game);
    ASSERT_TRUE(shown) << readText(log()) << readText(errors());
    for (const fs::path& file : filesIn(user / "Captures"))
        if (file.filename().string().rfind("left", 0) == 0) fs::copy_file(file, "town_interface.tga", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(flipHud(*game));
    waitGameTime(300ms, game.get());
    const std::optional<CapturedImage> absent = captureFrame(*game);
    ASSERT_TRUE(absent) << readText(log()) << readText(errors());
    flipHud(*game);
    std::string missing;
    for (const HudPart& part : HudParts) {
        const std::string found = subjectMissing(*shown, *absent, part.area, part.look);
        if (!found.empty()) missing += std::string(part.what) + ": " + found;
    }
    expectFinding(GetParam(), missing, "the status display and the inventory bar");
    quitToTheMenusAndEnd(*game);
}

INSTANTIATE_TEST_SUITE_P(Hud, TownInterfaceTest, ::testing::ValuesIn(drawnAndHidden("hideHud")), pictureRunName);

TEST_F(LevelProgramTest, TwentyLevelChangesWithTheHostsKey) {
    const std::unique_ptr<GameProcess> game = play("mine1");
    ASSERT_EQ(entered(), std::vector<std::string>{"mine1"}) << readText(log());
    for (std::size_t change = 1; change <= 20 && game->running(); ++change) {
        SCOPED_TRACE(change);
        // A press during a fade or a build is not taken: press until the level changed.
        const auto changed = [&] { return entered().size() > change; };
        for (int attempt = 0; attempt < 30 && game->running() && !changed(); ++attempt) {
            pressKey("F9");
            waitUntilWithin(*game, changed, 3s);
        }
        ASSERT_TRUE(changed()) << readText(log()) << readText(errors());
    }
    const std::vector<std::string> levels = entered();
    EXPECT_EQ(std::set<std::string>(levels.begin(), levels.end()),
              (std::set<std::string>{"mine1", "shalebury", "cinder_hollow"}));
    quitToTheMenusAndEnd(*game);
}

TEST_P(LevelViewTest, TheMinerIsDrawnInTheMiddleOfTheViewUnderTheLantern) {
    const std::unique_ptr<GameProcess> game = play("mine1", GetParam().arguments);
    ASSERT_TRUE(game->running()) << readText(errors());
    // The miner's bright blue shirt, which neither stone nor dirt comes near, in the middle
    // fifth of the view, where the camera keeps the player; and round it the warm brown
    // earth of the unexplored cells, which only the miner's lantern lights (the earth of the
    // cells: the dug wall behind them is greyer). Frames are taken until the fade-in and the
    // quest's banner over the miner are past (slow builds take longer). Measured once: 5,000
    // pixels of the cells' earth, 200 with the cells left out of the drawing.
    int shirt = 0;
    int litEarth = 0;
    for (int attempt = 0; attempt < 30 && shirt <= 8; ++attempt) {
        waitGameTime(1s, game.get());
        const std::optional<CapturedImage> image = captureFrame(*game);
        ASSERT_TRUE(image) << readText(log()) << readText(errors());
        const Frame frame(*image);
        shirt = 0;
        litEarth = 0;
        for (int y = 0; y < image->height; ++y)
            for (int x = image->width * 2 / 5; x < image->width * 3 / 5; ++x) {
                const Frame::Colour c = frame.at(x, y);
                if (c[2] > 170 && c[2] - c[0] > 110 && c[1] > 70 && c[1] < 150) ++shirt;
                if (earthColour({c[0], c[1], c[2]})) ++litEarth;
            }
    }
    std::ostringstream missing;
    if (shirt <= 8) missing << "only " << shirt << " pixels of the miner's shirt; ";
    if (litEarth <= 1000) missing << "only " << litEarth << " pixels of earth in the lantern's light; ";
    expectFinding(GetParam(), missing.str(), "the miner under the lantern");
    quitToTheMenusAndEnd(*game);
}

// The level scripts of the sample levels, played with the keys: the save point around the
// mine's arrival saves on activation ("E").
TEST_F(LevelProgramTest, ActivatingAtTheMinesSavePointWritesTheSave) {
    const std::unique_ptr<GameProcess> game = play("mine1");
    ASSERT_TRUE(game->running()) << readText(errors());
    const fs::path save = user.path() / "savegame_0.dat";
    ASSERT_FALSE(fs::exists(save)) << "entering the mine saves nothing";
    waitGameTime(1s, game.get());  // past the fade-in
    for (int attempt = 0; attempt < 30 && !fs::exists(save); ++attempt) {
        pressKey("e");
        waitUntilWithin(*game, [&] { return fs::exists(save); }, 2s);
    }
    EXPECT_TRUE(fs::exists(save)) << readText(log()) << readText(errors());
    EXPECT_TRUE(contains(readText(log()), "Entered mine1 at [start]")) << readText(log());
    quitToTheMenusAndEnd(*game);
}

// The town's vault tube, at the west wall, takes the owner of its pass to the deep vault.
TEST_F(LevelProgramTest, TheVaultTubeTakesTheOwnerOfItsPassToTheDeepVault) {
    const std::unique_ptr<GameProcess> game = play("shalebury", {"-set", "Debug.ForceStartPosition", "410;320"});
    ASSERT_TRUE(game->running()) << readText(errors());
    ASSERT_TRUE(flipDebugSwitch(*game, "upgrade", "upgradeDeepvault"));
    EXPECT_TRUE(pressUntilLogged(*game, "e", log(), "Entered deepvault at [start]"))
        << readText(log()) << readText(errors());
    quitToTheMenusAndEnd(*game);
}

// The dawn after the boss fight saves the game and goes back to the menus by itself.
TEST_F(LevelProgramTest, TheDawnOverShaleburySavesAndEndsTheGameByItself) {
    const std::unique_ptr<GameProcess> game = play("shalebury_end");
    ASSERT_TRUE(game->running()) << readText(errors());
    EXPECT_TRUE(waitUntilWithin(*game, [&] { return contains(readText(log()), "Game destroyed, back to the menus"); }, 60s))
        << readText(log()) << readText(errors());
    EXPECT_TRUE(contains(readText(log()), "Game destroyed, back to the menus")) << readText(log());
    EXPECT_TRUE(fs::exists(user.path() / "savegame_0.dat"));
    ASSERT_TRUE(game->running()) << readText(errors());
    endFromTheMenus(*game);
}

// The developer's way in: the level chooser from the command line, a row clicked and "OK".
TEST_F(LevelProgramTest, TheLevelChooserStartsTheGameInTheLevelClicked) {
    user.write("settings.xml", "<Settings><Setting Key=\"Screen.WindowSize\" Value=\"640;360\"/></Settings>");
    std::vector<std::string> arguments = traceSwitch();
    arguments.insert(arguments.end(), {"-set", "Screen.VSync", "0", "-debug", "state", "levels"});
    GameProcess game(fs::current_path(), environment(), arguments, errors(), log());
    ASSERT_TRUE(game.waitUntil([&] { return contains(readText(log()), "Started state Levels"); }, 120s))
        << readText(log()) << readText(errors());
    waitGameTime(1s, &game);  // past the fade-in
    // The first row (the levels in name order: "cinder_hollow"), then "OK" to the right of
    // the list, halfway down.
    const auto entered = [&] { return contains(readText(log()), "Entered cinder_hollow at "); };
    for (int attempt = 0; attempt < 10 && !contains(readText(log()), "Started state Ingame"); ++attempt) {
        clickAt(100, 26, &game);
        clickAt(540, 180, &game);
        waitUntilWithin(game, [&] { return contains(readText(log()), "Started state Ingame"); }, 2s);
    }
    ASSERT_TRUE(game.waitUntil(entered, 120s) && entered()) << readText(log()) << readText(errors());
    EXPECT_FALSE(contains(readText(log()), "Started state Menus")) << readText(log());
    quitToTheMenusAndEnd(game);
}

// Pixels in the box (left, top, right and bottom edges excluded) whose colour passes.
template <class Test>
int pixelsWhere(const Frame& frame, int left, int top, int right, int bottom, Test test) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (test(frame.at(x, y))) ++count;
    return count;
}

// The status display's health bar in the top-left corner.
int healthBarPixels(const CapturedImage& image) {
    return pixelsWhere(Frame(image), 0, 0, 120, 40,
                       [](const Frame::Colour& c) { return c[0] > 170 && c[1] < 90 && c[2] < 90; });
}

// The mean of the channels over every pixel.
double brightness(const CapturedImage& image) {
    double sum = 0.0;
    pixelsWhere(Frame(image), 0, 0, image.width, image.height, [&](const Frame::Colour& c) {
        sum += c[0] + c[1] + c[2];
        return false;
    });
    return sum / (3.0 * image.width * image.height);
}

// The ending in pictures: from the arrival on the HUD is gone; after the dawn the view
// fades to black while the game still runs, and then the game leaves for the menus.
TEST_P(LevelViewTest, TheDawnHidesTheHudAndFadesToBlackBeforeTheMenus) {
    const std::unique_ptr<GameProcess> game = play("shalebury_end", GetParam().arguments);
    const auto leftTheGame = [&] { return contains(readText(log()), "Game destroyed, back to the menus"); };
    std::vector<double> shades;
    // The ground's cells under the miner before the camera rises: the earth of the dirt and
    // the blue-grey of the shale and bedrock under it in one frame. Measured once: 0.16 and
    // 0.11 of the first frames; without the cells, the sky's glow gave at most 0.09 of
    // earth, its blue 0.03 of stone, never both.
    bool groundSeen = false;
    for (int shot = 0; shot < 40 && game->running() && !leftTheGame(); ++shot) {
        const std::optional<CapturedImage> image = captureFrame(*game);
        if (!image || leftTheGame()) break;
        EXPECT_EQ(healthBarPixels(*image), 0) << "frame " << shot;
        if (shot == 0) writeFramePng(*image, "program_dawn-" + GetParam().name + ".png");
        groundSeen = groundSeen || (shareWhere(*image, {}, earthColour) >= 0.12 &&
                                    shareWhere(*image, {}, stoneColour) >= 0.05);
        shades.push_back(brightness(*image));
        waitGameTime(300ms, game.get());
    }
    EXPECT_TRUE(waitUntilWithin(*game, leftTheGame, 60s)) << readText(log());
    ASSERT_GE(shades.size(), 3u);
    // Lit at first, then a frame part of the way to black.
    const auto lit = std::max_element(shades.begin(), shades.end());
    std::string missing;
    if (*lit <= 10.0) missing += "never lit; ";
    if (!std::any_of(lit, shades.end(), [&](double shade) { return shade > 0.1 * *lit && shade < 0.8 * *lit; }))
        missing += "no frame part of the way to black: " + ::testing::PrintToString(shades) + "; ";
    if (!groundSeen) missing += "no frame shows the ground's cells; ";
    expectFinding(GetParam(), missing, "the dawn's fade over the ground");
    ASSERT_TRUE(game->running()) << readText(errors());
    endFromTheMenus(*game);
}

// The suns a frame shows: runs of columns holding the sun's white-gold core, apart from
// each other by more than a tenth of the frame's width. The core is a disc: a pixel counts
// with the pixels around it, never a stroke of a banner's gold letters.
int sunsIn(const CapturedImage& image) {
    const Frame frame(image);
    const auto gold = [&](int x, int y) {
        const Frame::Colour c = frame.at(x, y);
        return c[0] > 245 && c[1] > 200 && c[2] < 200;
    };
    std::vector<bool> core(std::size_t(image.width), false);
    for (int y = 1; y + 1 < image.height; ++y)
        for (int x = 1; x + 1 < image.width; ++x) {
            bool disc = true;
            for (int dy = -1; dy <= 1 && disc; ++dy)
                for (int dx = -1; dx <= 1 && disc; ++dx) disc = gold(x + dx, y + dy);
            if (disc) core[std::size_t(x)] = true;
        }
    int suns = 0;
    int gap = image.width;
    for (int x = 0; x < image.width; ++x) {
        if (!core[std::size_t(x)]) {
            ++gap;
            continue;
        }
        if (gap > image.width / 10) ++suns;
        gap = 0;
    }
    return suns;
}

// Whether a column shows the dawn's night-blue sky below its hills' dark land: the picture
// begun again under itself, a band of hills over the sky.
bool skyUnderTheHills(const CapturedImage& image, int x) {
    const Frame frame(image);
    bool land = false;
    for (int y = 0; y < image.height; ++y) {
        const Frame::Colour c = frame.at(x, y);
        const int r = c[0], g = c[1], b = c[2];
        if (r + g + b < 30) continue;  // the letterbox's bars
        if (r > b && r > g && r + g + b < 220) land = true;
        else if (land && b > r + 35 && b > g + 25) return true;
    }
    return false;
}

// The ending's view rises from the miner on the ground into the sky: every frame shows one
// sky with at most one sun, never the hills drawn again above the sky, in a window of the
// view's size and in the smallest. (Three or four suns stood in a row over the hills, and
// rising, the view showed a second band of hills and glow above the sky.)
TEST_P(LevelViewTest, TheDawnShowsOneSkyWithOneSunAsTheViewRises) {
    for (const char* window : {"640;360", "320;180"}) {
        SCOPED_TRACE(window);
        std::vector<std::string> more = {"-set", "Screen.WindowSize", window};
        more.insert(more.end(), GetParam().arguments.begin(), GetParam().arguments.end());
        const std::unique_ptr<GameProcess> game = play("shalebury_end", more);
        const auto leftTheGame = [&] { return contains(readText(log()), "Game destroyed, back to the menus"); };
        std::ostringstream missing;
        int framesWithTheSun = 0;
        int frames = 0;
        fs::create_directories("screenshots");
        for (int shot = 0; shot < 60 && game->running() && !leftTheGame(); ++shot) {
            const std::optional<CapturedImage> image = captureFrame(*game);
            if (!image || leftTheGame()) break;
            ++frames;
            writeFramePng(*image, "screenshots/dawn-" + GetParam().name + "-" + std::string(window).substr(0, 3) + "-" +
                                      std::to_string(shot) + ".png");
            const int suns = sunsIn(*image);
            framesWithTheSun += suns == 1 ? 1 : 0;
            if (suns > 1) missing << suns << " suns in frame " << shot << "; ";
            for (int x = image->width / 20; x < image->width; x += image->width / 10)
                if (skyUnderTheHills(*image, x)) {
                    missing << "sky under the hills in frame " << shot << " at column " << x << "; ";
                    break;
                }
            waitGameTime(150ms, game.get());
        }
        EXPECT_GE(frames, 5) << readText(log());
        // The view fades to black at the end, and the first frames may come before it lights.
        if (framesWithTheSun < 3) missing << "the sun in only " << framesWithTheSun << " of " << frames << " frames; ";
        expectFinding(GetParam(), missing.str(), "one sky with one sun");
        EXPECT_TRUE(waitUntilWithin(*game, leftTheGame, 60s)) << readText(log());
        ASSERT_TRUE(game->running()) << readText(errors());
        endFromTheMenus(*game);
    }
}

INSTANTIATE_TEST_SUITE_P(Level, LevelViewTest, ::testing::ValuesIn(drawnAndHidden("hideLevel")), pictureRunName);

// Once the player owns its pass, the vault tube at the west wall glows pale blue, in the
// top-left quarter of the view, and its sign floats beside it, in the sign's own colour where
// the frame before the pass showed none; the control run leaves the floating texts'
// drawing out, and the same check must find no sign there.
class VaultTubeSignTest : public LevelProgramTest, public ::testing::WithParamInterface<PictureRun> {};

// The sign's line beside the tube's door in the view of the town's arrival, and its colour
// as the town's script gives it. Under where a talk's box stands, or over the walk's lesson
// that a claim new to the town shows over the miner there: the line stands off it.
constexpr FrameArea TubeSignArea{100, 90, 180, 85};
const SubjectLook TubeSignLook{{{200, 236, 255, 0.004}}, 12};

TEST_P(VaultTubeSignTest, TheVaultTubeIsSignedOnceItsPassIsOwned) {
    const std::unique_ptr<GameProcess> game = play("shalebury", GetParam().arguments);
    const auto glowPixels = [](const CapturedImage& image) {
        return pixelsWhere(Frame(image), 0, 0, image.width / 2, image.height / 2, [](const Frame::Colour& c) {
            return c[2] > 225 && c[1] > 205 && c[0] > 150 && c[0] < 230 && c[2] - c[0] > 15;
        });
    };
    waitGameTime(1s, game.get());  // past the fade-in
    const std::optional<CapturedImage> before = captureFrame(*game);
    ASSERT_TRUE(before) << readText(log());
    EXPECT_GT(healthBarPixels(*before), 50) << "the status display";
    EXPECT_LT(glowPixels(*before), 20);
    ASSERT_TRUE(flipDebugSwitch(*game, "upgrade", "upgradeDeepvault"));
    // The sign is said again every three seconds and fades out over its last half second: a
    // moment caught in the fade is looked at again a second later.
    std::optional<CapturedImage> after;
    std::string missing;
    for (int look = 0; look < 3 && (look == 0 || !missing.empty()); ++look) {
        waitGameTime(1s, game.get());
        after = captureFrame(*game);
        ASSERT_TRUE(after) << readText(log());
        missing = subjectMissing(*after, *before, TubeSignArea, TubeSignLook);
    }
    fs::create_directories("screenshots");
    writeFramePng(*after, fs::path("screenshots") / ("vault-tube-sign-" + GetParam().name + ".png"));
    // The sign's line is of the glow's colours too.
    if (GetParam().subjectDrawn) {
        EXPECT_GT(glowPixels(*after), 100);
    }
    expectFinding(GetParam(), missing, "the sign");
    quitToTheMenusAndEnd(*game);
}

INSTANTIATE_TEST_SUITE_P(WorldTexts, VaultTubeSignTest,
                         ::testing::ValuesIn(drawnAndHidden("hideWorldTexts")), pictureRunName);

} // namespace
} // namespace zor::test
