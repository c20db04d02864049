// What the tile layers hide of what lies behind them: rectangles of the view tested against
// a small main layer and a nearer far layer, and the tiles and the records it is built on.

#include "game/presentation/LayerOcclusion.h"

#include "Framework/graphics/batch/CommonBatch.h"
#include "Framework/graphics/texture/OpaqueTexels.h"
#include "Framework/graphics/textureset/TextureSet.h"
#include "game/presentation/TileLayerDrawing.h"
#include "game/presentation/TileLayerRecords.h"
#include "game/presentation/WorldQuads.h"
#include "game/world/PersistentTileMap.h"
#include "game/world/level/Level.h"
#include "game/world/level/PatchLibraryTables.h"
#include "tests/Framework/graphics/batch/FakeTexture.h"

#include <gtest/gtest.h>

namespace zor::presentation {
namespace {

// A view of 160 x 120 world pixels from the origin: its centre (80, 60). At a virtual width
// of 160 a layer of depth 2 lies at z = 2^3 * 40 / 320 = 1 (shown at half size towards the
// centre), one of depth 1 at z = 1/8.
constexpr float VirtualWidth = 160.0f;
const fpRect View{0, 0, 160, 120};

enum Types : std::uint16_t { None = 0, Solid = 1, Open = 2, Hidden = 3 };

TileLayerGrid layerOf(float depth, std::int32_t width, std::vector<std::uint16_t> words) {
    TileLayerGrid layer;
    layer.depth = depth;
    layer.width = width;
    layer.height = std::int32_t(words.size()) / width;
    layer.tiles = std::move(words);
    return layer;
}

struct Fixture {
    Fixture() {
        auto tables = std::make_shared<PatchLibraryTables>();
        tables->tileTypes.resize(4);
        tables->tileTypes[Hidden].flags = 0x01;  // unexplored cells show tile 0
        level.library = tables;
        records.tiles.resize(4);
        records.tiles[Solid].opaque = true;
        records.tiles[Hidden].opaque = true;
    }
    // The main layer 4 x 3 and, when given, a nearer far layer behind it; every main cell
    // explored unless listed.
    void build(std::vector<std::uint16_t> main, std::vector<std::uint16_t> far = {},
               std::vector<std::pair<int, int>> unexplored = {}) {
        level.layers = {layerOf(0, 4, std::move(main))};
        if (!far.empty()) level.layers.push_back(layerOf(1, 2, std::move(far)));
        level.tileMap = std::make_shared<PersistentTileMap>(4, 3, TileBits::Solid);
        for (const auto& [column, row] : unexplored) *level.tileMap->cell(column, row) = TileBits::Seen;
    }
    LayerOcclusion occlusion() const { return LayerOcclusion(level, records, View, VirtualWidth); }

    Level level{"occlusion"};
    TileLayerRecords records;
};

TEST(LayerOcclusion, WhatTheMainLayersOpaqueCellsCoverIsHiddenForWhatLiesBehindThem) {
    Fixture f;
    f.build({Solid, Solid, Solid, Open,  //
             Solid, Solid, Open, Open,   //
             Hidden, Open, Open, Open},
            {}, {{0, 2}});
    const LayerOcclusion occlusion = f.occlusion();
    struct Case {
        fpRect shown;
        float z;
        bool hidden;
        const char* why;
    } cases[] = {
        {{5, 5, 30, 30}, 0.5f, true, "inside one opaque cell"},
        {{5, 5, 30, 30}, 0.0f, false, "nothing is nearer than the game plane"},
        {{5, 5, 70, 70}, 0.5f, true, "across four opaque cells"},
        {{85, 45, 30, 30}, 0.5f, false, "over a cell whose tile lets light through"},
        {{5, 5, 114.8f, 30}, 0.5f, false, "within half a pixel of the opaque run's edge"},
        {{5, 5, 114.0f, 30}, 0.5f, true, "a whole pixel inside the opaque run"},
        {{5, 85, 30, 30}, 0.5f, false, "an unexplored cell shows tile 0, whatever its own"},
        {{-35, 5, 30, 30}, 0.5f, false, "beyond the layer"},
    };
    for (const Case& c : cases) EXPECT_EQ(occlusion.hides(c.shown, c.z), c.hidden) << c.why;
}

TEST(LayerOcclusion, AFarLayerHidesWhatIsFartherWhereItsCellsShowNotWhereTheyLie) {
    Fixture f;
    // The main layer lets everything through; the layer at z = 1/8 is opaque over its first
    // column only, world [0, 40) at its depth, which shows at [8.9, 44.4) in the view.
    f.build(std::vector<std::uint16_t>(12, Open), {Solid, Open, Solid, Open});
    const LayerOcclusion occlusion = f.occlusion();
    EXPECT_TRUE(occlusion.hides({10, 10, 30, 30}, 1.0f)) << "shown over the column's shown place";
    EXPECT_FALSE(occlusion.hides({2, 10, 30, 30}, 1.0f)) << "inside [0, 40) as it lies, but not as it shows";
    EXPECT_FALSE(occlusion.hides({10, 10, 30, 30}, 0.1f)) << "nearer than the far layer";
}

TEST(LayerOcclusion, ATileIsOpaqueWhenItsRectangleAndTheTexelsFilteredInAroundItAre) {
    // A 16 x 8 page of two 4 x 4 tiles at (4, 2) and (10, 2): the first has a clear texel
    // just outside its left edge, which linear filtering reads into its edge pixels.
    std::vector<std::uint8_t> pixels(16 * 8 * 4, 255);
    pixels[std::size_t((3 * 16 + 3) * 4 + 3)] = 0;
    std::shared_ptr<Texture> page = test::fakeTexture(3, 16, 8);
    page->cached()->opaqueTexels = std::make_shared<OpaqueTexels>(pixels.data(), 16, 8, 4);
    TextureSet textures;
    textures.add("fringed", page, {4, 2, 4, 4});
    textures.add("clean", page, {10, 2, 4, 4});
    PatchLibraryTables tables;
    tables.tileTypes.resize(3);
    tables.tileTypes[1].texture = "fringed";
    tables.tileTypes[2].texture = "clean";
    TileLayerRecords records;
    records.build(tables, textures, {}, {}, 1.0f);
    EXPECT_FALSE(records.tiles[1].opaque) << "a clear texel beside its edge";
    EXPECT_TRUE(records.tiles[2].opaque);
    EXPECT_FALSE(records.tiles[0].opaque) << "no texture";
}

TEST(LayerOcclusion, TheFarLayersCellsBehindOpaqueOnesAreNotDrawn) {
    Fixture f;
    f.build({Solid, Solid, Solid, Solid,  //
             Solid, Solid, Open, Open,    //
             Open, Open, Open, Open},
            {Solid, Solid, Solid, Solid});
    auto page = test::fakeTexture(5, 64, 64);
    f.records.tiles[Solid].texture = page.get();
    const TileLayerGrid& far = f.level.layers[1];
    const auto drawn = [&](const LayerOcclusion* occlusion) {
        CommonBatch batch(64, 0.0f);
        WorldQuads quads(batch, [](CommonBatch&) { FAIL() << "the fixture never fills the batch"; });
        drawTileLayer(quads, f.level, far, f.records, {View, VirtualWidth, 1.0f / 160.0f}, occlusion);
        return batch.count();
    };
    const LayerOcclusion occlusion = f.occlusion();
    // At z = 1/8 the layer's left column shows at x in [8.9, 44.4), over the main layer's
    // solid first two columns of rows 0 and 1; its right column reaches the open cell (2, 1).
    EXPECT_EQ(drawn(nullptr), 4);
    EXPECT_EQ(drawn(&occlusion), 2);
}

} // namespace
} // namespace zor::presentation
