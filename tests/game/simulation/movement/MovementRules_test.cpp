// The movement rules one at a time on actors of a harness game: take-off speeds of every
// jump kind, the ledge as first jump, wall jumps, steam charging with and without water,
// ladders, pools and the lamp.

#include "tests/game/simulation/movement/MovementFixture.h"

#include "game/simulation/movement/MovementRules.h"
#include "game/world/entity/EffectObject.h"
#include "game/world/entity/WorldText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zor::test {
namespace {

// Each test gets a new harness from the member initializer, so actors, sounds and recordings from
// one test never carry into another.
class MovementRules : public ::testing::Test {
protected:
    // Spawns a named actor facing right, by default at (500, 320), and reports a failed spawn with
    // the actor's name.
    ActorObject& spawn(const std::string& name, const fpVector2& position = {500.0f, 320.0f}) {
        ActorObject* actor = harness->world().spawnActor(name, position, {1.0f, 0.0f});
        EXPECT_NE(actor, nullptr) << name;
        return *actor;
    }
    void remove(GameObject& object) {
        harness->world().removeEntity(&object);
        // The removal is processed at once, so the next case's spawn starts without the previous
        // actor in the world.
        harness->world().processRemovals();
    }
    std::size_t cues(const std::string& cue) const {
        std::size_t n = 0;
        // Counts this harness's pending sound requests whose cue matches; the totals add up over
        // all cases of a test.
        for (const SoundRequest& request : harness->world().soundRequests) n += request.cue == cue ? 1 : 0;
        return n;
    }
    std::size_t texts(const std::string& text) const {
        std::size_t n = 0;
        for (const auto& [id, worldText] : harness->world().worldTexts()) n += worldText->text == text ? 1 : 0;
        return n;
    }

    std::unique_ptr<GameHarness> harness = movementGame();
};

// Each case sets up one actor and calls updateJumps once. A plain take-off is -400; a steam charge
// adds 260 times the charge (0.5 gives 130, so -530); a jump plate gives -700. A double jump
// zeroes a fall of 300 but leaves a rise of -300 at -70. A NaN impulse marks a case with no
// take-off.
TEST_F(MovementRules, TakeOffSpeedsOfEveryJumpKind) {
    struct Case {
        const char* what;
        const char* actor;
        std::int32_t ground;
        std::int32_t jumpCount;
        float charge;
        bool plate;
        float velocityY;
        float impulseY;  // NAN: no take-off
        float velocityYAfter;
        bool normalJump;
    };
    const float none = NAN;
    for (const Case& c : {
             Case{"a plain jump", "m_hopper", 1, 0, 0.0f, false, 0.0f, -400.0f, 0.0f, true},
             Case{"a full charge adds 260", "m_steamer", 1, 0, 1.0f, false, 0.0f, -660.0f, 0.0f, false},
             Case{"half a charge adds 130", "m_steamer", 1, 0, 0.5f, false, 0.0f, -530.0f, 0.0f, false},
             Case{"a double jump while falling", "m_double", 0, 1, 0.0f, false, 300.0f, -400.0f, 0.0f, true},
             Case{"a double jump while rising", "m_double", 0, 1, 0.0f, false, -300.0f, -400.0f, -70.0f, true},
             Case{"no third jump", "m_double", 0, 2, 0.0f, false, 100.0f, none, 100.0f, false},
             Case{"no jump in the air without the double jump", "m_hopper", 0, 1, 0.0f, false, 100.0f, none,
                  100.0f, false},
             Case{"a jump plate", "m_hopper", 1, 0, 0.0f, true, 0.0f, -700.0f, 0.0f, false},
         }) {
        ActorObject& actor = spawn(c.actor);
        // The plate is spawned on the actor's own spot so that the take-off uses it.
        ActorObject* plate = c.plate ? &spawn("m_plate", {500.0f, 320.0f}) : nullptr;
        actor.groundState = c.ground;
        actor.jumpCount = c.jumpCount;
        actor.charge = c.charge;
        actor.jumpPressed = true;
        actor.jumpHeld = true;
        actor.physicalObject.velocity = {0.0f, c.velocityY};
        // The impulse is cleared so that only this call's take-off shows in it.
        actor.physicalObject.impulse = {};
        ObjectStepContext context = stepContext();
        updateJumps(harness->objects(), actor, context);
        if (std::isnan(c.impulseY)) {
            // Without a take-off, both the impulse and the jump count must stay exactly as they
            // were set.
            EXPECT_EQ(actor.physicalObject.impulse, fpVector2()) << c.what;
            EXPECT_EQ(actor.jumpCount, c.jumpCount) << c.what;
        } else {
            EXPECT_FLOAT_EQ(actor.physicalObject.impulse.y, c.impulseY) << c.what;
            EXPECT_EQ(actor.physicalObject.impulse.x, 0.0f) << c.what;
            EXPECT_EQ(actor.groundState, 0) << c.what;
            EXPECT_EQ(actor.charge, 0.0f) << c.what;
            EXPECT_EQ(actor.normalJump, c.normalJump) << c.what;
        }
        EXPECT_FLOAT_EQ(actor.physicalObject.velocity.y, c.velocityYAfter) << c.what;
        remove(actor);
        if (plate) remove(*plate);
    }
    // The cue totals cover every case: one plain jump, two steam jumps, two double jumps and one
    // plate jump; the plate case plays only its own cue.
    EXPECT_EQ(cues("player_jump"), 1u);
    EXPECT_EQ(cues("player_jump_steam"), 2u);
    EXPECT_EQ(cues("player_jump_double"), 2u);
    EXPECT_EQ(cues("jump_plate_jump"), 1u);
}

// A plain jump released early with an upward speed of -400 is cut to -220. A held jump, a jump of
// another kind, a rise already slower than -220 (-100) and a fall (200) are all left alone.
TEST_F(MovementRules, LettingGoOfJumpEarlyCutsOnlyAPlainJumpTo220) {
    struct Case {
        bool normalJump;
        bool held;
        float velocityY;
        float expected;
    };
    for (const Case& c : {Case{true, false, -400.0f, -220.0f}, Case{true, true, -400.0f, -400.0f},
                          Case{false, false, -400.0f, -400.0f}, Case{true, false, -100.0f, -100.0f},
                          Case{true, false, 200.0f, 200.0f}}) {
        ActorObject& actor = spawn("m_hopper", {500.0f, 200.0f});
        actor.normalJump = c.normalJump;
        actor.jumpHeld = c.held;
        actor.physicalObject.velocity.y = c.velocityY;
        ObjectStepContext context = stepContext();
        updateJumps(harness->objects(), actor, context);
        EXPECT_EQ(actor.physicalObject.velocity.y, c.expected) << c.normalJump << c.held << " " << c.velocityY;
        remove(actor);
    }
}

TEST_F(MovementRules, WalkingOffALedgeIsTheFirstJump) {
    for (const char* name : {"m_hopper", "m_double"}) {
        ActorObject& actor = spawn(name, {500.0f, 200.0f});
        actor.groundState = 0;
        // countJumps on an actor off the ground counts the walk-off as its first jump, so only
        // m_double, which has a second jump, can still take off.
        countJumps(actor);
        EXPECT_EQ(actor.jumpCount, 1) << name;
        actor.jumpPressed = true;
        ObjectStepContext context = stepContext();
        updateJumps(harness->objects(), actor, context);
        const bool jumped = actor.physicalObject.impulse.y < 0.0f;
        EXPECT_EQ(jumped, std::string(name) == "m_double") << name;
        remove(actor);
    }
}

// For both wall sides the impulse points away from the wall at the ratio 1 : 2. Its length is 400:
// x = 400/√5 ≈ 178.89 and y = -800/√5 ≈ -357.77. The upward speed of -300 drops to -50, pushing
// back toward the wall is locked for 0.05 s, and the wall contact is cleared.
TEST_F(MovementRules, AWallJumpPointsAwayFromTheWallResetsTheCountAndLocksThePushBack) {
    for (const std::int32_t side : {1, -1}) {
        ActorObject& actor = spawn("m_hopper", {500.0f, 200.0f});
        actor.groundState = 0;
        actor.jumpCount = 1;
        actor.wallSide = side;
        actor.jumpPressed = true;
        actor.physicalObject.velocity.y = -300.0f;
        ObjectStepContext context = stepContext();
        updateJumps(harness->objects(), actor, context);
        const float root5 = std::sqrt(5.0f);
        EXPECT_NEAR(actor.physicalObject.impulse.x, float(side) * 400.0f / root5, 0.01f) << side;
        EXPECT_NEAR(actor.physicalObject.impulse.y, -800.0f / root5, 0.01f) << side;
        EXPECT_EQ(actor.jumpCount, 1) << "counted afresh from the wall";
        EXPECT_EQ(actor.physicalObject.velocity.y, -50.0f);
        EXPECT_EQ(actor.wallJumpLockDirection, -side);
        EXPECT_FLOAT_EQ(actor.wallJumpLockTime, 0.05f);
        EXPECT_EQ(actor.wallSide, 0);
        remove(actor);
    }
    // Each of the two wall jumps also asks for a dig on the wall cell, hence two recorded digCell
    // calls.
    EXPECT_EQ(harness->rules().startingWith("HitRules.digCell").size(), 2u) << "a heavy actor presses on the wall";
}

TEST_F(MovementRules, AHeavyActorCrushesABreakableWallInsteadOfJumping) {
    // With digCellDone set, the dig succeeds, and the jump must not happen.
    harness->rules().digCellDone = true;
    ActorObject& actor = spawn("m_hopper", {500.0f, 200.0f});
    actor.wallSide = 1;
    actor.jumpPressed = true;
    ObjectStepContext context = stepContext();
    updateJumps(harness->objects(), actor, context);
    // Only one dig on that cell is expected, and the impulse and wall side stay as they were,
    // showing that the dig took the place of the take-off.
    EXPECT_EQ(harness->rules().count("HitRules.digCell 11 5"), 1u) << "the cell on the wall side";
    EXPECT_EQ(actor.physicalObject.impulse, fpVector2());
    EXPECT_EQ(actor.wallSide, 1);
}

TEST_F(MovementRules, ChargingNeedsWaterExceptOnAJumpPlate) {
    struct Case {
        const char* what;
        bool plate;
        float water;
        float chargeAfter;
        float waterAfter;
        std::size_t messages;
    };
    // A step of 0.1 s: with enough water the charge grows by 0.46 and the water falls by the same
    // 0.46. With 0.2 water the charge stops at 0.2 and the water is used up; with 0.05 no charge
    // starts and the need_water text appears. On a plate the charge grows with no water at all.
    const float step = 0.1f;
    for (const Case& c : {Case{"with water", false, 2.0f, 0.46f, 1.54f, 0},
                          Case{"water runs out", false, 0.2f, 0.2f, 0.0f, 0},
                          Case{"without water", false, 0.05f, 0.0f, 0.05f, 1},
                          Case{"on a plate", true, 0.0f, 0.46f, 0.0f, 0}}) {
        ActorObject& actor = spawn("m_steamer");
        ActorObject* plate = c.plate ? &spawn("m_plate") : nullptr;
        actor.groundState = 1;
        actor.water = c.water;
        actor.jumpPressed = true;
        actor.jumpHeld = true;
        // Down is held, and both jump flags are set, for every case, so the cases differ only in
        // water and plate.
        actor.moveVector = {0.0f, 1.0f};
        // The cooldown is reset so that the need_water message is never held back by a case before
        // it.
        harness->objects().messageCooldown = 0.0f;
        ObjectStepContext context = stepContext(step);
        updateJumps(harness->objects(), actor, context);
        EXPECT_NEAR(actor.charge, c.chargeAfter, 0.0001f) << c.what;
        EXPECT_NEAR(actor.water, c.waterAfter, 0.0001f) << c.what;
        EXPECT_EQ(texts("need_water"), c.messages) << c.what;
        EXPECT_EQ(actor.physicalObject.impulse, fpVector2()) << c.what << ": no take-off while charging";
        remove(actor);
        if (plate) remove(*plate);
        // World texts are removed after each case so that texts() counts only the current case's
        // message.
        for (const auto& [id, text] : harness->world().worldTexts()) harness->world().removeEntity(text);
        harness->world().processRemovals();
    }
    // Across all four cases the status bar flashes once, matching the single case short of water.
    EXPECT_EQ(harness->recordings().callsStartingWith("UserInterface.flashStatusBar").size(), 1u);
}

// A jump pressed in the air that no jump took waits for the player's feet only when it was
// pressed on the way down (or at the top, standing still in the air), and only for a while:
// a drop of more than 50 px or 0.6 s in the air ends it, and so does a lock of his controls,
// even one over before he lands. (The fixture's player has no jump speed: a take-off shows
// in its count.)
TEST_F(MovementRules, AJumpPressedOnTheWayDownWaitsForTheGroundAShortWhile) {
    // The player presses jump in the air with one jump already used, then spends some steps in the
    // air before a landing step; a jumpCount of 1 after the landing means the waiting press took
    // off.
    ActorObject& player = *harness->world().player();
    struct Case {
        const char* what;
        float velocityY;    // at the press
        int stepsInTheAir;  // after the press, before the step that lands
        float drop;         // px fallen from the press to the landing
        std::uint32_t busyFlags;
        float knockback;  // seconds, while it waits
        bool lifts;
    };
    for (const Case& c : {
             Case{"falling, landing soon", 120.0f, 10, 30.0f, 0, 0.0f, true},
             Case{"at the top of a jump", 0.0f, 10, 30.0f, 0, 0.0f, true},
             Case{"rising", -120.0f, 10, 30.0f, 0, 0.0f, false},
             Case{"rising slowly, just under the top", -5.0f, 10, 30.0f, 0, 0.0f, false},
             Case{"a slow fall, landing before 0.6 s", 40.0f, 33, 30.0f, 0, 0.0f, true},
             Case{"a slow fall, landing after 0.6 s", 40.0f, 37, 30.0f, 0, 0.0f, false},
             Case{"a drop of 50 px", 120.0f, 10, 50.0f, 0, 0.0f, true},
             Case{"a drop of 52 px", 120.0f, 10, 52.0f, 0, 0.0f, false},
             Case{"a talk opened meanwhile", 120.0f, 10, 30.0f, BusyFlag::Screen, 0.0f, false},
             Case{"a script took the controls meanwhile", 120.0f, 10, 30.0f, BusyFlag::Script, 0.0f, false},
             Case{"knocked back meanwhile", 120.0f, 10, 30.0f, 0, 0.2f, false},
         }) {
        const float pressedAt = 200.0f;
        player.setPosition({500.0f, pressedAt});
        player.groundState = 0;
        player.jumpCount = 1;
        player.jumpWaitTime = 0.0f;
        player.physicalObject.velocity = {0.0f, c.velocityY};
        player.jumpPressed = true;
        ObjectStepContext context = stepContext();
        updateJumps(harness->objects(), player, context);
        player.jumpPressed = false;
        // The speed used while waiting is at least 10, so even the rising cases are falling during
        // these steps.
        player.physicalObject.velocity.y = std::max(c.velocityY, 10.0f);
        for (int step = 1; step <= c.stepsInTheAir; ++step) {
            // The lock or knockback lasts only the middle step and is cleared afterwards, so the
            // case shows that a lock ended before landing still cancels the wait.
            const bool locked = step == c.stepsInTheAir / 2;
            player.busyFlags = locked ? c.busyFlags : 0;
            player.knockbackTime = locked ? c.knockback : 0.0f;
            // Step k of n puts the player at drop·k/(n+1), so each step moves him lower and the
            // landing step reaches the full drop; with 10 steps and a 30 px drop, each step adds
            // about 2.7 px.
            player.setPosition({500.0f, pressedAt + c.drop * float(step) / float(c.stepsInTheAir + 1)});
            updateJumps(harness->objects(), player, context);
        }
        player.busyFlags = 0;
        player.knockbackTime = 0.0f;
        player.setPosition({500.0f, pressedAt + c.drop});
        // On landing, the ground state is set and the count zeroed, so only a jump still waiting
        // can raise the count to 1 on this call.
        player.groundState = 1;
        player.jumpCount = 0;
        player.physicalObject.velocity = {};
        updateJumps(harness->objects(), player, context);
        EXPECT_EQ(player.jumpCount, c.lifts ? 1 : 0) << c.what;
        // Whether the press took off or not, nothing may still be waiting once he stands on the
        // ground.
        EXPECT_EQ(player.jumpWaitTime, 0.0f) << c.what << ": nothing waits after the landing";
    }
}

// Up takes hold wherever the climb prompt shows, that is wherever the body overlaps the
// ladder (the two 20 px wide: up to 20 px from its middle), and draws the player onto its
// middle; once it asked for the player within 11 px, and three of a player's first four
// tries did nothing until a step sideways.
TEST_F(MovementRules, ThePlayerGrabsALadderWhereverHisBodyOverlapsIt) {
    // The ladder stands at x 300; offsets up to ±19 overlap it and 21 does not. Up is held in
    // every case, and sideways input (moveX 1) keeps him off the ladder even where he overlaps it.
    ActorObject& ladder = spawn("m_ladder", {300.0f, 320.0f});
    ActorObject& player = *harness->world().player();
    struct Case {
        float offset;
        float moveX;
        bool overlaps;
        bool grabs;
    };
    std::vector<PhysicalObject*> found;
    for (const Case& c : {Case{10.0f, 0.0f, true, true}, Case{-10.0f, 0.0f, true, true},
                          Case{12.0f, 0.0f, true, true}, Case{19.0f, 0.0f, true, true},
                          Case{-19.0f, 0.0f, true, true}, Case{21.0f, 0.0f, false, false},
                          Case{0.0f, 1.0f, true, false}}) {
        player.climbing = 0;
        player.climbDirection = 0.0f;
        player.groundState = 1;
        player.setPosition({300.0f + c.offset, 320.0f});
        player.moveVector = {c.moveX, -1.0f};
        ObjectStepContext context = stepContext();
        // The previous step is set as grounded so that the grab starts from standing.
        context.previousGround = 1;
        updateLadder(harness->objects(), player, context, found);
        EXPECT_EQ(player.climbing == 1, c.grabs) << c.offset;
        EXPECT_EQ(player.ladderId, c.overlaps ? ladder.id() : 0) << c.offset;
        if (c.grabs) {
            // A grab puts the body on the ladder's middle at once, while timedOffset keeps the old
            // offset so that the sprite slides over instead of jumping.
            EXPECT_EQ(player.getPosition().x, 300.0f) << "moved onto the ladder";
            EXPECT_EQ(player.timedOffset.x, c.offset) << "the sprite slides over";
            // Held on the next step: drawn onto the middle, he is within the reach kept.
            updateLadder(harness->objects(), player, context, found);
            EXPECT_EQ(player.climbing, 1) << c.offset;
        }
    }
}

// In the water, the speed limit is 140 and gravity is halved, the fall distance restarts and the
// player refills. The gain is the least of 0.6 per second, the pool's water and the room below 5:
// 0.5 s gives 0.3, a pool of 0.2 gives 0.2, 4.9 gives 0.1 and 5.0 gives none.
TEST_F(MovementRules, InAPoolsWaterAnActorFallsAtHalfGravityAtMost140PxPerSecondAndThePlayerRefills) {
    struct Case {
        float step;
        float poolWater;
        float playerWater;
        float gained;
    };
    ActorObject& player = *harness->world().player();
    for (const Case& c : {Case{0.5f, 7.0f, 1.0f, 0.3f}, Case{1.0f, 0.2f, 1.0f, 0.2f}, Case{1.0f, 7.0f, 4.9f, 0.1f},
                          Case{1.0f, 7.0f, 5.0f, 0.0f}}) {
        ActorObject& pool = spawn("trough", {300.0f, 320.0f});
        pool.water = c.poolWater;
        player.setPosition({300.0f, 320.0f});
        player.poolId = pool.id();
        player.liquidState = 0;
        player.water = c.playerWater;
        player.fallDistance = 80.0f;
        ObjectStepContext context = stepContext(c.step);
        updatePool(harness->objects(), player, context);
        EXPECT_EQ(context.speedLimit, 140.0f);
        EXPECT_EQ(context.gravityScale, 0.5f);
        EXPECT_EQ(player.fallDistance, 0.0f);
        EXPECT_EQ(player.liquidState, 1);
        EXPECT_NEAR(player.water - c.playerWater, c.gained, 0.0001f) << c.step << " " << c.poolWater;
        EXPECT_NEAR(c.poolWater - pool.water, c.gained, 0.0001f) << "the pool loses what the player takes";
        // The refilling flag is set only when water actually moved.
        EXPECT_EQ(player.refilling, c.gained > 0.0f);
        remove(pool);
    }
    // The pool is gone: the player leaves it.
    ObjectStepContext context = stepContext();
    // With its pool removed, the player's pool link is cleared and gravity is back to full.
    updatePool(harness->objects(), player, context);
    EXPECT_EQ(player.poolId, 0);
    EXPECT_EQ(player.liquidState, 0);
    EXPECT_EQ(context.gravityScale, 1.0f);
}

// lightTime is set to 100 times the fill. The scale is 0.5 plus 0.8 times the fill (0.02 gives
// 0.516, 1 gives 1.3). The strength stays at 1 down to a tenth full, varies with the time given
// below that, and is 0 when empty.
TEST_F(MovementRules, TheLampShrinksWithItsTimeAndFlickersInItsLastTenth) {
    struct Case {
        float fill;
        float time;
        float scale;
        float strength;
    };
    ActorObject& actor = spawn("m_hopper", {500.0f, 200.0f});
    for (const Case& c : {Case{1.0f, 0.0f, 1.3f, 1.0f}, Case{0.5f, 3.0f, 0.9f, 1.0f}, Case{0.1f, 3.0f, 0.58f, 1.0f},
                          Case{0.05f, 0.0f, 0.54f, 0.75f}, Case{0.02f, 1.3f, 0.516f, 0.78903266f},
                          Case{0.0005f, 0.0f, 0.5004f, 0.38270192f}, Case{0.0f, 0.7f, 0.5f, 0.0f}}) {
        actor.lightTime = 100.0f * c.fill;
        updateLampLight(actor, c.time);
        EXPECT_NEAR(actor.lightScale, c.scale, 0.0001f) << c.fill;
        EXPECT_NEAR(actor.lightStrength, c.strength, 0.0001f) << c.fill << " at " << c.time;
    }
}

TEST_F(MovementRules, AWallSlidePuffsLoopsItsSoundOnceAndStopsItOffTheWall) {
    ActorObject& actor = spawn("m_slider", {500.0f, 200.0f});
    auto slideLoops = [&] {
        std::size_t n = 0;
        for (const auto& cue : harness->recordings().cues) n += cue.cue == "slide_loop" && cue.loop ? 1 : 0;
        return n;
    };
    // Three slide steps on the wall while falling at 60 start the looping slide sound only once
    // and keep its handle.
    for (int i = 0; i < 3; ++i) {
        actor.wallSide = 1;
        actor.physicalObject.velocity.y = 60.0f;
        updateWallSlide(harness->objects(), actor, 0.1f);
    }
    EXPECT_EQ(slideLoops(), 1u);
    EXPECT_NE(actor.slideSound, 0u);
    actor.wallSide = 0;
    // Off the wall, the handle is cleared and one stop call is recorded.
    updateWallSlide(harness->objects(), actor, 0.1f);
    EXPECT_EQ(actor.slideSound, 0u);
    EXPECT_EQ(harness->recordings().callsStartingWith("GameAudio.stop").size(), 1u);

    // Jumping off the wall puffs at the middle of the body's wall-side edge.
    actor.wallSide = -1;
    // With jump pressed against the wall on the left, the slide step spawns a land_puff effect,
    // found by its definition among the world's effects.
    actor.jumpPressed = true;
    updateWallSlide(harness->objects(), actor, 0.1f);
    const EffectObject* puff = nullptr;
    for (const auto& [id, effect] : harness->world().effects())
        if (effect->definition == &getEffectDefinition("land_puff")) puff = effect;
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->getPosition(), fpVector2(508.0f, 185.0f));
    // The rotation is three quarter turns, 3·π/2 radians.
    EXPECT_NEAR(puff->rotation, 3.0f * 1.57079633f, 0.0001f);
}

// With no recent speeds the take-off is the plain -400. The history {250, 120} gives a fifth more
// (-480), and {390, 420} gives the full 40% (-560). The sprinter, whose walk already equals the
// 400 maximum, gets no boost from any history.
TEST_F(MovementRules, ARecentRunBoostsTheJumpUpTo40PercentAndNoSpanOfSpeedsMeansNoBoost) {
    struct Case {
        const char* actor;
        std::vector<float> history;
        float impulseY;
    };
    // The settings give MaxRunSpeed 400; the sprinter walks at 400, leaving no span.
    for (const Case& c : {Case{"m_hopper", {}, -400.0f}, Case{"m_hopper", {250.0f, 120.0f}, -480.0f},
                          Case{"m_hopper", {390.0f, 420.0f}, -560.0f}, Case{"m_sprinter", {420.0f}, -400.0f},
                          Case{"m_sprinter", {}, -400.0f}}) {
        // The speed history is set before the spawn and shared through the objects, so each case's
        // jump reads only that case's speeds.
        harness->objects().playerSpeedHistory = c.history;
        ActorObject& actor = spawn(c.actor);
        actor.groundState = 1;
        actor.jumpPressed = true;
        ObjectStepContext context = stepContext();
        updateJumps(harness->objects(), actor, context);
        EXPECT_FLOAT_EQ(actor.physicalObject.impulse.y, c.impulseY) << c.actor << " " << c.history.size();
        remove(actor);
    }
}

} // namespace
} // namespace zor::test
