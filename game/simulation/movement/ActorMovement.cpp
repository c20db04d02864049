/*
 * Runs one movement step per actor in a fixed order and forwards the player's input to the
 * player-control functions. A dead or dying actor is killed before any other work; otherwise
 * vitals, countdowns and, for non-players only, the enemy behaviour tick come first, so later
 * stages see an actor that may have just died. The ground, ladder and activation probes all fill
 * the shared m_found list, so one must finish before another begins.
 */
#include "game/simulation/movement/ActorMovement.h"

#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/ObjectStepContext.h"
#include "game/simulation/movement/AnimationInputs.h"
#include "game/simulation/movement/MovementRules.h"
#include "game/simulation/movement/PlayerControls.h"

#include "game/world/SharedConstants.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/BehaviorMachine.h"
#include "game/world/physics/PhysicsSystem.h"

namespace zor {

namespace {

// Posted only in the step where the actor goes from having ground to having none.
const MachineInput LostGround("lostGround");

// The attack timer is not among them: the attack cycle counts it down itself and strikes
// when it runs out, so a second count here would end wind-ups before they could strike.
void countDown(ActorObject& actor, float step) {
    // Each countdown drops only while positive, so it can end a little below zero: 0.01 minus a
    // step of 0.0167 leaves -0.0067, and the next step leaves it alone.
    for (float* countdown : {&actor.knockbackTime, &actor.weaponCooldown, &actor.invulnerabilityTime,
                             &actor.hitFlashTime, &actor.wallJumpLockTime, &actor.edgeTimer, &actor.meetTimer,
                             &actor.activationTimer})
        if (*countdown > 0.0f) *countdown -= step;
}

// Spawns the queued actor at this actor's position facing right, adds the definition's spawn sound
// when there is one, then clears the request so it spawns once.
void spawnPending(GameObjectSimulator& objects, ActorObject& actor) {
    if (actor.pendingSpawn.empty()) return;
    World& world = objects.world();
    world.spawnActor(actor.pendingSpawn, actor.getPosition(), {1.0f, 0.0f});
    const std::string& sound = actor.definition().spawnSound;
    if (!sound.empty()) world.soundRequests.push_back(SoundRequest{sound, actor.getPosition(), 1.0f});
    actor.pendingSpawn.clear();
}

} // namespace

// Sixteen slots leave room for the usual query results, so the probes rarely allocate.
ActorMovement::ActorMovement() { m_found.reserve(16); }

void ActorMovement::updateActor(GameObjectSimulator& objects, ActorObject& actor, ObjectStepContext& context) {
    const ActorDefinition& definition = actor.definition();
    const bool player = definition.specialType == SpecialType::Player;
    // The boss core's behaviour ends its fight: its last phase ends at 0 hit points, and its
    // ending runs on after that.
    const bool outOfHitPoints = !actor.isAlive() && definition.specialType != SpecialType::BossCore;
    // A boss core at zero hit points keeps updating until it is marked dying.
    if (outOfHitPoints || actor.dying) {
        objects.killActor(actor);
        return;
    }
    updateVitals(objects, actor, context.step);
    countDown(actor, context.step);
    // A true result asks for this actor to be updated next step wherever the camera is.
    if (!player && objects.enemySimulator().tickActor(actor, objects.updateRecord())) objects.forceUpdate(actor);
    // The behaviour tick may have killed the actor, and a dead actor skips the rest of the step.
    if (!actor.alive()) return;
    updateGround(objects, actor);
    if (player) updateLadder(objects, actor, context, m_found);
    if (actor.doubleJumpActive) endDoubleJumpAnimationWhenSettled(actor);
    if (context.previousGround != 0 && actor.groundState == 0 && actor.behaviorMachine)
        actor.behaviorMachine->postEvent(LostGround);
    updateRunning(actor);
    updateWallSlide(objects, actor, context.step);
    objects.updateAttack(actor, context.step);
    spawnPending(objects, actor);
    updateWalking(objects, actor, context);
    showLandingEffect(objects, actor, context);
    countJumps(actor);
    updatePool(objects, actor, context);
    applyFriction(actor);
    updateJumps(objects, actor, context);
    updateAnimationInputs(objects, actor, context);
    updateActivation(objects, actor, m_found);
    if (!actor.constantSound.empty()) objects.world().constantSoundIds.push_back(actor.id());
    // A zero moveVector.x keeps the old facing.
    if (definition.autoFacing && actor.moveVector.x != 0.0f) actor.facing.x = actor.moveVector.x > 0.0f ? 1.0f : -1.0f;
    actor.wallSide = 0;
}

bool ActorMovement::handlePlayerInput(GameObjectSimulator& objects, InputState& input) {
    ActorObject* player = objects.world().player();
    return player && readPlayerControls(objects.world(), *player, input);
}

void ActorMovement::finishPlayerInput(GameObjectSimulator& objects) {
    if (ActorObject* player = objects.world().player()) finishPlayerControls(*player);
}

// A sleeping body keeps its old ground state, and a body moving up (negative y velocity) never
// counts as grounded. Landing clears the jump flag and climb direction, while losing ground clears
// standingOnId.
void ActorMovement::updateGround(GameObjectSimulator& objects, ActorObject& actor) {
    if (!actor.physicalObject.awake) return;
    if (actor.physicalObject.velocity.y < 0.0f) {
        actor.groundState = 0;
        return;
    }
    actor.groundState = groundState(objects, actor);
    if (actor.groundState != 0) {
        actor.normalJump = false;
        actor.climbDirection = 0.0f;
    } else {
        actor.standingOnId = 0;
    }
}

// Probes a 1-pixel strip under the first body using that body's mask. The first tile, bound or
// solid object found returns 1, and a beam returns 0 at once. A platform gives 2 only when its own
// top row touches the strip: with feet at y=100, a platform whose top is at 100 counts, but one
// whose top is at 90 does not.
std::int32_t ActorMovement::groundState(GameObjectSimulator& objects, const ActorObject& actor) {
    PhysicsSystem* physics = objects.physics();
    const auto& bodies = actor.physicalObject.bodies();
    if (!actor.definition().checkOnGround || !physics || bodies.empty()) return 0;
    const fpRect bounds = bodies.front().getBounds();
    const fpRect strip(bounds.x, bounds.y + bounds.h, bounds.w, 1.0f);
    m_found.clear();
    physics->queryRect(strip, bodies.front().mask, m_found);
    bool platformTop = false;
    for (const PhysicalObject* found : m_found) {
        const Entity* owner = found->ownerEntity;
        if (owner == &actor) continue;
        if (!owner) return 1;  // the tile map or the level bounds
        if (owner->type() == EntityType::Beam) return 0;
        if (owner->type() != EntityType::GameObject) return 1;
        const auto& object = static_cast<const GameObject&>(*owner);
        if (object.kind() == GameObjectKind::Actor) {
            const auto& other = static_cast<const ActorObject&>(object);
            const SpecialType type = other.definition().specialType;
            if (type == SpecialType::Pool || (type == SpecialType::Ladder && goesThroughLadder(actor, other))) continue;
        }
        if (!object.platformCollision) return 1;
        const fpRect top = found->getBounds();
        if (rectsOverlap(fpRect(top.x, top.y, top.w, 1.0f), strip)) platformTop = true;
    }
    return platformTop ? 2 : 0;
}

} // namespace zor
