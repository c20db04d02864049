/*
 * Writes the seal-only sections: state that the hashed sections leave out but the next step reads,
 * so that a write to it between two steps shows at once. stateSections calls writeEntitySteering
 * after each entity's own sections and, at the end, writeWorldSteering and
 * writeObjectStepsSteering, all on the same SectionWriter, with held ids going through its
 * relative. writeEntitySteering dispatches on entity type, and for game objects on kind, to the
 * writers above it. Containers with no fixed order are made order-free by sorting or, for the cell
 * records, by summing per-record digests.
 */
#include "tests/support/game/SteeringSections.h"

#include "tests/support/game/SectionWriter.h"

#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/behavior/BossFight.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/Beam.h"
#include "game/world/entity/Destination.h"
#include "game/world/entity/EffectObject.h"
#include "game/world/entity/ExitObject.h"
#include "game/world/entity/LightObject.h"
#include "game/world/entity/NPCBehaviorData.h"
#include "game/world/entity/Projectile.h"
#include "game/world/entity/ResourceObject.h"
#include "game/world/entity/ShapeObject.h"
#include "game/world/entity/WorldText.h"
#include "game/world/level/Level.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace zor::test {

namespace {

// Each coordinate widens through std::int64_t, so -1 becomes all ones in the 64-bit value.
void addCell(StateHash& hash, const iVector2& cell) {
    hash.add(std::uint64_t(std::int64_t(cell.x)));
    hash.add(std::uint64_t(std::int64_t(cell.y)));
}

// The records the seal compares only within one game: which definition an actor holds.
void addIdentity(StateHash& hash, const void* record) {
    // The record's address goes in, not its contents, so only a swap to another record changes the
    // section. The value differs from one process to the next.
    hash.add(std::uint64_t(reinterpret_cast<std::uintptr_t>(record)));
}

// The count goes first, then each id through relative, in list order.
void addIds(StateHash& hash, const SectionWriter& out, const std::vector<std::int32_t>& ids) {
    hash.add(std::uint64_t(ids.size()));
    for (std::int32_t id : ids) hash.add(out.relative(id));
}

// Writes the capacity, then the slot count, then each slot. It serves both a resource's contents
// and the checkpoint's progress.
void addSlots(StateHash& hash, const InventorySlotList& list) {
    hash.add(std::uint64_t(list.capacity));
    hash.add(std::uint64_t(list.slots.size()));
    for (const InventorySlot& slot : list.slots) {
        hash.add(slot.itemName);
        hash.add(std::uint64_t(slot.count));
    }
}

// The physics' set-up and sleep; the velocity too where no section of the hash takes it.
void writePhysics(SectionWriter& out, std::int32_t id, const PhysicalObject& physics, bool withVelocity) {
    StateHash& hash = out.begin("the physics", id);
    // Game objects pass false because the hash's velocity section already holds their velocity.
    // Beams, shapes and exits pass true.
    if (withVelocity) hash.add(physics.velocity);
    addFlags(hash, {physics.awake, physics.woken, physics.canSleep, physics.highQualityIntegration,
                    physics.collidable});
    hash.add(physics.sleepTimer);
    hash.add(physics.restPosition);
    hash.add(std::uint64_t(physics.wakeMask));
    for (const fpVector2& vector : {physics.acceleration, physics.gravity, physics.impulse}) hash.add(vector);
    addFloats(hash, {physics.linearAirResistance, physics.quadraticAirResistance, physics.groundFriction,
                     physics.wallFriction, physics.bounciness});
    // The body count precedes the bodies, which go in the order bodies() gives them.
    hash.add(std::uint64_t(physics.bodies().size()));
    for (const PhysicalBody& body : physics.bodies()) {
        hash.add(std::uint64_t(body.group));
        hash.add(std::uint64_t(body.mask));
        addFlags(hash, {body.sensor});
        hash.add(body.getBounds());
    }
}

void writeWalk(StateHash& hash, const SectionWriter& out, const NPCBehaviorData* walk) {
    // An actor with no walk data adds only this 0.
    hash.add(std::uint64_t(walk != nullptr));
    if (!walk) return;
    hash.add(walk->homeArea);
    addFloats(hash, {walk->patrolTimer, walk->noticeDistance, walk->turnChance, walk->minPause, walk->maxPause,
                     walk->minWalk, walk->maxWalk, walk->targetX, walk->walkDirection, walk->arrivalDistance,
                     walk->teleportTimer});
    // The target id is narrowed to std::int32_t before it goes through relative.
    hash.add(out.relative(std::int32_t(walk->targetId)));
    addFlags(hash, {walk->releaseOnArrival});
}

// Adds the actor's steering sections. Its countdowns are not among them, because writeGameObject
// returns before writing those for actors.
void writeActor(SectionWriter& out, const ActorObject& actor) {
    const std::int32_t id = actor.id();
    StateHash& sounds = out.begin("the sounds", id);
    addFlags(sounds, {actor.hasIdleSound});
    sounds.add(std::uint64_t(actor.slideSound));
    // The player's upgraded copy is installed in play.
    addIdentity(out.begin("the definition", id), &actor.definition());
    addFlags(out.begin("the dark lamp's message", id), {actor.lampDarkTold});
    out.begin("the queued strikes", id).add(std::uint64_t(std::int64_t(actor.attackQueued)));
    // npcBehaviorDataIfMade can give null, which writeWalk writes as its single 0 flag.
    writeWalk(out.begin("the townsperson's walk", id), out, actor.npcBehaviorDataIfMade());
}

// Used for a projectile's damage. The floats go in first, then the integers and enum values
// widened through std::int64_t, then the source id through relative, then the flags.
void addDamage(StateHash& hash, const SectionWriter& out, const RadialDamageData& radial) {
    const DamageData& damage = radial.damage;
    addFloats(hash, {damage.amount, damage.enemyReduction, damage.enemyAmount, damage.totalHits,
                     damage.enemyInvulnerabilityCooldown, damage.playerInvulnerabilityCooldown,
                     damage.knockbackMultiplier, radial.radius});
    for (std::int32_t value : {damage.tier, damage.tileReduction, std::int32_t(damage.type),
                               std::int32_t(radial.falloff), radial.tileDamagePattern})
        hash.add(std::uint64_t(std::int64_t(value)));
    hash.add(out.relative(damage.sourceObjectId));
    addFlags(hash, {damage.ignoreDepth, damage.contactOnly, radial.canBeNullified});
}

// Every game object gets its physics section, without velocity. Then its kind adds its own
// section, and every kind but Actor adds the countdowns.
void writeGameObject(SectionWriter& out, const GameObject& object) {
    const std::int32_t id = object.id();
    writePhysics(out, id, object.physicalObject, false);
    switch (object.kind()) {
    // This returns rather than breaks, so actors skip the countdowns section below.
    case GameObjectKind::Actor: writeActor(out, static_cast<const ActorObject&>(object)); return;
    case GameObjectKind::Resource: {
        const auto& resource = static_cast<const ResourceObject&>(object);
        StateHash& contents = out.begin("the contents", id);
        addSlots(contents, resource.contents);
        addFlags(contents, {resource.inventoryFullShown});
        break;
    }
    case GameObjectKind::Projectile: {
        const auto& projectile = static_cast<const Projectile&>(object);
        StateHash& contact = out.begin("the contact", id);
        contact.add(std::uint64_t(projectile.contactGroups));
        contact.add(out.relative(projectile.targetId));
        contact.add(projectile.contactNormal);
        contact.add(projectile.motionDirection);
        addCell(contact, projectile.pendingCell);
        addDamage(contact, out, projectile.damage);
        break;
    }
    }
    // An actor's are among its timers.
    addFloats(out.begin("the countdowns", id), {object.noiseCooldown, object.secondTimer, object.randomCountdown});
}

// Writes a world text's look into the section the caller opened: its line id, drift velocity,
// colour and timing floats, timed flag and icon.
void writeText(StateHash& hash, const WorldText& text) {
    hash.add(text.lineId);
    hash.add(text.velocity);
    addFloats(hash, {text.red, text.green, text.blue, text.fadeTime, text.scale, text.pulseRemaining,
                     text.pulseDuration});
    addFlags(hash, {text.timed});
    hash.add(text.iconSprite);
}

void writeBeam(SectionWriter& out, const Beam& beam) {
    StateHash& run = out.begin("the beam's run", beam.id());
    addFlags(run, {beam.updatePending, beam.fading});
    run.add(out.relative(beam.ownerId));
    addFloats(run, {beam.damageTimer, beam.fadeTimer, beam.fadeTime, beam.turning, beam.range, beam.lifeLeft,
                    beam.burnIn, beam.firstAngle});
    // Only whether warnsOf is set enters, not what it points to.
    run.add(std::uint64_t(beam.warnsOf != nullptr));
    run.add(beam.direction);
    run.add(std::uint64_t(beam.physicalObject != nullptr));
    // The physics section, with velocity, follows only when the beam has a physical object; the
    // flag before it tells the two cases apart.
    if (beam.physicalObject) writePhysics(out, beam.id(), *beam.physicalObject, true);
}

} // namespace

// Called from writeEntity only while sealing, after the entity's hashed sections. Each entity type
// adds its own steering sections.
void writeEntitySteering(SectionWriter& out, const Entity& entity) {
    const std::int32_t id = entity.id();
    switch (entity.type()) {
    case EntityType::GameObject: writeGameObject(out, static_cast<const GameObject&>(entity)); break;
    case EntityType::Effect: {
        const auto& effect = static_cast<const EffectObject&>(entity);
        StateHash& light = out.begin("the effect's light", id);
        light.add(out.relative(effect.lightId));
        light.add(effect.scaleY);
        break;
    }
    case EntityType::WorldText: writeText(out.begin("the text's look", id), static_cast<const WorldText&>(entity)); break;
    case EntityType::Light: {
        const auto& light = static_cast<const LightObject&>(entity);
        StateHash& look = out.begin("the light's look", id);
        look.add(light.sprite);
        addFloats(look, {light.scale, light.color.r, light.color.g, light.color.b});
        look.add(light.offset);
        addFlags(look, {light.loop, light.finished});
        break;
    }
    case EntityType::Destination: {
        const auto& marker = static_cast<const Destination&>(entity);
        StateHash& times = out.begin("the marker's times", id);
        addFlags(times, {marker.shown});
        addFloats(times, {marker.secondTime, marker.countdown, marker.value});
        break;
    }
    case EntityType::Beam: writeBeam(out, static_cast<const Beam&>(entity)); break;
    case EntityType::Shape: {
        const auto& shape = static_cast<const ShapeObject&>(entity);
        StateHash& trigger = out.begin("the shape", id);
        trigger.add(shape.name);
        trigger.add(std::uint64_t(std::int64_t(shape.shapeKind)));
        addFlags(trigger, {shape.activated});
        writePhysics(out, id, shape.physicalObject, true);
        break;
    }
    case EntityType::Exit: writePhysics(out, id, static_cast<const ExitObject&>(entity).physicalObject, true); break;
    // Tile damage adds no steering section; its progress is already in the hash's damage section.
    case EntityType::TileDamage: break;
    }
}

namespace {

// In no order of their own: each record's digest is summed.
void writeCellRecords(SectionWriter& out, const Level& level) {
    // Each record gets its own Words hash, and the results are added modulo 2^64, so the map's
    // iteration order can't change the section: digests d1 and d2 give d1 + d2 either way.
    std::uint64_t sum = 0;
    for (const auto& [index, record] : level.cellRecords) {
        StateHash one(StateHash::Mix::Words);
        one.add(std::uint64_t(std::int64_t(index)));
        one.add(out.relative(record.tileDamageId));
        one.add(std::uint64_t(std::int64_t(record.resourceIndex)));
        sum += one.value();
    }
    StateHash& records = out.begin("the cell records");
    // The record count goes beside the sum, so two sets whose sums match but whose sizes differ
    // still give different sections.
    records.add(std::uint64_t(level.cellRecords.size()));
    records.add(sum);
}

// What the camera step and the exits read of the level besides its cells.
void writeLevelMarks(SectionWriter& out, const Level& level) {
    StateHash& marks = out.begin("the level's marks");
    // Each entry name precedes its point count and points. Markers and exits go in the order their
    // containers iterate.
    for (const auto& [entry, points] : level.markers) {
        marks.add(entry);
        marks.add(std::uint64_t(points.size()));
        for (const LevelMarker& point : points) {
            addFloats(marks, {point.x, point.y});
            addFlags(marks, {point.facesRight});
        }
    }
    marks.add(std::uint64_t(level.cameraClamps.size()));
    for (const fpSegment& line : level.cameraClamps) {
        marks.add(line.start);
        marks.add(line.end);
    }
    for (const auto& [name, exits] : level.exits) {
        marks.add(name);
        marks.add(std::uint64_t(exits.size()));
        for (const PatchExit& exit : exits) {
            for (const std::string* text : {&exit.name, &exit.targetLevel, &exit.targetEntry, &exit.requiredItem,
                                            &exit.useEvent})
                marks.add(*text);
            addFloats(marks, {exit.x, exit.y, exit.halfSize});
            addFlags(marks, {exit.automatic});
        }
    }
}

// What steps read of the level's description: its hardness, its kind, its flags.
void writeLevelRules(SectionWriter& out, const Level& level) {
    StateHash& rules = out.begin("the level's rules");
    rules.add(level.music);
    rules.add(level.environment);
    // The integer rules widen through std::int64_t; the float rules and the flags follow.
    for (std::int32_t value : {level.width, level.height, level.resourceStartDepth, level.hardnessDepthDelta,
                               level.hardnessConstant, level.hardnessMultiplier, level.startDepth})
        rules.add(std::uint64_t(std::int64_t(value)));
    addFloats(rules, {level.resourceDensityConstant, level.resourceDensityLinear, level.resourceTierLength,
                      level.resourceTierBias, level.hardnessLinear, level.hardnessPower});
    addFlags(rules, {level.atSurface, level.saveOnEnter, level.saveOnLeave, level.disableLight,
                     level.disableBuilding, level.resetEarth, level.resetEntities, level.isCave, level.cameraPadding,
                     level.bordersDontClampCamera, level.playerInvulnerable, level.randomResources,
                     level.forceUpdateAll});
}

// Writes the progress for the checkpoint into a single hash. Unlike writeProgress, it puts
// questIndex among the amounts and writes each item count as a name=count string.
void addProgress(StateHash& hash, const PlayerProgress& progress) {
    for (std::int32_t amount : {progress.cash, progress.orbs, progress.experience, progress.questIndex,
                                std::int32_t(progress.secretsFound)})
        hash.add(std::uint64_t(std::int64_t(amount)));
    addSlots(hash, progress.inventory);
    std::vector<std::string> counts;
    // Joining name and count into one string, such as rope=3 or torch=1, lets a single sort order
    // them by their text.
    for (const auto& [name, count] : progress.items.counts) counts.push_back(name + "=" + std::to_string(count));
    std::sort(counts.begin(), counts.end());
    for (const std::string& count : counts) hash.add(count);
    for (const auto& [conversation, variant] : progress.conversations.nextVariants) {
        hash.add(conversation);
        hash.add(std::uint64_t(variant));
    }
    for (const std::string& actor : progress.conversations.started) hash.add(actor);
    hash.add(progress.returnLevel);
    hash.add(progress.returnPosition);
    hash.add(progress.lastDeathCause);
    addFlags(hash, {progress.lastDeathLeftHaul});
}

// What a death or a level change restores: the vital values, the progress and each level's
// record as the last checkpoint left them.
void writeCheckpoint(SectionWriter& out, const SaveState& save) {
    StateHash& checkpoint = out.begin("the checkpoint");
    addFloats(checkpoint, {save.hitPoints, save.water, save.lightTime});
    checkpoint.add(std::uint64_t(std::int64_t(save.weaponIndex)));
    checkpoint.add(std::uint64_t(std::int64_t(save.toolIndex)));
    addProgress(checkpoint, save.progress);
    // The names the levels' entity records refer to.
    for (const std::string& name : save.names.strings()) checkpoint.add(name);
    for (const auto& [name, info] : save.levels) {
        checkpoint.add(name);
        // A level entry with no info adds its name and a 0 flag, then nothing more.
        checkpoint.add(std::uint64_t(info != nullptr));
        if (!info) continue;
        checkpoint.add(std::uint64_t(std::int64_t(info->seedLow)));
        checkpoint.add(std::uint64_t(std::int64_t(info->seedHigh)));
        addFlags(checkpoint, {info->legacy, info->tileMap != nullptr});
        checkpoint.add(info->playerPosition);
        // The entity records and, when present, the tile map go in as raw data. The flag above
        // tells a missing map from an empty one.
        checkpoint.add(info->entities.data(), info->entities.size());
        if (info->tileMap) checkpoint.add(info->tileMap->data().data(), info->tileMap->data().size());
    }
}

} // namespace

// Level sections come only when the world has a level; all the other sections are always written.
void writeWorldSteering(SectionWriter& out, const World& world) {
    if (world.level) {
        writeCellRecords(out, *world.level);
        writeLevelMarks(out, *world.level);
        writeLevelRules(out, *world.level);
    }
    StateHash& camera = out.begin("the camera's set-up");
    addFlags(camera, {world.camera.pixelSnap});
    camera.add(world.camera.zoomPivot);
    camera.add(world.camera.bottomInset);

    StateHash& requests = out.begin("the screens and the requests");
    addFlags(requests, {world.screenOpen, world.demo, world.pendingMusic.pending});
    requests.add(world.pendingMusic.track);
    requests.add(std::uint64_t(world.soundRequests.size()));
    for (const SoundRequest& sound : world.soundRequests) {
        requests.add(sound.cue);
        requests.add(sound.position);
        requests.add(sound.pitch);
    }
    requests.add(std::uint64_t(world.keyPromptAreas.size()));
    for (const fpRect& area : world.keyPromptAreas) requests.add(area);

    StateHash& lists = out.begin("the step's lists");
    // Four id lists share one section, each with its count first, so an id that moves from one
    // list to the next still changes it.
    for (const std::vector<std::int32_t>* ids : {&world.shownLights, &world.updatedObjects, &world.updatedBeams,
                                                 &world.constantSoundIds})
        addIds(lists, out, *ids);

    // The names are copied and sorted, so the section depends on which names are shown and not on
    // the container's order.
    std::vector<std::string> shown(world.progress.items.names.begin(), world.progress.items.names.end());
    std::sort(shown.begin(), shown.end());
    StateHash& names = out.begin("the items shown");
    for (const std::string& name : shown) names.add(name);

    writeCheckpoint(out, world.saveState);
}

// Writes the object simulator's step state. Every section here is opened without an entity id.
void writeObjectStepsSteering(SectionWriter& out, const GameObjectSimulator& objects) {
    out.begin("the push-back").add(objects.pushBackRemaining);

    const BossFight& fight = objects.enemySimulator().bossFight();
    StateHash& boss = out.begin("the boss fight");
    addFloats(boss, {fight.phaseTimer, fight.sequenceTimer, fight.hatchShutFor});
    boss.add(std::uint64_t(fight.backdropColour.value));

    StateHash& message = out.begin("the message cooldown");
    message.add(objects.messageCooldown);
    message.add(out.relative(objects.playerMessageId));

    StateHash& speeds = out.begin("the speed history");
    speeds.add(std::uint64_t(objects.playerSpeedHistory.size()));
    for (float speed : objects.playerSpeedHistory) speeds.add(speed);

    // In heap order, which only the step's own pushes and pops change.
    StateHash& regeneration = out.begin("the regeneration queue");
    regeneration.add(objects.levelTime());
    regeneration.add(std::uint64_t(objects.regenerationQueue().size()));
    for (const GameObjectSimulator::TileRegeneration& cell : objects.regenerationQueue()) {
        addCell(regeneration, {cell.column, cell.row});
        regeneration.add(cell.dueTime);
    }

    StateHash& pressure = out.begin("the cell damage queue");
    // Each queued cell's column, row and rate go in, counted first, in the queue's order.
    pressure.add(std::uint64_t(objects.cellDamageQueue().size()));
    for (const GameObjectSimulator::QueuedCellDamage& cell : objects.cellDamageQueue()) {
        addCell(pressure, {cell.column, cell.row});
        pressure.add(cell.rate);
    }

    addIds(out.begin("the forced updates"), out, objects.forcedUpdates());

    // In no order of their own: by name.
    std::vector<std::pair<std::string, const GameObjectSimulator::MaxCountGroupState*>> groups;
    // Each group is taken by pointer with its name and the list is sorted, so the section doesn't
    // depend on maxCountGroups' iteration order.
    for (const auto& [name, group] : objects.maxCountGroups()) groups.emplace_back(name, &group);
    std::sort(groups.begin(), groups.end());
    StateHash& capped = out.begin("the capped groups");
    for (const auto& [name, group] : groups) {
        capped.add(name);
        // Only whether a definition is set enters. The queued ids follow with their count, each
        // through relative.
        capped.add(std::uint64_t(group->definition != nullptr));
        capped.add(std::uint64_t(std::int64_t(group->liveCount)));
        capped.add(std::uint64_t(group->queue.size()));
        for (std::int32_t id : group->queue) capped.add(out.relative(id));
    }
}

} // namespace zor::test
