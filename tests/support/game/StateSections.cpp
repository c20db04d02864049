/*
 * Turns a game's state into named sections (a part name, an entity id, a digest) for the state
 * hash and the World seal. stateSections writes the World's sections, then each entity through
 * writeEntity, which dispatches on entity type to writeGameObject and on object kind to
 * writeActor, then the level, view, boss, progress, level change, fade and generator. Each section
 * is opened with begin on one SectionWriter, and each id the state holds goes through its
 * relative. When sealing, SteeringSections' sections follow each entity and close the list, and
 * the cells are left out. foldSections folds the digests in list order.
 */
#include "tests/support/game/StateSections.h"

#include "tests/support/game/SectionWriter.h"
#include "tests/support/game/SteeringSections.h"

#include "game/simulation/Game.h"
#include "game/simulation/Simulator.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/Beam.h"
#include "game/world/entity/BehaviorMachine.h"
#include "game/world/entity/Destination.h"
#include "game/world/entity/EffectObject.h"
#include "game/world/entity/LightObject.h"
#include "game/world/entity/Projectile.h"
#include "game/world/entity/ResourceObject.h"
#include "game/world/entity/TileDamage.h"
#include "game/world/entity/WorldText.h"
#include "game/world/level/Level.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace zor::test {

namespace {

// Adds the map's size, then each name followed by its value. std::map walks its keys in sorted
// order, so two maps with the same contents give the same run whatever order they were filled in.
// The leading size keeps maps of different lengths apart even when their values happen to line up.
template <class Value>
void addNamed(StateHash& hash, const std::map<std::string, Value, std::less<>>& values) {
    hash.add(std::uint64_t(values.size()));
    for (const auto& [name, value] : values) {
        hash.add(name);
        hash.add(value);
    }
}

// Each machine of the tree down the current states: its state and its pending inputs.
void addMachine(StateHash& hash, const BehaviorMachine* machine) {
    // A null machine adds only this 0. A present one adds 1, then at least its own current state
    // name and input mask.
    hash.add(std::uint64_t(machine != nullptr));
    // The walk goes down while the current state is itself a BehaviorMachine; dynamic_cast gives
    // null for a plain state, which ends the loop. For machine A whose current state is machine B,
    // whose current state is a plain state, A's name and mask go in, then B's, and the loop stops
    // after B.
    for (; machine; machine = dynamic_cast<const BehaviorMachine*>(&machine->currentState())) {
        hash.add(machine->currentStateName());
        hash.add(std::uint64_t(machine->inputMask()));
    }
}

// Called only from writeGameObject for Actor objects, after the sections all game objects share.
// Each begin here adds a section keyed by the actor's id.
void writeActor(SectionWriter& out, const ActorObject& actor) {
    const std::int32_t id = actor.id();
    StateHash& health = out.begin("the health", id);
    health.add(actor.hitPoints);
    addFlags(health, {actor.killed, actor.dying});
    health.add(std::uint64_t(actor.lastDamageType));
    addFloats(health, {actor.hitFlashTime, actor.hitFlashLength});

    StateHash& lamp = out.begin("the lamp", id);
    addFloats(lamp, {actor.lightTime, actor.lightWarningTimer});
    addFlags(lamp, {actor.lampRefilling});

    StateHash& water = out.begin("the water", id);
    water.add(actor.water);
    addFlags(water, {actor.refilling});
    // These three are entity ids, so they go in through relative, as every id the state holds
    // does, rather than as plain numbers.
    for (std::int32_t entity : {actor.waterSourceId, actor.poolId, actor.drainEffectId}) water.add(out.relative(entity));
    water.add(std::uint64_t(actor.liquidState));

    StateHash& flags = out.begin("the flags", id);
    flags.add(std::uint64_t(actor.busyFlags));
    addFlags(flags, {actor.invulnerable, actor.hidden, actor.dashing, actor.activatesBarrels, actor.goodLoot,
                     actor.running, actor.attacking, actor.behaviorRestart});

    // The set-up's random draws among them.
    StateHash& timers = out.begin("the timers", id);
    addFloats(timers, {actor.weaponCooldown, actor.chargeTime, actor.heartbeatCountdown, actor.idleSoundCountdown,
                       actor.invulnerabilityTime, actor.knockbackTime, actor.attackTimer, actor.edgeTimer,
                       actor.meetTimer, actor.randomCountdown, actor.wallJumpLockTime, actor.activationTimer,
                       actor.secondTimer, actor.noiseCooldown, actor.heardNoise, actor.attackPitchTimer,
                       actor.animationRecoveryTime});
    addNamed(timers, actor.namedTimers);

    StateHash& weapon = out.begin("the weapon", id);
    // A negative value such as -1 converts modulo 2^64 to all ones, so it never collides with a
    // valid non-negative index.
    for (std::int32_t index : {actor.weaponIndex, actor.requestedWeapon, actor.toolIndex, actor.requestedWeaponIndex,
                               actor.requestedToolIndex, actor.hitCount})
        weapon.add(std::uint64_t(index));
    addFloats(weapon, {actor.aimAngle, actor.aimTurnSpeed});
    weapon.add(out.relative(actor.targetId));
    weapon.add(out.relative(actor.chargeLightId));

    StateHash& movement = out.begin("the movement", id);
    for (std::int32_t value : {actor.groundState, actor.climbing, actor.jumpCount, actor.wallSide,
                               actor.wallJumpLockDirection})
        movement.add(std::uint64_t(value));
    for (std::int32_t entity : {actor.ladderId, actor.standingOnId}) movement.add(out.relative(entity));
    addFlags(movement, {actor.normalJump, actor.chargedJumpActive, actor.doubleJumpActive});
    addFloats(movement, {actor.climbDirection, actor.charge, actor.groundSpeed, actor.fallDistance, actor.jumpWaitTime,
                          actor.jumpWaitFeet});

    StateHash& intent = out.begin("the intent", id);
    intent.add(actor.moveVector);
    intent.add(actor.aimVector);
    // Both integer direction vectors go in component by component, x then y, widened through
    // std::int64_t, so a -1 component becomes all ones.
    for (const iVector2& direction : {actor.aimDirection, actor.lastDirectionInput}) {
        intent.add(std::uint64_t(std::int64_t(direction.x)));
        intent.add(std::uint64_t(std::int64_t(direction.y)));
    }
    addFlags(intent, {actor.runHeld, actor.jumpPressed, actor.jumpHeld, actor.attackPressed, actor.activatePressed,
                      actor.useToolPressed, actor.attackRepeat, actor.lookUpRequest, actor.downPressed,
                      actor.upPressed, actor.leftPressed, actor.rightPressed});

    // What the next step spawns, activates or answers for.
    StateHash& errands = out.begin("the errands", id);
    errands.add(actor.pendingSpawn);
    errands.add(actor.constantSound);
    errands.add(actor.lootOffset);
    errands.add(out.relative(actor.activationTargetId));
    // The count precedes the ids, so the section records how many there were; the ids follow in
    // the container's order.
    errands.add(std::uint64_t(actor.ownedEntityIds.size()));
    for (std::int32_t owned : actor.ownedEntityIds) errands.add(out.relative(owned));

    StateHash& effects = out.begin("the effect timers", id);
    addFloats(effects, {actor.attackPitchTime, actor.animationRecoveryDuration, actor.runningEffectTimer,
                        actor.slideEffectTimer, actor.steamTrailTimer, actor.rumbleStrength});
    addFlags(effects, {actor.footstepRequest, actor.simpleAnimationOnce});
    effects.add(actor.simpleAnimation);

    // The behaviour machine's chain goes first. Then, for each animation part, come its key, its
    // restart flag and its own machine chain; a part without a machine adds only the 0 from
    // addMachine.
    StateHash& machines = out.begin("the machines", id);
    addMachine(machines, actor.behaviorMachine.get());
    for (const auto& [part, animation] : actor.animationParts) {
        machines.add(part);
        addFlags(machines, {animation.restart});
        addMachine(machines, animation.machine.get());
    }

    addNamed(out.begin("the behaviour's values", id), actor.namedValues);
}

// Writes the sections every game object has, then hands actors to writeActor and adds the one
// extra section of a resource or a projectile. The velocity gets a section apart from the body;
// the seal's physics section for game objects is written without velocity, since this one already
// holds it.
void writeGameObject(SectionWriter& out, const GameObject& object) {
    const std::int32_t id = object.id();
    out.begin("the velocity", id).add(object.physicalObject.velocity);
    StateHash& body = out.begin("the body", id);
    body.add(object.facing);
    body.add(object.physicalObject.getBounds());
    addFlags(body, {object.onGround, object.gravityHold, object.visible});
    body.add(std::uint64_t(object.restSteps));
    body.add(object.timedOffset);
    addFloats(body, {object.timedOffsetRemaining, object.timedOffsetDuration});

    StateHash& wake = out.begin("the wake and the light", id);
    wake.add(std::uint64_t(object.lastUpdateFrame));
    addFloats(wake, {object.wakeDelay, object.forcedUpdateTime, object.lastNoiseAmount, object.animationSpeed,
                     object.lightScale, object.lightStrength});
    addFlags(wake, {object.updateOnce, object.platformCollision, object.roundPosition, object.beamsEnabled,
                    object.hasBeenSeen});
    wake.add(out.relative(object.lightId));
    wake.add(std::uint64_t(object.beamIds.size()));
    for (std::int32_t beam : object.beamIds) wake.add(out.relative(beam));
    wake.add(std::uint64_t(object.pendingSounds.size()));
    for (const std::string& sound : object.pendingSounds) wake.add(sound);
    // Only Actor, Resource and Projectile add sections here; any kind the switch doesn't name adds
    // nothing more.
    switch (object.kind()) {
    case GameObjectKind::Actor: writeActor(out, static_cast<const ActorObject&>(object)); break;
    case GameObjectKind::Resource:
        out.begin("the life time", id).add(static_cast<const ResourceObject&>(object).remainingLifeTime);
        break;
    case GameObjectKind::Projectile: {
        const auto& projectile = static_cast<const Projectile&>(object);
        StateHash& flight = out.begin("the flight", id);
        flight.add(out.relative(projectile.ownerId));
        flight.add(projectile.fuzeTime);
        break;
    }
    }
}

// Writes every section of one entity: its kind section and position, then its type's sections,
// and, when sealing, its steering sections.
void writeEntity(SectionWriter& out, const Entity& entity) {
    const std::int32_t id = entity.id();
    StateHash& kind = out.begin("the kind", id);
    // The entity's own relative id opens its kind section, so two entities with swapped states
    // still differ in which id holds which state.
    kind.add(out.relative(id));
    kind.add(std::uint64_t(entity.type()));
    kind.add(std::uint64_t(entity.alive()));
    // The record that placed it: what the level's checkpoint keeps it by.
    kind.add(std::uint64_t(std::int64_t(entity.placementKey.first)));
    kind.add(std::uint64_t(std::int64_t(entity.placementKey.second)));
    // The pointer is null unless the entity is a GameObject. It serves both the extra kind fields
    // below and the GameObject case of the switch.
    const auto* object = entity.type() == EntityType::GameObject ? static_cast<const GameObject*>(&entity) : nullptr;
    if (object) {
        kind.add(std::uint64_t(object->kind()));
        kind.add(object->gameObjectDefinition().name);
        // The name scripts address it by.
        kind.add(object->name);
    }
    out.begin("the position", id).add(entity.getPosition());
    // Shape and Exit add nothing here beyond the kind and the position; their other state is
    // written only by the steering sections.
    switch (entity.type()) {
    case EntityType::GameObject: writeGameObject(out, *object); break;
    case EntityType::Effect: {
        const auto& effect = static_cast<const EffectObject&>(entity);
        StateHash& shown = out.begin("the effect", id);
        shown.add(std::uint64_t(effect.finished));
        addFloats(shown, {effect.scaleX, effect.rotation});
        break;
    }
    case EntityType::WorldText: {
        const auto& text = static_cast<const WorldText&>(entity);
        StateHash& shown = out.begin("the text", id);
        shown.add(text.text);
        addFloats(shown, {text.remainingTime, text.alpha});
        break;
    }
    case EntityType::TileDamage: out.begin("the damage", id).add(static_cast<const TileDamage&>(entity).progress); break;
    case EntityType::Light: out.begin("the strength", id).add(static_cast<const LightObject&>(entity).strength); break;
    case EntityType::Destination:
        out.begin("the time left", id).add(static_cast<const Destination&>(entity).remainingTime);
        break;
    case EntityType::Beam: {
        const auto& beam = static_cast<const Beam&>(entity);
        addFloats(out.begin("the beam", id), {beam.angle, beam.length});
        break;
    }
    case EntityType::Shape:
    case EntityType::Exit: break;
    }
    // The steering sections go right after the entity's own, and only when sealing, so a hash run
    // never holds them.
    if (out.sealing()) writeEntitySteering(out, entity);
}

// A world without a level writes no level sections at all, not even empty ones.
void writeLevel(SectionWriter& out, const World& world) {
    if (!world.level) return;
    const Level& level = *world.level;
    const PersistentTileMap& grid = *level.tileMap;
    StateHash& shape = out.begin("the level");
    shape.add(level.name);
    shape.add(std::uint64_t(grid.width()));
    shape.add(std::uint64_t(grid.height()));
    // The seal compares the cells itself, to name the first that changed.
    if (out.sealing()) return;
    StateHash& cellHash = out.begin("the cells");
    // The cells go in as raw bytes: the byte grid's whole buffer, then the main layer's tiles.
    cellHash.add(grid.data().data(), grid.data().size());
    if (!level.layers.empty()) {
        const std::vector<std::uint16_t>& tiles = level.mainLayer().tiles;
        // The size is in bytes, so 100 tiles of two bytes give 200. The main layer is read only
        // when the level has any layers.
        cellHash.add(tiles.data(), tiles.size() * sizeof(std::uint16_t));
    }
}

void writeProgress(SectionWriter& out, const PlayerProgress& progress) {
    StateHash& money = out.begin("the money");
    // secretsFound is narrowed to std::int32_t so it fits the list; each amount then widens modulo
    // 2^64.
    for (std::int32_t amount : {progress.cash, progress.orbs, progress.experience, std::int32_t(progress.secretsFound)})
        money.add(std::uint64_t(amount));
    out.begin("the quest").add(std::uint64_t(progress.questIndex));

    StateHash& items = out.begin("the item counts");
    // The counts are copied and sorted by name, then by count, so the section doesn't depend on
    // the order the counts container yields.
    std::vector<std::pair<std::string, std::int32_t>> counts(progress.items.counts.begin(), progress.items.counts.end());
    std::sort(counts.begin(), counts.end());
    for (const auto& [name, count] : counts) {
        items.add(name);
        items.add(std::uint64_t(count));
    }

    StateHash& pouch = out.begin("the pouch");
    pouch.add(std::uint64_t(progress.inventory.capacity));
    // Slots go in their own order, so moving an item to another slot changes the section even when
    // the totals stay the same.
    for (const InventorySlot& slot : progress.inventory.slots) {
        pouch.add(slot.itemName);
        pouch.add(std::uint64_t(slot.count));
    }

    StateHash& talks = out.begin("the talk variants");
    // The variants go in the container's order with no count before them; the started actors come
    // with a count.
    for (const auto& [conversation, variant] : progress.conversations.nextVariants) {
        talks.add(conversation);
        talks.add(std::uint64_t(variant));
    }
    talks.add(std::uint64_t(progress.conversations.started.size()));
    for (const std::string& actor : progress.conversations.started) talks.add(actor);

    StateHash& death = out.begin("the return and the last death");
    death.add(progress.returnLevel);
    death.add(progress.returnPosition);
    death.add(progress.lastDeathCause);
    death.add(std::uint64_t(progress.lastDeathLeftHaul));
}

// Writes the camera, its shake and pan, the focus target and the world's colours. When sealing,
// writeWorldSteering adds the camera's set-up.
void writeView(SectionWriter& out, const World& world) {
    StateHash& camera = out.begin("the camera");
    camera.add(world.camera.scroll);
    camera.add(world.camera.viewSize);
    camera.add(world.camera.visibleRect);
    camera.add(world.camera.zoom);
    camera.add(world.activeArea);
    addFloats(camera, {world.shake.remaining, world.shake.duration, world.shake.amplitude});
    camera.add(std::uint64_t(world.shake.curve));
    camera.add(world.pan.target);
    addFloats(camera, {world.pan.speed, world.pan.holdTime, world.pan.progress});
    camera.add(std::uint64_t(world.pan.curve));
    camera.add(out.relative(world.cameraFocusTargetId));
    camera.add(world.cameraFocusBlend);

    StateHash& colours = out.begin("the colours");
    colours.add(std::uint64_t(world.tintColor.value));
    colours.add(std::uint64_t(world.ambientColor.value));
    colours.add(world.overlayStrength);
}

} // namespace

// Starts the writer on the caller's vector, then writes the sections in a fixed order. The
// seal-only ones come only while out.sealing() is true.
void stateSections(Game& game, std::int32_t firstId, StateUse use, std::vector<StateSection>& sections) {
    SectionWriter out(firstId, use, sections);
    const World& world = game.world();
    out.begin("the step counter").add(std::uint64_t(world.stepCounter));
    StateHash& entities = out.begin("the entities");
    entities.add(std::uint64_t(world.entities().size()));
    // The player's id, or 0 when there is none, goes through relative like any other id.
    entities.add(out.relative(world.player() ? world.player()->id() : 0));
    // Entities are written one after another, in the order world.entities() iterates, each with
    // all of its sections together.
    for (const auto& [id, entity] : world.entities()) writeEntity(out, *entity);
    writeLevel(out, world);
    writeView(out, world);
    StateHash& boss = out.begin("the boss phase");
    boss.add(std::uint64_t(world.bossPhase));
    boss.add(out.relative(world.bossId));
    boss.add(world.bossFieldTimeLeft);
    writeProgress(out, world.progress);

    Simulator& simulator = game.simulator();
    StateHash& change = out.begin("the level change");
    change.add(simulator.requestedLevel());
    change.add(simulator.timeScale());
    // The entry and position of a requested level change are written only when sealing, so the
    // hash takes just the requested level and the time scale.
    if (out.sealing()) {
        // Another entry of the same level changes no name.
        StateHash& entry = out.begin("the level change's entry");
        entry.add(simulator.requestedEntry());
        entry.add(simulator.requestedPosition());
    }
    StateHash& fade = out.begin("the fade");
    fade.add(game.fade().elapsed);
    fade.add(std::uint64_t(game.fade().direction));
    StateHash& random = out.begin("the random generator");
    // The generator's w and z go in, so any draw made between two writes changes this section.
    random.add(std::uint64_t(game.random().w()));
    random.add(std::uint64_t(game.random().z()));
    // The world's steering sections and the object simulator's come last, and only when sealing.
    if (out.sealing()) {
        writeWorldSteering(out, world);
        writeObjectStepsSteering(out, simulator.gameObjects());
    }
}

// Hashes each section's digest in list order; only the digests enter, not the part names or the
// entity ids. An empty list gives the value of a StateHash with nothing added.
std::uint64_t foldSections(const std::vector<StateSection>& sections) {
    StateHash hash;
    for (const StateSection& section : sections) hash.add(section.digest);
    return hash.value();
}

} // namespace zor::test
