// The map page's image build: its four phases without the upload, on an open 60 x 600
// mine the light has fully seen, the player halfway down with 50 rocks and pools in the
// window. BareSeenTexels paints the same window's seen texels in a plain loop over the
// seen grid: the build should stay within 4 times it, measured in the same run.

#include "benchmarks/SolidMine.h"
#include "game/definitions/NameEnumerations.h"
#include "game/ui/ingame/WorldMapView.h"
#include "game/world/World.h"
#include "game/world/physics/PhysicalObject.h"
#include "game/world/physics/PhysicsSystem.h"

#include "Framework/core/io/Files.h"
#include "Framework/core/math/Randomizer.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/system/SystemComponents.h"
#include "tests/support/game/FixtureDefinitions.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace zor;

// At 40 units a tile the mine spans 2400 x 24000, matching the physics bounds below.
constexpr std::int32_t Columns = 60;
constexpr std::int32_t Rows = 600;
constexpr std::int32_t Bodies = 50;

struct MapScene {
    MapScene() {
        initFileSystem(ZOR_BENCH_BUNDLE_DIR);
        textureScale = textureMapScale = 1.0f / 3.0f;
        test::loadFixtureDefinitions();
        Screen::initViewports();
        world.level = std::make_shared<Level>();
        // Replaces the empty mine's tile map with one whose cells all carry Seen.
        bench::installEmptyMine(world, "open_mine", Columns, Rows).tileMap =
            std::make_shared<PersistentTileMap>(Columns, Rows, TileBits::Seen);
        ActorObject* player = world.spawnPlayer();
        // 60 * 20 = 1200 and 600 * 20 = 12000: the middle of the mine.
        player->setPosition({Columns * 20.0f, Rows * 20.0f});
        // Rocks and pools of one or two tiles scattered over the 31 x 45 window.
        const fpRect window(player->getPosition().x - 600.0f, player->getPosition().y - 880.0f, 1200.0f, 1760.0f);
        // A fixed seed and a linear congruential step give the same bodies every run; next keeps
        // the top 24 bits of the seed, scaled from [0, 1) to [0, range).
        std::uint32_t seed = 99;
        const auto next = [&seed](float range) {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24) * range;
        };
        for (std::int32_t i = 0; i < Bodies; ++i) {
            PhysicalBody body;
            // Odd indices are rocks and even ones pools, 25 of each.
            body.group = i % 2 ? CollisionGroup::Rocks : CollisionGroup::Pools;
            // Between 40 and 80 wide and 40 high: one or two tiles.
            body.shape = new RectShape(fpRect(0.0f, 0.0f, 40.0f + next(40.0f), 40.0f), false);
            std::unique_ptr<PhysicalObject>& object = objects[std::size_t(i)];
            object = std::make_unique<PhysicalObject>();
            object->addBody(body);
            object->setPosition({window.x + next(window.w), window.y + next(window.h)});
            physics.placeObject(*object);
        }
        components = std::make_unique<SystemComponents>(nullptr, nullptr, nullptr, nullptr);
        map = std::make_unique<WorldMapView>(*components, world);
        map->setMapArea(fpRect(0.0f, 0.0f, 62.0f, 90.0f));
        map->setCellSystem(physics.cellSystem());
        // Built once here, so the timed loop and BM_BareSeenTexels both read the view this build
        // sets.
        map->buildImage();
    }

    Randomizer random{1, 2};
    World world{random};
    PhysicsSystem physics{fpRect(0.0f, 0.0f, Columns * 40.0f, Rows * 40.0f)};
    std::array<std::unique_ptr<PhysicalObject>, Bodies> objects;
    std::unique_ptr<SystemComponents> components;
    std::unique_ptr<WorldMapView> map;
};

MapScene& scene() {
    // Allocated once and never freed, so both benchmarks share one scene and the same window.
    static MapScene* shared = new MapScene;
    return *shared;
}

void BM_MapImageBuild(benchmark::State& state) {
    WorldMapView& map = *scene().map;
    for (auto _ : state) {
        map.buildImage();
        benchmark::DoNotOptimize(map.pixels().data());
    }
    // What the bodies changed in the fully seen window: rocks cut texels, pools tint them.
    std::int64_t cut = 0;
    std::int64_t tinted = 0;
    // Counts over the whole image after the last build.
    for (const std::uint16_t texel : map.pixels()) {
        cut += texel == 0;
        tinted += texel == WorldMapView::WaterTexel;
    }
    const fpVector2 fraction = map.view().originFraction;
    // A window that starts on a tile boundary covers 31 x 45 tiles; a fractional origin adds a
    // column or a row. For example, fraction (0.3, 0) gives 32 * 45 = 1440.
    const std::int64_t window = (fraction.x > 0.0f ? 32 : 31) * (fraction.y > 0.0f ? 46 : 45);
    // Subtracts the texels outside the window, so the counter keeps only the zeros inside it.
    state.counters["cut"] = double(cut - (WorldMapView::ImageWidth * WorldMapView::ImageHeight - window));
    state.counters["tinted"] = double(tinted);
}
BENCHMARK(BM_MapImageBuild);

void BM_BareSeenTexels(benchmark::State& state) {
    MapScene& shared = scene();
    const PersistentTileMap& seen = *shared.world.level->tileMap;
    const fpVector2 origin = shared.map->view().originTiles;
    // Flooring gives the first tile of the window, partly shown or not.
    const std::int32_t column0 = std::int32_t(std::floor(origin.x));
    const std::int32_t row0 = std::int32_t(std::floor(origin.y));
    std::vector<std::uint16_t> pixels(std::size_t(WorldMapView::ImageWidth * WorldMapView::ImageHeight));
    for (auto _ : state) {
        // Cleared each iteration, so the loop pays for a full image as the build does.
        std::fill(pixels.begin(), pixels.end(), std::uint16_t(0));
        // Always 46 rows of 32 texels, the largest window from the count above, so the baseline
        // never does less than the build.
        for (std::int32_t y = 0; y < 46; ++y) {
            // Reads 32 consecutive cells from the first cell of each row.
            const std::uint8_t* cell = seen.cell(column0, row0 + y);
            std::uint16_t* texel = &pixels[std::size_t(y * WorldMapView::ImageWidth)];
            for (std::int32_t x = 0; x < 32; ++x) texel[x] = (cell[x] & TileBits::Seen) ? WorldMapView::SeenTexel : 0;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_BareSeenTexels);

} // namespace
