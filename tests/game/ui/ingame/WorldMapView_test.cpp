// The map page's image, texel by texel, against hand-made small levels, and its markers.

#include <cmath>

#include "game/definitions/NameEnumerations.h"
#include "game/world/entity/Destination.h"
#include "game/world/physics/PhysicalObject.h"
#include "game/world/physics/PhysicsSystem.h"
#include "tests/game/ui/ThinnedSprites.h"
#include "tests/game/ui/ingame/WorldMapFixture.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

using Map = WorldMapView;

// Adds nothing to the fixture; its helpers build the level (makeLevel), mark tiles seen (see),
// place the player (centrePlayerAt), build the view (makeMap) and read the image back (texel,
// paintedTexels).
class WorldMapImage : public test::WorldMapFixture {};

TEST_F(WorldMapImage, ALevelSmallerThanTheWindowIsCentredAndItsUnseenTilesStayTransparent) {
    // 20 x 30 tiles: the window starts half the difference before the level, rounded away
    // from zero: (10 - 15.5, 15 - 22.5) -> (-6, -8).
    makeLevel(20, 30, false);
    see(0, 0);
    see(19, 29);
    see(5, 7);
    centrePlayerAt({100.0f, 100.0f});
    makeMap().buildImage();
    EXPECT_EQ(map->view().originTiles, fpVector2(-6.0f, -8.0f));
    // Texels are counted from the window's origin, so tile (x, y) lands on texel (x + 6, y + 8):
    // (0, 0) on (6, 8), (19, 29) on (25, 37) and (5, 7) on (11, 15).
    EXPECT_EQ(texel(6, 8), Map::SeenTexel);
    EXPECT_EQ(texel(25, 37), Map::SeenTexel);
    EXPECT_EQ(texel(11, 15), Map::SeenTexel);
    EXPECT_EQ(paintedTexels(), 3) << "everything else, inside the level or not, is transparent";
    // Two units a tile over the 62 x 90 area; a world pixel is a twentieth of a unit.
    EXPECT_EQ(map->view().drawn, fpRect(0.0f, 0.0f, 62.0f, 90.0f));
    EXPECT_FLOAT_EQ(map->view().unitsPerPixel.x, 0.05f);
}

TEST_F(WorldMapImage, TheWindowFollowsThePlayerAndStopsAtTheLevelsEdges) {
    makeLevel(100, 200, true);
    struct Case {
        fpVector2 centre;
        fpVector2 origin;
    };
    // Positions are level pixels at 40 a tile, and the window is 31 x 45 tiles. (2000, 4000) is
    // tile (50, 100), so the origin is (34.5, 77.5). (3990, 7990) is tile (99.75, 199.75), whose
    // centred origin (84.25, 177.25) passes the last full window at (69, 155) and is held there.
    const Case cases[] = {
        {{40.0f * 50.0f, 40.0f * 100.0f}, {50.0f - 15.5f, 100.0f - 22.5f}},  // free: centred on the player
        {{10.0f, 10.0f}, {0.0f, 0.0f}},                                      // clamped at the top left
        {{3990.0f, 7990.0f}, {100.0f - 31.0f, 200.0f - 45.0f}},              // and at the bottom right
    };
    makeMap();
    for (const Case& c : cases) {
        centrePlayerAt(c.centre);
        map->buildImage();
        EXPECT_EQ(map->view().originTiles, c.origin) << c.centre.x;
        const fpVector2 fraction = map->view().originFraction;
        // Only the free case has a fraction, (0.5, 0.5), so its window straddles one more column
        // and one more row. That paints 32 * 46 = 1472 texels, against 31 * 45 = 1395 for each of
        // the two clamped cases.
        EXPECT_EQ(fraction, fpVector2(c.origin.x - std::floor(c.origin.x), c.origin.y - std::floor(c.origin.y)));
        // The whole window is seen: 32 columns (the 31 and a part) of 46 rows.
        EXPECT_EQ(paintedTexels(), fraction.x > 0.0f ? 32 * 46 : 31 * 45 + (fraction.y > 0.0f ? 31 : 0));
    }
}

TEST_F(WorldMapImage, ResourcesShowOnlyWithTheResourceMap) {
    makeLevel(40, 60, false);
    Level& level = *world.level;
    // (3, 4) unseen with a resource; (6, 4) flagged but without one; (8, 4) seen with one.
    for (const std::int32_t column : {3, 6, 8}) level.mainLayer().at(column, 4) |= 0x8000u;
    // The flag alone makes no resource: resourceIndex 0, as at (6, 4), counts as none.
    level.cellRecords[level.cellIndex(3, 4)].resourceIndex = 1;
    level.cellRecords[level.cellIndex(6, 4)].resourceIndex = 0;
    level.cellRecords[level.cellIndex(8, 4)].resourceIndex = 2;
    see(8, 4);
    centrePlayerAt({100.0f, 100.0f});
    makeMap().buildImage();
    // The player at (100, 100) sits near the top left, so the window is held at origin (0, 0).
    // Texel coordinates therefore equal tile coordinates, here and in the later tests that place
    // the player there.
    EXPECT_EQ(texel(3, 4), 0);
    EXPECT_EQ(texel(8, 4), Map::SeenTexel);
    EXPECT_EQ(paintedTexels(), 1);

    // Holding one resource map item turns on the resource layer at the next buildImage. The count
    // of 2 below is the seen tile plus the unseen resource tile.
    world.progress.items.counts[Map::ResourceMapItem] = 1;
    map->buildImage();
    EXPECT_EQ(texel(3, 4), Map::ResourceTexel) << "shown though not seen";
    EXPECT_EQ(texel(6, 4), 0) << "a flagged tile without a resource";
    EXPECT_EQ(texel(8, 4), Map::SeenTexel) << "a seen tile stays a seen tile";
    EXPECT_EQ(paintedTexels(), 2);
}

// A body of one collision group over a rectangle of the level, in pixels.
struct Body {
    // The shape covers the rectangle's size from the object's own origin, and setPosition then
    // puts that origin on the rectangle's corner, so the body covers rect in level pixels.
    Body(std::uint32_t group, const fpRect& rect) {
        PhysicalBody body;
        body.group = group;
        body.shape = new RectShape(fpRect(0.0f, 0.0f, rect.w, rect.h), false);
        object.addBody(body);
        object.setPosition({rect.x, rect.y});
    }
    PhysicalObject object;
};

TEST_F(WorldMapImage, RocksCutSeenTilesAndPoolsTintOnlySeenOnes) {
    makeLevel(40, 60, false);
    // Rows 0 to 9 and row 30 are seen across all 40 columns, but the clamped window shows only
    // columns 0 to 30. That gives 31 * 11 = 341 painted texels.
    for (const std::int32_t row : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 30}) {
        for (std::int32_t column = 0; column < 40; ++column) see(column, row);
    }
    centrePlayerAt({100.0f, 100.0f});
    // The physics area is the whole 40 x 60 tile level at 40 pixels a tile.
    PhysicsSystem physics(fpRect(0.0f, 0.0f, 1600.0f, 2400.0f));
    Body rock(CollisionGroup::Rocks, {80.0f, 120.0f, 80.0f, 40.0f});     // tiles 2..3 of row 3
    Body water(CollisionGroup::Pools, {400.0f, 40.0f, 80.0f, 40.0f});    // tiles 10..11 of row 1
    Body hidden(CollisionGroup::Pools, {200.0f, 480.0f, 120.0f, 40.0f});  // tiles 5..7 of row 12, unseen
    Body lowRock(CollisionGroup::Rocks, {40.0f, 1200.0f, 40.0f, 40.0f});  // (1, 30), in the lower half
    for (Body* body : {&rock, &water, &hidden, &lowRock}) physics.placeObject(body->object);
    // The acid pool of the sample data, 80 x 30 around its position: tiles 14..15 of rows 1..2.
    ActorObject* acid = world.spawnActor("acid_pool", {600.0f, 100.0f}, {1.0f, 0.0f});
    ASSERT_NE(acid, nullptr);
    physics.placeObject(acid->physicalObject);
    const fpRect acidBounds = acid->physicalObject.getBounds();
    // Across, 560 to 640 is tiles 14 and 15. Down, 70 to 100 falls in rows 1 and 2, since row 2
    // begins at 80.
    ASSERT_EQ(acidBounds, fpRect(560.0f, 70.0f, 80.0f, 30.0f));

    makeMap().buildImage();
    const std::int32_t seenCount = paintedTexels();
    EXPECT_EQ(seenCount, 31 * 11) << "without the cell system nothing changes";
    // Rocks and pools come only from the cell system, so the same level paints differently once it
    // is set.
    map->setCellSystem(physics.cellSystem());
    map->buildImage();
    EXPECT_EQ(texel(1, 3), Map::SeenTexel);
    EXPECT_EQ(texel(2, 3), 0) << "cut out";
    EXPECT_EQ(texel(3, 3), 0);
    EXPECT_EQ(texel(4, 3), Map::SeenTexel);
    EXPECT_EQ(texel(10, 1), Map::WaterTexel);
    EXPECT_EQ(texel(11, 1), Map::WaterTexel);
    EXPECT_EQ(texel(12, 1), Map::SeenTexel);
    for (const std::int32_t column : {14, 15}) {
        EXPECT_EQ(texel(column, 1), Map::AcidTexel);
        EXPECT_EQ(texel(column, 2), Map::AcidTexel);
    }
    for (const std::int32_t column : {5, 6, 7}) EXPECT_EQ(texel(column, 12), 0) << "a pool over unseen tiles";
    EXPECT_EQ(texel(0, 30), Map::SeenTexel);
    EXPECT_EQ(texel(1, 30), 0);
    // Only the three rock tiles, (2, 3), (3, 3) and (1, 30), leave the count. Pools recolour seen
    // texels without adding or removing any, and the hidden pool paints nothing.
    EXPECT_EQ(paintedTexels(), seenCount - 3);
}

TEST_F(WorldMapImage, ADestinationInsideShowsTheCursorAndOneOutsideAnArrowOnTheBorderPointingAtIt) {
    makeLevel(40, 60, true);
    centrePlayerAt({100.0f, 100.0f});
    Destination* inside = world.spawnDestination({200.0f, 200.0f});
    // This destination is tile (5, 55), past the 45 rows the window shows.
    Destination* below = world.spawnDestination({200.0f, 2200.0f});
    makeMap().buildImage();

    Sprite* cursor = map->destinationMarker(inside->id());
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(int(cursor->currentFrame()), cursor->getAnimationFirstFrame("cursor"));
    // (200, 200) is tile (5, 5), and at two map units a tile that is (10, 10) on the map.
    EXPECT_FLOAT_EQ(cursor->localState().x, 10.0f);
    EXPECT_FLOAT_EQ(cursor->localState().y, 10.0f);

    // The destination's map point is (10, 110), below the 62 x 90 map: the line from the
    // centre (31, 45) leaves through the bottom edge.
    Sprite* arrow = map->destinationMarker(below->id());
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(int(arrow->currentFrame()), arrow->getAnimationFirstFrame("arrow"));
    const fpVector2 at(arrow->localState().x, arrow->localState().y);
    EXPECT_FLOAT_EQ(at.y, 90.0f);
    // From the centre (31, 45), the line to (10, 110) runs (-21, 65). It meets y = 90 after 45/65
    // of the way, at x = 31 - 21 * 45 / 65, about 16.46.
    EXPECT_NEAR(at.x, 31.0f - 21.0f * 45.0f / 65.0f, 1e-4f);
    const fpVector2 towards = fpVector2(10.0f, 110.0f) - at;
    // Dotting the arrow's unit direction (cos, sin) with the vector to the destination gives that
    // vector's length only when both point the same way.
    const float angle = arrow->localState().rotation;
    EXPECT_NEAR(std::cos(angle) * towards.x + std::sin(angle) * towards.y, towards.length(), 1e-3f)
        << "the arrow's +x points at the destination";

    // The id is taken while below is still live; the pointer is not used after the removal.
    const std::int32_t belowId = below->id();
    world.removeEntity(below);
    world.processRemovals();
    // The marker goes at the first buildImage after the removal has been processed.
    map->buildImage();
    EXPECT_EQ(map->destinationMarker(belowId), nullptr) << "gone with its destination";
    EXPECT_NE(map->destinationMarker(inside->id()), nullptr);
}

TEST_F(WorldMapImage, ASetWithoutTheMarkerLeavesDestinationsUnmarkedWithOneWarning) {
    auto thinned = std::make_shared<test::ThinnedSprites>("Sprites/ui");
    // The thinned copy lacks the destination sprite and is put under the set's own name, so the
    // map finds it in place of the full set.
    thinned->remove("destination");
    components->spriteManagers->put("Sprites/ui", thinned);
    makeLevel(40, 60, true);
    centrePlayerAt({100.0f, 100.0f});
    const Destination* inside = world.spawnDestination({200.0f, 200.0f});
    const Destination* below = world.spawnDestination({200.0f, 2200.0f});
    makeMap();
    UpdateRecord record;
    record.stepLength = 1.0f / 60.0f;
    // Three updates and two destinations still leave a single warning line, so the missing sprite
    // is reported once.
    for (int step = 0; step < 3; ++step) map->update(record);
    EXPECT_EQ(map->destinationMarker(inside->id()), nullptr);
    EXPECT_EQ(map->destinationMarker(below->id()), nullptr);
    EXPECT_EQ(warnings, std::vector<std::string>{"The sprite set 'Sprites/ui' has no sprite 'destination'\n"});
}

TEST_F(WorldMapImage, ThePlayerMarkerTurnsWithThePlayer) {
    makeLevel(40, 60, true);
    // (100, 200) is tile (2.5, 5), which at two map units a tile is (5, 10) on the map, the
    // marker's expected position.
    centrePlayerAt({100.0f, 200.0f});
    makeMap();
    for (const float facing : {1.0f, -1.0f}) {
        player->facing = {facing, 0.0f};
        map->buildImage();
        ASSERT_NE(map->playerMarker(), nullptr);
        EXPECT_FLOAT_EQ(map->playerMarker()->localState().x, 5.0f);
        EXPECT_FLOAT_EQ(map->playerMarker()->localState().y, 10.0f);
        // The marker is mirrored through scaleX, which follows the sign of the facing's x.
        EXPECT_EQ(map->playerMarker()->localState().scaleX, facing);
    }
}

TEST_F(WorldMapImage, TheTierHitCountNeverFallsBelowOne) {
    makeLevel(40, 60, true);
    Level& level = *world.level;
    level.hardnessMultiplier = 1;
    level.hardnessLinear = 0.0f;
    level.hardnessConstant = 2;
    makeMap();
    struct Case {
        float toolValue;
        std::int32_t hits;
    };
    // With these hardness values, tool values 0 and 1 give 5 and 4 hits. From 4 upward, every case
    // is held at 1.
    for (const Case c : {Case{0.0f, 5}, Case{1.0f, 4}, Case{4.0f, 1}, Case{5.0f, 1}, Case{40.0f, 1}}) {
        map->setToolInfo(1, c.toolValue);
        EXPECT_EQ(map->tierHitCount(10.0f), c.hits) << c.toolValue;
    }
}

TEST_F(WorldMapImage, ATierLineOfAFrameWithoutWidthHasNoPieces) {
    // Pieces are the length over the width, rounded up: 100 / 8 = 12.5 gives 13, and 96 / 8 gives
    // exactly 12. A width of zero, below zero or NaN, or an infinite length, gives none.
    EXPECT_EQ(Map::tierLinePieces(100.0f, 8.0f), 13);
    EXPECT_EQ(Map::tierLinePieces(96.0f, 8.0f), 12);
    EXPECT_EQ(Map::tierLinePieces(100.0f, 0.0f), 0);
    EXPECT_EQ(Map::tierLinePieces(100.0f, -1.0f), 0);
    EXPECT_EQ(Map::tierLinePieces(100.0f, std::nanf("")), 0);
    EXPECT_EQ(Map::tierLinePieces(INFINITY, 8.0f), 0);
}

TEST_F(WorldMapImage, ANewLevelForgetsTheTierDepthsAndTheIconObjectsFollowTheEntities) {
    makeLevel(40, 60, true);
    makeMap();
    map->addTierDepth(12.0f);
    map->addTierDepth(30.0f);
    world.levelStarted.fire();
    EXPECT_EQ(map->tierDepths().size(), 2u) << "taken at the next main-thread call";
    // addTierDepth is such a call: it drops the two old depths first, so only 7 is left.
    map->addTierDepth(7.0f);
    EXPECT_EQ(map->tierDepths(), std::vector<float>{7.0f});

    ActorObject* lamp = world.spawnActor("lamp", {300.0f, 300.0f}, {1.0f, 0.0f});
    ActorObject* pool = world.spawnActor("water_pool", {300.0f, 300.0f}, {1.0f, 0.0f});
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(pool, nullptr);
    // Only the lamp gets an icon object; the water pool spawned at the same spot gets none.
    EXPECT_EQ(map->iconObjects(), std::vector<GameObject*>{lamp});
    world.removeEntity(lamp);
    world.processRemovals();
    EXPECT_TRUE(map->iconObjects().empty());
    EXPECT_EQ(warnings, std::vector<std::string>()) << "every sprite of the map is in the data";
}

} // namespace
} // namespace zor
