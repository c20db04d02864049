#include "game/script/ProgressActions.h"

#include "game/script/ScriptNodeRegistry.h"
#include "game/script/SettingNodes.h"

namespace zor {

void registerProgressActionNodes() {
    registerScriptNodeType("SettingSet", &makeScriptNode<ScriptNodeSettingSet>);
    registerScriptNodeType("SettingIncrease", &makeScriptNode<ScriptNodeSettingIncrease>);
    registerScriptNodeType("SettingEquals", &makeScriptNode<ScriptNodeSettingEquals>);
}

} // namespace zor
