/*
 * Maps each script type name used in level data to a factory for its node class, covering the
 * setting, quest, upgrade, profile and flow nodes.
 */
#include "game/script/ProgressActions.h"

#include "game/script/FlowNodes.h"
#include "game/script/ProfileNodes.h"
#include "game/script/QuestNodes.h"
#include "game/script/ScriptNodeRegistry.h"
#include "game/script/SettingNodes.h"
#include "game/script/UpgradeNodes.h"

namespace zor {

void registerProgressActionNodes() {
    // Type names need not match class names; for example, "SaveGame" makes ScriptNodeSave and
    // "QuitGame" makes ScriptNodeQuit.
    registerScriptNodeType("SettingSet", &makeScriptNode<ScriptNodeSettingSet>);
    registerScriptNodeType("SettingIncrease", &makeScriptNode<ScriptNodeSettingIncrease>);
    registerScriptNodeType("SettingEquals", &makeScriptNode<ScriptNodeSettingEquals>);
    registerScriptNodeType("QuestSet", &makeScriptNode<ScriptNodeQuestSet>);
    registerScriptNodeType("QuestNext", &makeScriptNode<ScriptNodeQuestNext>);
    registerScriptNodeType("GiveUpgrade", &makeScriptNode<ScriptNodeGiveUpgrade>);
    registerScriptNodeType("SetUpgrade", &makeScriptNode<ScriptNodeSetUpgrade>);
    registerScriptNodeType("HasUpgrade", &makeScriptNode<ScriptNodeHasUpgrade>);
    registerScriptNodeType("Broke", &makeScriptNode<ScriptNodeBroke>);
    // MaxDepth and PlayTime read the session's slot when they act; LogStats always succeeds.
    registerScriptNodeType("MaxDepth", &makeScriptNode<ScriptNodeMaxDepth>);
    registerScriptNodeType("PlayTime", &makeScriptNode<ScriptNodePlayTime>);
    registerScriptNodeType("LogStats", &makeScriptNode<ScriptNodeLogStats>);
    // Portal, Sell, SaveGame and QuitGame are the flow nodes; of these, only Portal checks its
    // data when the graph is built.
    registerScriptNodeType("Portal", &makeScriptNode<ScriptNodePortal>);
    registerScriptNodeType("Sell", &makeScriptNode<ScriptNodeSell>);
    registerScriptNodeType("SaveGame", &makeScriptNode<ScriptNodeSave>);
    registerScriptNodeType("QuitGame", &makeScriptNode<ScriptNodeQuit>);
}

} // namespace zor
