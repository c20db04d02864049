/*
 * Gives the action nodes small lookups over world entities. Each takes an id or an entity and
 * checks its type before casting. It returns null, nothing or an empty value when the entity is
 * gone or of another kind.
 */
#include "game/script/ScriptWorldLinks.h"

#include "game/simulation/GameObjectSimulator.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/BehaviorMachine.h"
#include "game/world/entity/ShapeObject.h"

#include <string>

namespace zor {

PhysicalObject* physicalObjectOf(Entity& entity) {
    // Only shapes and game objects carry a physical object; the cast follows the entity's own type
    // tag.
    switch (entity.type()) {
    case EntityType::Shape: return &static_cast<ShapeObject&>(entity).physicalObject;
    case EntityType::GameObject: return &static_cast<GameObject&>(entity).physicalObject;
    default: return nullptr;
    }
}

std::optional<fpRect> linkedBounds(const World& world, std::int32_t entityId) {
    // Id 0 means no link and is not looked up.
    Entity* entity = entityId != 0 ? world.findEntity(entityId) : nullptr;
    const PhysicalObject* body = entity ? physicalObjectOf(*entity) : nullptr;
    if (!body) return std::nullopt;
    return body->getBounds();
}

// For bounds x 10, y 20, w 100, h 40 the centre is (60, 40).
fpVector2 centreOf(const fpRect& bounds) { return {bounds.x + bounds.w / 2.0f, bounds.y + bounds.h / 2.0f}; }

bool isActor(const Entity& entity) {
    return entity.type() == EntityType::GameObject &&
           static_cast<const GameObject&>(entity).kind() == GameObjectKind::Actor;
}

ActorObject* findActor(const World& world, std::int32_t entityId) {
    GameObject* object = entityId != 0 ? world.findGameObject(entityId) : nullptr;
    if (!object || object->kind() != GameObjectKind::Actor) return nullptr;
    return static_cast<ActorObject*>(object);
}

const std::string& behaviorStateName(const ActorObject& actor) {
    // A static empty string keeps the returned reference valid for an actor without a machine.
    static const std::string none;
    return actor.behaviorMachine ? actor.behaviorMachine->currentStateName() : none;
}

void postBehaviorEvent(ActorObject& actor, std::string_view event) {
    if (actor.behaviorMachine) actor.behaviorMachine->postEvent(event);
}

void queueActor(GameObjectSimulator& objects, const ActorObject& actor) { objects.forceUpdate(actor); }

} // namespace zor
