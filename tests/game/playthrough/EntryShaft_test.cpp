// The shaft on the right of the mine's entry room, twenty cells from the top floor to its
// rock floor, by the player's buttons: a miner who walks off its edge and lets go of the key
// falls straight down it and does not survive; one who keeps pushing against the far wall
// slides down it, and the slide breaks the fall (the README says both).

#include "game/simulation/Simulator.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"

#include "Framework/core/io/Files.h"

#include "tests/support/game/GameHarness.h"
#include "tests/support/game/ScriptedMiner.h"
#include "tests/support/game/ScriptedPlay.h"

#include <gtest/gtest.h>

#include <memory>

namespace zor {
namespace {

using test::GameHarness;
using test::HarnessOptions;
using test::ScriptedMiner;

constexpr float Cell = 40.0f;
constexpr float TopFloor = 3.0f * Cell;
constexpr float ShaftFloor = 23.0f * Cell;
constexpr float ShaftLeftEdge = 23.0f * Cell;

struct Fall {
    bool survived;
    bool unharmed;
    float hitPoints;
    float landedAt;  // the feet's y
};

// From the top floor at the shaft's edge, right held until the miner has walked off it, and
// all the way down when asked.
Fall fallDownTheShaft(bool holdAgainstTheWall) {
    initFileSystem("BundlePC");
    HarnessOptions options = test::sampleLevelOptions(3, "mine1");
    GameHarness harness(options);
    ScriptedMiner miner(harness);
    harness.runSteps(120);
    EXPECT_TRUE(miner.moveTo(ShaftLeftEdge - 14.0f));
    EXPECT_TRUE(miner.settle());
    EXPECT_NEAR(miner.player().getPosition().y, TopFloor, 1.0f) << "on the top floor";
    harness.press("move_right");
    EXPECT_TRUE(harness.runUntil([&] { return miner.player().groundState == 0; }, 2.0f));
    if (!holdAgainstTheWall) harness.release("move_right");
    ActorObject* player = harness.world().player();
    harness.runUntil([&] { return !player->isAlive() || (player->groundState != 0 && miner.standing()); }, 30.0f);
    harness.release("move_right");
    return {player->isAlive(), player->hitPoints == player->definition().hitPoints, player->hitPoints,
            player->getPosition().y};
}

TEST(EntryShaft, AStraightFallKillsAndASlideDownTheWallBreaksIt) {
    const Fall straight = fallDownTheShaft(false);
    EXPECT_FALSE(straight.survived) << "left with " << straight.hitPoints;
    EXPECT_NEAR(straight.landedAt, ShaftFloor, 1.0f);

    const Fall slid = fallDownTheShaft(true);
    EXPECT_TRUE(slid.survived);
    EXPECT_NEAR(slid.landedAt, ShaftFloor, 1.0f);
    EXPECT_TRUE(slid.unharmed) << "left with " << slid.hitPoints;
}

} // namespace
} // namespace zor
