#pragma once
// The event nodes, where signals start: each runs in every pass as a start node and emits
// true when its trigger area was touched (OnEnter) or activated by the player (OnActivate,
// OnSpeak). A trigger area is a shape of the World whose touched flag the contact rules
// set during the step and the level scripts clear after the pass.

#include "game/script/ScriptNode.h"

#include <cstdint>

namespace zor {

class ShapeObject;

// An area a node watches, found again by id at each use.
class WatchedArea {
public:
    void bind(std::int32_t shapeId, World& world);
    // Null while unbound or once the shape is gone.
    ShapeObject* find() const;
    bool touched() const;

private:
    World* m_world = nullptr;
    std::int32_t m_shapeId = 0;
};

// True in the pass in which its area is first touched, and again only after a pass in
// which it was not ("InArea" false); in every pass while touched ("InArea" true). A
// positive "Trigger Count" limits the firings, 0 means unlimited.
class ScriptNodeOnEnter final : public ScriptNode {
public:
    ScriptNodeOnEnter() : ScriptNode("OnEnter") {}
    void update(ScriptUpdateData& data) override;
    void readProperties(const ScriptProperties& properties) override;
    bool isStartNode() const override { return true; }
    // Any entity linked is taken as the trigger area.
    void bindEntity(const std::string& slot, Entity& entity, World& world) override;

private:
    std::int32_t m_triggerCount = 0;
    bool m_inArea = false;
    bool m_latched = false;
    WatchedArea m_area;
};

// True when the player activates inside its area while it is enabled and ready: a true
// input switches it on and off ("Toggled" is the start, on when absent), "Cooldown"
// seconds pass before the next activation, and a positive "Trigger Count" limits them.
// "Prompt" is the line that names what activating does, over the activate key.
class ScriptNodeOnActivate : public ScriptNode {
public:
    ScriptNodeOnActivate() : ScriptNodeOnActivate("OnActivate", true) {}
    void update(ScriptUpdateData& data) override;
    void readProperties(const ScriptProperties& properties) override;
    bool isStartNode() const override { return true; }
    void bindEntity(const std::string& slot, Entity& entity, World& world) override;
    void bindHandler(LevelScriptSimulator& scripts) override { m_scripts = &scripts; }

    // -1 once exhausted.
    std::int32_t triggerCount = 0;
    bool enabled = true;
    WatchedArea area;
    std::string prompt;  // a line id; empty for none

protected:
    ScriptNodeOnActivate(const char* type, bool enabledWhenAbsent)
        : ScriptNode(type), m_enabledWhenAbsent(enabledWhenAbsent) {}

    LevelScriptSimulator* m_scripts = nullptr;

private:
    bool m_enabledWhenAbsent;
    float m_cooldown = 0.0f;
    float m_timer = 0.0f;
};

// OnActivate around a speaking actor: the link binds the actor and a new area around its
// body grown by "Margin" on every side, which follows the actor while the node is enabled.
// Off until a true input when "Toggled" is absent.
class ScriptNodeOnSpeak final : public ScriptNodeOnActivate {
public:
    ScriptNodeOnSpeak() : ScriptNodeOnActivate("OnSpeak", false) {}
    void update(ScriptUpdateData& data) override;
    void readProperties(const ScriptProperties& properties) override;
    // Binds only actors.
    void bindEntity(const std::string& slot, Entity& entity, World& world) override;

    // 0 without a speaker.
    std::int32_t speakerId = 0;

private:
    float m_margin = 0.0f;
};

// Registers OnEnter, OnActivate and OnSpeak.
void registerEventScriptNodes();

} // namespace zor
