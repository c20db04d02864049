// The Visualizer's draw list in its scene target: decals in the world perspective, read
// back. Every value is worked out by hand from the view below.

#include "game/presentation/Visualizer.h"
#include "game/presentation/DeepAir.h"

#include "Framework/core/math/Randomizer.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/texture/OpaqueTexels.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/world/World.h"
#include "game/world/level/PatchLibraryTables.h"
#include "tests/Framework/graphics/sprite/SpriteTestData.h"
#include "tests/game/presentation/BlankLevel.h"
#include "tests/support/gl/GLTestContext.h"

#include <vector>

namespace zor::presentation {
namespace {

using test::Pixel;

const Pixel White{255, 255, 255, 255};
const Pixel Black{0, 0, 0, 255};

class VisualizerRenderTest : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (!SettingsHandler::exists()) m_settings = std::make_unique<SettingsHandler>();
        SettingsHandler::instance().loadDefinitions("Definitions/settings.xml");
        // The scene target is read as drawn: the bloom would be screened into it.
        SettingsHandler::instance().setValue("Visualizer.Bloom", false);
    }

    static std::shared_ptr<Texture> whiteTexture(int size) {
        const std::vector<std::uint8_t> pixels(std::size_t(size * size * 4), 255);
        auto texture = Texture::createDynamic(PixelFormatRGBA8, iVector2(size, size), TextureSampling{});
        texture->uploadPixels(pixels.data());
        return texture;
    }

    // An image of one colour under the name, `size` texels square.
    static void paint(TextureSet& set, const std::string& name, const Pixel& colour, int size = 8) {
        const std::vector<Pixel> pixels(std::size_t(size * size), colour);
        auto texture = Texture::createDynamic(PixelFormatRGBA8, iVector2(size, size), TextureSampling{});
        texture->uploadPixels(pixels.data());
        set.add(name, texture, {0, 0, float(size), float(size)});
    }

    // The level entered with the view of that size at its top-left corner, its records made
    // by the render queue, and the scene drawn over black into the target.
    void drawEntered(World& world, Visualizer& visualizer, RenderTarget& target, std::shared_ptr<Level> level,
                     const fpVector2& viewSize) {
        world.level = std::move(level);
        world.levelStarted.fireNoArgs();
        world.camera.viewSize = viewSize;
        world.camera.setTopLeft({0, 0});
        visualizer.update(UpdateRecord{1.0f / 60.0f, 0.0, false});
        pumpRenderQueue();
        visualizer.update(UpdateRecord{1.0f / 60.0f, 0.0, false});
        bindTarget(target);
        clearToColor(PackedColor(0xFF000000u));
        visualizer.render(UpdateRecord{});
    }

    std::unique_ptr<SettingsHandler> m_settings;
};

TEST_F(VisualizerRenderTest, ADecalAtDepthZIsDrawnAtOneOverOnePlusZTowardsTheCentre) {
    // A view of 160 x 80 units over a 160 x 80 target, the view's top-left at the origin.
    RenderTarget target(160, 80);
    useTargetAsScreen(target, 160.0f, 80.0f);
    TextureSet decals;
    decals.add("patch", whiteTexture(32), {0, 0, 32, 32});
    VisualizerAssets assets;
    assets.decals = &decals;
    Randomizer random = Randomizer::fromSeed(3);
    World world(random);
    Visualizer visualizer(nullptr, assets, world);
    visualizer.createRenderResources();

    auto level = std::make_shared<Level>("pixels");
    level->library = std::make_shared<PatchLibraryTables>();
    TileLayerGrid layer;
    layer.width = 4;
    layer.height = 2;
    layer.tiles.assign(8, 0);
    level->layers.push_back(layer);
    level->tileMap = std::make_shared<PersistentTileMap>(4, 2, 1);
    PatchTransformObject plane, deep;
    plane.name = deep.name = "patch";
    plane.transform = fpMatrix4::translation(8, 8, 0);
    // Depth 2 in a view 160 wide: z = 8 * 40 / 320 = 1, drawn at half size towards (80, 40).
    deep.transform = fpMatrix4::translation(96, 40, 2);
    level->transformObjects = {plane, deep};
    level->disableLight = true;  // the scene as drawn, without a light map over it
    world.level = level;
    world.levelStarted.fireNoArgs();
    world.camera.viewSize = {160, 80};
    world.camera.setTopLeft({0, 0});
    visualizer.update(UpdateRecord{1.0f / 60.0f, 0.0, false});

    bindTarget(target);
    clearToColor(PackedColor(0xFF000000u));
    visualizer.render(UpdateRecord{});
    struct Case {
        const char* why;
        int x, y;
        Pixel expected;
    } cases[] = {
        {"the plane's decal, near its top-left corner (8, 8)", 10, 10, White},
        {"the plane's decal, near its bottom-right corner (40, 40)", 38, 38, White},
        {"right of the plane's decal", 42, 10, Black},
        {"the deep decal from 80 + (96 - 80) / 2 = 88", 90, 42, White},
        {"the deep decal to 80 + (128 - 80) / 2 = 104", 102, 54, White},
        {"left of the deep decal", 86, 45, Black},
        {"right of the deep decal, where it would reach at full size", 106, 45, Black},
        {"below the deep decal, which ends at 40 + 32 / 2 = 56", 96, 58, Black},
    };
    // At one pixel a unit the scene target is the view's size.
    RenderTarget& scene = *visualizer.sceneTarget();
    ASSERT_EQ(scene.getSize(), iVector2(160, 80));
    for (const Case& c : cases) EXPECT_EQ(pixelAt(scene, c.x, c.y), c.expected) << c.why;
    world.leavingGame.fireNoArgs();
}

// A level's cells over its backdrop: the main layer's cells in front, the layer behind it
// (depth 1) where the main layer has none, the backdrop only where neither has a cell. Each
// in a flat colour of its own, so a layer left out of the drawing shows another's colour
// where its cells stand.
TEST_F(VisualizerRenderTest, TheCellsOfEveryLayerAreDrawnOverTheBackdropWhereTheyStand) {
    RenderTarget target(160, 80);
    useTargetAsScreen(target, 160.0f, 80.0f);
    const Pixel ore{200, 120, 40, 255}, back{60, 60, 160, 255}, wall{40, 40, 40, 255};
    TextureSet tiles;
    paint(tiles, "ore", ore);
    paint(tiles, "back", back);
    VisualizerAssets assets;
    assets.tiles = &tiles;
    Randomizer random = Randomizer::fromSeed(3);
    World world(random);
    Visualizer visualizer(nullptr, assets, world);
    visualizer.createRenderResources();
    // The backdrop's image in a game data folder of the test's own, once the render
    // resources are read from the sample's.
    auto data = std::make_unique<test::TempGameData>();
    data->writeImage("Textures/wall.png", test::solidImage(8, 8, 40, 40, 40));

    // Four by two cells of 40 units, the view's size. The main layer: ore in the top-left
    // and the bottom-right cell. Behind it, at depth 1 (z = 40 / 320, drawn at 8 / 9 of its
    // size towards the view's centre (80, 40)): a full layer but for the cell under the
    // main layer's empty bottom-left cell, which leaves the backdrop there.
    std::shared_ptr<Level> level = test::texturedLevel("ore", 4, 2, {1, 0, 0, 0, 0, 0, 0, 1});
    auto tables = std::make_shared<PatchLibraryTables>();
    tables->tileTypes.resize(3);
    tables->tileTypes[1].texture = "ore";
    tables->tileTypes[2].texture = "back";
    level->library = tables;
    TileLayerGrid behind = level->mainLayer();
    behind.depth = 1.0f;
    behind.tiles = {2, 2, 2, 2, 0, 2, 2, 2};
    level->layers.push_back(behind);
    level->backdrop.texture = "Textures/wall.png";
    level->disableLight = true;  // the scene as drawn, without a light map over it
    drawEntered(world, visualizer, target, level, {160, 80});
    struct Case {
        const char* why;
        int x, y;
        Pixel expected;
    } cases[] = {
        {"the main layer's top-left cell", 20, 20, ore},
        {"the main layer's bottom-right cell", 140, 60, ore},
        {"behind the main layer's empty second cell", 60, 20, back},
        {"behind the main layer's empty third cell, bottom row", 100, 60, back},
        // The layer behind: its cell (0, 1) at [80 - 80 * 8 / 9, 80 - 40 * 8 / 9) across.
        {"neither layer's cell: the backdrop", 20, 60, wall},
    };
    RenderTarget& scene = *visualizer.sceneTarget();
    ASSERT_EQ(scene.getSize(), iVector2(160, 80));
    for (const Case& c : cases)
        EXPECT_TRUE(test::nearPixel(pixelAt(scene, c.x, c.y), c.expected, 2))
            << c.why << ": " << testing::PrintToString(pixelAt(scene, c.x, c.y));
    world.leavingGame.fireNoArgs();
    data.reset();
    initFileSystem("BundlePC");
}

// Open air high over its floor is drawn dark over the backdrop, behind the rock: the air of
// a deep shaft at the image's darkest beside a wall of rock drawn as it is, the air a ladder's
// reach over the floor as it is, and between them a share in proportion to the height.
TEST_F(VisualizerRenderTest, AirHighOverItsFloorIsDrawnDarkBehindTheRock) {
    RenderTarget target(120, 400);
    useTargetAsScreen(target, 120.0f, 400.0f);
    const Pixel ore{200, 120, 40, 255}, wall{200, 160, 120, 255};
    TextureSet tiles;
    paint(tiles, "ore", ore);
    // The sample's image: black at four fifths, premultiplied.
    TextureSet decals;
    paint(decals, DeepAirImage, Pixel{0, 0, 0, 204}, 4);
    VisualizerAssets assets;
    assets.tiles = &tiles;
    assets.decals = &decals;
    Randomizer random = Randomizer::fromSeed(3);
    World world(random);
    Visualizer visualizer(nullptr, assets, world);
    visualizer.createRenderResources();
    auto data = std::make_unique<test::TempGameData>();
    data->writeImage("Textures/deep_wall.png", test::solidImage(8, 8, wall.r, wall.g, wall.b));

    // Three by ten cells, the view's size: column 0 rock; column 1 open down to its floor in
    // the last row, nine cells; column 2 rock but for the three cells over that floor.
    std::vector<std::uint16_t> cells(30, 1);
    std::shared_ptr<Level> level = test::texturedLevel("ore", 3, 10, cells);
    for (int row = 0; row < 9; ++row) {
        for (int column : {1, 2}) {
            if (column == 2 && row < 6) continue;
            level->mainLayer().tiles[std::size_t(row * 3 + column)] = 0;
            *level->tileMap->cell(column, row) = 0;
        }
    }
    level->backdrop.texture = "Textures/deep_wall.png";
    level->disableLight = true;
    drawEntered(world, visualizer, target, level, {120, 400});
    const auto shaded = [&](float share) {
        const float kept = 1.0f - 0.8f * share;
        return Pixel{std::uint8_t(wall.r * kept), std::uint8_t(wall.g * kept), std::uint8_t(wall.b * kept), 255};
    };
    struct Case {
        const char* why;
        int x, y;
        Pixel expected;
    } cases[] = {
        {"the shaft's top, eight cells over its floor: the darkest", 60, 20, shaded(1.0f)},
        {"the shaft six cells over its floor: the darkest", 60, 100, shaded(1.0f)},
        {"the rock beside the darkest air, as it is", 20, 20, ore},
        {"half way up the fourth cell over the floor: a sixth of the darkest", 60, 220, shaded(1.0f / 6.0f)},
        {"the shaft's cell over its floor, a ladder's reach below: as it is", 60, 340, wall},
        {"the pocket three cells high beside it: as it is", 100, 260, wall},
    };
    RenderTarget& scene = *visualizer.sceneTarget();
    ASSERT_EQ(scene.getSize(), iVector2(120, 400));
    for (const Case& c : cases)
        EXPECT_TRUE(test::nearPixel(pixelAt(scene, c.x, c.y), c.expected, 3))
            << c.why << ": " << testing::PrintToString(pixelAt(scene, c.x, c.y)) << ", expected "
            << testing::PrintToString(c.expected);
    world.leavingGame.fireNoArgs();
    data.reset();
    initFileSystem("BundlePC");
}

// The same level drawn with its tiles' opaque texels unknown, then known: the second drawing
// leaves out the far layer's cells and the backdrop's pieces that the main layer's opaque
// cells cover, and shows the very same pixels. The view lies between pixels, so that the
// edges of what covers fall inside them, and every texel has a colour of its own, so that a
// piece drawn a texel off shows.
TEST_F(VisualizerRenderTest, LeavingOutWhatOpaqueCellsCoverChangesNoPixel) {
    RenderTarget target(160, 80);
    useTargetAsScreen(target, 160.0f, 80.0f);
    // 10 x 10 texels, the tile the inner 8 x 8: a tile is opaque only with the texels its
    // edges filter in.
    const auto pattern = [](int seed) {
        spriteset::RgbaImage image(10, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                std::uint8_t* p = image.at(x, y);
                p[0] = std::uint8_t(seed + 23 * x);
                p[1] = std::uint8_t(seed * 3 + 19 * y);
                p[2] = std::uint8_t(7 * x * y);
                p[3] = 255;
            }
        return image;
    };
    TextureSet tiles;
    std::vector<std::pair<std::shared_ptr<Texture>, spriteset::RgbaImage>> pages;
    for (const auto& [name, seed] : {std::pair<const char*, int>{"ore", 10}, {"back", 90}}) {
        spriteset::RgbaImage image = pattern(seed);
        auto texture = Texture::createDynamic(PixelFormatRGBA8, iVector2(10, 10), TextureSampling{});
        texture->uploadPixels(image.pixels.data());
        tiles.add(name, texture, {1, 1, 8, 8});
        pages.emplace_back(texture, std::move(image));
    }
    VisualizerAssets assets;
    assets.tiles = &tiles;
    Randomizer random = Randomizer::fromSeed(3);
    World world(random);
    Visualizer visualizer(nullptr, assets, world);
    visualizer.createRenderResources();
    auto data = std::make_unique<test::TempGameData>();
    data->writeImage("Textures/patterned_wall.png", pattern(170));

    // Eight by five cells, the main layer open in two cells of the middle row; behind it at
    // depth 2 (drawn at half its size towards the view's centre (173.3, 107.6)) a layer full
    // but for the cell (2, 2), which leaves the backdrop. Through the first opening, (3, 2),
    // show far cells that lie a cell and more away from it, such as (1, 1) at 106.7 to 126.7
    // across; through the second, (6, 2), the far layer's end and the backdrop beyond it.
    std::vector<std::uint16_t> cells(40, 1);
    cells[2 * 8 + 3] = cells[2 * 8 + 6] = 0;
    std::shared_ptr<Level> level = test::texturedLevel("ore", 8, 5, cells);
    auto tables = std::make_shared<PatchLibraryTables>();
    tables->tileTypes.resize(3);
    tables->tileTypes[1].texture = "ore";
    tables->tileTypes[2].texture = "back";
    level->library = tables;
    TileLayerGrid behind = level->mainLayer();
    behind.depth = 2.0f;
    behind.tiles = std::vector<std::uint16_t>(40, 2);
    behind.tiles[2 * 8 + 2] = 0;
    level->layers.push_back(behind);
    level->backdrop.texture = "Textures/patterned_wall.png";
    level->disableLight = true;
    world.level = level;
    world.camera.viewSize = {160, 80};

    const auto picture = [&] {
        world.levelStarted.fireNoArgs();  // the tiles' records are made anew
        world.camera.setTopLeft({93.3f, 67.6f});
        visualizer.update(UpdateRecord{1.0f / 60.0f, 0.0, false});
        pumpRenderQueue();
        visualizer.update(UpdateRecord{1.0f / 60.0f, 0.0, false});
        bindTarget(target);
        clearToColor(PackedColor(0xFF000000u));
        takeDrawCounts();
        visualizer.render(UpdateRecord{});
        const std::string triangles = takeDrawCounts().second;
        std::vector<Pixel> pixels;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 160; ++x) pixels.push_back(pixelAt(*visualizer.sceneTarget(), x, y));
        return std::make_pair(std::stoi(triangles.substr(triangles.find(':') + 1)), pixels);
    };
    const auto [allTriangles, all] = picture();
    for (auto& [texture, image] : pages)
        texture->cached()->opaqueTexels = std::make_shared<OpaqueTexels>(image.pixels.data(), 10, 10, 4);
    const auto [fewerTriangles, fewer] = picture();

    EXPECT_LT(fewerTriangles, allTriangles) << "the covered cells and pieces are left out";
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] == fewer[i]) continue;
        ADD_FAILURE() << "pixel (" << i % 160 << ", " << i / 160 << ") drawn " << testing::PrintToString(all[i])
                      << ", now " << testing::PrintToString(fewer[i]);
        break;
    }
    world.leavingGame.fireNoArgs();
    data.reset();
    initFileSystem("BundlePC");
    Texture::purgeCache();  // the backdrop's path names another image in other tests
}

} // namespace
} // namespace zor::presentation
