#pragma once
// Action nodes that move the quest line (plain action rule). Quest names are turned into
// indices of the quest definitions when the graph is built; a name no quest has is a
// warning then, and the node's action fails (emits false) in every pass.

#include "game/script/ScriptActionNode.h"

#include <cstdint>
#include <string>

namespace zor {

// Makes "Quest" the current quest (and on past it when its goal is already met).
class ScriptNodeQuestSet final : public ScriptActionNode {
public:
    ScriptNodeQuestSet() : ScriptActionNode("QuestSet") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;
    void resolveAtBuild(LevelScriptSimulator& scripts) override;

private:
    std::string m_questName;
    std::int32_t m_quest = -1;  // -1: unknown
};

// Moves the quest line into the window ["MinQuest", "MaxQuest"] and one step along it,
// never beyond "MaxQuest": before the window it starts "MinQuest", inside it advances once.
class ScriptNodeQuestNext final : public ScriptActionNode {
public:
    ScriptNodeQuestNext() : ScriptActionNode("QuestNext") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;
    void resolveAtBuild(LevelScriptSimulator& scripts) override;

private:
    std::string m_minName;
    std::string m_maxName;
    std::int32_t m_min = -1;  // -1 for either: unknown
    std::int32_t m_max = -1;
};

} // namespace zor
