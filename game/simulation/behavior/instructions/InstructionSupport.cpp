/*
 * Implements the helpers that instruction handlers share. Events go straight to the actor's
 * behaviour machine, and named floats are found or created in a map. Geometry and overlap are read
 * from an object's first body, and the player is returned only while alive. The geometry helpers
 * all go through firstBodyBounds, so an object without bodies counts as a zero-size rectangle at
 * its position.
 */
#include "game/simulation/behavior/instructions/InstructionSupport.h"

#include "game/simulation/behavior/BehaviorData.h"

#include "game/world/SharedConstants.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/BehaviorMachine.h"

namespace zor {

void post(ActorObject& actor, std::string_view input) { actor.behaviorMachine->postEvent(input); }

void post(ActorObject& actor, const MachineInput& input) { actor.behaviorMachine->postEvent(input); }

float& namedEntry(std::map<std::string, float, std::less<>>& values, std::string_view name) {
    // The map's comparator is std::less<>, so find takes the string_view as it is. A std::string
    // is built only when the name is new.
    const auto found = values.find(name);
    if (found != values.end()) return found->second;
    return values.emplace(std::string(name), 0.0f).first->second;
}

fpRect firstBodyBounds(const GameObject& object) {
    const auto& bodies = object.physicalObject.bodies();
    if (!bodies.empty()) return bodies.front().getBounds();
    // An object without bodies is a point where it stands.
    const fpVector2 position = object.getPosition();
    return {position.x, position.y, 0.0f, 0.0f};
}

fpVector2 firstBodyCentre(const GameObject& object) {
    const fpRect bounds = firstBodyBounds(object);
    // Bounds of (10, 20, 4, 6) give the centre (12, 23).
    return {bounds.x + bounds.w / 2.0f, bounds.y + bounds.h / 2.0f};
}

bool firstBodiesOverlap(const GameObject& a, const GameObject& b) {
    return rectsOverlap(firstBodyBounds(a), firstBodyBounds(b));
}

ActorObject* playerOf(const BehaviorData& data) {
    ActorObject* player = data.world ? data.world->player() : nullptr;
    // A player that exists but is not alive gives null, the same as no player.
    return player && player->alive() ? player : nullptr;
}

} // namespace zor
