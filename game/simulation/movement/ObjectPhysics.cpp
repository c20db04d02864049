/*
 * Runs the game's own physics step for each object, then the checks an actor needs right after it.
 * stepObjectPhysics sets the body's gravity, moves the body through the physics system, then
 * tracks fall distance, rounds resting positions, makes footstep noise and clamps the velocity.
 * updateActorSenses then caps running speed, holds climbers at ladder tops and feet, picks
 * animation inputs and posts edge and neighbour events to the behaviour machine. It clears
 * jumpPressed and moveVector last, so a step's intent has to be written before it runs. The
 * ladder-foot probe and the neighbour probe share the m_found scratch list.
 */
#include "game/simulation/movement/ObjectPhysics.h"

#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/ObjectStepContext.h"
#include "game/simulation/behavior/BehaviorData.h"
#include "game/simulation/movement/AnimationInputNames.h"
#include "game/simulation/movement/CameraStep.h"
#include "game/simulation/movement/MovementRules.h"

#include "game/definitions/NameEnumerations.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/BehaviorMachine.h"
#include "game/world/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

namespace zor {

namespace {

// Velocity along gravity above this is cut back to it, and the part across gravity is kept: with
// gravity (0, 1), a velocity of (30, 1200) becomes (30, 1000).
constexpr float TerminalSpeed = 1000.0f;
// Along gravity, slower than this is resting, not falling.
constexpr float FallingSpeed = 0.5f;
// Per-axis threshold below which a move or a horizontal speed counts as none; it keeps a still
// actor silent and keeps a standing actor from probing.
constexpr float MovedTolerance = 0.00001f;
// How fast the remembered running speed sinks once run is let go: from 200 px/s to a 140 px/s walk
// takes 0.2 s.
constexpr float RunCapFallRate = 300.0f;  // px/s per second
// In the air the cap is 10% above the ground cap, e.g. 154 px/s for a 140 px/s limit.
constexpr float AirCapFactor = 1.1f;
// The body's box is grown this far downward to find a ladder top just under the feet.
constexpr float LadderTopReach = 5.0f;
constexpr float ClimbAnimationSpeed = 1.5f;
// Added to edgeTimer after each probe; a probe runs only while the timer is at or below zero.
constexpr float EdgePeriod = 0.2f;
// The edge probe sits this far beyond the leading side and this far below the body's bottom.
constexpr float EdgeProbeDistance = 4.0f;
constexpr std::uint32_t EdgeGroundMask =
    CollisionGroup::HardEnemies | CollisionGroup::Rocks | CollisionGroup::Tiles;
constexpr std::uint32_t MeetingMask = CollisionGroup::Actors;
using namespace animationInput;

// Objects marked gravityFromRotation fall along their facing; all others fall toward positive y.
fpVector2 gravityDirection(const GameObject& object) {
    return object.gameObjectDefinition().gravityFromRotation ? object.facing : fpVector2(0.0f, 1.0f);
}

bool nearlyZero(float value) { return std::fabs(value) < MovedTolerance; }

// Actors without a behaviour machine drop the event.
void postToMachine(ActorObject& actor, std::string_view input) {
    if (actor.behaviorMachine) actor.behaviorMachine->postEvent(input);
}

} // namespace

ObjectPhysics::ObjectPhysics() { m_found.reserve(16); }

void ObjectPhysics::stepObjectPhysics(GameObjectSimulator& objects, GameObject& object, ObjectStepContext& context) {
    PhysicsSystem* physics = objects.physics();
    if (!physics) return;
    const GameObjectDefinition& definition = object.gameObjectDefinition();
    PhysicalObject& body = object.physicalObject;
    ActorObject* actor =
        object.kind() == GameObjectKind::Actor ? static_cast<ActorObject*>(&object) : nullptr;
    const fpVector2 old = object.getPosition();
    const fpVector2 g = gravityDirection(object);
    // gravityHold zeroes gravity for this step; otherwise the settings' gravity is scaled by the
    // context and the definition.
    body.gravity = object.gravityHold
                       ? fpVector2()
                       : g * (objects.settings().gravity * context.gravityScale * definition.gravityFactor);
    physics->stepObject(body, context.step, true);

    const fpVector2 moved = object.getPosition() - old;
    if (actor) {
        // Fall distance grows only while the actor is not climbing and moves along gravity faster
        // than 0.5. Any other step resets it to 0, so a landing or the top of a bounce starts the
        // count again.
        const float fall = g.dot(moved);
        if (actor->climbing == 0 && g.dot(body.velocity) > FallingSpeed && fall > 0.0f)
            actor->fallDistance += fall;
        else
            actor->fallDistance = 0.0f;
    }

    // One resting step may be the top of a bounce; two in a row is rest.
    if (object.roundPosition && body.velocity.isZero()) {
        // restSteps counts zero-velocity steps in a row, and the position is rounded from the
        // second one on.
        if (++object.restSteps >= 2) object.setPosition(object.getPosition().rounded());
    } else {
        object.restSteps = 0;
    }

    // Only grounded actors whose definition checks the ground and that moved this step make noise:
    // Small while running, Tiny otherwise.
    if (actor && definition.checkOnGround && actor->groundState != 0 &&
        !(nearlyZero(moved.x) && nearlyZero(moved.y)))
        objects.makeNoise(object, actor->running ? NoiseSize::Small : NoiseSize::Tiny);

    // A limit of 0 or less means none. With a limit of 100, (-150, 40) becomes (-100, 40).
    if (context.speedLimit > 0.0f) {
        body.velocity.x = std::clamp(body.velocity.x, -context.speedLimit, context.speedLimit);
        body.velocity.y = std::clamp(body.velocity.y, -context.speedLimit, context.speedLimit);
    }
    if (g.dot(body.velocity) > TerminalSpeed) {
        fpVector2 across = body.velocity;
        across.projectOn(fpVector2(-g.y, g.x));
        body.velocity = across + g * TerminalSpeed;
    }

    const Level* level = objects.world().level.get();
    // An awake body is forced to update when its definition or the level asks for it.
    if (body.woken && (definition.forceUpdateIfAwake || (level && level->forceUpdateAll))) objects.forceUpdate(object);
}

void ObjectPhysics::updateActorSenses(GameObjectSimulator& objects, ActorObject& actor, ObjectStepContext& context) {
    capRunningSpeed(objects, actor, context.step);
    // A climber is held at the ladder's top first, then at its foot.
    if (actor.climbing != 0) {
        holdOnLadderTop(objects, actor);
        holdOnLadderFoot(objects, actor);
    }

    const std::string& bodyPart = actor.definition().animationState;
    if (actor.climbing == 0) {
        // Off the ground and off a wall the body falls with the legs hidden; the first grounded
        // step after an airborne one lands and idles the legs.
        if (actor.groundState == 0 && actor.wallSide == 0) {
            actor.sendAnimationInput(JumpFall, bodyPart);
            actor.sendAnimationInput(Hide, LegsPart);
        } else if (actor.groundState != 0 && context.previousGround == 0) {
            actor.sendAnimationInput(Land, bodyPart);
            actor.sendAnimationInput(Idle, LegsPart);
        }
    } else {
        const float climbSpeed = actor.physicalObject.velocity.y;
        // Negative y velocity is upward, so it picks the climbing-up input.
        actor.sendAnimationInput(climbSpeed < 0.0f ? LadderUp : LadderDown, bodyPart);
        actor.sendAnimationInput(Hide, LegsPart);
        // Climbing sets the animation speed only while no recovery duration runs.
        if (!(actor.animationRecoveryDuration > 0.0f))
            actor.animationSpeed = climbSpeed != 0.0f ? ClimbAnimationSpeed : 0.0f;
    }

    // Senses run only for actors with a machine that stand and move sideways.
    if (actor.behaviorMachine && actor.groundState != 0 && !nearlyZero(actor.physicalObject.velocity.x)) {
        feelEdge(objects, actor);
        feelNeighbours(objects, actor);
    }
    actor.jumpPressed = false;
    actor.moveVector = fpVector2();
}

void ObjectPhysics::updateCamera(GameObjectSimulator& objects, float step) { zor::updateCamera(objects.world(), step); }

// groundSpeed remembers the run: while running on the ground it is |vx| clamped between walkSpeed
// and maxRunSpeed. After run is let go it sinks by RunCapFallRate per second while above
// walkSpeed. The cap is walkSpeed, or groundSpeed if that is higher, times 1.1 in the air.
// Example: walk 100, a run at 180 with max 200 gives groundSpeed 180 and an air cap of 198.
// Definitions that do not check the ground are capped at walkSpeed, and a cap of 0 or less caps
// nothing.
void ObjectPhysics::capRunningSpeed(GameObjectSimulator& objects, ActorObject& actor, float step) {
    const ActorDefinition& definition = actor.definition();
    fpVector2& velocity = actor.physicalObject.velocity;
    float limit = definition.walkSpeed;
    if (definition.checkOnGround) {
        const float maxRunSpeed = objects.settings().maxRunSpeed;
        if (actor.running && actor.groundState != 0)
            actor.groundSpeed = std::min(std::max(std::fabs(velocity.x), definition.walkSpeed), maxRunSpeed);
        else if (!actor.running && actor.groundSpeed > definition.walkSpeed)
            actor.groundSpeed -= RunCapFallRate * step;
        if (actor.groundSpeed > definition.walkSpeed) limit = actor.groundSpeed;
        if (actor.groundState == 0) limit *= AirCapFactor;
    }
    if (limit > 0.0f && std::fabs(velocity.x) > limit) velocity.x = std::copysign(limit, velocity.x);
}

void ObjectPhysics::holdOnLadderTop(GameObjectSimulator& objects, ActorObject& actor) {
    const auto& bodies = actor.physicalObject.bodies();
    if (bodies.empty()) return;
    fpRect reach = bodies.front().getBounds();
    reach.h += LadderTopReach;
    PhysicalObject* ladder = objects.physics()->findNearestOverlap(reach, CollisionGroup::Ladders);
    if (!ladder) return;
    const float top = ladder->getBounds().y;
    const fpVector2 position = actor.getPosition();
    // Only a top lying below the feet within reach moves the feet down onto it. Upward speed is
    // removed, and groundState 2 counts as grounded wherever these checks test for non-zero.
    if (!(top > position.y)) return;
    actor.setPosition({position.x, top});
    actor.physicalObject.velocity.y = std::max(actor.physicalObject.velocity.y, 0.0f);
    actor.groundState = 2;
}

// Down held keeps a climber on the lowest rung of the ladders he holds: where their foot
// hangs over a drop, carried on past it he would fall off into the drop. A floor under the
// foot stops him there anyway, and a ladder going on below reaches into his body before his
// feet pass the foot of the one above.
void ObjectPhysics::holdOnLadderFoot(GameObjectSimulator& objects, ActorObject& actor) {
    const auto& bodies = actor.physicalObject.bodies();
    // Acts only while the climber moves down.
    if (bodies.empty() || !(actor.physicalObject.velocity.y > 0.0f)) return;
    const PhysicalObject* ladder = lowestLadder(*objects.physics(), bodies.front().getBounds(), m_found);
    if (!ladder) return;
    const float foot = ladder->getBounds().bottom();
    const fpVector2 position = actor.getPosition();
    // Feet past the lowest ladder's foot are set back onto it and stopped.
    if (!(position.y > foot)) return;
    actor.setPosition({position.x, foot});
    actor.physicalObject.velocity.y = 0.0f;
}

void ObjectPhysics::feelEdge(GameObjectSimulator& objects, ActorObject& actor) {
    if (actor.edgeTimer > 0.0f || actor.physicalObject.bodies().empty()) return;
    actor.edgeTimer += EdgePeriod;
    const fpRect bounds = actor.physicalObject.bodies().front().getBounds();
    // The probe leads on the left when vx ≤ 0. It is a 1×1 px box 4 px out and 4 px below the
    // body, and no ground in it posts "atEdge".
    const float x = actor.physicalObject.velocity.x <= 0.0f ? bounds.x - EdgeProbeDistance
                                                             : bounds.x + bounds.w + EdgeProbeDistance;
    const fpRect probe(x, bounds.y + bounds.h + EdgeProbeDistance, 1.0f, 1.0f);
    if (!objects.physics()->testRect(probe, EdgeGroundMask)) postToMachine(actor, "atEdge");
}

void ObjectPhysics::feelNeighbours(GameObjectSimulator& objects, ActorObject& actor) {
    if (actor.meetTimer > 0.0f || actor.physicalObject.bodies().empty()) return;
    // A runner looks further ahead, and more often.
    const float width = actor.runHeld ? 8.0f : 1.0f;
    actor.meetTimer += actor.runHeld ? 0.1f : 0.2f;
    const fpRect bounds = actor.physicalObject.bodies().front().getBounds();
    // The strip overlaps the body by 1 px on its leading side: a body at x 100 with width 20,
    // running right, probes 119 to 127.
    const float x = actor.physicalObject.velocity.x <= 0.0f ? bounds.x - width + 1.0f : bounds.x + bounds.w - 1.0f;
    m_found.clear();
    objects.physics()->queryRect(fpRect(x, bounds.y, width, bounds.h), MeetingMask, m_found);
    const std::uint32_t enemies = actor.definition().enemies;
    for (PhysicalObject* found : m_found) {
        Entity* owner = found->ownerEntity;
        // Every other game object found posts "metSomeone", preceded by "metEnemy" when it is an
        // actor whose ally group shares a bit with this actor's enemies. Each found body posts
        // again, so two neighbours post twice.
        if (!owner || owner == &actor || owner->type() != EntityType::GameObject) continue;
        const auto& other = static_cast<const GameObject&>(*owner);
        if (other.kind() == GameObjectKind::Actor &&
            (static_cast<const ActorObject&>(other).definition().allyGroup & enemies) != 0)
            postToMachine(actor, "metEnemy");
        postToMachine(actor, "metSomeone");
    }
}

} // namespace zor
