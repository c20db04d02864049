/*
 * Implements the event nodes and registers their type names. Each reaches its trigger area through
 * a WatchedArea that keeps only the world and shape id and looks the shape up at every use, so a
 * removed shape reads as untouched. OnEnter fires from the area's activated flag alone. OnActivate
 * also needs enabled, an unspent count, an elapsed cooldown and the level scripts' handler to
 * accept. OnSpeak builds its own area around an actor and runs OnActivate's pass only while the
 * handler's onSpeakFollow agrees.
 */
#include "game/script/EventNodes.h"

#include "game/script/LevelScriptSimulator.h"
#include "game/script/ScriptNodeRegistry.h"
#include "game/script/ScriptProperties.h"
#include "game/world/World.h"
#include "game/world/entity/ShapeObject.h"

#include <algorithm>

namespace zor {

namespace {

// Counts a firing: a positive count runs down to -1, exhausted; 0 stays unlimited.
void countFiring(std::int32_t& triggerCount) {
    // A count of 2 goes to 1, then to -1, skipping 0 so that the last firing does not turn the
    // node unlimited.
    if (triggerCount > 0) triggerCount = triggerCount == 1 ? -1 : triggerCount - 1;
}

} // namespace

void WatchedArea::bind(std::int32_t shapeId, World& world) {
    m_world = &world;
    m_shapeId = shapeId;
}

ShapeObject* WatchedArea::find() const {
    if (!m_world) return nullptr;
    Entity* entity = m_world->findEntity(m_shapeId);
    // An entity of another type under that id gives null rather than a wrong cast.
    return entity && entity->type() == EntityType::Shape ? static_cast<ShapeObject*>(entity) : nullptr;
}

bool WatchedArea::touched() const {
    const ShapeObject* shape = find();
    return shape && shape->activated;
}

void ScriptNodeOnEnter::readProperties(const ScriptProperties& properties) {
    m_triggerCount = properties.integer("Trigger Count");
    m_inArea = properties.flag("InArea");
}

void ScriptNodeOnEnter::bindEntity(const std::string&, Entity& entity, World& world) {
    m_area.bind(entity.id(), world);
}

void ScriptNodeOnEnter::update(ScriptUpdateData& data) {
    if (!passGate(data)) return;
    // An untouched pass clears the latch, so with InArea false the next touch fires again.
    if (!m_area.touched()) {
        m_latched = false;
        emit(false, data, outputs);
        return;
    }
    // A spent count (-1) keeps the node false for good.
    if (m_latched || m_triggerCount < 0) {
        emit(false, data, outputs);
        return;
    }
    countFiring(m_triggerCount);
    m_latched = !m_inArea;
    emit(true, data, outputs);
}

void ScriptNodeOnActivate::readProperties(const ScriptProperties& properties) {
    // The default comes from the constructor: true for OnActivate, false for OnSpeak.
    enabled = properties.has("Toggled") ? properties.flag("Toggled") : m_enabledWhenAbsent;
    triggerCount = properties.integer("Trigger Count");
    m_cooldown = properties.number("Cooldown");
    prompt = properties.text("Prompt");
}

void ScriptNodeOnActivate::bindEntity(const std::string&, Entity& entity, World& world) {
    area.bind(entity.id(), world);
}

void ScriptNodeOnActivate::update(ScriptUpdateData& data) {
    if (!passGate(data)) return;
    // Any number of true inputs in one pass flip enabled only once.
    if (anyInputTrue(data)) enabled = !enabled;
    // The cooldown runs down by dt on every gated pass and stops at 0, the value the firing check
    // needs.
    m_timer = std::max(m_timer - data.dt, 0.0f);
    // The handler last: it shows the prompt and uses up the press.
    const bool fired = enabled && triggerCount >= 0 && m_timer == 0.0f && area.touched() && m_scripts &&
                       m_scripts->onActivate(*this);
    if (fired) {
        countFiring(triggerCount);
        m_timer = m_cooldown;
    }
    emit(fired, data, outputs);
}

void ScriptNodeOnSpeak::readProperties(const ScriptProperties& properties) {
    ScriptNodeOnActivate::readProperties(properties);
    m_margin = properties.number("Margin");
}

void ScriptNodeOnSpeak::bindEntity(const std::string&, Entity& entity, World& world) {
    if (entity.type() != EntityType::GameObject) return;
    const auto& speaker = static_cast<const GameObject&>(entity);
    if (speaker.kind() != GameObjectKind::Actor) return;
    speakerId = speaker.id();
    // Around the body, relative to the speaker's position, so that following it is a move
    // to that position.
    const fpRect body = speaker.physicalObject.getBounds();
    const fpVector2 at = speaker.getPosition();
    // Body x 100, actor x 104 and Margin 8 give a rectangle x of -12 and a width 16 larger;
    // setPosition then places it at the actor.
    ShapeObject* shape = world.spawnShapeObject(fpRect(body.x - m_margin - at.x, body.y - m_margin - at.y,
                                                       body.w + 2.0f * m_margin, body.h + 2.0f * m_margin));
    shape->setPosition(at);
    area.bind(shape->id(), world);
}

void ScriptNodeOnSpeak::update(ScriptUpdateData& data) {
    // While onSpeakFollow refuses, the base pass is skipped, so inputs do not toggle, the cooldown
    // does not run and the node emits false.
    if (m_scripts && m_scripts->onSpeakFollow(*this)) {
        ScriptNodeOnActivate::update(data);
        return;
    }
    if (!passGate(data)) return;
    emit(false, data, outputs);
}

void registerEventScriptNodes() {
    registerScriptNodeType("OnEnter", &makeScriptNode<ScriptNodeOnEnter>);
    registerScriptNodeType("OnActivate", &makeScriptNode<ScriptNodeOnActivate>);
    registerScriptNodeType("OnSpeak", &makeScriptNode<ScriptNodeOnSpeak>);
}

} // namespace zor
