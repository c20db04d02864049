// A level starts (the World's levelStarted list): its physics, the player with its vital
// values (and the death conversation after a death), the level's actors, resources, exits
// and shapes, and its script graph.

#include "game/simulation/Simulator.h"

#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/ports/ScriptSimulator.h"
#include "game/simulation/ports/UserInterface.h"
#include "game/simulation/rules/GameRules.h"
#include "game/simulation/rules/RescueHaul.h"
#include "game/world/World.h"
#include "game/world/entity/ShapeObject.h"

#include "game/definitions/ConversationDefinition.h"

#include "Framework/core/log/LogHandler.h"
#include "Framework/core/math/Randomizer.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/store/AchievementStore.h"

#include <algorithm>
#include <cmath>

namespace zor {

namespace {

constexpr const char* LogSource = "Simulator";
// The profile setting that, while true, makes the next death open the first-death conversation; it
// is cleared once that conversation is chosen.
constexpr const char* FirstDeathKey = "Profile.FirstDeath";
constexpr const char* FirstDeathConversation = "death_first";
constexpr const char* FirstDeathWithLadderConversation = "death_first_with_ladder";
constexpr const char* FallbackDeathConversation = "death_fallback";
constexpr const char* DeathConversationPrefix = "death_";
// After a death the player wakes with one ladder.
constexpr const char* LadderItem = "ladder";
constexpr float HalfPi = 1.5707964f;

// A definition with randomDirection faces left or right at random. Otherwise the facing scales the
// placement's facing signs by the cosine and sine of its angle: for example, facingX 1, facingY 1
// and angle 0 give (1, 0).
fpVector2 placedFacing(const PatchEntity& placement, const GameObjectDefinition& definition, Randomizer& random) {
    if (definition.randomDirection) return {random.nextBool() ? 1.0f : -1.0f, 0.0f};
    return {placement.facingX * std::cos(placement.angle), placement.facingY * std::sin(placement.angle)};
}

// Pairs the placement's id with its placement number, the key given to every entity placed from
// the level.
PlacementKey keyOf(std::uint32_t id, std::int32_t placementNumber) {
    return {std::int32_t(id), placementNumber};
}

} // namespace

// Physics is built before anything spawns, upgrades are applied to the new player before its vital
// values are set from the save, and the script graph is built last, once every actor, resource,
// exit and shape is in the world.
void Simulator::onLevelStarted() {
    m_gameObjects->buildLevelPhysics();
    m_mainThreadWork.run([] { saveAchievementProgress(); });
    if (ActorObject* player = m_world.spawnPlayer()) {
        m_rules->applyPlayerUpgrades(*this, *player);
        restoreVitalValues(*player);
    }
    placeActors();
    placeResources();
    placeExits();
    placeShapes();
    m_scriptSimulator->build();
}

void Simulator::restoreVitalValues(ActorObject& player) {
    const SaveState& state = m_world.saveState;
    const ActorDefinition& definition = player.definition();
    // Stored health picks one of three cases. Below 0 means nothing is stored: full health and
    // light, with water left as spawned. Exactly 0 marks a death. Above 0 restores all three
    // stored values.
    if (state.hitPoints < 0.0f) {
        player.hitPoints = definition.hitPoints;
        player.lightTime = definition.lightTime;
    } else if (state.hitPoints == 0.0f) {
        player.hitPoints = std::min(definition.hitPoints, HealthAfterDeath);
        player.lightTime = definition.lightTime;
        player.water = 0.0f;
        ItemCountMap& items = m_world.progress.items;
        // A ladder is given only when none is held. For example, 0 ladders becomes 1 and
        // ladderGiven is true, while 3 ladders stay 3 and ladderGiven is false.
        const bool ladderGiven = !hasItemAmount(LadderItem, items, 1);
        if (ladderGiven) items.counts[LadderItem] = 1;
        openDeathConversation(ladderGiven);
    } else {
        player.hitPoints = state.hitPoints;
        player.water = state.water;
        player.lightTime = state.lightTime;
    }
    // The attack cycle switches to the requested weapon: the pick, unless another was held.
    player.requestedWeapon = std::max(state.weaponIndex, 1);
    player.requestedToolIndex = std::max(state.toolIndex, 0);
}

// On a first death the conversation depends on whether a ladder was just given; otherwise it is
// "death_" plus the cause, so "lava" gives "death_lava". A name with no conversation falls back to
// "death_fallback". The cause is cleared whenever a name was chosen, even when the fallback is
// missing too.
void Simulator::openDeathConversation(bool ladderGiven) {
    std::string& cause = m_world.progress.lastDeathCause;
    std::string conversation;
    if (SettingsHandler::instance().getBool(FirstDeathKey)) {
        conversation = ladderGiven ? FirstDeathConversation : FirstDeathWithLadderConversation;
        // Cleared on the main thread, so the first-death conversation is chosen once per profile.
        m_mainThreadWork.run([] { SettingsHandler::instance().setValue(FirstDeathKey, 0); });
    } else if (!cause.empty()) {
        conversation = DeathConversationPrefix + cause;
    }
    if (conversation.empty()) return;
    if (!hasConversation(conversation)) conversation = FallbackDeathConversation;
    cause.clear();
    if (!hasConversation(conversation)) return;
    m_mainThreadWork.run([&userInterface = m_userInterface, conversation] {
        userInterface.startConversation(conversation);
    });
}

void Simulator::placeActors() {
    const Level& level = *m_world.level;
    Randomizer& random = m_world.random();
    for (const PatchEntity& placement : level.actorPlacements) {
        const std::shared_ptr<ActorDefinition> definition = findActorDefinitionPtr(placement.definitionName);
        // A generator whose item the player holds is gone for good.
        if (definition && definition->specialType == SpecialType::Generator &&
            hasItemAmount(placement.name, m_world.progress.items, 1))
            continue;
        fpVector2 position(placement.x, placement.y);
        fpVector2 facing = definition ? placedFacing(placement, *definition, random) : fpVector2(1.0f, 0.0f);
        if (placement.randomQuarterTurn) {
            // The angle is a whole number of quarter turns. Rounding the cosine and sine removes
            // float error, so the facing is an exact axis vector: a quarter turn gives (0, 1).
            const float angle = float(random.next() >> 30) * HalfPi;
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            facing = fpVector2(std::round(c), std::round(s));
            // Turned about the copy's centre.
            const fpVector2 offset(placement.centreOffsetX, placement.centreOffsetY);
            // The offset from the corner to the centre is reversed and turned by the angle, so the
            // copy turns about its centre. Example: at angle 0 the position is unchanged; at a
            // half turn (c = -1, s = 0) it moves by twice the offset.
            const fpVector2 turned(-offset.x * c + offset.y * s, -offset.x * s - offset.y * c);
            position = position + offset + turned;
            position = fpVector2(std::round(position.x), std::round(position.y));
        }
        ActorObject* actor = m_world.spawnActor(placement.definitionName, position, facing);
        if (!actor) continue;
        actor->name = placement.name;
        actor->placementKey = keyOf(placement.id, placement.placementNumber);
        if (level.forceUpdateAll) m_gameObjects->forceUpdate(*actor);
        if (placement.settle) m_gameObjects->settleSpawnedActor(*actor, 1600.0f, true);
    }
}

void Simulator::placeResources() {
    Randomizer& random = m_world.random();
    const bool rescue = needsRescueHaul(m_world.progress);
    for (const PatchEntity& placement : m_world.level->resourcePlacements) {
        // The rescue haul is placed only while the progress needs one.
        if (placement.name == RescueHaulName && !rescue) continue;
        ResourceObject* resource =
            m_world.spawnResource(placement.definitionName, fpVector2(placement.x, placement.y), 0.0f);
        if (!resource) continue;
        resource->name = placement.name;
        resource->placementKey = keyOf(placement.id, placement.placementNumber);
        // Facing is set after the spawn, from the spawned resource's own definition.
        resource->facing = placedFacing(placement, resource->definition(), random);
    }
}

void Simulator::placeExits() {
    for (const auto& [name, exits] : m_world.level->exits) {
        for (const PatchExit& exit : exits) {
            const float m = exit.halfSize;
            // The square is 2m wide, centred on the exit's x, and reaches from y - 2m to y.
            // Example: halfSize 8 at (100, 200) gives the rectangle (92, 184, 16, 16).
            m_world.spawnExit(fpRect(exit.x - m, exit.y - 2.0f * m, 2.0f * m, 2.0f * m), exit);
        }
    }
}

void Simulator::placeShapes() {
    for (const PatchTypedObject& placement : m_world.level->typedObjects) {
        ShapeObject* shape = nullptr;
        if (placement.kind == PatchTypedObject::Point) {
            // Point shapes are made and registered here, while rectangles come from
            // spawnShapeObject; any other kind is logged and skipped with no entity made.
            shape = new ShapeObject(PatchTypedObject::Point);
            shape->reset();
            shape->setPosition(fpVector2(placement.x, placement.y));
            m_world.registerEntity(shape);
        } else if (placement.kind == PatchTypedObject::Rectangle) {
            shape = m_world.spawnShapeObject(fpRect(placement.x, placement.y, placement.width, placement.height));
        } else {
            LogHandler::log(LogHandler::Warning, LogSource,
                            "The shape '" + placement.name + "' of " + m_world.level->name + " is of kind " +
                                std::to_string(placement.kind) + ", neither point (0) nor rectangle (1): skipped");
            continue;
        }
        shape->placementKey = keyOf(placement.id, placement.placementNumber);
        shape->name = placement.name;
    }
}

} // namespace zor
