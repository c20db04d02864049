// Whole frames of the Visualizer read back from the window: a white decal over [8, 40) in
// both directions of a 64 x 48 view shown at one pixel a unit in the top of the test
// window (64 x 64), brightness 0.5 (the identity), no bloom unless a case asks for it. Every value
// is worked out by hand from that scene.

#include "game/presentation/Visualizer.h"

#include "Framework/core/math/Randomizer.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/primitive/PrimitiveBatch.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/render/Renderer.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/graphics/textureset/TextureSet.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/definitions/ActorDefinition.h"
#include "game/definitions/EnvironmentDefinition.h"
#include "game/definitions/LoadAllDefinitions.h"
#include "game/world/PersistentTileMap.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/LightObject.h"
#include "game/world/level/PatchLibrarySections.h"
#include "tests/Framework/graphics/sprite/SpriteTestData.h"
#include "tests/game/presentation/BlankLevel.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/gl/GLTestContext.h"
#include "tests/support/world/ScopedDefinitions.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <memory>
#include <tuple>
#include <vector>

namespace zor::presentation {
namespace {

using test::Pixel;

const Pixel White{255, 255, 255, 255};
const Pixel Black{0, 0, 0, 255};

class VisualizerFrameTest : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (!SettingsHandler::exists()) m_settings = std::make_unique<SettingsHandler>();
        SettingsHandler& settings = SettingsHandler::instance();
        settings.loadDefinitions("Definitions/settings.xml");
        settings.setValue("Visualizer.Bloom", false);
        SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &m_window.x, &m_window.y);
        setView(64, 48);
        host = std::make_unique<SystemComponents>(std::make_shared<QuadBatch>(64), std::make_shared<PrimitiveBatch>(),
                                                  nullptr, nullptr);
        const std::vector<std::uint8_t> pixels(32 * 32 * 4, 255);
        auto white = Texture::createDynamic(PixelFormatRGBA8, iVector2(32, 32), TextureSampling{});
        white->uploadPixels(pixels.data());
        decals.add("patch", white, {0, 0, 32, 32});
        decals.add("cover", white, {0, 0, 64, 48});  // clamped: white all over
        const std::vector<std::uint8_t> greyPixels(32 * 32 * 4, 0x60);
        auto grey = Texture::createDynamic(PixelFormatRGBA8, iVector2(32, 32), TextureSampling{});
        grey->uploadPixels(greyPixels.data());
        decals.add("grey", grey, {0, 0, 64, 48});  // grey 0x60 all over
        assets.decals = &decals;
        visualizer = std::make_unique<Visualizer>(host.get(), assets, world);
        visualizer->createRenderResources();
    }
    void TearDown() override {
        world.leavingGame.fireNoArgs();
        world.removeAllEntities();
        visualizer.reset();
        host.reset();
        Screen::setFrameTime(0.0f);
        SettingsHandler::instance().loadDefinitions("Definitions/settings.xml");
        // Textures a test loaded at the sample's scale must not be shared at this one.
        Texture::purgeCache();
        textureScale = textureMapScale = 1.0f;
        GLTest::TearDown();
    }

    // The screen's one viewport `width` x `height` pixels at the window's top-left, showing
    // as many units.
    void setView(int width, int height) {
        Screen::initViewports();
        Screen::setCurrentViewportIndex(0);
        Screen::Viewport& viewport = Screen::viewports().front();
        viewport = Screen::Viewport{};
        viewport.windowWidth = m_window.x;
        viewport.windowHeight = m_window.y;
        viewport.width = width;
        viewport.height = height;
        viewport.virtualWidth = float(width);
        viewport.virtualHeight = float(height);
        viewport.updateScale();
    }

    // A level of 2 x 2 cells with the decal "patch" at (8, 8), "cover" over the whole view
    // or none (any other name), the view's top-left at the origin.
    void startLevel(bool disableLight = true, const char* decalName = "patch") {
        std::shared_ptr<Level> level = test::blankLevel("frame", 2, 2);
        PatchTransformObject decal;
        decal.name = decalName;
        decal.transform = std::string(decalName) == "patch" ? fpMatrix4::translation(8, 8, 0) : fpMatrix4::identity();
        if (decals.findTexture(decalName, m_found)) level->transformObjects = {decal};
        level->disableLight = disableLight;
        world.level = level;
        world.levelStarted.fireNoArgs();
        world.camera.viewSize = {64, 48};
        world.camera.setTopLeft({0, 0});
        world.activeArea = {-120, -120, 64 + 240, 48 + 240};
        step();
    }
    // The sample game's definitions, as start-up loads them, for a player with its art.
    ActorObject& spawnPlayer(fpVector2 position) {
        installPatchLibraryReader();
        loadAllDefinitions();
        for (const char* set : {"Sprites/char-cogsby", "Sprites/lights"}) host->spriteManagers->get(set);
        pumpRenderQueue();
        ActorObject* player = world.spawnPlayer();
        EXPECT_NE(player, nullptr);
        player->setPosition(position);
        step();
        step();
        return *player;
    }
    void step() { visualizer->update(UpdateRecord{1.0f / 60.0f, 0.0, false}); }
    // The sample game's cell light and light sprites at the size start-up gives them (three
    // pixels a unit), in a Visualizer made again to use them.
    void useSampleLights() {
        initFileSystem("BundlePC");
        Texture::purgeCache();
        textureScale = textureMapScale = 1.0f / 3.0f;
        m_cellLight = std::make_shared<Texture>("Textures/lighttile7.png", false, TextureSampling{1, 1, 0, 0});
        assets.lightTile = {m_cellLight.get(), {0.0f, 0.0f, m_cellLight->width(), m_cellLight->height()}};
        host->spriteManagers->get("Sprites/lights");
        pumpRenderQueue();
        visualizer = std::make_unique<Visualizer>(host.get(), assets, world);
        visualizer->createRenderResources();
    }
    void markSeen(int column, int row) { *world.level->tileMap->cell(column, row) |= TileBits::Seen; }

    // One frame over a window cleared to grey, so that what the frame leaves out shows.
    void frame(float frameTime = 1.0f / 60.0f) {
        Screen::setFrameTime(frameTime);
        Screen::setInterpolation(1.0f);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, m_window.x, m_window.y);
        clearToColor(PackedColor::fromChannels(0x40, 0x40, 0x40, 255));
        visualizer->render(UpdateRecord{frameTime, 0.0, false});
    }
    // A pixel of the window, y counted from the top.
    Pixel at(int x, int y) const {
        Pixel pixel;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, m_window.y - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
        pixel.a = 255;  // the window's alpha is not part of the picture
        return pixel;
    }
    // The pixels of one row from x0 to x1 (exclusive).
    std::vector<Pixel> row(int y, int x0, int x1) const {
        std::vector<Pixel> pixels;
        for (int x = x0; x < x1; ++x) pixels.push_back(at(x, y));
        return pixels;
    }

    // The sample definitions a test loads, whatever the program's other tests hold.
    test::ScopedDefinitions definitions{test::ScopedDefinitions::Empty};
    test::LogCapture log;  // the fixture level's environment is undefined: one warning
    std::unique_ptr<SettingsHandler> m_settings;
    iVector2 m_window;
    std::unique_ptr<SystemComponents> host;
    TextureSet decals;
    VisualizerAssets assets;
    Randomizer random = Randomizer::fromSeed(3);
    World world{random};
    std::unique_ptr<Visualizer> visualizer;
    TextureSetReference m_found;
    std::shared_ptr<Texture> m_cellLight;
};

TEST_F(VisualizerFrameTest, DisableLightShowsTheSceneAsDrawnAndALightMapWithoutLightsBlacksItOut) {
    startLevel(true);
    frame();
    EXPECT_EQ(at(20, 20), White) << "inside the decal";
    EXPECT_EQ(at(50, 20), Black) << "right of it";
    EXPECT_EQ(at(20, 44), Black) << "below it";
    EXPECT_EQ(at(63, 47), Black) << "the view's last pixel is the frame's";
    EXPECT_EQ(at(20, 48), Pixel({0x40, 0x40, 0x40, 255})) << "the window below the viewport is left alone";

    world.level->disableLight = false;
    frame();
    EXPECT_EQ(at(20, 20), Black) << "a light map with neither lights nor a cell light";
}

// The grey scene 0x60 under a light map of grey L comes out as 2 · L · 0x60 / 255: 0x60 where
// the map is 127, the light of an explored cell with a full lamp.
TEST_F(VisualizerFrameTest, ExploredCellsMeetInOneEvenLightThatFadesIntoTheUnexploredOnes) {
    useSampleLights();
    startLevel(false, "grey");
    markSeen(0, 0);  // the left column explored, the right one not
    markSeen(0, 1);
    frame();
    const Pixel lit{0x60, 0x60, 0x60, 255};  // 2 · 127 · 96 / 255 = 95.6
    for (const auto& [x, y, where] : {std::tuple{20, 20, "a cell's middle"}, std::tuple{20, 40, "where two meet"},
                                      std::tuple{38, 40, "by the corner the two share"}}) {
        EXPECT_TRUE(test::nearPixel(at(x, y), lit, 1)) << where;
    }
    // Unexplored cells beside them darken smoothly over about one cell, not at once.
    const std::vector<Pixel> across = row(20, 40, 64);
    for (std::size_t i = 1; i < across.size(); ++i) {
        EXPECT_LE(across[i].r, across[i - 1].r) << i << ": never brighter further out";
        EXPECT_LE(across[i - 1].r - across[i].r, 12) << i << ": no hard step";
    }
    EXPECT_GT(across[4].r, 0x50) << "a little way in, still nearly as bright";
    EXPECT_LT(across.back().r, 0x40) << "over half a cell in, clearly darker";
}

TEST_F(VisualizerFrameTest, TheShownLanternLightsAnExploredAndAnUnexploredCellAlikeAndBrighterThanTheCellLight) {
    useSampleLights();
    startLevel(false, "grey");
    ActorObject& player = spawnPlayer({32, 47});
    // The lantern as the simulation spawns it and keeps it at a full lamp: above the miner, at
    // 1.3 times its light's scale, at full strength.
    LightObject* lantern = world.spawnLight(player.definition().light);
    lantern->setPosition({32, 27});
    lantern->scale = player.definition().light.scale * 1.3f;
    lantern->strength = 1.0f;
    world.shownLights = {lantern->id()};
    markSeen(0, 0);  // cell (1, 0) stays unexplored
    step();
    step();
    frame();
    // Two points mirrored about the lantern, clear of the miner: one in each cell.
    const Pixel explored = at(8, 10);
    const Pixel unexplored = at(56, 10);
    for (const auto& [channel, a, b] : {std::tuple{"red", explored.r, unexplored.r},
                                        std::tuple{"green", explored.g, unexplored.g},
                                        std::tuple{"blue", explored.b, unexplored.b}}) {
        SCOPED_TRACE(channel);
        EXPECT_NEAR(a, b, 2) << "the lantern, not the cell light, lights both";
    }
    EXPECT_GT(explored.r, 0x60 * 5 / 4) << "warmer and brighter than the explored cell's own light";
    EXPECT_GT(explored.g, 0x60 * 11 / 10) << "brighter than the explored cell's own light";

    world.shownLights.clear();  // the miner hidden: the object step shows no lantern
    step();
    frame();
    EXPECT_LT(at(56, 10).r, unexplored.r - 0x20) << "a light the last step did not show is not drawn";
}

TEST_F(VisualizerFrameTest, AFlashOfAlphaZeroDrawsNothingAndOneOfHalfAlphaMixesOverTheView) {
    startLevel();
    frame();
    const std::vector<Pixel> plain = row(20, 0, 64);
    struct Case {
        std::uint8_t alpha;
        Pixel overDecal, overBlack;
    } cases[] = {
        {0, White, Black},
        {128, {255, 127, 127, 255}, {128, 0, 0, 255}},  // straight alpha: c (1 - a) + red a
        {255, {255, 0, 0, 255}, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alpha));
        world.tintColor = PackedColor::fromChannels(255, 0, 0, c.alpha);
        step();
        step();  // the previous and the current step agree
        frame();
        EXPECT_TRUE(test::nearPixel(at(20, 20), c.overDecal, 1)) << testing::PrintToString(at(20, 20));
        EXPECT_TRUE(test::nearPixel(at(50, 20), c.overBlack, 1)) << testing::PrintToString(at(50, 20));
        if (c.alpha == 0) {
            EXPECT_EQ(row(20, 0, 64), plain) << "the whole row as without a flash";
        }
        EXPECT_EQ(at(20, 48), Pixel({0x40, 0x40, 0x40, 255})) << "only over the viewport";
    }
}

// The bloom of a view grey 0x60 all over, through a bright pass that keeps every colour as
// it is: the bloom is that grey too, so the window shows source + scene * keep, worked out
// per environment (source s = 0x60 / 255; keep = constant + inverse * (1 - s)).
TEST_F(VisualizerFrameTest, TheBloomIsScreenedOverTheSceneAsItsEnvironmentSays) {
    SettingsHandler::instance().setValue("Visualizer.Bloom", true);
    visualizer->onSettingChanged("Visualizer.Bloom");
    struct Case {
        const char* environment;
        float constant, inverse;
        std::uint8_t expected;
        const char* why;
    } cases[] = {
        {"screen", 0.0f, 1.0f, 156, "the plain screen: s + s (1 - s)"},
        {"kept", 1.0f, 1.0f, 252, "the scene kept whole besides: s + s (2 - s)"},
        {"added", 0.0f, 0.0f, 96, "nothing of the scene: the bloom alone"},
    };
    for (const Case& c : cases) {
        auto environment = std::make_shared<EnvironmentDefinition>();
        environment->power = 1.0f;
        environment->postThreshold = 1.0f;
        environment->blurSize = 2.0f;
        environment->targetConstantFactor = c.constant;
        environment->targetInverseSourceFactor = c.inverse;
        environmentRegistry().add(c.environment, environment);
        startLevel(true, "grey");
        world.level->environment = c.environment;
        world.levelStarted.fireNoArgs();
        frame();
        const Pixel expected{c.expected, c.expected, c.expected, 255};
        EXPECT_TRUE(test::nearPixel(at(32, 24), expected, 2)) << c.why << ": " << testing::PrintToString(at(32, 24));
    }
}

TEST_F(VisualizerFrameTest, ThePlayerOverlayStaysAboveAnOpaqueFlash) {
    startLevel();
    spawnPlayer({32, 40});
    world.tintColor = PackedColor::fromChannels(255, 0, 0, 255);
    step();
    step();
    const Pixel red{255, 0, 0, 255};
    // The player's art around its feet at (32, 40): what of it is not red.
    const auto notRed = [&] {
        int count = 0;
        for (int y = 0; y < 48; ++y)
            for (const Pixel& p : row(y, 0, 64))
                if (!test::nearPixel(p, red, 2)) ++count;
        return count;
    };
    frame();
    EXPECT_EQ(notRed(), 0) << "without the overlay the flash covers everything";
    world.overlayStrength = 1.0f;
    frame();
    EXPECT_GT(notRed(), 50) << "the player drawn over the flash";
}

TEST_F(VisualizerFrameTest, TheBlurOverlayRunsNoPassAtZeroMixesAtAHalfAndShowsOnlyTheBlurAtOne) {
    startLevel();
    frame();
    const std::vector<Pixel> plain = row(24, 0, 64);
    // The decal's right edge: x 39 is its last column, 40 the first black one.
    EXPECT_EQ(plain[39], White);
    EXPECT_EQ(plain[40], Black);

    world.screenOpen = true;
    frame(1.0f);  // a tenth of a second takes the overlay to 1
    ASSERT_EQ(visualizer->blurOverlay(), 1.0f);
    const std::vector<Pixel> blurred = row(24, 0, 64);
    EXPECT_LT(blurred[39].r, 250) << "no sharp edge is left";
    EXPECT_GT(blurred[40].r, 5);
    EXPECT_GT(blurred[24].r, 200) << "the decal's middle stays bright";
    EXPECT_LT(blurred[44].r, blurred[40].r) << "the blur fades away from the edge";

    world.screenOpen = false;
    frame(1.0f);
    ASSERT_EQ(visualizer->blurOverlay(), 0.0f);
    EXPECT_EQ(row(24, 0, 64), plain) << "closed again: the plain present, no blur left over";

    world.screenOpen = true;
    frame(0.05f);
    ASSERT_FLOAT_EQ(visualizer->blurOverlay(), 0.5f);
    const std::vector<Pixel> mixed = row(24, 0, 64);
    for (int x : {24, 36, 38, 39, 40, 41, 44, 50}) {
        const int expected = (int(plain[std::size_t(x)].r) + blurred[std::size_t(x)].r) / 2;
        EXPECT_NEAR(int(mixed[std::size_t(x)].r), expected, 2) << "half of each at x " << x;
    }
}

TEST_F(VisualizerFrameTest, TheLetterboxCoversTheRowsOutsideItsRatioAndNoneAtTheViewsOwn) {
    // A decal that fills the view: the bars show as black over white.
    startLevel(true, "cover");
    ActorObject& player = spawnPlayer({-200, -200});  // out of the picture
    player.busyFlags = 0x01;
    struct Case {
        float ratio;
        int bar;  // (48 - 64 / ratio) / 2 rows, whole pixels
    } cases[] = {{2.35f, 10}, {64.0f / 48.0f, 0}, {2.0f, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        SettingsHandler::instance().setValue("Visualizer.LetterBoxingAspectRatio", c.ratio);
        step();
        frame(1.0f);  // past the ease-in
        ASSERT_FLOAT_EQ(visualizer->letterboxTime(), 0.5f);
        for (int y = 0; y < c.bar; ++y) {
            EXPECT_EQ(at(20, y), Black) << "top bar row " << y;
            EXPECT_EQ(at(20, 47 - y), Black) << "bottom bar row " << 47 - y;
        }
        EXPECT_EQ(at(20, c.bar), White) << "the first row below the top bar";
        EXPECT_EQ(at(20, 47 - c.bar), White) << "the last row above the bottom bar";
    }
}

TEST_F(VisualizerFrameTest, ASlicesBackdropFadesInOverTheLevelsByTheShareOfTheViewItCovers) {
    // The level's backdrop blue, the second slice's red; the slices are one cell (40 units)
    // and two cells high, so the red one covers [40, 120).
    auto data = std::make_unique<test::TempGameData>();
    const auto solid = [&](const char* name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        spriteset::RgbaImage image(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                std::uint8_t* p = image.at(x, y);
                p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
            }
        data->writeImage(name, image);
    };
    solid("Textures/level_sky.png", 0, 0, 255);
    solid("Textures/slice_sky.png", 255, 0, 0);
    startLevel(true, "none");
    auto level = std::make_shared<Level>(*world.level);
    level->backdrop.texture = "Textures/level_sky.png";
    level->slices.resize(2);
    level->slices[0].height = 1;
    level->slices[1].height = 2;
    level->slices[1].backdrop.texture = "Textures/slice_sky.png";
    world.level = level;
    world.levelStarted.fireNoArgs();
    pumpRenderQueue();
    struct Case {
        float top;  // of the 48 units high view
        Pixel expected;
        const char* why;
    } cases[] = {
        {-8.0f, {0, 0, 255, 255}, "the view ends where the slice begins: the level's alone"},
        {16.0f, {128, 0, 127, 255}, "[40, 64) is half the view: half of each"},
        {28.0f, {191, 0, 64, 255}, "[40, 76), three quarters"},
        {40.0f, {255, 0, 0, 255}, "the slice covers the view: its own alone"},
        {100.0f, {106, 0, 149, 255}, "[100, 120), 20 of 48 units: 255 * 5 / 12"},
    };
    for (const Case& c : cases) {
        world.camera.setTopLeft({0.0f, c.top});
        step();
        step();
        frame();
        EXPECT_TRUE(test::nearPixel(at(32, 24), c.expected, 2)) << c.why << ": " << testing::PrintToString(at(32, 24));
        EXPECT_EQ(at(2, 2), at(32, 24)) << "one colour over the whole view";
    }
    world.leavingGame.fireNoArgs();
    data.reset();
    initFileSystem("BundlePC");
}

// A sky (its backdrop not repeating downwards) is one picture from its top to its foot: over
// its top the top row's colour goes on, under its foot the foot's. A wall repeats both ways:
// over its top stands its foot again, as the town's and the dawn's skies showed a band of
// hills over the sky. The picture here is blue over red, eight units high, the view six
// pictures high, its top a quarter of a picture over the picture's.
TEST_F(VisualizerFrameTest, ASkyStandsOnceFromItsTopToItsFootAndAWallRepeatsDownwards) {
    auto data = std::make_unique<test::TempGameData>();
    spriteset::RgbaImage image(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = image.at(x, y);
            p[0] = y < 4 ? 0 : 255, p[1] = 0, p[2] = y < 4 ? 255 : 0, p[3] = 255;
        }
    data->writeImage("Textures/sky.png", image);
    data->writeImage("Textures/wall.png", image);
    const Pixel blue{0, 0, 255, 255}, red{255, 0, 0, 255};
    startLevel(true, "none");
    for (const bool sky : {true, false}) {
        SCOPED_TRACE(sky ? "a sky" : "a wall");
        auto level = std::make_shared<Level>(*world.level);
        level->backdrop.texture = sky ? "Textures/sky.png" : "Textures/wall.png";
        level->backdrop.offset = {0.0f, -0.25f};
        level->backdrop.repeatDown = !sky;
        world.level = level;
        world.levelStarted.fireNoArgs();
        pumpRenderQueue();
        step();
        step();
        frame();
        // Rows of the view: a unit over the picture's top, a quarter into it, a picture and
        // a quarter down, past its foot, and five and a quarter down.
        EXPECT_TRUE(test::nearPixel(at(32, 1), sky ? blue : red, 8)) << testing::PrintToString(at(32, 1));
        EXPECT_TRUE(test::nearPixel(at(32, 4), blue, 8)) << testing::PrintToString(at(32, 4));
        EXPECT_TRUE(test::nearPixel(at(32, 12), sky ? red : blue, 8)) << testing::PrintToString(at(32, 12));
        EXPECT_TRUE(test::nearPixel(at(32, 44), sky ? red : blue, 8)) << testing::PrintToString(at(32, 44));
    }
    world.leavingGame.fireNoArgs();
    data.reset();
    initFileSystem("BundlePC");
}

TEST_F(VisualizerFrameTest, TheCarriedToolFollowsTheWeaponAndTheFistGlowsOnlyWhileACharge) {
    startLevel();
    host->spriteManagers->get("Sprites/char-cogsby");
    pumpRenderQueue();
    auto definition = std::make_shared<ActorDefinition>();
    definition->name = "armed_miner";
    definition->sprite = "Sprites/char-cogsby;miner";
    definition->forceUpdateVisualization = true;
    definition->weapons.resize(2);
    definition->weapons[0].name = "pickaxe";
    definition->weapons[1].name = "steam_punch";
    definition->weapons[1].chargeTime = 0.8f;
    auto* actor = new ActorObject(definition);
    actor->setPosition({32, 40});
    world.registerEntity(actor);
    step();
    ASSERT_EQ(visualizer->gameObjectDrawables().size(), 1u);
    Sprite& sprite = *visualizer->gameObjectDrawables().begin()->second.sprite;
    Sprite* weapon = sprite.findChild("weapon");
    Sprite* fist = sprite.findChild("fist");
    ASSERT_NE(weapon, nullptr);
    ASSERT_NE(fist, nullptr);
    struct Case {
        std::int32_t weaponIndex;
        float charge;             // seconds charged
        const char* carried;      // the weapon node's frame name
        std::uint32_t fistFrame;  // min(trunc(|sin (4 c / 0.8)^2| * 5), 4)
    } cases[] = {
        {0, 0.0f, "pickaxe", 0},
        {1, 0.0f, "steam_punch", 0},
        {1, 0.1f, "steam_punch", 1},   // (0.5)^2 = 0.25: |sin| 0.247
        {1, 0.25f, "steam_punch", 4},  // (1.25)^2 = 1.5625: |sin| 0.99996
        {0, 0.25f, "pickaxe", 0},      // back to a weapon without a charge: the fist rests
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weaponIndex << " at " << c.charge);
        actor->weaponIndex = c.weaponIndex;
        actor->chargeTime = c.charge;
        step();
        for (int i = 0; i < 5; ++i) frame(0.1f);  // half a second: nothing plays on by itself
        EXPECT_EQ(weapon->currentFrame(), std::uint32_t(weapon->getAnimationFirstFrame(c.carried)));
        EXPECT_EQ(fist->currentFrame(), c.fistFrame);
    }
}

TEST_F(VisualizerFrameTest, TheTargetsFollowTheViewportsSizeAndStayWhileItDoes) {
    startLevel();
    ASSERT_EQ(visualizer->sceneTarget()->getSize(), iVector2(64, 48)) << "one pixel a unit: the viewport's own";
    EXPECT_EQ(visualizer->lightMap()->getSize(), iVector2(16, 12)) << "a quarter of the scene";
    struct Case {
        int width, height;
        bool remade;
    } cases[] = {{64, 48, false}, {65, 48, true}, {32, 24, true}, {32, 24, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        RenderTarget* const before = visualizer->sceneTarget();
        setView(c.width, c.height);
        step();
        frame();
        EXPECT_EQ(visualizer->sceneTarget() == before, !c.remade);
        EXPECT_EQ(visualizer->sceneTarget()->getSize(), iVector2(c.width, c.height));
    }
}

// A view of 32 x 24 units at two pixels a unit: where pixels are filled on the CPU the world
// is drawn at one pixel a unit and scaled up, and it shows the same, edges as sharp.
TEST_F(VisualizerFrameTest, AViewAtTwoPixelsAUnitShowsTheDecalsEdgesSharp) {
    startLevel();
    Screen::Viewport& viewport = Screen::viewports().front();
    viewport.virtualWidth = 32.0f;
    viewport.virtualHeight = 24.0f;
    viewport.updateScale();
    world.camera.viewSize = {32, 24};
    world.camera.setTopLeft({0, 0});
    step();
    step();
    frame();
    // The decal covers units [8, 40): pixels 16 on, to the view's edge.
    for (const auto& [x, y, expected] : {std::tuple{15, 30, Black}, std::tuple{16, 30, White}, std::tuple{63, 47, White},
                                         std::tuple{30, 15, Black}, std::tuple{30, 16, White}}) {
        EXPECT_EQ(at(x, y), expected) << x << ", " << y;
    }
    if (softwareRenderer()) {
        EXPECT_EQ(visualizer->sceneTarget()->getSize(), iVector2(32, 24)) << "drawn at the virtual resolution";
    }
}

} // namespace
} // namespace zor::presentation
