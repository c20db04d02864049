#pragma once
// What the action nodes keep of the world objects they are linked to, and how they find
// them again: an entity may be removed while the level runs, so a node keeps its id and
// looks it up at each use, where a removed entity is simply not found.

#include "Framework/core/math/Rect.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zor {

class ActorObject;
class Entity;
class GameObjectSimulator;
class PhysicalObject;
class World;

// The physical object of a shape or a game object; null for any other kind of entity.
PhysicalObject* physicalObjectOf(Entity& entity);
// The body bounds of the linked shape or game object; none when it is gone or has no
// physical object.
std::optional<fpRect> linkedBounds(const World& world, std::int32_t entityId);
fpVector2 centreOf(const fpRect& bounds);

// The live actor of the id; null for 0, a removed entity or another kind.
ActorObject* findActor(const World& world, std::int32_t entityId);
bool isActor(const Entity& entity);

// The actor's behaviour: the name of its machine's current state (empty without a
// machine), and posting an event to it (nothing without one).
const std::string& behaviorStateName(const ActorObject& actor);
void postBehaviorEvent(ActorObject& actor, std::string_view event);
// Wakes the actor: it is stepped in the next step wherever the camera is.
void queueActor(GameObjectSimulator& objects, const ActorObject& actor);

} // namespace zor
