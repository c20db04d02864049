// The map page drawn: its texels stay crisp when scaled up, nothing is drawn outside the
// map (an arrow on the border is cut at it), only changed pixels are uploaded, and the
// textures go when the game is left.

#include <memory>
#include <vector>

#include "Framework/core/math/Randomizer.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/ui/ingame/WorldMapView.h"
#include "game/world/World.h"
#include "game/world/entity/Destination.h"
#include "tests/game/ui/ScreenDrawingFixture.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

using test::Pixel;

class WorldMapDrawing : public test::ScreenDrawing {
protected:
    void SetUp() override {
        ScreenDrawing::SetUp();
        world = std::make_unique<World>(random);
    }
    void TearDown() override {
        map.reset();
        world.reset();
        ScreenDrawing::TearDown();
    }
    // A 40 x 60 level of which every third column is seen, the player near its top left, and the
    // map four pixels a tile at (100, 40).
    void makeScene() {
        auto level = std::make_shared<Level>("map_drawing");
        level->width = 40;
        level->height = 60;
        level->tileMap = std::make_shared<PersistentTileMap>(40, 60);
        for (std::int32_t row = 0; row < 60; ++row) {
            for (std::int32_t column = 0; column < 40; column += 3) *level->tileMap->cell(column, row) = TileBits::Seen;
        }
        TileLayerGrid& layer = level->layers.emplace_back();
        layer.width = 40;
        layer.height = 60;
        layer.tiles.assign(40 * 60, 1);
        world->level = level;
        world->spawnPlayer()->setPosition({60.0f, 60.0f});
        map = std::make_unique<WorldMapView>(*components, *world);
        map->setMapArea(fpRect(100.0f, 40.0f, 124.0f, 180.0f));
    }
    void drawMap() {
        UpdateRecord record;
        record.stepLength = 1.0f / 60.0f;
        map->update(record);
        QuadBatch& batch = *components->quadBatch;
        batch.setScreenProjection();
        batch.begin();
        map->draw();
        batch.flush(0);
    }

    Randomizer random{7, 8};
    std::unique_ptr<World> world;
    std::unique_ptr<WorldMapView> map;
};

TEST_F(WorldMapDrawing, TexelsStayCrispWhenScaledAndNothingIsDrawnOutsideTheMap) {
    makeScene();
    // Far below the window: its arrow sits on the bottom edge, pointing down.
    world->spawnDestination({300.0f, 2300.0f});
    drawMap();
    ASSERT_TRUE(map->hasTextures());
    EXPECT_EQ(map->drawnView().drawn, fpRect(100.0f, 40.0f, 124.0f, 180.0f));

    // Column 9 (seen) covers x 136 to 139, columns 10 and 11 (unseen) 140 to 147; row 20
    // is y 120 to 123.
    const Pixel seen = pixelAt(target, 137, 121);
    EXPECT_GT(seen.a, 0);
    EXPECT_GT(seen.r, seen.b) << "the seen tiles' sand colour";
    EXPECT_EQ(pixelAt(target, 138, 121), seen) << "one texel, one colour";
    // Plain linear filtering would bleed an eighth of column 9 into x 141.
    for (const int x : {141, 142, 145, 146}) EXPECT_EQ(pixelAt(target, x, 121).a, 0) << "x " << x;

    // The arrow's point reaches below the map's bottom edge (y 220) but is cut there.
    const float arrowX = map->destinationMarker(world->destinations().begin()->first)->localState().x;
    bool arrowInside = false;
    for (int y = 212; y < 220; ++y) arrowInside |= pixelAt(target, int(arrowX), y).r > 200 && pixelAt(target, int(arrowX), y).g < 150;
    EXPECT_TRUE(arrowInside) << "the arrow is drawn inside the map";
    for (int y = 220; y < 226; ++y) EXPECT_EQ(pixelAt(target, int(arrowX), y).a, 0) << "y " << y;
    for (const int x : {99, 224}) EXPECT_EQ(pixelAt(target, x, 121).a, 0) << "left and right of the map";
}

TEST_F(WorldMapDrawing, LeavingTheGameReleasesTheTexturesWhichComeBackWhenNeeded) {
    makeScene();
    drawMap();
    EXPECT_TRUE(map->hasTextures());
    const std::int32_t before = map->textureIndex();
    drawMap();
    EXPECT_EQ(map->textureIndex(), before) << "an unchanged image is not uploaded again";
    *world->level->tileMap->cell(1, 1) = TileBits::Seen;
    drawMap();
    EXPECT_EQ(map->textureIndex(), (before + 1) % 3) << "each upload goes to the next texture";
    world->leavingGame.fire();
    EXPECT_FALSE(map->hasTextures());
    map->draw();  // nothing to draw with, nothing drawn
    drawMap();
    EXPECT_TRUE(map->hasTextures());
}

} // namespace
} // namespace zor
