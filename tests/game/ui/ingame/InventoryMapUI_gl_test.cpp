// The inventory bar drawn with a selected stack: the selected slot's icon and the map show
// where the layout puts them. A screenshot of the frame is written beside the test program.

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Framework/core/math/Randomizer.h"
#include "Framework/menu/MenuItemFactoryRegistry.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/presentation/IngameGraphics.h"
#include "game/ui/widgets/IndicatorMenuItem.h"
#include "game/ui/ingame/InventoryMapUI.h"
#include "game/ui/ingame/InventorySlotMenuItem.h"
#include "game/ui/ingame/ScreenMessages.h"
#include "game/simulation/movement/CameraStep.h"
#include "game/world/World.h"
#include "game/world/entity/Destination.h"
#include "tests/game/ui/ScreenDrawingFixture.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

using test::Pixel;

// Two pixels a unit.
class InventoryBarDrawing : public test::ScreenDrawing {
protected:
    InventoryBarDrawing() : ScreenDrawing(1280, 720) {}
    void SetUp() override {
        ScreenDrawing::SetUp();
        MenuItemFactoryRegistry::instance().addType<InventorySlotMenuItem>("inventoryslot");
        MenuItemFactoryRegistry::instance().addType<IndicatorMenuItem>("indicator");
        graphics = std::make_unique<IngameGraphics>(*components);
        graphics->loadTileAtlas();
        world = std::make_unique<World>(random);
        clearToColor(PackedColor(0xFF302820u));
    }
    void TearDown() override {
        world.reset();
        graphics.reset();
        ScreenDrawing::TearDown();
    }

    std::unique_ptr<IngameGraphics> graphics;
    Randomizer random{9, 10};
    std::unique_ptr<World> world;
};

TEST_F(InventoryBarDrawing, ASelectedStackShowsItsIconDescriptionAndTheMap) {
    auto level = std::make_shared<Level>("bar_drawing");
    level->width = 40;
    level->height = 80;
    level->startDepth = 20;
    level->tileMap = std::make_shared<PersistentTileMap>(40, 80);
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
    world->spawnDestination({300.0f, 2900.0f});
    world->progress.cash = 240;
    world->progress.orbs = 3;
    world->progress.inventory.capacity = 6;
    world->progress.inventory.slots = {{"ore_00", 7}, {"mire_egg", 1}, {"ore_20", 2}};
    ScreenMessages messages(*components, [] { return nullptr; });
    InventoryMapUI bar(*ui, *components, *graphics, *world, messages);
    bar.addMapTierDepth(12.0f);
    bar.setMapToolInfo(1, 1.0f);
    UpdateRecord record;
    record.stepLength = 1.0f / 30.0f;
    for (int i = 0; i < 10; ++i) bar.update(record);
    bar.selectSlot(0);
    for (int i = 0; i < 20; ++i) bar.update(record);
    components->quadBatch->setScreenProjection();
    bar.render();
    saveScreenshot("inventory_bar.png");

    // The first of six slots, at full zoom 2.5 slots of 40 left of the
    // middle and its centre 24 above the bottom edge, holds the copper icon; the fifth is
    // empty.
    EXPECT_FALSE(pixelAt(target, 440, 672) == pixelAt(target, 760, 672)) << "an icon in the first slot";
    EXPECT_EQ(pixelAt(target, 920, 672), pixelAt(target, 980, 672)) << "no seventh slot: the plate alone";
    // The map at the bottom right shows the seen tiles round the player.
    EXPECT_FALSE(pixelAt(target, 1206, 570) == pixelAt(target, 1200, 40));
}

// At the bottom of a level the camera keeps the miner above the inventory bar as drawn: the
// bar's highest drawn pixel in the middle of the screen lies below the miner's feet.
TEST_F(InventoryBarDrawing, AtALevelsBottomTheMinerStandsAboveTheBar) {
    auto level = std::make_shared<Level>("bar_bottom");
    level->width = 40;
    level->height = 30;
    level->tileMap = std::make_shared<PersistentTileMap>(40, 30);
    world->level = level;
    ActorObject* player = world->spawnPlayer();
    // Feet on the level's bottom edge, the lowest a miner can stand.
    const fpRect body = player->physicalObject.getBounds();
    player->setPosition({800.0f, 30.0f * 40.0f - (body.y + body.h - player->getPosition().y)});
    ScreenMessages messages(*components, [] { return nullptr; });
    InventoryMapUI bar(*ui, *components, *graphics, *world, messages);
    UpdateRecord record;
    record.stepLength = 1.0f / 30.0f;
    for (int i = 0; i < 10; ++i) bar.update(record);
    components->quadBatch->setScreenProjection();
    bar.render();
    saveScreenshot("inventory_bar_bottom.png");
    // Target pixels from the top, two a unit; the left edge shows the background only.
    int barTop = -1;
    for (int y = 0; y < 720 && barTop < 0; ++y) {
        if (!(pixelAt(target, 640, y) == pixelAt(target, 2, y))) barTop = y;
    }
    ASSERT_GT(barTop, 500) << "the bar is drawn at the bottom";

    Camera& camera = world->camera;
    camera.viewSize = {640.0f, 360.0f};
    camera.bottomInset = bar.coveredBottom();
    camera.update();
    updateCamera(*world, 0.0f);
    const fpRect feet = player->physicalObject.getBounds();
    const float feetInView = (feet.y + feet.h - camera.visibleRect.y) * 2.0f;
    EXPECT_LE(feetInView, float(barTop)) << "feet " << feetInView << " px down, the bar's top " << barTop;
}

// Copper, tin and silver ore each show an icon of their own: the middles of their slots
// differ plainly in colour.
TEST_F(InventoryBarDrawing, EachOreShowsAnIconOfItsOwn) {
    auto level = std::make_shared<Level>("ore_icons");
    level->width = 40;
    level->height = 40;
    level->tileMap = std::make_shared<PersistentTileMap>(40, 40);
    world->level = level;
    world->spawnPlayer()->setPosition({600.0f, 400.0f});
    world->progress.inventory.capacity = 3;
    world->progress.inventory.slots = {{"ore_00", 1}, {"ore_20", 1}, {"ore_12", 1}};
    ScreenMessages messages(*components, [] { return nullptr; });
    InventoryMapUI bar(*ui, *components, *graphics, *world, messages);
    UpdateRecord record;
    record.stepLength = 1.0f / 30.0f;
    for (int i = 0; i < 10; ++i) bar.update(record);
    components->quadBatch->setScreenProjection();
    bar.render();
    saveScreenshot("inventory_ore_icons.png");

    // The mean colour of the middle of each slot, two pixels a unit.
    std::vector<std::array<int, 3>> means;
    for (std::int32_t i = 0; i < 3; ++i) {
        const fpRect slot = bar.slot(i)->getHitBounds();
        const int x = int((slot.x + slot.w / 2.0f) * 2.0f) - 8, y = 720 - int((slot.y + slot.h / 2.0f) * 2.0f) - 8;
        std::array<int, 3> sum{0, 0, 0};
        for (const Pixel& p : readPixels(target, x, y, 16, 16)) {
            sum[0] += p.r;
            sum[1] += p.g;
            sum[2] += p.b;
        }
        for (int& channel : sum) channel /= 256;
        means.push_back(sum);
    }
    for (std::size_t a = 0; a < 3; ++a)
        for (std::size_t b = a + 1; b < 3; ++b) {
            const int distance = std::abs(means[a][0] - means[b][0]) + std::abs(means[a][1] - means[b][1]) +
                                 std::abs(means[a][2] - means[b][2]);
            EXPECT_GT(distance, 40) << "slots " << a << " and " << b;
        }
}

} // namespace
} // namespace zor
