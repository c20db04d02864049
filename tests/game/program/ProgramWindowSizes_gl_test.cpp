// The real program in the town in windows of other shapes than the view's 16:9, and in full
// screen on a display of 1920 x 1080: the whole view shows between black bars, with every
// part of the status display where it belongs, the first quest's banner stands between the
// miner and the inventory bar, and the "activate" prompt stands right over the miner. Each
// town is kept as a picture, screenshots/town_<window>.png, for a person to look at. Each
// window runs twice: as the program is, and as a control run that leaves the banners, the
// status display and the key caps out, where the same checks must find each missing.

#include "Framework/core/math/Vector.h"
#include "tests/game/program/DisplayConnection.h"
#include "tests/game/program/FrameMeasures.h"
#include "tests/game/program/PlayerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace zor::test {
namespace {

constexpr float ViewWidth = 640.0f;
constexpr float ViewHeight = 360.0f;

struct Rgb {
    int r, g, b;
};

bool near(std::uint32_t pixel, const Rgb& colour, int tolerance) {
    const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
    return std::abs(r - colour.r) <= tolerance && std::abs(g - colour.g) <= tolerance &&
           std::abs(b - colour.b) <= tolerance;
}

// The game window's place on the screen, as the X server has it.
struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
};

std::optional<WindowPlace> windowPlace(const std::string& display) {
    const std::string command =
        "DISPLAY=" + display + " xdotool search --name '^Morrowdeep$' getwindowgeometry --shell 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return std::nullopt;
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe.get())) text += buffer;
    WindowPlace place;
    int found = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto value = [&](const char* key, int& field) {
            if (line.rfind(key, 0) != 0) return;
            field = std::atoi(line.c_str() + std::string(key).size());
            ++found;
        };
        value("X=", place.x);
        value("Y=", place.y);
        value("WIDTH=", place.width);
        value("HEIGHT=", place.height);
    }
    if (found != 4) return std::nullopt;
    return place;
}

// The 640 x 360 view letterboxed into the window: the screen pixel of a view point.
struct View {
    float left = 0.0f, top = 0.0f, scale = 0.0f;

    explicit View(const WindowPlace& window)
        : scale(std::min(float(window.width) / ViewWidth, float(window.height) / ViewHeight)) {
        left = float(window.x) + (float(window.width) - ViewWidth * scale) / 2.0f;
        top = float(window.y) + (float(window.height) - ViewHeight * scale) / 2.0f;
    }
    std::uint32_t at(const ScreenImage& screen, float x, float y) const {
        const int px = std::clamp(int(left + x * scale), 0, screen.width - 1);
        const int py = std::clamp(int(top + y * scale), 0, screen.height - 1);
        return screen.pixels[std::size_t(py) * std::size_t(screen.width) + std::size_t(px)];
    }
};

void saveScreen(const ScreenImage& screen, const std::string& name) {
    fs::create_directories("screenshots");
    spriteset::RgbaImage image(screen.width, screen.height);
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            const std::uint32_t p = screen.pixels[std::size_t(y) * std::size_t(screen.width) + std::size_t(x)];
            std::uint8_t* out = image.at(x, y);
            out[0] = std::uint8_t(p >> 16), out[1] = std::uint8_t(p >> 8), out[2] = std::uint8_t(p), out[3] = 255;
        }
    spriteset::writePngFile("screenshots/" + name + ".png", image);
}

// What speaks against the status display's parts standing where they belong in the view,
// each by a colour of its own; empty when nothing does.
std::string statusDisplayNotWhole(const ScreenImage& screen, const View& view) {
    std::ostringstream missing;
    struct Part {
        float x, y;
        Rgb colour;
        const char* what;
    };
    const Part parts[] = {
        {38.0f, 12.5f, {215, 51, 37}, "the health bar, top left"},
        {38.0f, 25.0f, {48, 145, 220}, "the water bar below it"},
        {595.0f, 12.5f, {234, 168, 41}, "the lamp bar, top right"},
        {600.0f, 292.0f, {255, 252, 198}, "the town on the minimap, bottom right"},
    };
    for (const Part& part : parts)
        if (!near(view.at(screen, part.x, part.y), part.colour, 24))
            missing << part.what << " at " << part.x << ";" << part.y << ": " << std::hex
                    << view.at(screen, part.x, part.y) << std::dec << "; ";
    // A thin rim of its colour somewhere between two view points.
    const auto rimBetween = [&](fpVector2 from, fpVector2 to, const Rgb& colour) {
        for (float t = 0.0f; t <= 1.0f; t += 0.005f)
            if (near(view.at(screen, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t), colour, 24))
                return true;
        return false;
    };
    if (!rimBetween({27.0f, 45.0f}, {32.0f, 45.0f}, {140, 124, 95})) missing << "the weapon slot's rim, top left; ";
    // Somewhere along the bottom in the middle, wherever the bar's plate puts it.
    if (!rimBetween({450.0f, 300.0f}, {450.0f, 345.0f}, {135, 112, 76})) missing << "the inventory bar's rim; ";
    return missing.str();
}

// Whether the key cap of the prompt, with its letter, stands right over a point of the
// miner's yellow helmet (a quest marker is yellow too, but nothing stands over it).
bool promptOverTheMiner(const ScreenImage& screen, const View& view) {
    const auto promptOver = [&](float hx, float hy) {
        int cap = 0, letter = 0;
        for (float y = hy - 30.0f; y < hy - 12.0f; y += 0.5f)
            for (float x = hx - 8.0f; x < hx + 8.0f; x += 0.5f) {
                const std::uint32_t p = view.at(screen, x, y);
                cap += near(p, {77, 71, 66}, 8) ? 1 : 0;
                letter += near(p, {255, 255, 255}, 20) ? 1 : 0;
            }
        return cap >= 100 && letter >= 3;
    };
    for (float y = 40.0f; y < 310.0f; y += 1.0f)
        for (float x = 0.0f; x < ViewWidth; x += 1.0f)
            if (near(view.at(screen, x, y), {252, 209, 51}, 14) && promptOver(x, y)) return true;
    return false;
}

// The rows of the view where the quest banner's header shows a line of its gold (a row
// with a few such pixels: a lamp's glint is not a line of text).
struct Band {
    float top = 1e9f, bottom = -1.0f;
    int pixels = 0;
};

Band questHeaderIn(const ScreenImage& screen, const View& view) {
    Band band;
    for (float y = 0.0f; y < ViewHeight; y += 0.5f) {
        int inRow = 0;
        for (float x = 0.0f; x < ViewWidth; x += 0.5f) inRow += near(view.at(screen, x, y), {255, 209, 89}, 12) ? 1 : 0;
        if (inRow < 4) continue;
        band.pixels += inRow;
        band.top = std::min(band.top, y), band.bottom = std::max(band.bottom, y);
    }
    return band;
}

// The top of the miner's yellow helmet, or nothing.
std::optional<float> helmetTop(const ScreenImage& screen, const View& view) {
    for (float y = 40.0f; y < 310.0f; y += 0.5f)
        for (float x = 0.0f; x < ViewWidth; x += 0.5f)
            if (near(view.at(screen, x, y), {252, 209, 51}, 14)) return y;
    return std::nullopt;
}

class ProgramWindowSizes : public PlayerTest, public ::testing::WithParamInterface<PictureRun> {
protected:
    explicit ProgramWindowSizes(const std::string& screen = "1280x720x24") : PlayerTest(screen) {}

    // Into the town of a new game in a window of the settings' choice; false, with the
    // failure noted, when the game does not get there.
    bool playInTown(const std::string& settings) {
        user.write("settings.xml", "<Settings>" + settings + "</Settings>");
        std::vector<std::string> arguments = traceSwitch();
        arguments.insert(arguments.end(), {"-set", "Screen.VSync", "0"});
        arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
        game = std::make_unique<GameProcess>(fs::current_path(), environment(), arguments, errors(), log());
        if (!waitUntilShown(*game, log())) {
            ADD_FAILURE() << readText(log()) << readText(errors());
            return false;
        }
        if (!playFromTheMenus(*game, log())) return false;
        // The level fades in, and the first quest's banner shows for a few seconds: three of
        // the game's seconds after it was built, the screens have come in.
        const std::optional<TraceLine> built = lastTrace();
        watchForTheQuestBanner();
        const double settled = (built ? built->clock : 0.0) + 3.0;
        waitForTrace([&](const TraceLine& line) { return line.clock >= settled; }, 120s, game.get());
        return true;
    }

    // Keeps the first screen that shows the quest banner's header whole enough to read,
    // looked for until the banner has closed again.
    void watchForTheQuestBanner() {
        DisplayConnection connection(display.name());
        const std::optional<WindowPlace> window = connection.open() ? windowPlace(display.name()) : std::nullopt;
        if (!window) return;
        const View view(*window);
        const auto closed = [&] { return logged("Closed banner banner_quest") > 0; };
        const auto until = std::chrono::steady_clock::now() + 120s * GameProcess::LoadAllowance;
        while (std::chrono::steady_clock::now() < until && !bannerScreen && !closed() && game->running()) {
            ScreenImage screen = connection.screen();
            if (questHeaderIn(screen, view).pixels >= 20) bannerScreen = std::move(screen);
            else std::this_thread::sleep_for(100ms);
        }
    }

    // What speaks against the quest banner, in the town the game starts in, standing
    // between the miner and the inventory bar's counters, clear of both and of the status
    // display at the top; empty when nothing does.
    std::string questBannerNotLow(const std::string& name, const WindowPlace& window) const {
        if (!bannerScreen) return "no quest banner seen in " + name;
        saveScreen(*bannerScreen, "quest_banner_" + name + "-" + GetParam().name);
        const View view(window);
        const Band header = questHeaderIn(*bannerScreen, view);
        const std::optional<float> helmet = helmetTop(*bannerScreen, view);
        const std::string picture = "; see screenshots/quest_banner_" + name + "-" + GetParam().name + ".png; ";
        if (!helmet) return "no miner" + picture;
        std::string misplaced;
        // The miner stands some 30 high, his "activate" prompt above him; arriving at a
        // level's top he stands higher on the screen, so the banner stands below him.
        if (header.top - 12.0f <= *helmet + 30.0f) misplaced += "the banner's plate is not below the miner" + picture;
        if (header.bottom + 12.0f >= 282.0f)
            misplaced += "the banner's plate reaches the inventory bar's counters" + picture;
        return misplaced;
    }

    // The town as it shows: the window's place, the status display whole, the bars beside
    // the view black, and the prompt over the miner once the miner walks up to something.
    void expectTheTownWhole(const std::string& name, const WindowPlace& expected) {
        DisplayConnection connection(display.name());
        ASSERT_TRUE(connection.open());
        const std::optional<WindowPlace> window = windowPlace(display.name());
        ASSERT_TRUE(window) << "no game window";
        EXPECT_EQ(window->x, expected.x);
        EXPECT_EQ(window->y, expected.y);
        EXPECT_EQ(window->width, expected.width);
        EXPECT_EQ(window->height, expected.height);
        const View view(*window);
        const PictureRun& run = GetParam();
        expectFinding(run, questBannerNotLow(name, *window), "the quest banner below the miner");
        ScreenImage screen = connection.screen();
        saveScreen(screen, "town_" + name + "-" + run.name);
        expectFinding(run, statusDisplayNotWhole(screen, view), "the status display");
        // Just outside the view, inside the window: the letterbox's black.
        const auto black = [&](int x, int y) {
            return screen.pixels[std::size_t(y) * std::size_t(screen.width) + std::size_t(x)] == 0u;
        };
        const int left = int(view.left), right = int(view.left + ViewWidth * view.scale);
        const int top = int(view.top), bottom = int(view.top + ViewHeight * view.scale);
        const int middleX = window->x + window->width / 2, middleY = window->y + window->height / 2;
        if (left - window->x >= 2) {
            EXPECT_TRUE(black(left - 2, middleY)) << "the left bar";
            EXPECT_TRUE(black(right + 1, middleY)) << "the right bar";
        }
        if (top - window->y >= 2) {
            EXPECT_TRUE(black(middleX, top - 2)) << "the top bar";
            EXPECT_TRUE(black(middleX, bottom + 1)) << "the bottom bar";
        }
        // Wenna stands beside the arrival and the hatch lies further east: the miner walks
        // east in short strokes until something can be activated.
        bool prompted = promptOverTheMiner(screen, view);
        for (int stroke = 0; stroke < 20 && !prompted && game->running(); ++stroke) {
            walkBy(*game, "Right", 16);
            waitGameTime(300ms, game.get());
            screen = connection.screen();
            prompted = promptOverTheMiner(screen, view);
        }
        saveScreen(screen, "prompt_" + name + "-" + run.name);
        expectFinding(run, prompted ? "" : "no prompt; see screenshots/prompt_" + name + "-" + run.name + ".png",
                      "the prompt right over the miner");
        EXPECT_FALSE(hasSanitizerReport(readText(errors()))) << readText(errors());
    }


    std::unique_ptr<GameProcess> game;
    std::optional<ScreenImage> bannerScreen;
};

std::string windowSize(int width, int height) {
    return "<Setting Key=\"Screen.WindowSize\" Value=\"" + std::to_string(width) + ";" + std::to_string(height) +
           "\"/>";
}

// Centred on the 1280 x 720 screen, as the window opens.
WindowPlace centred(int width, int height) { return {(1280 - width) / 2, (720 - height) / 2, width, height}; }

TEST_P(ProgramWindowSizes, ASquareWindowShowsTheWholeTownBetweenBarsAboveAndBelow) {
    ASSERT_TRUE(playInTown(windowSize(700, 700)));
    expectTheTownWhole("700x700", centred(700, 700));
}

TEST_P(ProgramWindowSizes, AWideLowWindowShowsTheWholeTownBetweenBarsLeftAndRight) {
    ASSERT_TRUE(playInTown(windowSize(1280, 400)));
    expectTheTownWhole("1280x400", centred(1280, 400));
}

class ProgramFullScreen : public ProgramWindowSizes {
protected:
    ProgramFullScreen() : ProgramWindowSizes("1920x1080x24") {}
};

// The window opens at its own size and goes full screen over the display (there is no
// window manager on the virtual server to do it), the view scaled to the display's size.
TEST_P(ProgramFullScreen, FullScreenOnA1920By1080DisplayShowsTheWholeTownAtThreeTimesItsSize) {
    ASSERT_TRUE(playInTown(windowSize(1280, 720) + "<Setting Key=\"Screen.Fullscreen\" Value=\"1\"/>"));
    expectTheTownWhole("fullscreen_1920x1080", {0, 0, 1920, 1080});
}

// The control run's switches: the banners, the status display and the key caps left out.
std::vector<PictureRun> windowRuns() {
    return {{"Drawn", {}, true},
            {"Hidden", switchFlips({"hideBanners", "hideHud", "hideKeyCaps"}), false}};
}

INSTANTIATE_TEST_SUITE_P(Interface, ProgramWindowSizes, ::testing::ValuesIn(windowRuns()), pictureRunName);
INSTANTIATE_TEST_SUITE_P(Interface, ProgramFullScreen, ::testing::ValuesIn(windowRuns()), pictureRunName);

} // namespace
} // namespace zor::test
