// Finding an enemy, aiming and sweeping a cannon, attacking and the weapon flags.

#include "tests/game/simulation/behavior/instructions/EnemyInstructionFixture.h"

#include "game/world/physics/PhysicsSystem.h"

#include "Framework/core/math/Angle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zor::test {
namespace {

// Every tick advances 0.1 s, so a turn speed of 1 rad/s moves an aim by 0.1 rad per tick, which
// the angle expectations below rely on.
constexpr float Step = 0.1f;
// Hunters stand here; bodies are 20 x 20 above the position.
const fpVector2 Home{600.0f, 320.0f};

// The cases bracket the edge. At 109 px the prey's near side is at 99 px and it is found; at 111
// px it is at 101 px and it is missed, so the search reaches 100 px each way. The diagonal rows,
// about 148 px away, show the area is a square, not a circle.
TEST_F(EnemyInstructionTest, FindEnemySearchesTheSquareAroundTheBodyCentre) {
    // Prey body centres relative to the hunter's; the prey's body reaches 10 px each way.
    const struct {
        fpVector2 offset;
        bool found;
    } cases[] = {{{109.0f, 0.0f}, true},   {{111.0f, 0.0f}, false}, {{0.0f, -109.0f}, true},
                 {{0.0f, 111.0f}, false},  {{105.0f, 105.0f}, true}, {{-105.0f, -105.0f}, true}};
    for (const auto& row : cases) {
        ActorObject& hunter = spawn("e_find", Home);
        ActorObject& prey = spawn("e_prey", Home + row.offset);
        tick(hunter, Step);
        EXPECT_EQ(state(hunter), row.found ? "found" : "lost") << row.offset.x << "," << row.offset.y;
        EXPECT_EQ(hunter.targetId, row.found ? prey.id() : 0);
        // Each row removes both actors and processes the removals, so the next row's search cannot
        // find the previous prey.
        world().removeEntity(&hunter);
        world().removeEntity(&prey);
        world().processRemovals();
    }
}

TEST_F(EnemyInstructionTest, FindEnemyTakesTheNearestAndTheFirstCollectedOnATie) {
    ActorObject& hunter = spawn("e_find", Home);
    // On the first tick the prey at 30 px beats the one at 50 px. Moving it to -50 px then makes a
    // tie.
    ActorObject& far = spawn("e_prey", Home + fpVector2(50.0f, 0.0f));
    ActorObject& near = spawn("e_prey", Home + fpVector2(-30.0f, 0.0f));
    tick(hunter, Step);
    EXPECT_EQ(hunter.targetId, near.id());

    near.setPosition(Home + fpVector2(-50.0f, 0.0f));
    std::vector<PhysicalObject*> order;
    // This is the 200 px square around the hunter's body centre, which sits 10 px above Home.
    // Walking it reproduces the order in which the search meets the two bodies.
    physics().queryBodies({Home.x - 100.0f, Home.y - 110.0f, 200.0f, 200.0f}, CollisionGroup::Actors, order);
    const ActorObject* first = nullptr;
    for (const PhysicalObject* body : order)
        if (body->ownerEntity == &far || body->ownerEntity == &near) {
            first = static_cast<const ActorObject*>(body->ownerEntity);
            break;
        }
    ASSERT_NE(first, nullptr);
    // Sending the hunter back to "look" makes it search again with both prey at equal distance.
    hunter.behaviorMachine->changeState("look");
    tick(hunter, Step);
    EXPECT_EQ(hunter.targetId, first->id());
}

// The tie goes by the order the physics query finds the bodies (cell rows from the top),
// not by the actors' order of creation.
TEST_F(EnemyInstructionTest, ATieAcrossCellsGoesToTheBodyTheQueryFindsFirst) {
    ActorObject& hunter = spawn("e_find", Home);
    ActorObject& below = spawn("e_prey", Home + fpVector2(0.0f, 60.0f));
    ActorObject& above = spawn("e_prey", Home + fpVector2(0.0f, -60.0f));
    // The winner has the higher id, so picking by order of creation would fail this test.
    ASSERT_LT(below.id(), above.id());
    tick(hunter, Step);
    EXPECT_EQ(hunter.targetId, above.id());
}

TEST_F(EnemyInstructionTest, FindEnemySkipsAlliesBusyActorsAndTheUnseenWhenTheHunterChecks) {
    // Per row: e_prey is found and e_stranger is not, and a nonzero busyFlags hides the prey.
    // e_wary finds only when the hunter or the prey has been seen, while e_find ignores both seen
    // flags.
    const struct {
        const char* hunter;
        bool preyIsAlly;
        std::uint32_t busy;
        bool hunterSeen;
        bool preySeen;
        bool found;
    } cases[] = {
        {"e_find", true, 0, false, false, true},  {"e_find", false, 0, false, false, false},
        {"e_find", true, 1, false, false, false}, {"e_wary", true, 0, false, false, false},
        {"e_wary", true, 0, true, false, true},   {"e_wary", true, 0, false, true, true},
    };
    for (const auto& row : cases) {
        ActorObject& hunter = spawn(row.hunter, Home);
        ActorObject& prey = spawn(row.preyIsAlly ? "e_prey" : "e_stranger", Home + fpVector2(40.0f, 0.0f));
        // The flags are set before the tick because the search runs during it.
        prey.busyFlags = row.busy;
        hunter.hasBeenSeen = row.hunterSeen;
        prey.hasBeenSeen = row.preySeen;
        tick(hunter, Step);
        EXPECT_EQ(state(hunter), row.found ? "found" : "lost")
            << row.hunter << " ally " << row.preyIsAlly << " busy " << row.busy << " seen " << row.hunterSeen
            << row.preySeen;
        world().removeEntity(&hunter);
        world().removeEntity(&prey);
        world().processRemovals();
    }
}

// The last two rows bound the band ahead. A prey 5 px behind and one 85 px ahead are both missed
// even when facing right.
TEST_F(EnemyInstructionTest, FindEnemyAheadLooksTheWayTheActorFaces) {
    const struct {
        float facing;
        float preyOffset;
        bool found;
    } cases[] = {{1.0f, 40.0f, true}, {1.0f, -40.0f, false}, {-1.0f, -40.0f, true}, {-1.0f, 40.0f, false},
                 // Only OffsetX ahead does the search begin.
                 {1.0f, -5.0f, false}, {1.0f, 85.0f, false}};
    for (const auto& row : cases) {
        ActorObject& hunter = spawn("e_ahead", Home);
        // The facing is set before the first tick so the search uses it.
        hunter.facing = {row.facing, 0.0f};
        ActorObject& prey = spawn("e_prey", Home + fpVector2(row.preyOffset, 0.0f));
        tick(hunter, Step);
        EXPECT_EQ(state(hunter), row.found ? "found" : "lost") << row.facing << " " << row.preyOffset;
        world().removeEntity(&hunter);
        world().removeEntity(&prey);
        world().processRemovals();
    }
}

TEST_F(EnemyInstructionTest, ACannonTargetsOnlyWithinItsArc) {
    // MaxAngle 45 degrees around facing right; the muzzle is the position.
    const struct {
        fpVector2 preyPosition;
        bool found;
    } cases[] = {{{0.0f, -100.0f}, false}, {{100.0f, 0.0f}, true}, {{-100.0f, 0.0f}, false}, {{100.0f, 80.0f}, true}};
    for (const auto& row : cases) {
        ActorObject& gun = spawn("e_gun", Home);
        ActorObject& prey = spawn("e_prey", Home + row.preyPosition);
        tick(gun, Step);
        EXPECT_EQ(state(gun), row.found ? "found" : "lost") << row.preyPosition.x << "," << row.preyPosition.y;
        world().removeEntity(&gun);
        world().removeEntity(&prey);
        world().processRemovals();
    }
}

// The rows show e_muzzle mirrors its offset: the weapon adds 10 px to a base of 4;-6, and facing
// left negates x. e_turning_muzzle instead rotates 14;-6 by the facing angle: at 90 degrees it
// becomes 6;14, at 180 degrees -14;6.
TEST_F(EnemyInstructionTest, TheMuzzleAddsTheWeaponsOffsetAndTurnsWithTheFacing) {
    const struct {
        const char* actor;
        fpVector2 facing;
        std::int32_t weapon;
        fpVector2 offset;
    } cases[] = {{"e_muzzle", {1.0f, 0.0f}, 0, {14.0f, -6.0f}},
                 {"e_muzzle", {-1.0f, 0.0f}, 0, {-14.0f, -6.0f}},
                 {"e_muzzle", {1.0f, 0.0f}, 3, {4.0f, -6.0f}},  // no such weapon
                 {"e_turning_muzzle", {0.0f, 1.0f}, 0, {6.0f, 14.0f}},
                 {"e_turning_muzzle", {-1.0f, 0.0f}, 0, {-14.0f, 6.0f}}};
    for (const auto& row : cases) {
        ActorObject& actor = spawn(row.actor, Home);
        actor.facing = row.facing;
        actor.weaponIndex = row.weapon;
        // The offset is read directly, so no tick is needed.
        const fpVector2 offset = actor.projectileSpawnOffset();
        EXPECT_NEAR(offset.x, row.offset.x, 1e-4f) << row.actor << " " << row.facing.x << "," << row.facing.y;
        EXPECT_NEAR(offset.y, row.offset.y, 1e-4f) << row.actor << " " << row.facing.x << "," << row.facing.y;
    }
}

TEST_F(EnemyInstructionTest, AimForEnemyTurnsLocksAndLosesAtTheArcsEnd) {
    // Aim turn speed 1 rad/s, steps of 0.1 s; the prey's centre lies at the given angle from
    // the muzzle, 100 px away.
    const struct {
        float aim;
        float targetAngle;
        const char* stateAfter;
        float aimAfter;
    } cases[] = {
        {0.3f, 0.3f, "locked", 0.3f},   // straight ahead: locked on the first step
        {0.0f, 0.3f, "aim", 0.1f},      // turning inside the arc
        {0.7f, kPi / 2.0f, "lost", kPi / 4.0f},  // below, beyond the arc
    };
    for (const auto& row : cases) {
        ActorObject& gun = spawn("e_aim", Home);
        const fpVector2 centre = Home + fpVector2(100.0f * std::cos(row.targetAngle), 100.0f * std::sin(row.targetAngle));
        // The prey stands 10 px below the computed point because its 20 px body rises above its
        // position, which puts its centre exactly there.
        ActorObject& prey = spawn("e_prey", centre + fpVector2(0.0f, 10.0f));
        gun.targetId = prey.id();
        gun.aimAngle = row.aim;
        tick(gun, Step);
        EXPECT_EQ(state(gun), row.stateAfter) << row.aim << " to " << row.targetAngle;
        EXPECT_NEAR(gun.aimAngle, row.aimAfter, 1e-5f) << row.aim << " to " << row.targetAngle;
        world().removeEntity(&gun);
        world().removeEntity(&prey);
        world().processRemovals();
    }
}

TEST_F(EnemyInstructionTest, AimForEnemyLosesABusyDeadOrMissingTarget) {
    ActorObject& prey = spawn("e_prey", Home + fpVector2(100.0f, 10.0f));
    // Each call spawns a fresh gun, so every check starts from the gun's first step with only the
    // target id changed.
    const auto aimAt = [&](std::int32_t id) {
        ActorObject& gun = spawn("e_aim", Home);
        gun.targetId = id;
        tick(gun, Step);
        return state(gun);
    };
    // Three ways to lose the target are checked in turn: busy, zero hit points, and the id 0.
    prey.busyFlags = 1;
    EXPECT_EQ(aimAt(prey.id()), "lost");
    prey.busyFlags = 0;
    prey.hitPoints = 0.0f;
    EXPECT_EQ(aimAt(prey.id()), "lost");
    EXPECT_EQ(aimAt(0), "lost");
}

TEST_F(EnemyInstructionTest, CannonScanReflectsAtTheArcsEndsAndTurns) {
    // MaxAngle 0.5 around facing right, speed 1, steps of 0.1 s.
    const struct {
        float aim;
        float direction;
        float aimAfter;
        float directionAfter;
    } cases[] = {{0.45f, 1.0f, 0.45f, 0.0f}, {0.0f, 1.0f, 0.1f, 1.0f}, {0.0f, 0.0f, -0.1f, 0.0f},
                 {-0.45f, 0.0f, -0.45f, 1.0f}};
    for (const auto& row : cases) {
        ActorObject& gun = spawn("e_scan", Home);
        gun.aimAngle = row.aim;
        gun.namedValues["ScanDirection"] = row.direction;
        tick(gun, Step);
        // angleDifference compares the aims across any wrap of the angle.
        EXPECT_NEAR(angleDifference(row.aimAfter, gun.aimAngle), 0.0f, 1e-5f) << row.aim << " " << row.direction;
        EXPECT_EQ(gun.namedValues["ScanDirection"], row.directionAfter) << row.aim << " " << row.direction;
    }
}

TEST_F(EnemyInstructionTest, AttackIsDoneOnlyAfterTheRequestIsTakenAndTheTimersRunOut) {
    ActorObject& actor = spawn("e_attack", Home);
    tick(actor, Step);
    EXPECT_TRUE(actor.attackPressed);
    EXPECT_EQ(state(actor), "strike");

    // The attack cycle takes the request and starts its timers.
    actor.attackPressed = false;
    actor.attackTimer = 0.2f;
    actor.weaponCooldown = 0.5f;
    tick(actor, Step);
    // Once the timers run, the instruction does not press attack again.
    EXPECT_FALSE(actor.attackPressed);  // no new request after the first step
    EXPECT_EQ(state(actor), "strike");
    // With the attack timer at zero but the cooldown still at 0.5, the attack is not done; both
    // must run out.
    actor.attackTimer = 0.0f;
    tick(actor, Step);
    EXPECT_EQ(state(actor), "strike");
    actor.weaponCooldown = 0.0f;
    tick(actor, Step);
    EXPECT_EQ(state(actor), "rest");
    EXPECT_FALSE(actor.attackPressed);
}

TEST_F(EnemyInstructionTest, AnUntakenAttackRequestKeepsTheAttackRunning) {
    ActorObject& actor = spawn("e_attack", Home);
    // Nothing takes the request, so even after five steps the actor stays in "strike".
    for (int step = 0; step < 5; ++step) tick(actor, Step);
    EXPECT_EQ(state(actor), "strike");
}

TEST_F(EnemyInstructionTest, WeaponAndBeamInstructionsSetTheirFlags) {
    ActorObject& actor = spawn("e_moves", Home);
    run(actor, "SetWeapon");
    EXPECT_EQ(actor.weaponIndex, 2);
    EXPECT_EQ(actor.requestedWeapon, 2);
    run(actor, "CanAttack");
    // CanAttack answers "no" while weaponIndex names a weapon e_moves does not have. Resetting it
    // to 0 makes the answer "yes".
    EXPECT_EQ(state(actor), "no");  // no third weapon
    actor.weaponIndex = 0;
    run(actor, "CanAttack");
    EXPECT_EQ(state(actor), "yes");
    run(actor, "DisableBeams");
    EXPECT_FALSE(actor.beamsEnabled);
    run(actor, "EnableBeams");
    EXPECT_TRUE(actor.beamsEnabled);
    // After EnableBeams the machine ends in "rest".
    EXPECT_EQ(state(actor), "rest");
}

} // namespace
} // namespace zor::test
