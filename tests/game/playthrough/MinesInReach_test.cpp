// Every mine the program makes can be played: the sample mine is made from the claim's seed
// (the program takes it from the clock), and in each one made here a miner with the
// sharpened pick and no ladder reaches every old lift from the arrival, and with the ladders
// of one trip nearly every ore has a way to it and back to a lift (without ladders, a stair
// dug in rock narrower than it is high does not reach). The scripted miner plans the ways
// (MinerPaths.h); the whole-game scenario shows they are walked as planned. The silver
// Crake sends the miner for after the drill lies where he says, in every mine.

#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/level/Level.h"
#include "game/world/level/TileAccess.h"
#include "game/definitions/ResourceDefinition.h"

#include "Framework/core/io/Files.h"

#include "tests/support/game/GameHarness.h"
#include "tests/support/game/ScriptedMiner.h"
#include "tests/support/game/ScriptedPlay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zor {
namespace {

using test::GameHarness;
using test::HarnessOptions;
using test::MinerGoal;
using test::MinerPlan;
using test::ScriptedMiner;

constexpr std::uint32_t Mines = 40;
// Ore may lie where no way leads (in the rock no pick of the mine's tier breaks): a few.
constexpr double OreInReach = 0.95;
// The ladders the miner takes on a trip.
constexpr std::int32_t LaddersForATrip = 6;
// The mines looked over for the silver Crake names; how many cells beside a lift, and from
// Cinder Hollow's way in, it lies.
constexpr std::uint32_t SilverMines = 12;
constexpr std::int32_t SilverBesideALift = 3;
constexpr std::int32_t SilverFromTheWayIn = 6;

TEST(MinesInReach, EveryMineHasItsLiftsInReachWithoutLaddersAndItsOreWithATripsLadders) {
    initFileSystem("BundlePC");
    for (std::uint32_t seed = 1; seed <= Mines; ++seed) {
        SCOPED_TRACE("the mine of seed " + std::to_string(seed));
        HarnessOptions options = test::sampleLevelOptions(seed, "mine1");
        GameHarness harness(options);
        ScriptedMiner miner(harness);
        ASSERT_TRUE(miner.settle());
        miner.digWithTier(2);
        harness.world().progress.items.counts["ladder"] = 0;
        std::vector<iVector2> lifts;
        for (const auto& [id, object] : harness.world().gameObjects())
            if (object->gameObjectDefinition().name == "mine_lift")
                lifts.push_back({std::int32_t(object->getPosition().x / TileSize),
                                 std::int32_t((object->getPosition().y - 1.0f) / TileSize)});
        ASSERT_GE(lifts.size(), 2u);

        const ScriptedMiner::Ahead arrival{miner.cell(), {}, {}, 0};
        for (const iVector2& lift : lifts)
            EXPECT_TRUE(miner.plan({lift}, MinerGoal::StandIn, arrival).found) << "the lift at " << lift.x << "," << lift.y;

        harness.world().progress.items.counts["ladder"] = LaddersForATrip;
        const PersistentTileMap& grid = *harness.world().level->tileMap;
        const std::vector<iVector2> ores = miner.oreCells(iRect(0, 0, grid.width(), grid.height()));
        std::size_t inReach = 0;
        for (const iVector2& ore : ores) {
            const MinerPlan there = miner.plan({ore}, MinerGoal::Break);
            inReach += there.found &&
                       miner.plan(lifts, MinerGoal::StandIn,
                                  ScriptedMiner::Ahead{there.rest, there.dug, there.ladders,
                                                       LaddersForATrip - std::int32_t(there.ladders.size())})
                           .found;
        }
        EXPECT_GE(double(inReach), OreInReach * double(ores.size())) << inReach << " of " << ores.size() << " ores";
    }
}

// The silver Crake's word after the drill sends the miner for is there in every mine: in the
// shale on the row of every old lift, a few cells beside it (the lift at the foot of the
// entry room and those further down), and in Cinder Hollow's earthen floor a few steps
// from the way in.
TEST(MinesInReach, SilverLiesWhereCrakeSaysItDoes) {
    initFileSystem("BundlePC");
    const auto silverIn = [](const Level& level, std::int32_t x, std::int32_t y, const char* ground) {
        const auto record = level.cellRecords.find(level.cellIndex(x, y));
        if (record == level.cellRecords.end() || record->second.resourceIndex < 1) return false;
        const auto& resources = resourceRegistry().definitions();
        return resources[std::size_t(record->second.resourceIndex) - 1]->name == "ore_12" &&
               tileMaterialAtChecked(level, x, y).texture == ground;
    };
    for (std::uint32_t seed = 1; seed <= SilverMines; ++seed) {
        SCOPED_TRACE("the mine of seed " + std::to_string(seed));
        HarnessOptions options = test::sampleLevelOptions(seed, "mine1");
        GameHarness harness(options);
        const Level& level = *harness.world().level;
        std::size_t lifts = 0;
        for (const auto& [id, object] : harness.world().gameObjects()) {
            if (object->gameObjectDefinition().name != "mine_lift") continue;
            ++lifts;
            const std::int32_t x = std::int32_t(object->getPosition().x / TileSize);
            const std::int32_t y = std::int32_t((object->getPosition().y - 1.0f) / TileSize);
            std::int32_t beside = 0;
            for (std::int32_t column = x - SilverBesideALift; column <= x + SilverBesideALift; ++column)
                beside += silverIn(level, column, y, "shale");
            EXPECT_GE(beside, 1) << "no silver in the shale beside the lift at " << x << "," << y;
        }
        EXPECT_GE(lifts, 2u);
    }

    HarnessOptions options = test::sampleLevelOptions(1, "cinder_hollow");
    GameHarness harness(options);
    ScriptedMiner miner(harness);
    ASSERT_TRUE(miner.settle());
    const iVector2 arrival = miner.cell();
    std::int32_t inTheFloor = 0;
    for (std::int32_t column = arrival.x - SilverFromTheWayIn; column <= arrival.x + SilverFromTheWayIn; ++column)
        inTheFloor += silverIn(*harness.world().level, column, arrival.y + 1, "dirt");
    EXPECT_GE(inTheFloor, 1) << "no silver in Cinder Hollow's floor near " << arrival.x << "," << arrival.y;
}

} // namespace
} // namespace zor
