/*
 * Ladder, walking, running, wall-slide, landing and friction rules for actors, each called per
 * step with a shared ObjectStepContext. updateLadder decides when an actor takes hold of a ladder
 * and when it lets go. While climbing, updateWalking sets the velocity directly and zeroes gravity
 * through the context; otherwise it drives horizontal velocity or acceleration from moveVector.
 * Effects and sounds come from the definition or from the material under the feet, and are spawned
 * into the World or queued as its sound requests. Footstep and ladder sounds go only to the
 * player, and only when footstepRequest is set; they clear the flag.
 */
#include "game/simulation/movement/MovementRules.h"

#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/ObjectStepContext.h"
#include "game/simulation/Simulator.h"
#include "game/simulation/audio/GameAudio.h"

#include "game/definitions/MaterialDefinition.h"
#include "game/definitions/NameEnumerations.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/EffectObject.h"
#include "game/world/level/TileAccess.h"
#include "game/world/physics/PhysicsSystem.h"

#include "Framework/core/math/Randomizer.h"

#include <cmath>
#include <optional>

namespace zor {

namespace {

// Multiplied by moveVector.y, so a full push climbs at 175 px/s, with positive values going down.
constexpr float ClimbSpeed = 175.0f;  // px/s
// Once climbing, the actor keeps hold only while the ladder's x is within this distance of his.
constexpr float LadderReach = 11.0f;  // px from the ladder's middle
constexpr float LadderSlideTime = 0.1f;
// The next three factors scale walkAcceleration. Pushing against the current velocity gives x4,
// being above walkSpeed gives x0.19, above 0.6 of it gives x0.4, and anything else gives x1.
// Example: with walkSpeed 200, moving at 150 and pushing the same way gives 0.4.
constexpr float TurnFactor = 4.0f;
constexpr float OverSpeedFactor = 0.19f;
constexpr float NearSpeedFactor = 0.4f;
constexpr float RunPuffScale = 1.5f;
constexpr float HalfPi = 1.57079633f;

void queueCue(World& world, const ActorObject& actor, const std::string& cue) {
    world.soundRequests.push_back(SoundRequest{cue, actor.getPosition(), 1.0f});
}

// Compares identity with the World's player pointer.
bool isPlayer(GameObjectSimulator& objects, const ActorObject& actor) { return &actor == objects.world().player(); }

fpVector2 turnedToFacing(const fpVector2& offset, const ActorObject& actor) {
    return {actor.facing.x < 0.0f ? -offset.x : offset.x, offset.y};
}

// Mirroring negates the spawned effect's scaleX. A failed spawn is ignored.
void spawnMirrored(World& world, const std::string& effect, const fpVector2& position, bool mirrored, float scale) {
    EffectObject* spawned = world.spawnEffect(effect, position, 0.0f, scale);
    if (spawned && mirrored) spawned->scaleX = -spawned->scaleX;
}

// The cell under the actor's feet.
const MaterialDefinition* materialUnder(const World& world, const ActorObject& actor, bool& registered) {
    // With no level there is no material. Otherwise the row one cell below the position is read,
    // since the position sits at the feet; tileMaterialDefinition sets registered.
    if (!world.level) return nullptr;
    const fpVector2 position = actor.getPosition();
    return &tileMaterialDefinition(*world.level, truncatedCell(position.x), truncatedCell(position.y) + 1,
                                   &registered);
}

void stepFootsteps(GameObjectSimulator& objects, ActorObject& actor) {
    // For anyone but the player the request is left set.
    if (!actor.footstepRequest || !isPlayer(objects, actor)) return;
    actor.footstepRequest = false;
    World& world = objects.world();
    bool registered = false;
    const MaterialDefinition* material = materialUnder(world, actor, registered);
    if (material && registered) {
        // A run at or above maxRunSpeed raises the puff to 1.5 times its size.
        const bool fast = actor.running && actor.groundSpeed >= objects.settings().maxRunSpeed;
        if (!material->walkEffect.empty())
            spawnMirrored(world, material->walkEffect, actor.getPosition(), actor.moveVector.x < 0.0f,
                          fast ? RunPuffScale : 1.0f);
        if (!material->walkSound.empty()) queueCue(world, actor, material->walkSound);
        return;
    }
    // Where the tile material gives nothing, an actor being stood on gives its definition's
    // walkOnSound.
    const GameObject* ground = actor.standingOnId != 0 ? world.findGameObject(actor.standingOnId) : nullptr;
    if (ground && ground->kind() == GameObjectKind::Actor) {
        const std::string& sound = static_cast<const ActorObject*>(ground)->definition().walkOnSound;
        if (!sound.empty()) queueCue(world, actor, sound);
    }
}

// The highest top of the ladders the body overlaps; none for none. `found` is scratch.
std::optional<float> highestLadderTop(PhysicsSystem& physics, const fpRect& body, std::vector<PhysicalObject*>& found) {
    // Cleared first so callers can reuse one scratch vector. The highest top is the smallest y,
    // because down is positive.
    found.clear();
    physics.queryRect(body, CollisionGroup::Ladders, found);
    std::optional<float> top;
    for (const PhysicalObject* ladder : found)
        if (!top || ladder->getBounds().y < *top) top = ladder->getBounds().y;
    return top;
}

// A climber who lets go within the top cell of the ladders he holds leaves from their top,
// as from the ground: a jump there rises as high as from the top, and the direction pressed
// before Space, toward a floor a cell above his feet, no longer drops him down the ladder
// he is still inside. Where a ceiling keeps him from the top he leaves from where he is.
// The slide up shows over a moment, as taking hold of a ladder does.
void standOnTopWithinACell(PhysicsSystem& physics, ActorObject& actor, const fpRect& body,
                           std::vector<PhysicalObject*>& found) {
    const std::optional<float> top = highestLadderTop(physics, body, found);
    const fpVector2 position = actor.getPosition();
    // The feet must be below the top by less than TileSize. Feet at or above the top, or a full
    // cell below it, leave the actor where he is.
    if (!top || !(position.y > *top) || position.y - *top >= TileSize) return;
    const float rise = position.y - *top;
    constexpr float Clearance = 0.5f;  // edges that only touch are no obstacle
    // The body is moved up by rise and shrunk by 0.5 on each side, so tiles that only touch it do
    // not block the move.
    const fpRect raised(body.x + Clearance, body.y - rise + Clearance, body.w - 2.0f * Clearance,
                        body.h - 2.0f * Clearance);
    if (physics.testRect(raised, CollisionGroup::Tiles)) return;
    actor.setPosition({position.x, *top});
    // The offset holds old minus new position, so he is drawn where he was and slides to the top
    // over LadderSlideTime.
    actor.timedOffset = position - actor.getPosition();
    actor.timedOffsetRemaining = LadderSlideTime;
    actor.timedOffsetDuration = LadderSlideTime;
    actor.physicalObject.velocity.y = 0.0f;
    actor.groundState = 2;
    // Above the ladder now: its top carries him.
    actor.ladderId = 0;
}

} // namespace

void updateLadder(GameObjectSimulator& objects, ActorObject& actor, ObjectStepContext& context,
                  std::vector<PhysicalObject*>& found) {
    PhysicsSystem* physics = objects.physics();
    if (!physics || actor.physicalObject.bodies().empty()) return;
    fpRect bounds = actor.physicalObject.bodies().front().getBounds();
    // Pushing down while groundState is 2 stretches the body 1 px, so a ladder starting just under
    // the feet is found.
    if (actor.moveVector.y > 0.0f && actor.groundState == 2) bounds.h += 1.0f;
    const PhysicalObject* ladder = physics->findNearestOverlap(bounds, CollisionGroup::Ladders);
    // Ladders with no owner entity, or moving vertically, count as none.
    actor.ladderId = ladder && ladder->ownerEntity && ladder->velocity.y == 0.0f ? ladder->ownerEntity->id() : 0;
    const fpVector2 position = actor.getPosition();
    const bool aligned = ladder && std::fabs(ladder->position().x - position.x) < LadderReach;

    const float push = actor.moveVector.y;
    const float climbSpeed = actor.physicalObject.velocity.y;
    // Up always asks for the ladder, and down does unless groundState is 1. After letting go, a
    // push the same way as climbDirection does not take hold again unless the vertical velocity
    // runs against it or downPressed or upPressed is set. So after jumping off upward, holding up
    // grabs again only once he falls.
    const bool wantsLadder = !actor.chargedJumpActive && (push < 0.0f || (push > 0.0f && actor.groundState != 1)) &&
                             (actor.climbDirection * push <= 0.0f || climbSpeed * actor.climbDirection < 0.0f ||
                              actor.downPressed || actor.upPressed);
    if (actor.climbing == 0) {
        // Taken hold of wherever the body overlaps the ladder, as far as the climb prompt
        // shows, and drawn onto its middle: the reach kept once climbing is narrower.
        if (actor.ladderId != 0 && wantsLadder && actor.moveVector.x == 0.0f) {
            actor.climbing = 1;
            actor.setPosition({ladder->position().x, position.y});
            actor.timedOffset = position - actor.getPosition();
            actor.timedOffsetRemaining = LadderSlideTime;
            actor.timedOffsetDuration = LadderSlideTime;
        }
        return;
    }
    // He keeps hold only while airborne or on the ground last step, still overlapping an aligned
    // ladder, and with no side key or jump. A climber who has just landed lets go.
    const bool stays = (actor.groundState == 0 || context.previousGround != 0) && actor.ladderId != 0 && aligned &&
                       actor.moveVector.x == 0.0f && !actor.jumpPressed;
    if (stays) return;
    // Let go of by a key (Space with Down only lets go, down the ladder).
    if (actor.ladderId != 0 && (actor.moveVector.x != 0.0f || actor.jumpPressed) && push <= 0.0f)
        standOnTopWithinACell(*physics, actor, bounds, found);
    actor.climbing = 0;
    // A side key steps off at walking speed: where the ladder ends against a low ceiling the
    // feet hang a few pixels over the floor beside, and a step from a standstill falls past
    // its edge.
    if (actor.moveVector.x != 0.0f)
        actor.physicalObject.velocity.x = actor.definition().walkSpeed * actor.moveVector.x;
    // climbDirection records how he left: 0 without a jump, and +1 for a jump with down, whose
    // jump is cancelled. It feeds wantsLadder on later steps.
    if (!actor.jumpPressed) {
        actor.climbDirection = 0.0f;
    } else if (push > 0.0f) {
        // Jumping while pushing down only lets go.
        actor.jumpPressed = false;
        actor.climbDirection = 1.0f;
    } else {
        // A jump up leaves with climbDirection -1. groundState 2 lets the jump start as from the
        // ground.
        actor.climbDirection = -1.0f;
        actor.groundState = 2;
    }
}

bool goesThroughLadder(const ActorObject& actor, const ActorObject& ladder) {
    // A climbing actor passes through every ladder actor; otherwise he passes only through the one
    // he holds.
    return actor.climbing != 0 || actor.ladderId == ladder.id();
}

const PhysicalObject* lowestLadder(PhysicsSystem& physics, const fpRect& body, std::vector<PhysicalObject*>& found) {
    found.clear();
    physics.queryRect(body, CollisionGroup::Ladders, found);
    const PhysicalObject* lowest = nullptr;
    for (const PhysicalObject* ladder : found)
        if (!lowest || ladder->getBounds().bottom() > lowest->getBounds().bottom()) lowest = ladder;
    return lowest;
}

void updateWalking(GameObjectSimulator& objects, ActorObject& actor, ObjectStepContext& context) {
    const ActorDefinition& definition = actor.definition();
    PhysicalObject& body = actor.physicalObject;
    if (actor.climbing != 0) {
        // Horizontal speed is zeroed and acceleration cleared, so only the climb push moves him.
        body.velocity = {0.0f, actor.moveVector.y * ClimbSpeed};
        body.acceleration = {};
        context.gravityScale = 0.0f;
        if (actor.footstepRequest && isPlayer(objects, actor)) {
            actor.footstepRequest = false;
            if (!definition.ladderSound.empty()) queueCue(objects.world(), actor, definition.ladderSound);
        }
        return;
    }
    const float walkSpeed = definition.walkSpeed;
    // Without acceleration the velocity follows the push at once. A walkSpeed of zero gives no
    // horizontal control in either branch.
    if (definition.walkAcceleration <= 0.0f) {
        if (walkSpeed > 0.0f) body.velocity.x = walkSpeed * actor.moveVector.x;
    } else if (walkSpeed > 0.0f) {
        const float vx = body.velocity.x;
        float factor = 1.0f;
        if (vx != 0.0f && actor.moveVector.x != 0.0f && (vx > 0.0f) != (actor.moveVector.x > 0.0f))
            factor = TurnFactor;
        else if (std::fabs(vx) > walkSpeed)
            factor = OverSpeedFactor;
        else if (std::fabs(vx) > 0.6f * walkSpeed)
            factor = NearSpeedFactor;
        body.acceleration.x = definition.walkAcceleration * actor.moveVector.x * factor;
    }

    // The timer runs only at full run. updateRunning reloads it when the run stops, so the first
    // puff waits a full period, and += carries any overshoot.
    if (actor.running && actor.groundSpeed >= objects.settings().maxRunSpeed && !definition.runningEffect.empty()) {
        actor.runningEffectTimer -= context.step;
        if (actor.runningEffectTimer <= 0.0f) {
            actor.runningEffectTimer += definition.runningEffectFrequency;
            spawnMirrored(objects.world(), definition.runningEffect,
                          actor.getPosition() + turnedToFacing(definition.runningEffectOffset, actor),
                          actor.moveVector.x < 0.0f, 1.0f);
        }
    }
    stepFootsteps(objects, actor);
}

void updateRunning(ActorObject& actor) {
    const ActorDefinition& definition = actor.definition();
    const bool onGround = actor.groundState != 0;
    // A run starts only on the ground with runHeld and enableRun. In the air, or with run
    // disabled, holding run keeps the current state unless he is on a wall or a ladder.
    if (onGround && actor.runHeld && definition.enableRun) {
        actor.running = true;
    } else if ((!onGround || !definition.enableRun) && actor.runHeld && actor.wallSide == 0 && actor.climbing == 0) {
        // A run keeps going through the air.
    } else {
        actor.running = false;
        actor.runningEffectTimer = definition.runningEffectFrequency;
    }
}

void updateWallSlide(GameObjectSimulator& objects, ActorObject& actor, float step) {
    const ActorDefinition& definition = actor.definition();
    if (actor.wallSide == 0) {
        // Leaving the wall stops the slide sound once and reloads the effect timer for the next
        // slide.
        if (actor.slideSound != 0) {
            objects.owner().audio().stop(actor.slideSound);
            actor.slideSound = 0;
            actor.slideEffectTimer = definition.slideEffectFrequency;
        }
        return;
    }
    if (actor.physicalObject.bodies().empty()) return;
    const fpRect bounds = actor.physicalObject.bodies().front().getBounds();
    const bool wallOnLeft = actor.wallSide == 1;
    // The point on the body's wall-side edge at mid height, where puffs and slide effects appear.
    const fpVector2 edge(wallOnLeft ? bounds.x : bounds.x + bounds.w, bounds.y + bounds.h / 2.0f);
    const float rotation = wallOnLeft ? HalfPi : 3.0f * HalfPi;
    World& world = objects.world();
    // A wall jump puts a land_puff at the wall and skips the slide effects for that step.
    if (actor.jumpPressed) {
        world.spawnEffect("land_puff", edge, rotation, 1.0f);
        return;
    }
    // Slide effects run only while moving down, that is, with positive vertical velocity.
    if (definition.slideEffect.empty() || !(actor.physicalObject.velocity.y > 0.0f)) return;
    actor.slideEffectTimer -= step;
    if (actor.slideEffectTimer > 0.0f) return;
    actor.slideEffectTimer += definition.slideEffectFrequency;
    const fpVector2 spread = definition.slideEffectRandomOffset;
    Randomizer& random = world.random();
    const float dx = random.nextFloatRange(-spread.x, spread.x);
    const float dy = random.nextFloatRange(-spread.y, spread.y);
    world.spawnEffect(definition.slideEffect, edge + fpVector2(dx, dy), rotation, 1.0f);
    // The slide sound is started once and its handle kept until the wall is left.
    if (actor.slideSound == 0 && !definition.slideSound.empty())
        actor.slideSound = objects.owner().audio().playCue(definition.slideSound, 1.0f, 1.0f, std::nullopt, true);
}

void showLandingEffect(GameObjectSimulator& objects, const ActorObject& actor, const ObjectStepContext& context) {
    // Shown only on the step where groundState turns nonzero after previousGround was 0, and never
    // in a pool or liquid.
    if (actor.groundState == 0 || context.previousGround != 0 || actor.poolId != 0 || actor.liquidState != 0) return;
    bool registered = false;
    const MaterialDefinition* material = materialUnder(objects.world(), actor, registered);
    if (material && registered && !material->landEffect.empty())
        objects.world().spawnEffect(material->landEffect, actor.getPosition(), 0.0f, 1.0f);
}

void countJumps(ActorObject& actor) {
    if (actor.groundState == 0 && actor.poolId == 0 && actor.climbing == 0) {
        // Walking off a ledge counts as the first jump.
        if (actor.jumpCount == 0) actor.jumpCount = 1;
    } else {
        // Any ground, pool or ladder resets the count and ends the double jump.
        actor.jumpCount = 0;
        actor.doubleJumpActive = false;
    }
}

void applyFriction(ActorObject& actor) {
    const ActorDefinition& definition = actor.definition();
    PhysicalObject& body = actor.physicalObject;
    const bool pushing = actor.moveVector.x != 0.0f || actor.knockbackTime > 0.0f;
    // A live actor pushing or being knocked back gets no ground friction, so friction does not
    // brake its own walk. Wall friction is dropped while rising so a wall jump is not slowed.
    body.groundFriction = actor.isAlive() && pushing ? 0.0f : definition.groundFriction;
    body.wallFriction = body.velocity.y < 0.0f ? 0.0f : definition.wallFriction;
}

} // namespace zor
