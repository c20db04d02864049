/*
 * Quest nodes turn quest names into indices once, when the graph is built. Their act calls then
 * only compare indices and forward them to the Simulator. An unknown name leaves -1, which makes
 * act fail on every pass.
 */
#include "game/script/QuestNodes.h"

#include "game/script/LevelScriptSimulator.h"
#include "game/script/ScriptProperties.h"
#include "game/simulation/Simulator.h"
#include "game/world/World.h"

#include "game/definitions/QuestDefinition.h"

namespace zor {

namespace {

// The quest's index, or -1 with a warning: an unknown name must not end the level build.
std::int32_t resolveQuest(const std::string& name, const ScriptNode& node, LevelScriptSimulator& scripts) {
    if (hasQuest(name)) return questIndexByName(name);
    scripts.warnAtBuild(node, "names the quest '" + name + "', which is not known; it does nothing");
    return -1;
}

} // namespace

void ScriptNodeQuestSet::readProperties(const ScriptProperties& properties) {
    m_questName = properties.text("Quest");
}

void ScriptNodeQuestSet::resolveAtBuild(LevelScriptSimulator& scripts) {
    m_quest = resolveQuest(m_questName, *this, scripts);
}

bool ScriptNodeQuestSet::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    if (m_quest < 0) return false;
    scripts.simulator().startQuest(m_quest);
    return true;
}

void ScriptNodeQuestNext::readProperties(const ScriptProperties& properties) {
    m_minName = properties.text("MinQuest");
    m_maxName = properties.text("MaxQuest");
}

void ScriptNodeQuestNext::resolveAtBuild(LevelScriptSimulator& scripts) {
    m_min = resolveQuest(m_minName, *this, scripts);
    // Equal names are resolved once, so one unknown name gives only one warning.
    m_max = m_maxName == m_minName ? m_min : resolveQuest(m_maxName, *this, scripts);
}

bool ScriptNodeQuestNext::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    if (m_min < 0 || m_max < 0) return false;
    const std::int32_t current = scripts.world().progress.questIndex;
    // With MinQuest 3 and MaxQuest 5: current 1 starts quest 3, current 3 or 4 advances, and
    // current 5 or later changes nothing but still succeeds.
    if (current < m_min)
        scripts.simulator().startQuest(m_min);
    else if (current < m_max)
        scripts.simulator().advanceQuest();
    return true;
}

} // namespace zor
