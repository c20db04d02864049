#pragma once
// The action nodes that act on the player and on other actors. Actor nodes do not move
// actors themselves: they write the actor's NPCBehaviorData, post an event to its
// behaviour machine (whose states do the walking), wake it, and then watch the machine's
// state to learn when the walk is over. A node whose actor is gone does nothing and
// emits true; one that loses its actor while it acts ends that action once, as its
// timeout would.

#include "game/script/ScriptActionNode.h"

#include <cstdint>
#include <string>

namespace zor {

class ActorObject;
struct ActorDefinition;

// Sets or clears the scripts' own bit of the player's input blocks; the screens' bits
// stay as they are.
class ScriptNodePlayerInputFrozen final : public ScriptActionNode {
public:
    ScriptNodePlayerInputFrozen() : ScriptActionNode("PlayerInputFrozen") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    bool m_frozen = false;
};

// Sets one of the player's vital values to "Fraction" of its maximum in the player's
// definition (the one with the bought upgrades).
class ScriptNodePlayerVital : public ScriptActionNode {
public:
    using Value = float ActorObject::*;
    using Maximum = float ActorDefinition::*;

    ScriptNodePlayerVital(std::string type, Value value, Maximum maximum)
        : ScriptActionNode(std::move(type)), m_value(value), m_maximum(maximum) {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    Value m_value;
    Maximum m_maximum;
    float m_fraction = 0.0f;
};

class ScriptNodePlayerHealth final : public ScriptNodePlayerVital {
public:
    ScriptNodePlayerHealth();
};

class ScriptNodePlayerLight final : public ScriptNodePlayerVital {
public:
    ScriptNodePlayerLight();
};

class ScriptNodePlayerWater final : public ScriptNodePlayerVital {
public:
    ScriptNodePlayerWater();
};

// Posts the event "Behavior" to the "entity" actor and wakes it; always true.
class ScriptNodeTriggerBehavior final : public ScriptActionNode {
public:
    ScriptNodeTriggerBehavior() : ScriptActionNode("TriggerBehavior") {}
    void readProperties(const ScriptProperties& properties) override;
    void bindEntity(const std::string& slot, Entity& entity, World& world) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    std::string m_event;
    std::int32_t m_actorId = 0;
};

// Sends the "entity" actor walking into the "shape" area (to its own x clamped into the
// area) and emits true once, when it has left its walk state or "Timeout" seconds of
// walking are over (it is then told "timeout"). "Timeout" 0 does nothing.
class ScriptNodeWalkTo final : public ScriptTimedActionNode {
public:
    ScriptNodeWalkTo() : ScriptTimedActionNode("WalkTo") {}
    void readProperties(const ScriptProperties& properties) override;
    void bindEntity(const std::string& slot, Entity& entity, World& world) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    float m_timeout = 0.0f;
    std::int32_t m_actorId = 0;
    std::int32_t m_shapeId = 0;
};

// Sends the "entity" actor after the "target" entity (the player without one) until it
// has come within "Range", and emits true once when it has left its walk state or
// "Timeout" seconds are over; with "Timeout" 0 or less it follows without end.
class ScriptNodeFollow final : public ScriptBusyActionNode {
public:
    ScriptNodeFollow() : ScriptBusyActionNode("Follow") {}
    void readProperties(const ScriptProperties& properties) override;
    void bindEntity(const std::string& slot, Entity& entity, World& world) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    float m_range = 0.0f;
    bool m_stopAtTarget = false;
    float m_timeout = 0.0f;
    std::int32_t m_followerId = 0;
    std::int32_t m_targetId = 0;
    float m_timer = 0.0f;
};

// Sets how the "entity" actor patrols the "shape" area: its pauses, turns and walks and
// how near the player must come to be noticed. Emits true for every true input.
class ScriptNodePatrolConfig final : public ScriptActionNode {
public:
    ScriptNodePatrolConfig() : ScriptActionNode("PatrolConfig") {}
    void update(ScriptUpdateData& data) override;
    void readProperties(const ScriptProperties& properties) override;
    void bindEntity(const std::string& slot, Entity& entity, World& world) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;
    void resolveAtBuild(LevelScriptSimulator& scripts) override;

private:
    float m_noticeDistance = 0.0f;
    float m_turnChance = 0.0f;
    float m_minPause = 0.0f;
    float m_maxPause = 0.0f;
    float m_minWalk = 0.0f;
    float m_maxWalk = 0.0f;
    std::int32_t m_actorId = 0;
    std::int32_t m_shapeId = 0;
};

// Holds the linked actor in its stop state while the input stays true (posting "stop" in
// each such pass), then releases it with "timeout" "Timeout" seconds after the last true
// input unless it has left the stop state already, and emits true once at that moment.
class ScriptNodeStop final : public ScriptActionNode {
public:
    ScriptNodeStop() : ScriptActionNode("Stop") {}
    void update(ScriptUpdateData& data) override;
    void readProperties(const ScriptProperties& properties) override;
    void bindEntity(const std::string& slot, Entity& entity, World& world) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    float m_timeout = 0.0f;
    std::int32_t m_actorId = 0;
    float m_timer = -1.0f;
    bool m_lastInput = false;
};

} // namespace zor
