// Every mine the program makes can be played: the sample mine is made from the claim's seed
// (the program takes it from the clock), and in each one made here a miner with the
// sharpened pick and no ladder reaches every old lift from the arrival, and with the ladders
// of one trip nearly every ore has a way to it and back to a lift (without ladders, a stair
// dug in rock narrower than it is high does not reach). The scripted miner plans the ways
// (MinerPaths.h); the whole-game scenario shows they are walked as planned. The silver
// Crake sends the miner for after the drill lies where he says, in every mine, as much as
// the goals after the drill ask for, and the goals' marker leads to it.

#include "game/world/World.h"
#include "game/world/entity/Destination.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/level/Level.h"
#include "game/world/level/TileAccess.h"
#include "game/definitions/QuestDefinition.h"
#include "game/definitions/ResourceDefinition.h"
#include "game/simulation/Simulator.h"
#include "game/world/progress/InventorySlotList.h"

#include "Framework/core/io/Files.h"

#include "tests/support/game/GameHarness.h"
#include "tests/support/game/ScriptedMiner.h"
#include "tests/support/game/ScriptedPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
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
constexpr std::uint32_t SilverMines = 40;
constexpr std::int32_t SilverBesideALift = 3;
constexpr std::int32_t SilverFromTheWayIn = 6;
// The row of the entry room's old lift, at its foot: the lifts further down lie below it.
constexpr std::int32_t EntryRoomFoot = 22;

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
// shale on the rows of every old lift, a few cells beside it (the lift at the foot of the
// entry room and those further down), and in Cinder Hollow's earthen floor a few steps
// from the way in. By the lifts further down it is worth what the money goals after the
// drill ask (each goal counts what the one before asked, so the most of them is what they
// ask), each lump broken by a miner with the sharpened pick from its lift and no ladder,
// and back on the lift; and those goals' marker stands on the lump nearest the miner.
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
        InventorySlotList lump;
        lump.add("ore_12", 1);
        const std::int32_t silverWorth = std::int32_t(lump.totalValue());
        float asked = 0.0f;
        for (const char* goal : {"q_savings", "q_full_pack", "q_fortune"})
            asked = std::max(asked, questByIndex(questIndexByName(goal)).goalAmount);
        ASSERT_GT(asked, 0.0f);
        ScriptedMiner miner(harness);
        ASSERT_TRUE(miner.settle());
        miner.digWithTier(2);
        harness.world().progress.items.counts["ladder"] = 0;
        const Level& level = *harness.world().level;
        // The lifts by their pads' places, where a miner riding one stands.
        std::vector<fpVector2> lifts;
        for (const auto& [id, object] : harness.world().gameObjects())
            if (object->gameObjectDefinition().name == "mine_lift") lifts.push_back(object->getPosition());
        EXPECT_GE(lifts.size(), 2u);
        std::int32_t furtherDown = 0;
        std::vector<iVector2> silver;
        for (const fpVector2& pad : lifts) {
            const iVector2 lift{std::int32_t(pad.x / TileSize), std::int32_t((pad.y - 1.0f) / TileSize)};
            harness.world().player()->setPosition(pad);
            ASSERT_TRUE(miner.settle());
            ASSERT_EQ(miner.cell(), lift);
            std::int32_t beside = 0;
            for (std::int32_t row = lift.y - 1; row <= lift.y; ++row)
                for (std::int32_t column = lift.x - SilverBesideALift; column <= lift.x + SilverBesideALift; ++column) {
                    if (!silverIn(level, column, row, "shale")) continue;
                    ++beside;
                    silver.push_back({column, row});
                    const MinerPlan way = miner.plan({{column, row}}, MinerGoal::Break);
                    const bool back = way.found && miner.plan({lift}, MinerGoal::StandIn,
                                                              ScriptedMiner::Ahead{way.rest, way.dug, way.ladders, 0})
                                                       .found;
                    EXPECT_TRUE(back) << "the lump at " << column << "," << row << " from the lift at " << lift.x << ","
                                      << lift.y;
                    if (back && lift.y > EntryRoomFoot) furtherDown += silverWorth;
                }
            EXPECT_GE(beside, 1) << "no silver in the shale beside the lift at " << lift.x << "," << lift.y;
        }
        EXPECT_GE(float(furtherDown), asked) << "by the lifts further down";

        // The marker of the first of those goals, seen from each lift: on the lump nearest.
        harness.simulator().startQuest(questIndexByName("q_savings"));
        for (const fpVector2& pad : lifts) {
            harness.world().player()->setPosition(pad);
            // The marker kept to its lump is taken away, as a level left takes it: a new one
            // looks for the lump nearest.
            std::vector<std::int32_t> markers;
            for (const auto& [id, marker] : harness.world().destinations()) markers.push_back(id);
            for (const std::int32_t id : markers) harness.world().removeEntityById(id);
            harness.runSteps(2 * 60);
            const fpVector2 middle = harness.world().player()->center();
            const auto apart = [&](const iVector2& cell) {
                const fpVector2 away = fpVector2((float(cell.x) + 0.5f) * TileSize, (float(cell.y) + 0.5f) * TileSize) - middle;
                return away.dot(away);
            };
            const iVector2 nearest = *std::min_element(silver.begin(), silver.end(),
                                                       [&](const iVector2& a, const iVector2& b) { return apart(a) < apart(b); });
            ASSERT_EQ(harness.world().destinations().size(), 1u);
            EXPECT_EQ(harness.world().destinations().begin()->second->getPosition(),
                      fpVector2((float(nearest.x) + 0.5f) * TileSize, (float(nearest.y) + 0.5f) * TileSize))
                << "seen from the lift at " << pad.x << "," << pad.y;
        }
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
