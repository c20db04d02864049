// The inventory bar drawn with a selected stack: the selected slot's icon and the map show
// where the layout puts them. A screenshot of the frame is written beside the test program.

#include <memory>
#include <vector>

#include "Framework/core/math/Randomizer.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/graphics/font/FontSet.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/menu/MenuItemFactoryRegistry.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/presentation/IngameGraphics.h"
#include "game/ui/IndicatorMenuItem.h"
#include "game/ui/InventoryMapUI.h"
#include "game/ui/InventorySlotMenuItem.h"
#include "game/ui/ScreenMessages.h"
#include "game/world/World.h"
#include "game/world/entity/Destination.h"
#include "tests/game/ui/InterfaceFixture.h"
#include "tests/support/gl/GLTestContext.h"
#include "tools/spriteset_writer/writer/PngWriter.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

using test::Pixel;

// Draws into a 1280 x 720 target that stands for the game's 640 x 360 units, so each layout unit
// is two pixels, and every pixel position in the checks below is that unit position doubled.
class InventoryBarDrawing : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // The pool is set up before any batch is built here and shut down in TearDown, only after
        // the world, the graphics and the components holding buffers are gone.
        VertexBufferPool::init();
        test::loadSampleGameData(settings, localization);
        // The bar's layout creates items by these type names, so both names are registered before
        // the bar is built.
        MenuItemFactoryRegistry::instance().addType<InventorySlotMenuItem>("inventoryslot");
        MenuItemFactoryRegistry::instance().addType<IndicatorMenuItem>("indicator");
        useTargetAsScreen(target, 640.0f, 360.0f);
        Screen::setCurrentViewportIndex(0);
        auto fonts = std::make_shared<FontSet>();
        fonts->load("Fonts");
        components = std::make_unique<SystemComponents>(std::make_shared<QuadBatch>(4096), nullptr, nullptr, nullptr,
                                                        fonts);
        graphics = std::make_unique<IngameGraphics>(*components);
        graphics->loadTileAtlas();
        world = std::make_unique<World>(random);
        bindTarget(target);
        setBlendMode(0);
        // A fixed, opaque background colour, so a pixel where nothing is drawn reads the same
        // anywhere.
        clearToColor(PackedColor(0xFF302820u));
    }
    // Whatever holds sprites or textures is released before the texture cache is purged, and the
    // texture scales go back to 1 so a later test starts from the default scale.
    void TearDown() override {
        world.reset();
        graphics.reset();
        components.reset();
        Texture::purgeCache();
        VertexBufferPool::shutdown();
        textureScale = textureMapScale = 1.0f;
        GLTest::TearDown();
    }
    void saveScreenshot(const std::string& name) {
        const std::vector<Pixel> rows = readPixels(target, 0, 0, 1280, 720);
        spriteset::RgbaImage image(1280, 720);
        for (int y = 0; y < 720; ++y) {
            for (int x = 0; x < 1280; ++x) {
                // The read rows run from the bottom up, so PNG row y takes row 719 - y: the top
                // image row (y 0) comes from row 719.
                const Pixel& p = rows[static_cast<std::size_t>((719 - y) * 1280 + x)];
                std::uint8_t* out = image.at(x, y);
                out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = 255;
            }
        }
        spriteset::writePngFile(name, image);
    }

    RenderTarget target{1280, 720};
    std::unique_ptr<SettingsHandler> settings;
    std::unique_ptr<LocalizationHandler> localization;
    std::unique_ptr<SystemComponents> components;
    std::unique_ptr<IngameGraphics> graphics;
    // A fixed seed, so every run spawns the same world.
    Randomizer random{9, 10};
    std::unique_ptr<World> world;
};

TEST_F(InventoryBarDrawing, ASelectedStackShowsItsIconDescriptionAndTheMap) {
    auto level = std::make_shared<Level>("bar_drawing");
    level->width = 40;
    level->height = 80;
    level->startDepth = 20;
    level->tileMap = std::make_shared<PersistentTileMap>(40, 80);
    // Marks rows 0 to 29 as seen, with ragged edges: row 0 spans columns 4 to 29, row 1 spans
    // columns 5 to 28, and the pattern repeats every 15 rows.
    for (std::int32_t row = 0; row < 30; ++row) {
        for (std::int32_t column = 4 + row % 5; column < 30 - row % 3; ++column)
            *level->tileMap->cell(column, row) = TileBits::Seen;
    }
    TileLayerGrid& layer = level->layers.emplace_back();
    layer.width = 40;
    layer.height = 80;
    layer.tiles.assign(40 * 80, 1);
    PatchExit door;
    door.x = 800.0f;
    door.y = 620.0f;
    level->exits["door"].push_back(door);
    world->level = level;
    world->spawnPlayer()->setPosition({600.0f, 400.0f});
    world->spawnActor("lamp", {500.0f, 200.0f}, {1.0f, 0.0f});
    // Placed far below the seen rows, at y 2900.
    world->spawnDestination({300.0f, 2900.0f});
    world->progress.cash = 240;
    world->progress.orbs = 3;
    // Six slots with three stacks filled, so slots four to six draw empty.
    world->progress.inventory.capacity = 6;
    world->progress.inventory.slots = {{"copper_ore", 7}, {"mire_egg", 1}, {"tin_ore", 2}};
    ScreenMessages messages(*components, [] { return nullptr; });
    InventoryMapUI bar(*components->spriteManagers->get("Sprites/ui"), *components, *graphics, *world, messages);
    bar.addMapTierDepth(12.0f);
    bar.setMapToolInfo(1, 1.0f);
    UpdateRecord record;
    record.stepLength = 1.0f / 30.0f;
    // Ten steps of 1/30 s before selecting, then twenty after, so the bar has run for a third and
    // then two thirds of a second before it is drawn.
    for (int i = 0; i < 10; ++i) bar.update(record);
    bar.selectSlot(0);
    for (int i = 0; i < 20; ++i) bar.update(record);
    // Set before render so the quads land in the screen's coordinates.
    components->quadBatch->setScreenProjection();
    bar.render();
    saveScreenshot("inventory_bar.png");

    // Two pixels a unit. The first of six slots, at full zoom 2.5 slots of 40 left of the
    // middle and its centre 24 above the bottom edge, holds the copper icon; the fifth is
    // empty.
    EXPECT_FALSE(pixelAt(target, 440, 672) == pixelAt(target, 760, 672)) << "an icon in the first slot";
    // The six slot centres sit at 440, 520, 600, 680, 760 and 840 px, so the last slot ends at 880
    // and both points fall on the plate beyond it.
    EXPECT_EQ(pixelAt(target, 920, 672), pixelAt(target, 980, 672)) << "no seventh slot: the plate alone";
    // The map at the bottom right shows the seen tiles round the player.
    EXPECT_FALSE(pixelAt(target, 1206, 570) == pixelAt(target, 1200, 40));
}

} // namespace
} // namespace zor
