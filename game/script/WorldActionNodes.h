#pragma once
// The action nodes that change objects of the level: solid and visible flags, animations,
// spawned actors, floating texts and destination markers. Each acts on the entity it was
// linked to; one that is not linked, or whose entity is gone or of the wrong kind, fails
// (emits false) where it needs one.

#include "game/script/ScriptActionNode.h"
#include "game/world/entity/KeptDestination.h"

#include "Framework/core/math/Vector.h"

#include <cstdint>
#include <string>

namespace zor {

// An action on the entity it is linked to, found again by its id when it acts.
class ScriptLinkedActionNode : public ScriptActionNode {
public:
    using ScriptActionNode::ScriptActionNode;
    void bindEntity(const std::string& slot, Entity& entity, World& world) final;

protected:
    std::int32_t m_entityId = 0;
};

// An action at the position its linked entity had when the graph was built, (0, 0)
// without a link.
class ScriptPlacedActionNode : public ScriptActionNode {
public:
    using ScriptActionNode::ScriptActionNode;
    void bindEntity(const std::string& slot, Entity& entity, World& world) final;

protected:
    fpVector2 m_point;
};

// Makes the linked shape or game object solid or not.
class ScriptNodeSetSolid final : public ScriptLinkedActionNode {
public:
    ScriptNodeSetSolid() : ScriptLinkedActionNode("SetSolid") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    bool m_solid = false;
};

// Shows or hides the linked game object (a hidden one is not updated either).
class ScriptNodeSetVisible final : public ScriptLinkedActionNode {
public:
    ScriptNodeSetVisible() : ScriptLinkedActionNode("SetVisible") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    bool m_visible = false;
};

// Plays an animation on the linked actor: its simple animation when its definition has no
// animation machine, else an input to every one of its machines.
class ScriptNodeSetAnimation final : public ScriptLinkedActionNode {
public:
    ScriptNodeSetAnimation() : ScriptLinkedActionNode("SetAnimation") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    std::string m_animation;
    bool m_playOnce = false;
};

// Spawns an actor of the definition "Type" facing right where the linked entity stood at
// build time, (0, 0) without a link. False when nothing was spawned.
class ScriptNodeSpawn final : public ScriptPlacedActionNode {
public:
    ScriptNodeSpawn() : ScriptPlacedActionNode("Spawn") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    std::string m_definition;
};

// A text floating in the world for "LifeTime" seconds, above the "entity" game object or
// at the centre of the "shape", moved by "Offset". A pulse shows it; the node emits true
// once, when its time is over, and runs without input until then. While the story holds
// the player (busy flag Script) it shows nothing and takes its text away.
class ScriptNodeWorldText final : public ScriptTimedActionNode {
public:
    ScriptNodeWorldText() : ScriptTimedActionNode("WorldText") {}
    void readProperties(const ScriptProperties& properties) override;
    void bindEntity(const std::string& slot, Entity& entity, World& world) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    fpVector2 anchor(const World& world) const;

    std::string m_textId;
    float m_lifeTime = 0.0f;
    float m_fadeTime = 0.0f;
    fpVector2 m_velocity;
    fpVector2 m_offset;
    float m_colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::int32_t m_objectId = 0;
    std::int32_t m_shapeId = 0;
    std::int32_t m_shownId = 0;  // the text it showed last
};

// A destination marker at the linked entity's position (build time), kept while pulses
// come: each pulse refreshes it, and without them it goes half a second later. With
// "ShortDistance" it appears only within 500 pixels of the player and is left to go beyond
// 600.
class ScriptNodeShowDestination final : public ScriptPlacedActionNode {
public:
    ScriptNodeShowDestination() : ScriptPlacedActionNode("ShowDestination") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    bool m_shortDistance = false;
    KeptDestination m_marker;
};

} // namespace zor
