// The death of an actor: its loot, end effect, sound and projectile, the special kinds,
// and afterwards either the player's losses and body or the counters and removal of
// anyone else.

#include "game/simulation/rules/ObjectLife.h"

#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/GameSession.h"
#include "game/simulation/Simulator.h"
#include "game/simulation/rules/DeathCost.h"
#include "game/simulation/rules/RescueHaul.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/EffectObject.h"
#include "game/world/entity/Projectile.h"
#include "game/world/entity/ResourceObject.h"
#include "game/world/level/Level.h"
#include "game/world/physics/PhysicsSystem.h"
#include "game/world/progress/Amounts.h"

#include "game/definitions/NameEnumerations.h"

#include "Framework/core/log/LogHandler.h"
#include "Framework/core/math/Randomizer.h"
#include "Framework/store/AchievementStore.h"

#include <string>
#include <utility>

namespace zor {

namespace {

constexpr const char* LogSource = "GameObjects";
// The bag's initial impulse; with y pointing down, a negative y sends the bag upward.
constexpr float LootBagHop = -200.0f;
// The dead player's body blocks what collides with wall_enemies and rests on the level.
constexpr std::uint32_t BodyGroup = CollisionGroup::WallEnemies;
constexpr std::uint32_t BodyMask =
    CollisionGroup::HardEnemies | CollisionGroup::Rocks | CollisionGroup::Tiles | CollisionGroup::Bounds;
// Largest distance, in world units, between the player's and the victim's positions at which a
// kill still raises its counter; the test is inclusive.
constexpr float KillCountDistance = 200.0f;
constexpr float GeneratorShakeAmplitude = 8.0f;
constexpr float GeneratorShakeSeconds = 1.5f;
constexpr std::int32_t GeneratorShakeCurve = 4;
// The liquidState value that endOther compares against for the turtle counter.
constexpr std::int32_t WaterLiquid = 1;

// The counters may be raised while a build settles placements on the worker; the store
// belongs to the main thread.
void raiseCounter(GameObjectSimulator& objects, std::string name) {
    // The lambda owns the moved name, so the deferred run keeps it after this function returns;
    // each run adds 1 to the counter.
    objects.owner().mainThreadWork().run([name = std::move(name)] { updateAchievementCounter(1, false, name); });
}

fpVector2 bodyCentre(const ActorObject& actor) {
    // An actor without bodies has no physical centre, so its position is used instead.
    return actor.physicalObject.bodies().empty() ? actor.getPosition() : actor.center();
}

bool isPlayer(const ActorObject& actor) { return actor.definition().specialType == SpecialType::Player; }

// The player's items that drop on death, in a bag that hops up. A bag that cannot be made
// (the definition makes something else, or none exists) leaves the items where they were.
// True when a bag holds them.
bool dropPlayerLoot(World& world, const fpVector2& at) {
    // In a cave nothing drops, matching deathCost, which reports no haul there.
    if (world.level && world.level->isCave) return false;
    InventorySlotList& inventory = world.progress.inventory;
    // The copy is taken before takeDropOnDeath removes the dropping stacks, so a failed spawn can
    // restore the inventory exactly.
    const InventorySlotList before = inventory;
    InventorySlotList dropped = inventory.takeDropOnDeath();
    if (dropped.slots.empty()) return false;
    ResourceObject* bag = world.spawnResource(LootBagName, at, -1.0f);
    if (!bag) {
        inventory = before;
        LogHandler::log(LogHandler::Warning, LogSource,
                        std::string("The resource '") + LootBagName +
                            "' did not make a bag; the player keeps the items that drop on death");
        return false;
    }
    bag->physicalObject.impulse = fpVector2(0.0f, LootBagHop);
    bag->contents = std::move(dropped);
    // Fires only on this path, where the items really left the inventory; the restore path above
    // changes nothing.
    world.inventoryChanged.fireNoArgs();
    return true;
}

void dropLoot(World& world, ActorObject& actor) {
    const fpVector2 at = bodyCentre(actor) + actor.lootOffset;
    if (isPlayer(actor)) {
        // Players never use their definition's drop resources; the flag records whether a bag now
        // holds their haul.
        world.progress.lastDeathLeftHaul = dropPlayerLoot(world, at);
        return;
    }
    const ActorDefinition& definition = actor.definition();
    // goodLoot has already been rolled by killActor from goodDropChance before this call.
    const std::string& drop = actor.goodLoot ? definition.goodDropResource : definition.dropResource;
    if (!drop.empty()) world.spawnResource(drop, at, -1.0f);
}

void leaveRemains(GameObjectSimulator& objects, ActorObject& actor) {
    World& world = objects.world();
    const ActorDefinition& definition = actor.definition();
    if (!definition.endEffect.empty()) {
        EffectObject* effect = world.spawnEffect(
            definition.endEffect, actor.getPosition() + actor.orientOffset(definition.endEffectOffset), 0.0f, 1.0f);
        // Mirrors the effect for an actor facing left, so it matches the actor's orientation.
        if (effect && actor.facing.x < 0.0f) effect->scaleX = -effect->scaleX;
    }
    if (!definition.endSound.empty()) world.soundRequests.push_back({definition.endSound, actor.getPosition(), 1.0f});
    if (!definition.projectileOnDeath.empty())
        world.spawnProjectile(definition.projectileOnDeath, bodyCentre(actor), actor.id());
    if (definition.wakeNeighboursOnDeath && objects.physics() && !actor.physicalObject.bodies().empty()) {
        const fpRect body = actor.physicalObject.bodies().front().getBounds();
        // The wake rectangle is the body grown by one unit on every side: a body at 10,20 sized
        // 16x16 wakes 9,19 sized 18x18, so neighbours touching its edges are included.
        objects.physics()->wakeRect(fpRect(body.x - 1.0f, body.y - 1.0f, body.w + 2.0f, body.h + 2.0f),
                                         CollisionGroup::RestsOnNeighbours);
    }
}

void applySpecialType(GameObjectSimulator& objects, const ActorObject& actor) {
    World& world = objects.world();
    switch (actor.definition().specialType) {
    case SpecialType::Generator: {
        ItemCountMap& items = world.progress.items;
        // Setting the generator's own name to 1 in the items is how progress remembers that this
        // generator is destroyed.
        items.counts[actor.name] = 1;
        world.shakeCamera(GeneratorShakeAmplitude, GeneratorShakeSeconds, GeneratorShakeCurve);
        // The sequence-breaker counter needs both boss barrier items while reached_quellox is
        // still missing.
        if (!hasItemAmount("reached_quellox", items, 1) && hasItemAmount("disable_barrier_boss3", items, 1) &&
            hasItemAmount("disable_barrier_boss2", items, 1))
            raiseCounter(objects, "cntr_sequence_breaker");
        break;
    }
    case SpecialType::Teleporter: {
        const fpVector2 position = actor.getPosition();
        const fpVector2& returnPosition = world.progress.returnPosition;
        // Exact comparison: only a teleporter that stands at the stored return position clears it.
        if (position.x == returnPosition.x && position.y == returnPosition.y) world.clearReturnPoint();
        break;
    }
    default: break;
    }
}

// The dead player stays where it fell, as something the others stand on and bump into.
void leaveBody(GameObjectSimulator& objects, ActorObject& player) {
    PhysicalObject& physical = player.physicalObject;
    PhysicsSystem* physics = objects.physics();
    // The object is taken out of physics before regrouping, then placed again, so physics
    // registers it under the new group and mask.
    if (physics) physics->removeObject(physical);
    physical.regroupBodies(BodyGroup, BodyMask);
    if (physics) {
        physics->placeObject(physical);
        physical.setPosition(physical.position());
    }
    physical.collidable = true;
    // All motion is zeroed, so the body stays exactly where it fell.
    physical.velocity = physical.acceleration = physical.impulse = fpVector2();
}

void endPlayer(GameObjectSimulator& objects, ActorObject& player) {
    World& world = objects.world();
    PlayerProgress& progress = world.progress;
    // Integer halving: 301 cash loses 150 and keeps 151. Debt and cave deaths lose 0, because
    // deathCost charges cash only when it is positive and outside a cave.
    const std::int32_t lostCash = deathCost(progress, world.level && world.level->isCave).cash;
    progress.cash -= lostCash;
    // Deaths are counted only while a game session exists.
    if (GameSession* session = objects.owner().session()) addToAmount(session->currentSlot().deaths, 1);
    world.soundRequests.push_back({"game_over", player.getPosition(), 1.0f});
    leaveBody(objects, player);
    // A fall recovery brings the speed back on its own.
    if (player.animationRecoveryDuration == 0.0f) player.animationSpeed = 1.0f;
    player.charge = 0.0f;
    player.chargeTime = 0.0f;
    player.attackPitchTime = 0.0f;
    player.attackPitchTimer = 0.0f;
    player.sendAnimationInput("death", "legs");
    objects.pushBackRemaining = 0.0f;
    // The game-over box is shown with the same amount that was just subtracted.
    objects.owner().showGameOver(lostCash);
}

void endOther(GameObjectSimulator& objects, ActorObject& actor) {
    World& world = objects.world();
    const ActorDefinition& definition = actor.definition();
    const ActorObject* player = world.player();
    // Only kills near a player count; without one there is nobody to credit.
    if (actor.lastDamageType == DamageType::Normal && player) {
        std::string counter = "cntr_killed_" + definition.name;
        // Only counters that are registered are raised; the name is built from the victim's
        // definition name.
        if (hasAchievementCounter(counter) &&
            (player->getPosition() - actor.getPosition()).length() <= KillCountDistance)
            raiseCounter(objects, std::move(counter));
    }
    if (actor.liquidState == WaterLiquid && definition.name == "enemy_turtle") {
        // The pool is looked up by id and may be gone; the counter needs it to still be an actor
        // holding water.
        const GameObject* pool = world.findGameObject(actor.poolId);
        if (pool && pool->kind() == GameObjectKind::Actor && static_cast<const ActorObject*>(pool)->water > 0.0f)
            raiseCounter(objects, "cntr_turtle_soup");
    }
    // Only non-players are removed; the player's body stays in the world.
    world.removeEntity(&actor);
}

} // namespace

void ObjectLife::killActor(GameObjectSimulator& objects, ActorObject& actor) {
    // The killed flag makes a second call a no-op, for example when two hits land in the same
    // step.
    if (actor.killed) return;
    actor.killed = true;
    actor.hitPoints = 0.0f;
    World& world = objects.world();
    const ActorDefinition& definition = actor.definition();
    // A player crushed or fallen out of the level keeps what it carries.
    if (isPlayer(actor)) world.progress.lastDeathLeftHaul = false;

    // An actor already marked dying skips loot, remains, its special kind and the death animation,
    // but still receives the ending below.
    if (!actor.dying) {
        if (!actor.goodLoot && definition.goodDropChance > 0.0f)
            actor.goodLoot = definition.goodDropChance > world.random().nextFloat();
        dropLoot(world, actor);
        leaveRemains(objects, actor);
        applySpecialType(objects, actor);
        actor.sendAnimationInput("death", definition.animationState);
    }
    if (isPlayer(actor))
        endPlayer(objects, actor);
    else
        endOther(objects, actor);
}

} // namespace zor
