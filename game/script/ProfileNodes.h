#pragma once
// Action nodes that read the statistics of the current profile slot (plain action rule);
// without a game session they are false.

#include "game/script/ScriptActionNode.h"

namespace zor {

// Whether the deepest depth reached in the slot is at least "Depth" tiles.
class ScriptNodeMaxDepth final : public ScriptActionNode {
public:
    ScriptNodeMaxDepth() : ScriptActionNode("MaxDepth") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    float m_depth = 0.0f;
};

// Whether the slot has been played at least "TimeInMinutes" minutes.
class ScriptNodePlayTime final : public ScriptActionNode {
public:
    ScriptNodePlayTime() : ScriptActionNode("PlayTime") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    double m_minutes = 0.0;
};

// A step that always succeeds: the statistics it stood for are kept by the session.
class ScriptNodeLogStats final : public ScriptActionNode {
public:
    ScriptNodeLogStats() : ScriptActionNode("LogStats") {}

protected:
    bool act(LevelScriptSimulator&, ScriptUpdateData&) override { return true; }
};

} // namespace zor
