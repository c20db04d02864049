// The sample player under its buttons with the game's own movement: it stands, walks,
// jumps and lands in the town.

#include "game/simulation/Simulator.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/ResourceObject.h"
#include "game/world/progress/InventorySlotList.h"

#include "tests/support/game/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace zor {
namespace {

using test::GameHarness;
using test::HarnessOptions;

std::unique_ptr<GameHarness> movingSampleGame() {
    HarnessOptions options(5, "shalebury");
    options.sampleData = true;
    options.gameMovement = true;
    return std::make_unique<GameHarness>(options);
}

// Lumps of copper lying at the miner's feet, inside his body, as a full pouch leaves those
// it cannot take: he jumps and walks as on bare ground, whether the pouch takes them or not.
TEST(SamplePlayerMovement, LumpsAtTheFeetNeitherHoldTheMinerDownNorStopHisWalk) {
    for (const bool pouchFull : {false, true}) {
        SCOPED_TRACE(pouchFull ? "the pouch full" : "room in the pouch");
        HarnessOptions options(5, "shalebury");
        options.sampleData = true;
        options.gameMovement = true;
        options.gameContacts = true;
        GameHarness harness(options);
        World& world = harness.world();
        ActorObject& player = *world.player();
        harness.runSteps(90);
        ASSERT_EQ(player.groundState, 1);
        InventorySlotList& pouch = world.progress.inventory;
        if (pouchFull)
            while (pouch.add("ore_20", 1000) == 0) {
            }
        const std::int32_t copperBefore = pouch.countOf("ore_00");
        const fpVector2 feet = player.getPosition();
        for (const float dx : {-6.0f, 0.0f, 6.0f}) world.spawnResource("ore_00", feet + fpVector2(dx, -6.0f), -1);
        harness.runSteps(10);
        EXPECT_EQ(pouch.countOf("ore_00") > copperBefore, !pouchFull) << "taken when it fits";

        harness.press("jump");
        float highest = feet.y;
        for (int step = 0; step < 20; ++step) {
            harness.runSteps(1);
            highest = std::min(highest, player.getPosition().y);
        }
        harness.release("jump");
        EXPECT_LT(highest, feet.y - 40.0f) << "the jump cleared a cell";
        harness.runSteps(120);
        harness.press("move_right");
        harness.runSteps(30);
        harness.release("move_right");
        EXPECT_GT(player.getPosition().x, feet.x + 20.0f) << "it walked on";
    }
}

TEST(SamplePlayerMovement, ThePlayerStandsWalksUnderItsButtonsJumpsAndLandsAgain) {
    auto harness = movingSampleGame();
    ActorObject& player = *harness->world().player();
    harness->runSteps(90);
    ASSERT_EQ(player.groundState, 1) << "settled on the town's ground";
    const fpVector2 start = player.getPosition();

    harness->press("move_right");
    harness->runSteps(30);
    harness->release("move_right");
    EXPECT_GT(player.getPosition().x, start.x + 20.0f);
    EXPECT_EQ(player.facing.x, 1.0f);
    harness->runSteps(30);
    const fpVector2 walked = player.getPosition();
    EXPECT_NEAR(walked.y, start.y, 1.0f);

    harness->press("jump");
    float highest = walked.y;
    for (int step = 0; step < 20; ++step) {
        harness->runSteps(1);
        highest = std::min(highest, player.getPosition().y);
    }
    harness->release("jump");
    EXPECT_LT(highest, walked.y - 20.0f) << "it left the ground";
    harness->runSteps(120);
    EXPECT_EQ(player.groundState, 1) << "and came down again";
    EXPECT_NEAR(player.getPosition().y, walked.y, 1.0f);
}

// What the jump's lesson teaches: Space held longer jumps higher, up to the full jump a
// sixth of a second gives. A tap the game sees for one step lifts the feet less than a cell,
// so it climbs no step; a person's quick tap, a tenth of a second, clears one.
TEST(SamplePlayerMovement, SpaceHeldLongerJumpsHigherAndAOneStepTapClimbsNoCell) {
    const auto rise = [](int stepsHeld) {
        auto harness = movingSampleGame();
        ActorObject& player = *harness->world().player();
        harness->runSteps(90);
        const float ground = player.getPosition().y;
        float highest = ground;
        harness->press("jump");
        for (int step = 0; step < 90; ++step) {
            if (step == stepsHeld) harness->release("jump");
            harness->runSteps(1);
            highest = std::min(highest, player.getPosition().y);
        }
        return ground - highest;
    };
    constexpr float Cell = 40.0f;
    const float tap = rise(1), quick = rise(6), sixth = rise(10), held = rise(24);
    EXPECT_LT(tap, Cell) << "a tap of one step is a hop, under a cell";
    EXPECT_GT(quick, Cell) << "a tenth of a second clears a cell";
    EXPECT_GT(sixth, quick + 4.0f) << "held longer, higher";
    EXPECT_NEAR(held, sixth, 0.5f) << "from a sixth of a second on, the full jump";
}

// The town is wider than the view: the view follows the walking player east past its
// first screen, and a released player slides to a stop instead of rocking on the spot.
TEST(SamplePlayerMovement, TheViewFollowsThePlayerAcrossTheTownAndAReleasedPlayerStops) {
    auto harness = movingSampleGame();
    ActorObject& player = *harness->world().player();
    const Camera& camera = harness->world().camera;
    harness->runSteps(90);
    const float firstView = camera.visibleRect.x;
    harness->press("move_right");
    harness->runSteps(5 * 60);
    harness->release("move_right");
    EXPECT_GT(player.getPosition().x, firstView + camera.visibleRect.w) << "walked past the first screen";
    EXPECT_TRUE(camera.visibleRect.contains(player.getPosition())) << camera.visibleRect.x;

    harness->runSteps(30);
    const fpVector2 stopped = player.getPosition();
    harness->runSteps(30);
    EXPECT_EQ(player.physicalObject.velocity, fpVector2());
    EXPECT_EQ(player.getPosition(), stopped);
}

} // namespace
} // namespace zor
