#pragma once
// The plain rule of the action nodes: after the gate, a pass that brings a true input runs
// the node's handler and emits what it returned; any other pass emits false without it.
// A handler that returns false therefore blocks the nodes below for that pass. A node
// whose handler was never bound (a graph built without a Simulator) never acts.
//
// An action class names its handler `act` and may check what it read at build time in
// `resolveAtBuild`, where the level's name is known for warnings.

#include "game/script/ScriptNode.h"

namespace zor {

class ScriptActionNode : public ScriptNode {
public:
    using ScriptNode::ScriptNode;

    void update(ScriptUpdateData& data) override;
    void bindHandler(LevelScriptSimulator& scripts) final;

protected:
    // The action: acts on the game through `scripts` and tells whether it succeeded.
    virtual bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) = 0;
    // Once per build, when the handler is bound (after the node's links).
    virtual void resolveAtBuild(LevelScriptSimulator&) {}
    // An action that lasts several passes: while this holds the handler also runs in passes
    // without a true input.
    virtual bool keepsRunning() const { return false; }

    // For a class with its own update, after its gate: the handler's result when an input
    // is true and the handler is bound, else false without calling it.
    bool actOnTrueInput(ScriptUpdateData& data);
    // The same for a class whose own rule says when the handler runs.
    bool actWhen(bool run, ScriptUpdateData& data);

private:
    LevelScriptSimulator* m_scripts = nullptr;
};

// A node whose action, once started by a true input, runs until its handler reports the
// end with true: the handler runs in every pass with a true input or while busy.
class ScriptBusyActionNode : public ScriptActionNode {
public:
    using ScriptActionNode::ScriptActionNode;

protected:
    bool keepsRunning() const final { return m_busy; }

    bool m_busy = false;
};

// A node whose action runs while its timer, set when the action starts, has time left.
class ScriptTimedActionNode : public ScriptActionNode {
public:
    using ScriptActionNode::ScriptActionNode;

protected:
    bool keepsRunning() const final { return m_timer > 0.0f; }

    float m_timer = 0.0f;
};

} // namespace zor
