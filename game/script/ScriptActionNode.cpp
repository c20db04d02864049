/*
 * Carries the plain action rule: update gates the pass and emits to every output what actWhen
 * returned, and bindHandler stores the Simulator before the class resolves its names.
 */
#include "game/script/ScriptActionNode.h"

namespace zor {

void ScriptActionNode::update(ScriptUpdateData& data) {
    if (!passGate(data)) return;
    emit(actWhen(anyInputTrue(data) || keepsRunning(), data), data, outputs);
}

void ScriptActionNode::bindHandler(LevelScriptSimulator& scripts) {
    m_scripts = &scripts;
    resolveAtBuild(scripts);
}

bool ScriptActionNode::actOnTrueInput(ScriptUpdateData& data) { return actWhen(anyInputTrue(data), data); }

bool ScriptActionNode::actWhen(bool run, ScriptUpdateData& data) {
    if (!m_scripts || !run) return false;
    return act(*m_scripts, data);
}

} // namespace zor
