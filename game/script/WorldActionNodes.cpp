/*
 * Runs the action nodes that act on world objects. A linked node keeps its entity's id and fails
 * once the entity is gone. A placed node copies a position once at build time. The world text node
 * spawns timed texts at an anchor. The destination node places a marker at its point and keeps it
 * there.
 */
#include "game/script/WorldActionNodes.h"

#include "game/script/LevelScriptSimulator.h"
#include "game/script/ScriptLines.h"
#include "game/script/ScriptProperties.h"
#include "game/script/ScriptWorldLinks.h"
#include "game/world/World.h"
#include "game/world/entity/Destination.h"
#include "game/world/entity/WorldText.h"


namespace zor {

namespace {

// The marker's four times: how long it stays unless refreshed, and its appear and vanish
// animations, as the quest tracker's markers have them.
constexpr float MarkerAppearTime = 0.5f;
// MarkerAppearTime goes into the marker's secondTime, and MarkerVanishTime into both its countdown
// and its value.
constexpr float MarkerVanishTime = 0.3f;
// "ShortDistance": a marker appears within the first distance and is let go beyond the
// second, so that it does not flicker at the edge.
constexpr float ShortShowDistance = 500.0f;
// Example: a player 550 pixels away gets no new marker, but one already placed is kept.
constexpr float ShortKeepDistance = 600.0f;
// A text over a game object floats this far above its body.
constexpr float TextAboveObject = 20.0f;

} // namespace

// The slot is ignored, so a later link of the same node replaces the id.
void ScriptLinkedActionNode::bindEntity(const std::string&, Entity& entity, World&) { m_entityId = entity.id(); }

// The point stays where the entity stood at build time, even if the entity later moves or is
// removed.
void ScriptPlacedActionNode::bindEntity(const std::string&, Entity& entity, World&) { m_point = entity.getPosition(); }

void ScriptNodeSetSolid::readProperties(const ScriptProperties& properties) { m_solid = properties.flag("Solid"); }

bool ScriptNodeSetSolid::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    Entity* entity = m_entityId != 0 ? scripts.world().findEntity(m_entityId) : nullptr;
    PhysicalObject* body = entity ? physicalObjectOf(*entity) : nullptr;
    // Fails for a removed entity and for any kind without a physical object.
    if (!body) return false;
    body->collidable = m_solid;
    return true;
}

void ScriptNodeSetVisible::readProperties(const ScriptProperties& properties) {
    m_visible = properties.flag("Visible");
}

bool ScriptNodeSetVisible::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    GameObject* object = m_entityId != 0 ? scripts.world().findGameObject(m_entityId) : nullptr;
    // Only game objects can be hidden; a link to a shape fails here.
    if (!object) return false;
    object->visible = m_visible;
    return true;
}

void ScriptNodeSetAnimation::readProperties(const ScriptProperties& properties) {
    m_animation = properties.text("Animation");
    m_playOnce = properties.flag("Play Once");
}

bool ScriptNodeSetAnimation::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    ActorObject* actor = findActor(scripts.world(), m_entityId);
    if (!actor) return false;
    // An actor whose definition names no animation plays the name directly; one with an animation
    // setup gets it as an input, with an empty second argument.
    if (actor->definition().animation.empty()) {
        actor->simpleAnimation = m_animation;
        actor->simpleAnimationOnce = m_playOnce;
    } else {
        actor->sendAnimationInput(m_animation, std::string());
    }
    return true;
}

void ScriptNodeSpawn::readProperties(const ScriptProperties& properties) { m_definition = properties.text("Type"); }

// Spawns at the bound point, facing along +x.
bool ScriptNodeSpawn::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    // An unknown definition is reported by the spawner and spawns nothing: a failure.
    return scripts.world().spawnActor(m_definition, m_point, fpVector2(1.0f, 0.0f)) != nullptr;
}

void ScriptNodeWorldText::readProperties(const ScriptProperties& properties) {
    m_textId = properties.text("StringId");
    m_lifeTime = properties.number("LifeTime");
    m_fadeTime = properties.number("FadeTime");
    m_velocity = properties.vector("Velocity");
    m_offset = properties.vector("Offset");
    const fpRect colour = properties.rect("Color");
    // Color reads as r;g;b;a from 0 to 255, so "255;128;0;255" gives 1.0, about 0.502, 0 and 1.0.
    m_colour[0] = colour.x / 255.0f;
    m_colour[1] = colour.y / 255.0f;
    m_colour[2] = colour.w / 255.0f;
    m_colour[3] = colour.h / 255.0f;
}

void ScriptNodeWorldText::bindEntity(const std::string& slot, Entity& entity, World&) {
    // A game object linked as "entity" becomes the anchor, and other entity kinds on that slot are
    // ignored; "shape" takes any entity.
    if (slot == "entity" && entity.type() == EntityType::GameObject) m_objectId = entity.id();
    if (slot == "shape") m_shapeId = entity.id();
}

fpVector2 ScriptNodeWorldText::anchor(const World& world) const {
    // A linked game object comes first, then the shape's centre, then the default vector; the
    // offset is added in every case.
    if (const GameObject* object = m_objectId != 0 ? world.findGameObject(m_objectId) : nullptr) {
        const fpRect bounds = object->physicalObject.getBounds();
        return {bounds.x + bounds.w / 2.0f, bounds.y - TextAboveObject};
    }
    if (const auto bounds = linkedBounds(world, m_shapeId)) return centreOf(*bounds);
    return {};
}

bool ScriptNodeWorldText::act(LevelScriptSimulator& scripts, ScriptUpdateData& data) {
    World& world = scripts.world();
    // A level's line speaks to the player at play; once the story holds him (the letterbox
    // of a scene, the end) it has said its part, and a line left there would stand under
    // the scene's bars.
    const ActorObject* player = world.player();
    // While the player is held by a script the shown text is removed and the timer cleared, so the
    // next free pass spawns a fresh one.
    if (player && (player->busyFlags & BusyFlag::Script) != 0) {
        if (Entity* shown = m_shownId != 0 ? world.findEntity(m_shownId) : nullptr; shown && shown->alive())
            world.removeEntity(shown);
        m_shownId = 0;
        m_timer = 0.0f;
        return false;
    }
    // A new text spawns only when the last life has run out. With LifeTime 2 and dt 0.5, act
    // returns false for three passes and true on the fourth, when the timer reaches 0.
    if (m_timer <= 0.0f) {
        // With LifeTime 0 (a missing key) the timer never stays above 0, so each run spawns a text
        // and returns true.
        m_timer = m_lifeTime;
        WorldText* text = world.spawnWorldText(m_offset + anchor(world), localizedScriptLine(m_textId));
        m_shownId = text->id();
        text->lineId = m_textId;
        text->red = m_colour[0];
        text->green = m_colour[1];
        text->blue = m_colour[2];
        text->alpha = m_colour[3];
        text->velocity = m_velocity;
        text->fadeTime = m_fadeTime;
        text->remainingTime = m_lifeTime;
        text->timed = true;
    }
    m_timer -= data.dt;
    return m_timer <= 0.0f;
}

void ScriptNodeShowDestination::readProperties(const ScriptProperties& properties) {
    m_shortDistance = properties.flag("ShortDistance");
}

bool ScriptNodeShowDestination::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    World& world = scripts.world();
    const ActorObject* player = world.player();
    if (m_shortDistance) {
        // Without a player there is no distance to measure: no marker, but success.
        if (!player) return true;
        const float distance = (m_point - centreOf(player->physicalObject.getBounds())).length();
        // Beyond the distance the marker is neither placed nor kept.
        if (distance > (m_marker.placed() ? ShortKeepDistance : ShortShowDistance)) return true;
    }
    if (!m_marker.placed()) {
        Destination& marker = m_marker.place(world, m_point);
        marker.secondTime = MarkerAppearTime;
        marker.countdown = MarkerVanishTime;
        marker.value = MarkerVanishTime;
        // Placing plays the new-destination sound at the player, or at the default vector when
        // there is no player.
        world.soundRequests.push_back(
            SoundRequest{"new_destination", player ? player->getPosition() : fpVector2(), 1.0f});
        return true;
    }
    m_marker.keep(world);
    return true;
}

} // namespace zor
