#pragma once
// Action nodes that steer the flow of play: a level change, a sale, a save and the end of
// the game. All but QuitGame follow the plain action rule.

#include "game/script/ScriptActionNode.h"

#include <string>

namespace zor {

// Leaves a level change pending to the entry "Target PlayerStart" of "Level"; the
// Simulator changes level on its own step. A level without a description is a warning at
// build time, and the portal then never opens (emits false).
class ScriptNodePortal final : public ScriptActionNode {
public:
    ScriptNodePortal() : ScriptActionNode("Portal") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;
    void resolveAtBuild(LevelScriptSimulator& scripts) override;

private:
    std::string m_level;
    std::string m_entry;
    bool m_levelKnown = false;
};

// Sells what the player carries, with the sale's display and counters.
class ScriptNodeSell final : public ScriptActionNode {
public:
    ScriptNodeSell() : ScriptActionNode("Sell") {}

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;
};

// The saved-game notice, the achievements, a checkpoint and the world save; skipped (yet
// successful) in a demo and while "World.DisableSaves" is set.
class ScriptNodeSave final : public ScriptActionNode {
public:
    ScriptNodeSave() : ScriptActionNode("SaveGame") {}

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;
};

// Ends play and returns to the menus: first, with "ShowCredits", the menus are told to
// roll the credits and the statistics over the dawn scenes, and with "SaveGame" the game
// is saved as by SaveGame. It never emits, so the nodes below it never run.
class ScriptNodeQuit final : public ScriptActionNode {
public:
    ScriptNodeQuit() : ScriptActionNode("QuitGame") {}
    void update(ScriptUpdateData& data) override;
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    bool m_showCredits = false;
    bool m_saveGame = false;
};

} // namespace zor
