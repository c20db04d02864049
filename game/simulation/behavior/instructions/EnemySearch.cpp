#include "game/simulation/behavior/instructions/EnemySearch.h"

#include "game/simulation/behavior/BehaviorData.h"
#include "game/simulation/behavior/instructions/InstructionSupport.h"

#include "game/definitions/NameEnumerations.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/BehaviorMachine.h"
#include "game/world/physics/PhysicsSystem.h"

#include "Framework/core/math/Angle.h"

#include <cmath>
#include <vector>

namespace zor {

namespace {

const MachineInput FoundEnemy("foundEnemy");
const MachineInput NotFoundEnemy("notFoundEnemy");

// Shared by every actor; emptied before each query.
std::vector<PhysicalObject*>& foundBodies() {
    static std::vector<PhysicalObject*> found;
    return found;
}

const ActorObject* actorOwning(const PhysicalObject& body) {
    const Entity* owner = body.ownerEntity;
    if (!owner || owner->type() != EntityType::GameObject) return nullptr;
    const auto* object = static_cast<const GameObject*>(owner);
    return object->kind() == GameObjectKind::Actor ? static_cast<const ActorObject*>(object) : nullptr;
}

bool isCannon(const ActorObject& actor) { return !actor.definition().cannonName.empty(); }

fpVector2 boundsCentre(const GameObject& object) {
    const fpRect bounds = firstBodyBounds(object);
    return {bounds.x + bounds.w / 2.0f, bounds.y + bounds.h / 2.0f};
}

bool mayTarget(const ActorObject& actor, const ActorObject& candidate) {
    const ActorDefinition& definition = actor.definition();
    if ((candidate.definition().allyGroup & definition.enemies) == 0) return false;
    if (definition.seenBeforeAttackCheck && !actor.hasBeenSeen && !candidate.hasBeenSeen) return false;
    return candidate.busyFlags == 0;
}

// Where the search looks from and what it may take.
struct Search {
    const ActorObject& actor;
    const fpRect& rect;
    bool cannon;
    fpVector2 origin;
    float facingAngle;
    float arc;

    // The candidate's squared distance from the origin; false when it may not be taken.
    bool distanceTo(const ActorObject& candidate, float& squared) const {
        if (!mayTarget(actor, candidate)) return false;
        const fpVector2 d = boundsCentre(candidate) - origin;
        if (cannon && !angleInArc(std::atan2(d.y, d.x), facingAngle, arc)) return false;
        squared = d.x * d.x + d.y * d.y;
        return true;
    }
};

// The nearest in the order of the physics query, whose first found keeps a tie.
const ActorObject* nearestByQuery(const Search& search, PhysicsSystem& physics) {
    std::vector<PhysicalObject*>& found = foundBodies();
    found.clear();
    physics.queryBodies(search.rect, CollisionGroup::Actors, found);
    const ActorObject* nearest = nullptr;
    float nearestSquared = 0.0f;
    for (const PhysicalObject* body : found) {
        const ActorObject* candidate = actorOwning(*body);
        float squared = 0.0f;
        if (!candidate || !search.distanceTo(*candidate, squared)) continue;
        if (!nearest || squared < nearestSquared) {
            nearest = candidate;
            nearestSquared = squared;
        }
    }
    return nearest;
}

// The same answer from the actors of the enemies' ally groups alone, without walking the
// bodies of a crowd of allies in the rectangle. False when the answer hangs on the query's
// order: two or more at the least distance, or a distance that is no number.
bool nearestByAllyGroup(const Search& search, const World& world, const PhysicsSystem& physics,
                        const ActorObject*& nearest) {
    const std::uint32_t enemies = search.actor.definition().enemies;
    nearest = nullptr;
    float nearestSquared = 0.0f;
    bool tied = false;
    for (const auto& [id, candidate] : world.actors()) {
        if ((candidate->definition().allyGroup & enemies) == 0) continue;
        if (!physics.queryFinds(candidate->physicalObject, search.rect, CollisionGroup::Actors)) continue;
        float squared = 0.0f;
        if (!search.distanceTo(*candidate, squared)) continue;
        if (std::isnan(squared)) return false;
        if (!nearest || squared < nearestSquared) {
            nearest = candidate;
            nearestSquared = squared;
            tied = false;
        } else if (squared == nearestSquared) {
            tied = true;
        }
    }
    return !tied;
}

} // namespace

MachineInstruction findEnemyInRect(ActorObject& actor, BehaviorData& data, const fpRect& rect) {
    const bool cannon = isCannon(actor);
    const fpVector2 origin = cannon ? actor.getPosition() + actor.projectileSpawnOffset() : boundsCentre(actor);
    const Search search{actor, rect, cannon, origin, std::atan2(actor.facing.y, actor.facing.x),
                        actor.definition().cannonMaximumAngle};
    const ActorObject* nearest = nullptr;
    if (data.physics && !(data.world && nearestByAllyGroup(search, *data.world, *data.physics, nearest)))
        nearest = nearestByQuery(search, *data.physics);
    actor.targetId = nearest ? nearest->id() : 0;
    post(actor, nearest ? FoundEnemy : NotFoundEnemy);
    return MachineInstruction::Finished;
}

} // namespace zor
