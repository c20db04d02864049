// The title background, the main menu, the profile slots, the statistics before the credits,
// the credits roll over the background and the intro film drawn from the shipped sets at the
// program's art scale; the frames are kept as front_end_<screen>.png in the test's folder to
// look at.

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "Framework/core/events/SystemEvents.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/graphics/primitive/PrimitiveBatch.h"
#include "Framework/graphics/primitive/ScreenFade.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/FrameHash.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/sprite/SpriteScene.h"
#include "Framework/system/ApplicationState.h"
#include "Framework/menu/ButtonMenuItem.h"
#include "Framework/menu/LabelMenuItem.h"
#include "game/simulation/GameSession.h"
#include "game/ui/frontend/CreditsMenu.h"
#include "game/ui/frontend/Intro.h"
#include "game/ui/frontend/MainBgMenu.h"
#include "game/ui/frontend/MainMenu.h"
#include "game/ui/frontend/ProfileMenu.h"
#include "tests/game/ui/ScreenFixture.h"
#include "tests/support/gl/GLTestContext.h"
#include "tools/spriteset_writer/writer/PngWriter.h"

namespace zor {
namespace {

constexpr float Step = 1.0f / 30.0f;

class FrontEndDrawing : public test::ScreenFixtureOf<test::GLTest> {
protected:
    void SetUp() override {
        ScreenFixtureOf::SetUp();
        VertexBufferPool::init();
        useTargetAsScreen(target, 640.0f, 360.0f);
        makeComponents(std::make_shared<QuadBatch>(4096), std::make_shared<PrimitiveBatch>());
        manager = std::make_unique<SpriteManager>("Menus/menus");
        clear();
    }
    void TearDown() override {
        manager.reset();
        components.reset();
        Texture::purgeCache();
        VertexBufferPool::shutdown();
        Screen::setFrameTime(0.0f);
        ScreenFixtureOf::TearDown();
    }
    void clear() {
        bindTarget(target);
        setBlendMode(0);
        clearToColor(PackedColor(0));
    }
    void save(const char* name) {
        const std::vector<test::Pixel> pixels = readPixels(target, 0, 0, Width, Height);
        spriteset::RgbaImage image(Width, Height);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const test::Pixel& p = pixels[std::size_t((Height - 1 - y) * Width + x)];
                std::uint8_t* out = image.at(x, y);
                out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = 255;
            }
        spriteset::writePngFile(name, image);
    }
    static int brightness(const test::Pixel& p) { return int(p.r) + p.g + p.b; }
    // Pixels of the band of rows [top, top + rows) that are gold.
    int goldIn(int top, int rows) {
        int gold = 0;
        for (const test::Pixel& p : readPixels(target, 0, Height - top - rows, Width, rows))
            if (p.r > 180 && p.g > 100 && p.b < 120) ++gold;
        return gold;
    }
    // `steps` steps of the background and the screen in front of it, each step drawn when
    // `drawn` (screens that move as they are drawn).
    void play(MainBgMenu& background, AbstractMenu& screen, int steps, bool drawn = false) {
        UpdateRecord record;
        record.stepLength = Step;
        Screen::setFrameTime(Step);
        for (int i = 0; i < steps; ++i) {
            background.update(record);
            screen.update(record);
            if (drawn) show(background, screen);
        }
    }
    void show(MainBgMenu& background, AbstractMenu& screen) {
        clear();
        background.renderUnder(screen);
    }
    int pixelsBrighterThan(int level) {
        int count = 0;
        for (const test::Pixel& p : readPixels(target, 0, 0, Width, Height))
            if (brightness(p) > level) ++count;
        return count;
    }
    // The background's scene alone, drawn straight into the target.
    void drawSceneOf(const MainBgMenu& background) {
        QuadBatch& batch = *components->quadBatch;
        batch.setScreenProjection();
        batch.begin();
        drawScene(batch, *background.scene());
        batch.flush(0);
    }
    static void expectSamePixels(const std::vector<test::Pixel>& shown, const std::vector<test::Pixel>& expected,
                                 const char* what) {
        std::size_t differing = 0, first = 0;
        for (std::size_t p = 0; p < shown.size(); ++p)
            if (!(shown[p] == expected[p]) && differing++ == 0) first = p;
        EXPECT_EQ(differing, 0u) << "first at (" << first % Width << ", " << first / Width << "): shown "
                                 << testing::PrintToString(shown[first]) << ", " << what << " "
                                 << testing::PrintToString(expected[first]);
    }
    static void step(MainBgMenu& background, int steps) {
        UpdateRecord record;
        record.stepLength = Step;
        for (int i = 0; i < steps; ++i) background.update(record);
    }
    // Whether a visible node below `parent` is named `name`, with or without parameters.
    static bool visibleNode(const Sprite& parent, const std::string& name) {
        for (int i = 0; i < parent.childCount(); ++i) {
            const Sprite& child = parent.child(i);
            if (child.visible() && child.name().rfind(name, 0) == 0) return true;
            if (visibleNode(child, name)) return true;
        }
        return false;
    }
    static float logoAlpha(const MainBgMenu& background) {
        return background.logo()->visible() ? background.logo()->localState().a : 0.0f;
    }

    // The frame at the program's size: the layouts' 640 x 360 units at twice the pixels.
    static constexpr int Width = 1280;
    static constexpr int Height = 720;
    RenderTarget target{Width, Height};
};

TEST_F(FrontEndDrawing, TitleSceneBlackAtFirstThenLogoAndButtons) {
    MainBgMenu background(*manager, *components, MainBgMenu::takeSceneName());
    ASSERT_NE(background.scene(), nullptr);
    ASSERT_NE(background.logo(), nullptr);
    EXPECT_EQ(background.logo()->name().rfind("title_logo_en", 0), 0u);
    EXPECT_FLOAT_EQ(screenFadeAlpha(background.fade()), 1.0f);
    background.render();
    EXPECT_LT(brightness(pixelAt(target, 640, 200)), 10) << "black at the first frame";

    MainMenu menu(*components, *manager, 0);
    play(background, menu, 15);
    EXPECT_FLOAT_EQ(screenFadeAlpha(background.fade()), 0.0f) << "clear after 0.5 s";
    show(background, menu);
    save("front_end_title.png");
    // The gold logo near the top, the buttons below, the sky everywhere else: the whole
    // layout fits the frame, so its right half is drawn as well as its left.
    const std::vector<test::Pixel> frame = readPixels(target, 0, 0, Width, Height);
    int lit = 0, litRight = 0;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (brightness(frame[i]) <= 30) continue;
        ++lit;
        if (int(i % Width) >= Width / 2) ++litRight;
    }
    EXPECT_GT(goldIn(40, 200), 8000);
    EXPECT_GT(lit, Width * Height * 9 / 10);
    EXPECT_GT(litRight, Width * Height * 9 / 20);
}

TEST_F(FrontEndDrawing, ProfileSlotsOverTheTitle) {
    auto session = std::make_shared<GameSession>();
    session->profiles[0] = {true, false, 65.0 * 60.0, 12, 0, 0, 0};
    session->profiles[1] = {true, true, 11220.7, 340, 21000, 160, 0};
    components->gameSession = session;
    MainBgMenu background(*manager, *components, MainBgMenu::takeSceneName());
    background.hideLogo();
    ProfileMenu profiles(*manager, *components, 0);
    play(background, profiles, 30);
    show(background, profiles);
    save("front_end_profiles.png");
    EXPECT_LT(goldIn(40, 200), 100) << "the slots hide the logo";
    EXPECT_GT(pixelsBrighterThan(450), 2000) << "the slots' light text and plates";
}

// The focused claim glows plainly round its plate: just outside it, the focused slot is far
// brighter than an unfocused one at the same place, through every step of the glow's pulse.
TEST_F(FrontEndDrawing, TheFocusedClaimGlowsPlainlyRoundItsPlate) {
    auto session = std::make_shared<GameSession>();
    session->profiles[0] = {true, false, 65.0 * 60.0, 12, 0, 0, 0};
    components->gameSession = session;
    ProfileMenu profiles(*manager, *components, 0);
    UpdateRecord record;
    record.stepLength = Step;
    for (int i = 0; i < 30; ++i) profiles.update(record);
    int faintest = 255 * 3;
    for (int i = 0; i < 20; ++i) {
        profiles.update(record);
        clear();
        profiles.render();
        // Two units above the top edge of each plate, two pixels a unit.
        const auto above = [&](int slot) {
            const fpRect plate = profiles.cell(slot, 0)->getHitBounds();
            return brightness(pixelAt(target, int((plate.x + plate.w / 2.0f) * 2.0f), int((plate.y - 2.0f) * 2.0f)));
        };
        faintest = std::min(faintest, above(0) - above(2));
    }
    save("front_end_focused_claim.png");
    EXPECT_GT(faintest, 3 * 51) << "the glow's faintest step";
}

TEST_F(FrontEndDrawing, StatisticsOfAFinishedRunBeforeTheCredits) {
    auto session = std::make_shared<GameSession>();
    session->profiles[0] = {true, true, 11220.7, 340, 21000, 120, 4};
    components->gameSession = session;
    SettingsHandler::instance().setValue("Menus.ShowStats", true);
    MainBgMenu background(*manager, *components, MainBgMenu::takeSceneName());
    background.hideLogo();
    CreditsMenu credits(*manager, *components);
    play(background, credits, 150, true);  // the cover and the statistics fade in
    save("front_end_statistics.png");
    const auto* time = credits.root().findItemOf<LabelMenuItem>("label_time_played");
    ASSERT_NE(time, nullptr);
    ASSERT_NE(time->textMesh(), nullptr);
    EXPECT_EQ(time->textMesh()->text, "03:07");
    // The stars at their anchors, 128 units right of the panel's centre: silver for the
    // time (over 2.5 h), gold for the money, silver for the orbs and the four deaths.
    ASSERT_EQ(credits.starSprites().size(), 4u);
    const test::Pixel gold = pixelAt(target, 896, 312), silver = pixelAt(target, 896, 248);
    EXPECT_TRUE(gold.r > 200 && gold.g > 140 && gold.b < 120) << testing::PrintToString(gold);
    EXPECT_TRUE(silver.r > 150 && std::abs(int(silver.r) - silver.b) < 40) << testing::PrintToString(silver);
}

TEST_F(FrontEndDrawing, TheCreditsRoll) {
    MainBgMenu background(*manager, *components, MainBgMenu::takeSceneName());
    background.hideLogo();
    CreditsMenu credits(*manager, *components);
    play(background, credits, 30 * 8, true);  // the roll moves as it is drawn
    save("front_end_credits.png");
    EXPECT_GT(pixelsBrighterThan(450), 2000) << "rows of names on the roll";
}

// Over a screen that changes every frame the background draws a copy of itself while it
// holds still: every frame must show what drawing its scene would, also the frames after
// the logo faded.
TEST_F(FrontEndDrawing, TheBackgroundShowsItsSceneAsItStandsEachFrame) {
    MainBgMenu background(*manager, *components, MainBgMenu::takeSceneName());
    step(background, 60);  // past the fade from black, the logo shown
    struct Frame {
        int logo;  // +1 shown, -1 hidden before the steps, 0 as it was
        int steps;
    };
    // Still frames draw, copy, then show the copy; the logo's fade moves the picture.
    const Frame frames[] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {-1, 6}, {0, 0}, {0, 0}, {0, 0},
                            {0, 30}, {0, 0}, {0, 0}, {+1, 30}, {0, 0}, {0, 0}};
    Screen::setFrameTime(0.0f);
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        if (frames[i].logo < 0) background.hideLogo();
        if (frames[i].logo > 0) background.showLogo();
        step(background, frames[i].steps);
        clear();
        background.render();
        const std::vector<test::Pixel> shown = readPixels(target, 0, 0, Width, Height);
        clear();
        drawSceneOf(background);
        expectSamePixels(shown, readPixels(target, 0, 0, Width, Height), "the scene");
    }
}

// The fragments that `draw` fills (an occlusion query: every fragment passes).
template <class Draw>
GLuint fragmentsOf(Draw&& draw) {
    GLuint query = 0, samples = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    draw();
    glEndQuery(GL_SAMPLES_PASSED);
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    glDeleteQueries(1, &query);
    return samples;
}

// Behind the credits the background keeps the roll's plate in its picture with its scene:
// every frame must show what drawing them all would, and once the scene has held still for
// two frames (drawn, then drawn and kept), a frame in which only the roll moved on must not
// fill the plate's pixels again.
TEST_F(FrontEndDrawing, TheCreditsPlateIsKeptInTheBackgroundsPictureAndEveryFrameShowsItAsItStands) {
    MainBgMenu background(*manager, *components, MainBgMenu::takeSceneName());
    background.hideLogo();
    CreditsMenu credits(*manager, *components);
    play(background, credits, 30 * 8, true);  // rows on the roll
    const float quarterPixel = 0.25f / Screen::currentViewport().scale / CreditsMenu::ScrollSpeed;
    const GLuint window = GLuint(Width) * GLuint(Height);
    std::vector<std::uint64_t> scenes;
    int keptFrames = 0;
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        Screen::setFrameTime(quarterPixel);
        clear();
        const GLuint filled = fragmentsOf([&] { background.renderUnder(credits); });
        const std::vector<test::Pixel> shown = readPixels(target, 0, 0, Width, Height);
        // The same moment drawn whole: the scene, the plate, the roll.
        Screen::setFrameTime(0.0f);
        clear();
        FrameHash scene;
        scene.begin();
        drawSceneOf(background);
        scene.end();
        ASSERT_TRUE(scene.value().has_value());
        scenes.push_back(*scene.value());
        drawSceneOf(background);
        const GLuint plate = fragmentsOf([&] { credits.renderStillPart(); });
        const GLuint roll = fragmentsOf([&] { credits.renderMovingPart(); });
        expectSamePixels(shown, readPixels(target, 0, 0, Width, Height), "drawn whole");
        ASSERT_GT(plate, window / 4) << "the plate covers much of the window";
        ASSERT_GT(roll, 0u) << "rows on the roll";
        const bool sceneStill = i >= 2 && scenes[i] == scenes[i - 1] && scenes[i] == scenes[i - 2];
        if (!sceneStill) continue;
        ++keptFrames;
        EXPECT_LT(filled, window + roll + plate / 2) << "the plate drawn again";
    }
    EXPECT_GE(keptFrames, 4) << "frames after the scene held still";
}

// The tables "ja" and "jav" as copies of English, beside the shipped ones, in a folder the
// localization reads through the game data root.
class TitleLanguages : public FrontEndDrawing {
protected:
    std::string languageFolder() {
        const std::filesystem::path shipped = std::filesystem::absolute("BundlePC/Language");
        for (const char* code : {"en", "ja", "jav"})
            std::filesystem::copy_file(shipped / "en.csv", tables / (std::string(code) + ".csv"));
        return std::filesystem::relative(tables.path(), std::filesystem::absolute("BundlePC")).string();
    }
    test::TempFolder tables;
};

TEST_F(TitleLanguages, JapaneseShowsItsOwnLogoAndEveryOtherCodeTheEnglishOne) {
    const std::string folder = languageFolder();
    localization.reset();  // one handler at a time
    localization = std::make_unique<LocalizationHandler>();
    localization->init(folder);
    for (const char* code : {"ja", "jav", "en", "ja"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(localization->setLanguage(code));
        MainBgMenu background(*manager, *components, MainBgMenu::takeSceneName());
        ASSERT_NE(background.logo(), nullptr);
        const std::string shown = std::string(code) == "ja" ? "title_logo_jp" : "title_logo_en";
        const std::string hidden = std::string(code) == "ja" ? "title_logo_en" : "title_logo_jp";
        EXPECT_EQ(background.logo()->name().rfind(shown, 0), 0u) << background.logo()->name();
        EXPECT_TRUE(background.logo()->visible());
        EXPECT_FALSE(visibleNode(*background.scene(), hidden)) << hidden << " is hidden";
    }
}

TEST_F(FrontEndDrawing, ALogoHiddenBeforeTheFirstFrameGoesAtOnceLaterItFadesOutAndBackIn) {
    {
        MainBgMenu background(*manager, *components, MainBgMenu::takeSceneName());
        background.hideLogo();
        EXPECT_EQ(logoAlpha(background), 0.0f) << "gone before anything was drawn";
        step(background, 15);
        clear();
        background.render();
        EXPECT_LT(goldIn(40, 200), 100) << "no logo in the first frame";
    }
    MainBgMenu background(*manager, *components, MainBgMenu::takeSceneName());
    step(background, 15);
    background.render();
    EXPECT_FLOAT_EQ(logoAlpha(background), 1.0f);
    background.hideLogo();
    step(background, 3);
    EXPECT_NEAR(logoAlpha(background), 1.0f - 3.0f * Step / MainBgMenu::LogoFadeSeconds, 1e-4f) << "0.1 s in";
    step(background, 6);
    EXPECT_NEAR(logoAlpha(background), 0.0f, 1e-4f) << "gone after 0.3 s";
    step(background, 1);
    EXPECT_FALSE(background.logo()->visible()) << "and no longer drawn";
    clear();
    background.render();
    EXPECT_LT(goldIn(40, 200), 100);

    background.showLogo();
    step(background, 3);
    EXPECT_NEAR(logoAlpha(background), 3.0f * Step / MainBgMenu::LogoFadeSeconds, 1e-4f) << "coming back";
    step(background, 6);
    EXPECT_FLOAT_EQ(logoAlpha(background), 1.0f);
    clear();
    background.render();
    EXPECT_GT(goldIn(40, 200), 8000);
}

// The film with a real worker, as the front end starts it before a new game.
class IntroDrawing : public FrontEndDrawing {
protected:
    void SetUp() override {
        FrontEndDrawing::SetUp();
        SettingsHandler::instance().setValue("Profile.SeenIntro", false);
        ApplicationState& app = appState();
        app.pumpedQueue = std::make_unique<PumpedWorkQueue>();
        app.threadedQueue = std::make_unique<ThreadedWorkQueue>();
    }
    void TearDown() override {
        appState().threadedQueue.reset();
        appState().pumpedQueue.reset();
        FrontEndDrawing::TearDown();
    }
    void waitForTheFilm(Intro& intro) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (intro.loading() && std::chrono::steady_clock::now() < end) {
            pumpRenderQueue();
            appState().pumpedQueue->pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        pumpRenderQueue();
        ASSERT_FALSE(intro.loading());
        ASSERT_NE(intro.scene(), nullptr);
    }
    // One main-loop turn: a step of `frame` seconds, then its frame.
    void turn(Intro& intro, float frame) {
        UpdateRecord record;
        record.stepLength = frame;
        intro.update(record);
        Screen::setFrameTime(frame);
        clear();
        intro.render();
    }

    std::vector<StateRequest> requests;
    StateRequestFunction request = [this](const StateRequest& r) {
        requests.push_back(r);
        return 0;
    };
};

TEST_F(IntroDrawing, TheFilmEndingByItselfMarksItSeenAndAsksForTheGame) {
    Intro intro(request, *components, input);
    waitForTheFilm(intro);
    for (int i = 0; i < 30; ++i) turn(intro, 0.2f);  // six of its fourteen seconds
    save("front_end_intro.png");
    int lit = 0;
    for (const test::Pixel& p : readPixels(target, 0, 0, Width, Height))
        if (brightness(p) > 60) ++lit;
    EXPECT_GT(lit, Width * Height / 2) << "the desert fills the frame";
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(SettingsHandler::instance().getBool("Profile.SeenIntro"));

    for (int i = 0; i < 45 && requests.empty(); ++i) turn(intro, 0.2f);
    ASSERT_EQ(requests.size(), 1u) << "asked once, when the last frame has played";
    EXPECT_EQ(requests[0].kind, RequestState);
    EXPECT_EQ(requests[0].value, StateIngame);
    EXPECT_TRUE(SettingsHandler::instance().getBool("Profile.SeenIntro"));
}

} // namespace
} // namespace zor
