#pragma once
// The Simulator's level scripts: builds the current level's script graph when the level
// starts and runs one pass of it per step, after which the shapes' touched flags, which the
// event nodes read, are cleared. The nodes' handlers act on the game through it.

#include "game/simulation/ports/ScriptSimulator.h"

#include <memory>
#include <string>

namespace zor {

class ScriptNode;
class ScriptNodeOnActivate;
class ScriptNodeOnSpeak;
class ScriptSystem;
class Simulator;
class SystemComponents;
class UserInterface;
class World;

class LevelScriptSimulator final : public ScriptSimulator {
public:
    // The game's: every node gets its handler.
    LevelScriptSimulator(SystemComponents* components, Simulator& simulator, World& world);
    // Graphs only: no node can act.
    explicit LevelScriptSimulator(World& world);
    ~LevelScriptSimulator() override;

    // Nothing of the previous level's graph survives; without a level there is none.
    void build() override;
    void update(float step) override;

    // Null before the first build.
    const ScriptSystem* system() const { return m_system.get(); }

    // What handlers reach; the Simulator only while the handlers are bound.
    World& world() const { return m_world; }
    Simulator& simulator() const { return *m_simulator; }
    UserInterface& userInterface() const;
    // Null without system components (tests, tools).
    SystemComponents* components() const { return m_components; }
    // The level of the graph; empty without a level.
    const std::string& levelName() const;
    // A data fault found while the graph is built: a warning naming the level and the node.
    void warnAtBuild(const ScriptNode& node, const std::string& problem) const;

    // Handler of OnActivate and OnSpeak, called while the area of an enabled, ready node
    // is touched: the "activate" prompt with the node's line while the player is free to
    // act, and true when the player pressed activate in this step (the press is then used
    // up).
    bool onActivate(ScriptNodeOnActivate& node);
    // Handler of OnSpeak, before its gate: while enabled, its area follows the speaker
    // when the speaker took part in this step. False without speaker or area, or once the
    // node's trigger count is exhausted.
    bool onSpeakFollow(ScriptNodeOnSpeak& node);

private:
    SystemComponents* m_components = nullptr;
    Simulator* m_simulator = nullptr;
    World& m_world;
    std::shared_ptr<ScriptSystem> m_system;
};

} // namespace zor
