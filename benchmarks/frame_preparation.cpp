// The world renderer's CPU frame preparation without GL: the Visualizer's step, its draw
// list and sort, and the drawn list's tile and sprite quads, at 1280 x 720 over a
// 300 x 200-cell level with 200 actors, 50 lights and 5 beams. Ratio within one run:
// FramePreparation against RawQuadSubmission (the same number of ready quads added to the
// same 2048-quad batch).
#include "Framework/core/io/Files.h"
#include "Framework/core/math/Randomizer.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/SpriteManagers.h"
#include "Framework/graphics/textureset/TextureSet.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/definitions/ActorDefinition.h"
#include "game/definitions/BeamDefinition.h"
#include "game/definitions/VisualAttachment.h"
#include "game/presentation/Visualizer.h"
#include "game/presentation/WorldQuads.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/Beam.h"
#include "game/world/level/PatchLibraryTables.h"
#include "tests/Framework/graphics/batch/FakeTexture.h"
#include "tests/Framework/graphics/sprite/SpriteTestData.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace zor;
using namespace zor::presentation;

constexpr int Columns = 300;
constexpr int Rows = 200;

// Builds the whole scene once per benchmark in a fixed order: the file system, settings and a 1280
// x 720 first viewport, then the sprite set and tile textures, then the visualizer over the world,
// then the level, and last the 200 actors, 50 lights and 5 beams.
struct FrameScene {
    FrameScene() {
        initFileSystem("BundlePC");
        // A settings handler that already exists is reused, and the member then stays null.
        if (!SettingsHandler::exists()) settings = std::make_unique<SettingsHandler>();
        SettingsHandler::instance().loadDefinitions("Definitions/settings.xml");
        Screen::initViewports();
        Screen::Viewport& viewport = Screen::viewports().front();
        // The window, drawable and virtual sizes are all 1280 x 720 before updateScale runs.
        viewport.windowWidth = viewport.width = 1280;
        viewport.windowHeight = viewport.height = 720;
        viewport.virtualWidth = 1280.0f;
        viewport.virtualHeight = 720.0f;
        viewport.updateScale();
        Screen::setCurrentViewportIndex(0);

        data = std::make_unique<test::TempGameData>();
        // A body with a head and an arm, as the game's actors are drawn: three quads each.
        data->writeSpriteSet("Sprites/bench", R"(<SpriteSet><Image File="part.png"/>
  <Sprite Name="part" Texture="part" Origin="-8;-8"/>
  <Sprite Name="walker"><Child Name="body" Sprite="part" Position="0;10"/>
    <Child Name="head" Sprite="part" Position="0;-10"/><Child Name="arm" Sprite="part" Position="8;0"/></Sprite>
</SpriteSet>)",
                             {{"part.png", test::solidImage(16, 16, 200, 150, 90)}});
        components.spriteManagers->get("Sprites/bench");
        // One 256 x 256 fake page holds both tiles, "rock" and "dirt", as 40 x 40 rectangles side
        // by side.
        page = test::fakeTexture(5, 256, 256);
        tiles.add("rock", page, {0, 0, 40, 40});
        tiles.add("dirt", page, {40, 0, 40, 40});
        assets.tiles = &tiles;
        visualizer = std::make_unique<presentation::Visualizer>(&components, assets, world);

        auto library = std::make_shared<PatchLibraryTables>();
        // Type 0 gets no texture; the grid only uses types 1 and 2.
        library->tileTypes.resize(3);
        library->tileTypes[1].texture = "rock";
        library->tileTypes[2].texture = "dirt";
        auto level = std::make_shared<Level>("bench");
        TileLayerGrid layer;
        layer.width = Columns;
        layer.height = Rows;
        // cell % 5 / 4 is 1 only when cell % 5 is 4, so every fifth cell is dirt (type 2) and the
        // rest rock (type 1): cell 4 gives 2, cell 7 gives 1.
        for (int cell = 0; cell < Columns * Rows; ++cell) layer.tiles.push_back(std::uint16_t(1 + cell % 5 / 4));
        level->layers.push_back(layer);
        // Every cell of the tile map is solid.
        level->tileMap = std::make_shared<PersistentTileMap>(Columns, Rows, TileBits::Solid);
        level->library = library;
        world.level = level;
        world.levelStarted.fireNoArgs();
        world.camera.viewSize = {1280, 720};

        auto walker = std::make_shared<ActorDefinition>();
        walker->name = "walker";
        walker->sprite = "Sprites/bench;walker";
        walker->renderPriority = 1000;
        walker->forceUpdateVisualization = true;
        for (int i = 0; i < 200; ++i) {
            auto* actor = new ActorObject(walker);
            // The multipliers scatter the actors: x runs over 400 to 3399 and y over 300 to 1899,
            // so actor 100 stands at (2700, 2000).
            actor->setPosition({float(400 + i * 53 % 3000), float(300 + i * 37 % 1600)});
            world.registerEntity(actor);
        }
        VisualAttachment lamp;
        for (int i = 0; i < 50; ++i) {
            // Lights spread the same way over x 500 to 3299 and y 400 to 1799.
            lamp.offset = {float(500 + i * 71 % 2800), float(400 + i * 43 % 1400)};
            world.spawnLight(lamp);
        }
        laser.type = BeamType::Laser;
        laser.renderPriority = 1800;
        for (int i = 0; i < 5; ++i) {
            auto* beam = new Beam(laser);
            // Five 200-long beams in a row at y 600, 300 apart.
            beam->setPosition({float(600 + 300 * i), 600.0f});
            beam->length = 200.0f;
            world.registerEntity(beam);
        }
    }
    // The entities are removed in the destructor's body, before any member, the visualizer and
    // world among them, is destroyed.
    ~FrameScene() { world.removeAllEntities(); }

    // The view's top-left for a frame: a slow pan over the level.
    fpVector2 viewAt(std::int64_t frame) const {
        // With 40-pixel cells the level is 12000 x 8000, so the modulo keeps the 1280 x 720 view
        // inside it: frame 1000 gives x 7000 % 10720 = 7000 and y 3000 % 7280 = 3000.
        return {float(frame * 7 % (Columns * 40 - 1280)), float(frame * 3 % (Rows * 40 - 720))};
    }

    std::unique_ptr<SettingsHandler> settings;
    std::unique_ptr<test::TempGameData> data;
    SystemComponents components{nullptr, nullptr, nullptr, nullptr};
    // A fixed seed keeps the scene the same from run to run.
    Randomizer random = Randomizer::fromSeed(9);
    World world{random};
    std::shared_ptr<Texture> page;
    TextureSet tiles;
    VisualizerAssets assets;
    BeamDefinition laser;
    std::unique_ptr<presentation::Visualizer> visualizer;
};

void BM_FramePreparation(benchmark::State& state) {
    FrameScene scene;
    CommonBatch batch(2048, 0.0f);
    std::int64_t flushed = 0;
    // Each full batch only adds its count to flushed and is emptied, so no quad reaches GL.
    WorldQuads quads(batch, [&flushed](CommonBatch& full) {
        flushed += full.count();
        full.discardQuads();
    });
    std::int64_t frame = 0;
    std::int64_t perFrame = 0;
    for (auto _ : state) {
        scene.world.camera.setTopLeft(scene.viewAt(frame++));
        scene.visualizer->update(UpdateRecord{1.0f / 60.0f, 0.0, false});
        scene.visualizer->buildDrawList();
        // The count and the batch start empty each frame, so perFrame is the flushed quads plus
        // what is left in the batch at the end.
        flushed = 0;
        batch.discardQuads();
        scene.visualizer->drawList(quads);
        perFrame = flushed + batch.count();
        benchmark::DoNotOptimize(batch.quads());
    }
    // Both counters come from the last frame measured.
    state.counters["quads"] = double(perFrame);
    state.counters["batches_of_2048"] = double(perFrame) / 2048.0;
}
BENCHMARK(BM_FramePreparation)->Unit(benchmark::kMicrosecond);

// The quads of one frame at view 0 are gathered once, untimed, from the flushes and the remainder;
// the timed loop then only adds those ready quads to the batch.
void BM_RawQuadSubmission(benchmark::State& state) {
    FrameScene scene;
    CommonBatch batch(2048, 0.0f);
    std::vector<Quad> ready;
    WorldQuads quads(batch, [&ready](CommonBatch& full) {
        ready.insert(ready.end(), full.quads(), full.quads() + full.count());
        full.discardQuads();
    });
    scene.world.camera.setTopLeft(scene.viewAt(0));
    scene.visualizer->update(UpdateRecord{1.0f / 60.0f, 0.0, false});
    scene.visualizer->buildDrawList();
    scene.visualizer->drawList(quads);
    ready.insert(ready.end(), batch.quads(), batch.quads() + batch.count());
    for (auto _ : state) {
        batch.discardQuads();
        batch.setTexture(*scene.page);
        for (const Quad& quad : ready) {
            // A full batch is emptied as the flush would, without the callback.
            if (batch.count() >= batch.capacity()) batch.discardQuads();
            batch.addQuad(quad);
        }
        benchmark::DoNotOptimize(batch.quads());
    }
    // The same quad count as one frame of BM_FramePreparation at view 0, which makes the two
    // timings comparable.
    state.counters["quads"] = double(ready.size());
}
BENCHMARK(BM_RawQuadSubmission)->Unit(benchmark::kMicrosecond);

} // namespace
