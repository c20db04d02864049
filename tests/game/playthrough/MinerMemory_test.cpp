// The miner knows where townsfolk, exits and lifts are only from what its views showed: at the
// town's east end it knows neither Wenna nor the hatch, which stand a view's width and
// more to the west; it finds each by walking along the town until the view shows it, and
// keeps the place where it saw it once the view has moved on. What the forge sells, and for
// how much, it knows only from the forge's screen once that has shown. The mine's cells it
// knows as the lamp showed them (where the middle of a cell's ore picture is lit), a cell it
// broke as open, and what lies where it saw it until the view shows that place empty: a
// pack left by a death is fetched then, not when the pouch fills. Each it takes in a
// reaction time after it was drawn.

#include "game/definitions/UpgradeDefinition.h"
#include "game/presentation/CellLight.h"
#include "game/simulation/Game.h"
#include "game/world/SharedConstants.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/PersistentTileMap.h"
#include "game/world/entity/ResourceObject.h"

#include "Framework/core/io/Files.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/screen/Screen.h"

#include "tests/support/game/GameHarness.h"
#include "tests/support/game/InterfaceCover.h"
#include "tests/support/game/LeftPack.h"
#include "tests/support/game/MinerMemory.h"
#include "tests/support/game/ScreenPlayer.h"
#include "tests/support/game/ScriptedMiner.h"
#include "tests/support/game/ScriptedPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

namespace zor {
namespace {

using test::GameHarness;
using test::HarnessOptions;
using test::MinerMemory;
using test::ScriptedMiner;

// The town's east end, by its teleporter: Wenna's place and the hatch are out of its view.
constexpr float EastEnd = 1560.0f;
constexpr float ReactionSeconds = 0.25f;
constexpr std::int32_t ReactionSteps = 15;

class MinerMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        initFileSystem("BundlePC");
        HarnessOptions options = test::sampleLevelOptions(1, "shalebury");
        options.drawnFrames = true;
        options.actingScreens = true;
        harness = std::make_unique<GameHarness>(options);
        miner = std::make_unique<ScriptedMiner>(*harness);
        screens = std::make_unique<test::ScreenPlayer>(*harness);
        ASSERT_TRUE(harness->runUntil([&] { return harness->game().fadeOver(); }, 2.0f));
        ASSERT_TRUE(miner->settle(5.0f));
        // Walked to the east end before the memory begins: it has seen nothing of the west.
        ASSERT_TRUE(walkEast());
        memory = std::make_unique<MinerMemory>(*harness, ReactionSeconds, std::set<std::string>{});
        harness->observeSteps([this] { memory->look(); });
        miner->rememberWith(memory.get());
        ASSERT_TRUE(harness->runUntil([&] { return memory->seenThisVisit(); }, 1.0f));
    }
    void TearDown() override { harness->observeSteps(nullptr); }

    World& world() { return harness->world(); }
    // Along the town (up its steps) to the east end; Crake calls the player over at the
    // hatch, and the talk is read through.
    bool walkEast() {
        const auto there = [&] { return miner->player().getPosition().x >= EastEnd - 8.0f; };
        for (int talk = 0; talk < 3 && !miner->lookFor(there, EastEnd); ++talk) {
            if (!screens->readThrough() || !miner->settle()) return false;
        }
        return there() && miner->settle();
    }
    bool shows(const fpVector2& place) { return world().camera.visibleRect.contains(place); }

    std::unique_ptr<GameHarness> harness;
    std::unique_ptr<ScriptedMiner> miner;
    std::unique_ptr<test::ScreenPlayer> screens;
    std::unique_ptr<MinerMemory> memory;
};

TEST_F(MinerMemoryTest, APersonOutOfViewIsFoundByWalkingAndRememberedWhereSeen) {
    ASSERT_EQ(memory->lastSeen("wenna"), nullptr) << "known before the view showed her";
    ASSERT_EQ(memory->inView("wenna"), nullptr);
    const float from = miner->player().getPosition().x;

    ASSERT_TRUE(miner->lookFor([&] { return memory->inView("wenna") != nullptr; }, std::nullopt));
    const MinerMemory::Sighting seen = *memory->inView("wenna");
    EXPECT_EQ(seen.step, harness->steps() - ReactionSteps) << "seen sooner or later than a reaction time";
    const Entity* wenna = world().findEntity(seen.id);
    ASSERT_NE(wenna, nullptr);
    EXPECT_EQ(static_cast<const GameObject*>(wenna)->gameObjectDefinition().name, "wenna");
    // Her body meets the view's edge at least.
    const fpRect view = world().camera.visibleRect;
    EXPECT_LT(std::fabs(seen.place.x - (view.x + view.w / 2.0f)), view.w / 2.0f + TileSize) << "seen at " << seen.place.x;
    EXPECT_LT(miner->player().getPosition().x, from - 200.0f) << "found without walking toward her";

    // Back east, she is out of view and remembered where she was seen last.
    ASSERT_TRUE(walkEast());
    harness->runSteps(ReactionSteps);
    EXPECT_EQ(memory->inView("wenna"), nullptr);
    ASSERT_NE(memory->lastSeen("wenna"), nullptr);
    EXPECT_FALSE(shows(memory->lastSeen("wenna")->place));
    EXPECT_LT(std::fabs(memory->lastSeen("wenna")->place.x - seen.place.x), 200.0f);
}

TEST_F(MinerMemoryTest, AnExitIsKnownOnlyOnceSeenAndTakenFromWhereItWasSeen) {
    ASSERT_EQ(memory->exitTo("mine1"), nullptr) << "the hatch known before the view showed it";
    ASSERT_TRUE(miner->lookFor([&] { return memory->exitTo("mine1") != nullptr; }, std::nullopt));
    const MinerMemory::Sighting hatch = *memory->exitTo("mine1");
    EXPECT_EQ(hatch.level, "shalebury");

    // Walked away until the view no longer shows it, the miner goes back to it and down.
    ASSERT_TRUE(walkEast());
    harness->runSteps(ReactionSteps);
    ASSERT_FALSE(rectsOverlap(world().camera.visibleRect,
                              fpRect(hatch.place.x - hatch.halfSize, hatch.place.y - 1.0f, 2.0f * hatch.halfSize, 1.0f)));
    ASSERT_NE(memory->exitTo("mine1"), nullptr);
    EXPECT_EQ(memory->exitTo("mine1")->place, hatch.place);
    ASSERT_TRUE(miner->walkOutThrough("mine1"));
    EXPECT_EQ(world().level->name, "mine1");
    // A new level: what the town showed is not this level's.
    EXPECT_EQ(memory->lastSeen("wenna"), nullptr);
}

TEST_F(MinerMemoryTest, AShopsStockIsKnownOnlyFromItsScreen) {
    ASSERT_EQ(memory->shopSeen("brannoc"), nullptr);
    ASSERT_TRUE(miner->lookFor([&] { return memory->inView("brannoc") != nullptr; }, std::nullopt));
    ASSERT_TRUE(miner->activate(memory->inView("brannoc")->id));
    ASSERT_TRUE(screens->readThrough());
    // Open, the shop is not read until its screen has faded in, and then a reaction time
    // later.
    ASSERT_TRUE(harness->runUntil([&] { return screens->screens().shopOpen(); }, 1.0f));
    EXPECT_EQ(memory->shopSeen("brannoc"), nullptr);
    ASSERT_TRUE(harness->runUntil([&] { return screens->screens().shopShown(); }, 1.0f));
    harness->runSteps(ReactionSteps - 1);
    EXPECT_EQ(memory->shopSeen("brannoc"), nullptr) << "read before a reaction time passed";
    harness->runSteps(1);
    const std::vector<MinerMemory::Offer>* rows = memory->shopSeen("brannoc");
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), screens->screens().shop()->items().size());
    const auto pick = std::find_if(rows->begin(), rows->end(), [](const auto& row) { return row.item == "pickaxe_pre"; });
    ASSERT_NE(pick, rows->end());
    EXPECT_EQ(pick->cash, findUpgradeDefinition("pickaxe_pre").tier(1).goldCost);
    EXPECT_FALSE(pick->locked);
    EXPECT_FALSE(pick->maxed);
    ASSERT_TRUE(screens->leaveShop());
    EXPECT_NE(memory->shopSeen("brannoc"), nullptr) << "forgotten once the screen closed";
}

class MinerMemoryInTheMine : public ::testing::Test {
protected:
    void SetUp() override {
        initFileSystem("BundlePC");
        HarnessOptions options = test::sampleLevelOptions(3, "mine1");
        options.drawnFrames = true;
        harness = std::make_unique<GameHarness>(options);
        miner = std::make_unique<ScriptedMiner>(*harness);
        memory = std::make_unique<MinerMemory>(*harness, ReactionSeconds,
                                               std::set<std::string>{"mine_lift", "ore_00", "loot_bag"});
        harness->observeSteps([this] { memory->look(); });
        miner->rememberWith(memory.get());
        ASSERT_TRUE(miner->settle(5.0f));
        harness->runSteps(ReactionSteps);
    }
    void TearDown() override { harness->observeSteps(nullptr); }

    const Level& level() { return *harness->world().level; }
    std::int32_t oreInTheWorld(const iVector2& cell) {
        const auto record = level().cellRecords.find(level().cellIndex(cell.x, cell.y));
        return record == level().cellRecords.end() ? 0 : record->second.resourceIndex;
    }
    bool solidInTheWorld(const iVector2& cell) {
        return (*harness->world().level->tileMap->cell(cell.x, cell.y) & TileBits::Solid) != 0;
    }

    std::unique_ptr<GameHarness> harness;
    std::unique_ptr<ScriptedMiner> miner;
    std::unique_ptr<MinerMemory> memory;
};

// A cell is known as the lamp showed it: the ore in the rock under the arrival, lit by the
// open cells beside it, with its ore and the pick that cuts it; the head of the vein down the
// entry room, in the view but behind rock in the dark, not at all; the air over the arrival,
// open.
TEST_F(MinerMemoryInTheMine, ACellIsKnownOnlyAsTheLampShowedIt) {
    const iVector2 underTheArrival{19, 3};
    const iVector2 vein{20, 8};
    ASSERT_TRUE(harness->world().camera.visibleRect.contains({20.5f * TileSize, 8.5f * TileSize}));
    ASSERT_NE(oreInTheWorld(underTheArrival), 0);
    ASSERT_NE(oreInTheWorld(vein), 0);
    const MinerMemory::CellLook* lit = memory->cellSeen(underTheArrival);
    ASSERT_NE(lit, nullptr) << "the ore under the arrival not seen";
    EXPECT_TRUE(lit->solid);
    EXPECT_EQ(lit->resource, oreInTheWorld(underTheArrival));
    EXPECT_EQ(lit->tier, 1);
    EXPECT_FALSE(lit->loose);
    EXPECT_EQ(memory->cellSeen(vein), nullptr) << "the vein known behind rock in the dark";
    EXPECT_FALSE(miner->known(vein));
    EXPECT_EQ(miner->resourceIn(vein), 0);
    const MinerMemory::CellLook* air = memory->cellSeen({18, 1});
    ASSERT_NE(air, nullptr);
    EXPECT_FALSE(air->solid);
}

// A cell is known, and its ore, only where the middle of its ore's picture is lit: of the
// cells the view shows around the arrival, away from the interface, each whose middle the
// cells' light draws at a third or more is known, and none whose middle is drawn darker
// than a fifth, though a corner of it be lit (a cell beside an open one the lamp has seen
// only by that corner).
TEST_F(MinerMemoryInTheMine, ACellIsKnownOnlyWhereTheMiddleOfItsPictureIsLit) {
    // The lamp's first sweeps over: what is drawn now is what the memory has taken in.
    harness->runSteps(2 * ReactionSteps);
    const World& world = harness->world();
    const fpRect view = world.camera.visibleRect;
    const Screen::Viewport& screen = Screen::viewports().front();
    const fpVector2 viewport(screen.virtualWidth, screen.virtualHeight);
    std::vector<fpRect> interface = test::interfaceCover(viewport);
    for (const fpRect& piece : test::smallMapCover(viewport)) interface.push_back(piece);
    const fpVector2 range = SettingsHandler::instance().getVector2("Visualizer.TileLight");
    const auto light = [&](float x, float y) { return presentation::cellLightAt(world, range, {x, y}); };
    std::vector<iVector2> lit, darkInTheMiddle;
    for (std::int32_t row = std::int32_t(view.y / TileSize); row < std::int32_t((view.y + view.h) / TileSize); ++row)
        for (std::int32_t column = std::int32_t(view.x / TileSize); column < std::int32_t((view.x + view.w) / TileSize);
             ++column) {
            const fpRect box(float(column) * TileSize, float(row) * TileSize, TileSize, TileSize);
            if (!view.contains({box.x, box.y}) || !view.contains({box.right(), box.bottom()})) continue;
            const fpRect onScreen((box.x - view.x) * viewport.x / view.w, (box.y - view.y) * viewport.y / view.h,
                                  box.w * viewport.x / view.w, box.h * viewport.y / view.h);
            if (std::any_of(interface.begin(), interface.end(), [&](fpRect piece) { return piece.intersect(onScreen); }))
                continue;
            const float middle = light(box.x + box.w / 2.0f, box.y + box.h / 2.0f);
            const float corner = std::max({light(box.x, box.y), light(box.right(), box.y), light(box.x, box.bottom()),
                                           light(box.right(), box.bottom())});
            if (middle >= 0.33f) lit.push_back({column, row});
            if (middle < 0.2f && corner >= 0.33f) darkInTheMiddle.push_back({column, row});
        }
    ASSERT_FALSE(lit.empty());
    ASSERT_FALSE(darkInTheMiddle.empty()) << "no cell lit at a corner only";
    for (const iVector2& cell : lit) EXPECT_NE(memory->cellSeen(cell), nullptr) << cell.x << "," << cell.y << " lit";
    for (const iVector2& cell : darkInTheMiddle) {
        EXPECT_EQ(memory->cellSeen(cell), nullptr) << cell.x << "," << cell.y << " dark in the middle";
        EXPECT_EQ(miner->resourceIn(cell), 0) << cell.x << "," << cell.y << " dark in the middle";
    }
}

// A cell the miner broke is known open at once, and no view drawn before the blow, taken in
// later, makes it rock again; a view drawn after it shows the cell as it is.
TEST_F(MinerMemoryInTheMine, ACellTheMinerBrokeIsOpenUntilALaterViewShowsIt) {
    const iVector2 underTheArrival{19, 3};
    ASSERT_TRUE(solidInTheWorld(underTheArrival));
    memory->broke(underTheArrival);
    for (int step = 0; step < ReactionSteps; ++step) {
        harness->runSteps(1);
        const MinerMemory::CellLook* look = memory->cellSeen(underTheArrival);
        ASSERT_NE(look, nullptr);
        ASSERT_FALSE(look->solid) << "a view drawn before the blow made it rock again " << step << " steps after";
    }
    // The rock still stands, and the view drawn after the blow says so.
    harness->runSteps(1);
    ASSERT_NE(memory->cellSeen(underTheArrival), nullptr);
    EXPECT_TRUE(memory->cellSeen(underTheArrival)->solid);
    EXPECT_TRUE(miner->digTo(underTheArrival));
    EXPECT_FALSE(memory->cellSeen(underTheArrival)->solid) << "the cell dug not known open";
}

// What lies where the miner saw it is remembered by its place until the view shows that
// place without it: the ore the game lays on the floor by the arrival for a miner with
// nothing, picked up on the walk over it.
TEST_F(MinerMemoryInTheMine, WhatLiesWhereItWasSeenIsForgottenOnceSeenGone) {
    ASSERT_FALSE(memory->standing("ore_00").empty()) << "no loose ore seen by the arrival";
    const float haulLeft = memory->standing("ore_00").front()->place.x - TileSize;
    ASSERT_TRUE(miner->moveTo(haulLeft));
    ASSERT_TRUE(harness->runUntil([&] { return harness->world().progress.inventory.countOf("ore_00") >= 2; }, 3.0f));
    ASSERT_TRUE(miner->moveTo(haulLeft + 3.0f * TileSize));
    harness->runSteps(ReactionSteps);
    EXPECT_TRUE(memory->standing("ore_00").empty()) << "the ore picked up still remembered";
}

// The pack a death left is fetched once the view has shown the bag gone from where it lay:
// not when the pouch fills with ore dug on the way while the bag still lies there.
TEST_F(MinerMemoryInTheMine, APackIsFetchedOnceSeenGoneNotWhenThePouchFills) {
    const iVector2 bagCell{22, 2};
    ResourceObject* bag = harness->world().spawnResource(
        "loot_bag", {(float(bagCell.x) + 0.5f) * TileSize, (float(bagCell.y) + 0.5f) * TileSize}, -1.0f);
    ASSERT_NE(bag, nullptr);
    bag->contents.add("ore_12", 2);
    test::LeftPack pack(*memory, "loot_bag");
    pack.leave("mine1", miner->cell());
    ASSERT_TRUE(harness->runUntil([&] { return pack.seen(); }, 2.0f)) << "the bag never seen";
    EXPECT_EQ(pack.place(), bagCell);
    EXPECT_FALSE(pack.fetched());

    const std::uint32_t carried = harness->world().progress.inventory.totalValue();
    ASSERT_TRUE(miner->digTo({19, 3}));
    ASSERT_TRUE(harness->runUntil([&] { return harness->world().progress.inventory.totalValue() > carried; }, 2.0f));
    harness->runSteps(2 * ReactionSteps);
    ASSERT_NE(harness->world().findEntity(bag->id()), nullptr) << "the bag picked up on the way";
    EXPECT_FALSE(pack.fetched()) << "fetched while the bag still lies";

    ASSERT_TRUE(miner->goTo({pack.place()}));
    EXPECT_TRUE(harness->runUntil([&] { return pack.fetched(); }, 2.0f));
    EXPECT_TRUE(pack.liesIn("mine1")) << "forgotten before it is given up";
}

// Below the mine's arrival: the entry room's lift, at its foot, is out of the view until the
// miner digs its way down to it; then it is known where it stands, by the id the view shows.
TEST(MinerMemoryInTheMineLift, ALiftIsKnownOnlyOnceTheViewShowedIt) {
    initFileSystem("BundlePC");
    HarnessOptions options = test::sampleLevelOptions(3, "mine1");
    options.drawnFrames = true;
    GameHarness harness(options);
    ScriptedMiner miner(harness);
    MinerMemory memory(harness, ReactionSeconds, {"mine_lift"});
    harness.observeSteps([&] { memory.look(); });
    miner.rememberWith(&memory);
    ASSERT_TRUE(miner.settle(5.0f));
    harness.runSteps(ReactionSteps);
    EXPECT_TRUE(memory.standing("mine_lift").empty()) << "a lift known before the view showed one";

    const iVector2 lift{20, 22};
    ASSERT_TRUE(miner.goTo({lift}));
    harness.runSteps(ReactionSteps);
    const std::vector<const MinerMemory::Sighting*> seen = memory.standing("mine_lift");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(iVector2(std::int32_t(seen.front()->place.x / TileSize), std::int32_t((seen.front()->place.y - 1.0f) / TileSize)),
              lift);
    EXPECT_TRUE(memory.thisVisit(*seen.front()));
    const Entity* pad = harness.world().findEntity(seen.front()->id);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(static_cast<const GameObject*>(pad)->gameObjectDefinition().name, "mine_lift");
    harness.observeSteps(nullptr);
}

} // namespace
} // namespace zor
