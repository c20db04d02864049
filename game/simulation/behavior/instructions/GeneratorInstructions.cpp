// The boss's generators: each registers with the boss, stays hidden until the boss calls
// it, shoves aside what lies or stands in its place and appears, and reports its hits and
// its destruction. A destroyed generator stays in the boss's list, hidden and without
// collision, and can be called again.

#include "game/simulation/behavior/instructions/BossInstructions.h"

#include "game/simulation/behavior/BehaviorData.h"
#include "game/simulation/behavior/instructions/BossSupport.h"
#include "game/simulation/behavior/instructions/InstructionSupport.h"

#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/BehaviorMachine.h"
#include "game/world/physics/PhysicsSystem.h"
#include "game/definitions/NameEnumerations.h"

#include <cstdint>
#include <vector>

namespace zor {

namespace {

// A generator this many hit points or more below its full ones is destroyed: six strikes
// of the pick a miner has by the vault, where eleven wore players down while the crawlers
// and lasers kept coming.
constexpr float GeneratorToughness = 6.0f;
// Where nothing is shoved: into rock or out of the level.
constexpr std::uint32_t ShoveBlockingMask = CollisionGroup::Tiles | CollisionGroup::Bounds;

void hide(ActorObject& generator) {
    generator.visible = false;
    generator.physicalObject.collidable = false;
}

// The ground an object sweeps when shoved by `shift`: its way beside where it stands, up to
// and with where it lands. Where it stands is left out, so a thing that leans into rock
// may still be shoved away from it.
fpRect shoveWay(const fpRect& bounds, float shift) {
    if (shift < 0.0f) return fpRect(bounds.x + shift, bounds.y, -shift, bounds.h);
    return fpRect(bounds.x + bounds.w, bounds.y, shift, bounds.h);
}

// Moves the object sideways, to the nearer side first, until its bounds clear the place;
// false when rock or the level's edge stands on both sides, on the way or where it would
// land: a shove never passes a thing through a wall.
bool shoveAside(GameObject& object, const fpRect& place, PhysicsSystem& physics) {
    const fpRect bounds = object.physicalObject.getBounds();
    const float toLeft = place.x - (bounds.x + bounds.w) - 1.0f;
    const float toRight = place.x + place.w - bounds.x + 1.0f;
    const bool leftFirst = -toLeft <= toRight;
    for (const float shift : {leftFirst ? toLeft : toRight, leftFirst ? toRight : toLeft}) {
        if (physics.testRect(shoveWay(bounds, shift), ShoveBlockingMask)) continue;
        object.setPosition(object.getPosition() + fpVector2(shift, 0.0f));
        return true;
    }
    return false;
}

// Shoves aside everything in the place. Whatever lay there (a shard a full pouch cannot
// take, the spark a destroyed generator leaves, a crawler, the miner) would otherwise keep
// the generator from appearing, and the field from ever falling again.
void clearPlace(const ActorObject& generator, const fpRect& place, PhysicsSystem& physics) {
    std::vector<PhysicalObject*> occupants;
    physics.queryRect(place, CollisionGroup::Occupants, occupants);
    for (PhysicalObject* occupant : occupants) {
        Entity* owner = occupant->ownerEntity;
        if (!owner || owner == &generator || owner->type() != EntityType::GameObject) continue;
        shoveAside(static_cast<GameObject&>(*owner), place, physics);
    }
}

} // namespace

// Waits (kept updated although hidden) until the boss has claimed its id.
MachineInstruction generatorSetup(ActorObject& generator, BehaviorData& data) {
    generator.updateOnce = true;
    if (data.firstStep) hide(generator);
    ActorObject* boss = bossOf(data);
    if (!boss) return MachineInstruction::Running;
    boss->ownedEntityIds.push_back(generator.id());
    post(generator, "done");
    return MachineInstruction::Finished;
}

// Appears in the step after its place is cleared; only what rock or the level's edge holds
// on both sides of the place keeps it waiting.
MachineInstruction generatorActivation(ActorObject& generator, BehaviorData& data) {
    const fpRect place = firstBodyBounds(generator);
    if (data.physics && data.physics->testRect(place, CollisionGroup::Occupants)) {
        clearPlace(generator, place, *data.physics);
        generator.updateOnce = true;
        return MachineInstruction::Running;
    }
    generator.hitPoints = generator.definition().hitPoints;
    generator.physicalObject.collidable = true;
    generator.visible = true;
    data.world->spawnEffect("explosion_egg_small", firstBodyCentre(generator), 0.0f, 1.0f);
    post(generator, "done");
    return MachineInstruction::Finished;
}

// Without a live boss the generator still answers for itself; nobody hears the report.
MachineInstruction generatorCheckDamage(ActorObject& generator, BehaviorData& data) {
    ActorObject* boss = bossOf(data);
    if (generator.hitPoints > generator.definition().hitPoints - GeneratorToughness) {
        if (boss && boss->behaviorMachine) post(*boss, "generatorAttacked");
        post(generator, "false");
        return MachineInstruction::Finished;
    }
    hide(generator);
    generator.updateOnce = true;
    World& world = *data.world;
    const fpVector2 centre = firstBodyCentre(generator);
    world.spawnEffect("generator_explosion", centre, 0.0f, 1.0f);
    if (boss) {
        if (boss->behaviorMachine) post(*boss, "generatorDestroyed");
        boss->sendAnimationInput("doneShooting", BossPart::Eye);
    }
    world.spawnResource("refill_all", centre, -1.0f);
    post(generator, "true");
    return MachineInstruction::Finished;
}

} // namespace zor
