/*
 * Copies a game object's definition into its physics state and collision body. For actors it also
 * creates the animation-part machines and staggered timers. setupGameObject works in a fixed
 * order: physics parameters, facing clean-up, the turned collision rectangle, the body, sleep and
 * wake settings, and last the actor set-up, which draws from the caller's randomizer.
 */
#include "game/world/entity/GameObjectSetup.h"

#include "game/world/entity/ActorObject.h"
#include "game/world/entity/BehaviorMachine.h"

#include "game/definitions/MachineTables.h"

#include "Framework/core/math/Randomizer.h"
#include "game/definitions/NameEnumerations.h"

#include <cmath>
#include <utility>

namespace zor {

namespace {

constexpr float FacingSnap = 0.001f;
constexpr const char* PlayerLegsAnimation = "PlayerLegs";
constexpr const char* PlayerLegsPart = "legs";

fpRect collisionRectangle(const GameObjectDefinition& definition, const fpVector2& facing) {
    const fpRect box = definition.collisionBox;
    // Any facing other than (1, 0) turns the box, but only when the definition can rotate.
    const bool turned = std::fabs(facing.x - 1.0f) >= 0.00001f || std::fabs(facing.y) >= 0.00001f;
    if (!turned || !definition.canRotate) return box;
    const float angle = facing.angle();
    fpVector2 first(box.x, box.y);
    fpVector2 second(box.x + box.w, box.y + box.h);
    // Only two corners are turned, and the result spans them. For example, box (0, 0, 10, 4)
    // facing (-1, 0) has angle π, so the corners become (0, 0) and (-10, -4).
    first.rotate(angle);
    second.rotate(angle);
    fpRect rectangle = fpRect::fromPoints(first, second);
    if (definition.roundPosition)
        rectangle = fpRect(std::round(rectangle.x), std::round(rectangle.y), std::round(rectangle.w),
                           std::round(rectangle.h));
    return rectangle;
}

// The table may hold an empty entry for a name it knows but could not compile.
void addAnimationPart(ActorObject& actor, const std::string& animation, const std::string& part) {
    const MachineTable& table = animationMachineTable();
    const auto found = table.find(animation);
    // When the table lacks the name or holds an empty entry, no part entry is made at all.
    if (found == table.end() || !found->second) return;
    actor.animationParts[part].machine = makeBehaviorMachine(found->second);
}

// A value between a quarter of `time` and all of it.
float randomStart(float time, Randomizer& random) {
    // For example, with time 4 the result is 1 + 3 × r, so the start lies between 1 and 4.
    return 0.25f * time + (time - 0.25f * time) * random.nextFloat();
}

void setupActor(ActorObject& actor, Randomizer& random) {
    const ActorDefinition& definition = actor.definition();
    actor.activatesBarrels = definition.activatesBarrels;
    if (!definition.animation.empty()) addAnimationPart(actor, definition.animation, definition.animationState);
    // The player gets a second part, legs, alongside its main animation.
    if (definition.specialType == SpecialType::Player) addAnimationPart(actor, PlayerLegsAnimation, PlayerLegsPart);
    // Started apart so that actors of one kind do not probe, beat or call in step; the
    // order of the draws is part of a seeded game's course.
    actor.edgeTimer = 0.1f + 0.1f * random.nextFloat();
    // Edge probes start 0.1 to 0.2 s in; meeting probes and the random countdown start 0.1 to 0.5
    // s in.
    actor.meetTimer = 0.1f + 0.4f * random.nextFloat();
    actor.randomCountdown = 0.1f + 0.4f * random.nextFloat();
    actor.heartbeatCountdown = randomStart(definition.heartbeatTime, random);
    actor.idleSoundCountdown = randomStart(definition.idleSoundTime, random);
    // A cannon aims along its facing, so a facing of (0, 1) gives π/2.
    if (!definition.cannonName.empty()) actor.aimAngle = std::atan2(actor.facing.y, actor.facing.x);
}

} // namespace

void setupGameObject(GameObject& object, Randomizer& random) {
    const GameObjectDefinition& definition = object.gameObjectDefinition();
    PhysicalObject& physics = object.physicalObject;
    physics.linearAirResistance = definition.linearAirResistance;
    physics.quadraticAirResistance = definition.quadraticAirResistance;
    physics.groundFriction = definition.groundFriction;
    physics.wallFriction = definition.wallFriction;
    physics.bounciness = definition.bounciness;
    object.platformCollision = definition.platformCollision;

    // Components under 0.001 are zeroed before the rectangle is built, so a facing like (1,
    // 0.0005) takes the unturned path.
    if (std::fabs(object.facing.x) < FacingSnap) object.facing.x = 0.0f;
    if (std::fabs(object.facing.y) < FacingSnap) object.facing.y = 0.0f;
    const fpRect rectangle = collisionRectangle(definition, object.facing);
    object.roundPosition = definition.roundPosition;

    PhysicalBody body;
    body.group = definition.collisionGroup;
    body.mask = definition.collideAgainst;
    body.sensor = definition.collisionSensor;
    body.shape = new RectShape(rectangle, definition.sweepMove);
    physics.addBody(std::move(body));

    physics.awake = definition.awakeAtStart;
    physics.canSleep = definition.canSleep;
    physics.highQualityIntegration = definition.highQualityIntegration;
    // Only definitions that wake their neighbours on move get a wake mask; all others wake none.
    physics.wakeMask = definition.wakeNeighboursOnMove ? CollisionGroup::RestsOnNeighbours : 0;

    // Actor set-up runs last and only for the actor kind, which the static_cast relies on.
    if (object.kind() == GameObjectKind::Actor) setupActor(static_cast<ActorObject&>(object), random);
}

} // namespace zor
