// The movement steps in running harness games: an actor walking its ledge and turning at
// its ends, the player using exits and townsfolk, and a game's course repeating itself.

#include "tests/game/simulation/movement/MovementFixture.h"

#include "game/simulation/Simulator.h"
#include "game/world/entity/Destination.h"
#include "game/world/level/PatchSet.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zor::test {
namespace {

// An m_pacer is spawned at (300, 280) facing right and left alone for 600 steps; the run records
// the leftmost and rightmost x it reaches and counts how often its facing flips. The bounds then
// show that it walked the whole ledge and turned back before leaving it.
TEST(MovementInGame, AnActorSentSidewaysTurnsAtEachEndOfItsLedge) {
    auto harness = movementGame();
    ActorObject& pacer = *harness->world().spawnActor("m_pacer", {300.0f, 280.0f}, {1.0f, 0.0f});
    float left = pacer.getPosition().x;
    float right = left;
    int turns = 0;
    float facing = pacer.facing.x;
    for (int step = 0; step < 600; ++step) {
        harness->runSteps(1);
        left = std::min(left, pacer.getPosition().x);
        right = std::max(right, pacer.getPosition().x);
        // Each step's facing is compared with the previous step's, so a flip counts once, not on
        // every step it lasts.
        if (pacer.facing.x != facing) ++turns;
        facing = pacer.facing.x;
    }
    // The ledge runs from 240 to 400; the edge is felt 4 px ahead within 0.2 s (12 px).
    EXPECT_GT(left, 240.0f - 8.0f);
    // Reaching below 260 and above 380 shows it walked nearly the full 160 px each way, not just a
    // short stretch; 8 px of slack past each end covers the edge being felt ahead.
    EXPECT_LT(left, 260.0f);
    EXPECT_LT(right, 400.0f + 8.0f);
    EXPECT_GT(right, 380.0f);
    EXPECT_GE(turns, 3) << "160 px at 60 px/s: a turn every 2.5 s or so";
    EXPECT_NEAR(pacer.getPosition().y, 280.0f, 0.01f) << "still on the ledge";
    EXPECT_EQ(pacer.groundState, 1);
}

TEST(MovementInGame, ThePlayerAtAnExitWithTheActivateIntentRequestsItsLevelOnceHalfASecondHasPassed) {
    auto harness = movementGame();
    ActorObject& player = *harness->world().player();
    player.setPosition({680.0f, 320.0f});
    int requestedAt = 0;
    // Steps count from 1, so requestedAt stays 0 until the level is requested, and the loop stops
    // at the first step that requests it.
    for (int step = 1; step <= 40 && requestedAt == 0; ++step) {
        // The press is set again before every step, so the only thing holding the request back is
        // the time since the level began.
        player.activatePressed = true;
        harness->runSteps(1);
        if (harness->simulator().requestedLevel() == "fixture_deep") requestedAt = step;
    }
    // At 60 steps a second, the half second with nothing to activate ends at step 30; the request
    // must come within two steps after that.
    EXPECT_GE(requestedAt, 30) << "nothing can be activated in the first 0.5 s of a level";
    EXPECT_LE(requestedAt, 32);
}

TEST(MovementInGame, AnExitNeedingAnItemThePlayerLacksIsNeverTheTarget) {
    auto harness = movementGame();
    PatchExit locked;
    locked.name = "locked";
    locked.targetLevel = "fixture_cave";
    locked.targetEntry = "[start]";
    locked.requiredItem = "brass_key";
    // The exit covers x 280 to 360 and y 200 to 280, so the player placed at (320, 280) stands
    // inside it.
    harness->world().spawnExit(fpRect(280.0f, 200.0f, 80.0f, 80.0f), locked);
    ActorObject& player = *harness->world().player();
    player.setPosition({320.0f, 280.0f});
    // Counts recorded interface calls that show the activation indicator; a target the player may
    // use shows one.
    auto indicators = [&] { return harness->recordings().callsStartingWith("UserInterface.showIndicator").size(); };

    for (int step = 0; step < 60; ++step) {
        player.activatePressed = true;
        harness->runSteps(1);
    }
    EXPECT_EQ(player.activationTargetId, 0);
    EXPECT_EQ(harness->simulator().requestedLevel(), "");
    EXPECT_EQ(indicators(), 0u);

    player.activatePressed = false;
    // The key is given with the press released, so the 13 steps, a little over 0.2 s, show a fresh
    // search finding the exit without taking it.
    harness->world().progress.items.counts["brass_key"] = 1;
    harness->runSteps(13);
    EXPECT_NE(player.activationTargetId, 0) << "searched again within 0.2 s";
    EXPECT_GT(indicators(), 0u) << "without the activate intent it only shows the indicator";
    EXPECT_EQ(harness->simulator().requestedLevel(), "");
    player.activatePressed = true;
    harness->runSteps(1);
    EXPECT_EQ(harness->simulator().requestedLevel(), "fixture_cave");
}

TEST(MovementInGame, ABusyPlayerActivatesNothing) {
    auto harness = movementGame();
    ActorObject& player = *harness->world().player();
    player.setPosition({680.0f, 320.0f});
    // The Script flag is set once and never cleared, so every press in the 60 steps falls while
    // the player is busy.
    player.busyFlags = BusyFlag::Script;
    for (int step = 0; step < 60; ++step) {
        player.activatePressed = true;
        harness->runSteps(1);
    }
    EXPECT_EQ(harness->simulator().requestedLevel(), "");
}

TEST(MovementInGame, ThePlayerNextToAVisibleTownspersonTalksToTheNearestOne) {
    auto harness = movementGame();
    ActorObject& player = *harness->world().player();
    ActorObject& hidden = *harness->world().spawnActor("m_elder", {130.0f, 320.0f}, {1.0f, 0.0f});
    // The hidden elder is spawned but made invisible, so only the visible one at x 160 may become
    // the target.
    hidden.visible = false;
    ActorObject& elder = *harness->world().spawnActor("m_elder", {160.0f, 320.0f}, {1.0f, 0.0f});
    harness->runSteps(40);
    EXPECT_EQ(player.activationTargetId, elder.id());
    // A sideways speed is set just before the press, so the expectation below shows that starting
    // the talk zeroes it.
    player.physicalObject.velocity = {30.0f, 0.0f};
    player.activatePressed = true;
    harness->runSteps(1);
    EXPECT_EQ(harness->rules().count("QuestTracking.talkTo m_elder"), 1u);
    EXPECT_EQ(player.physicalObject.velocity.x, 0.0f) << "talking stops the player";
}

// Townsfolk standing together: the one a shown quest marker stands on is talked to, so the
// press goes to the one the player sees marked; without one, the nearest.
TEST(MovementInGame, OfTownsfolkTogetherTheOneUnderTheQuestMarkerIsTalkedTo) {
    enum Marker { NoMarker, OnFarther, OnFartherHidden, BesideBoth };
    struct Case {
        Marker marker;
        bool fartherChosen;
        const char* why;
    };
    const Case cases[] = {
        {NoMarker, false, "no marker: the nearest"},
        {OnFarther, true, "the marked one, though a step farther"},
        {OnFartherHidden, false, "a marker not shown yet marks nobody"},
        {BesideBoth, false, "a marker on neither: the nearest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto harness = movementGame();
        World& world = harness->world();
        ActorObject& player = *world.player();
        player.setPosition({100.0f, 320.0f});
        // Placed at x 150 and x 156, the two elders stand 50 px and 56 px from the player at x
        // 100, a difference of 6 px, so only the marker can make the farther one win.
        ActorObject& nearer = *world.spawnActor("m_elder", {150.0f, 320.0f}, {1.0f, 0.0f});
        ActorObject& farther = *world.spawnActor("m_elder", {156.0f, 320.0f}, {1.0f, 0.0f});
        Destination* marker = nullptr;
        if (c.marker != NoMarker) {
            // BesideBoth puts the marker at (100, 200), on neither elder; the other kinds put it
            // on the farther one.
            marker = world.spawnDestination(c.marker == BesideBoth ? fpVector2(100.0f, 200.0f) : farther.center());
            // A long remaining time keeps the marker alive through the 41 steps of each case.
            marker->remainingTime = 1000.0f;
            marker->shown = c.marker != OnFartherHidden;
        }
        // As the quest tracker does, the marker follows its townsperson every step.
        const auto step = [&] {
            if (marker && c.marker != BesideBoth) marker->setPosition(farther.center());
            harness->runSteps(1);
        };
        // Forty steps give the search time to settle on a target before it is checked.
        for (int i = 0; i < 40; ++i) step();
        EXPECT_EQ(player.activationTargetId, c.fartherChosen ? farther.id() : nearer.id());
        player.activatePressed = true;
        step();
        // A single press starts exactly one talk, whichever elder was chosen.
        EXPECT_EQ(harness->rules().count("QuestTracking.talkTo m_elder"), 1u);
    }
}

TEST(MovementInGame, TheStateOf600StepsIsTheSameInEveryRun) {
    // Each run builds a fresh harness from seed 11 with the same spawns and a shake, so the only
    // thing compared is whether 600 steps reach the same state hash twice.
    auto run = [] {
        auto harness = movementGame(11);
        harness->world().spawnActor("m_pacer", {300.0f, 280.0f}, {1.0f, 0.0f});
        harness->world().spawnActor("m_pacer", {500.0f, 320.0f}, {-1.0f, 0.0f});
        harness->world().spawnActor("m_pebble", {200.0f, 100.0f}, {1.0f, 0.0f});
        harness->world().shakeCamera(6.0f, 2.0f, 1);
        harness->runSteps(600);
        return harness->stateHash();
    };
    EXPECT_EQ(run(), run());
}

} // namespace
} // namespace zor::test
