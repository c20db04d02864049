/*
 * Both nodes compare a statistic of the session's current slot with a threshold read as a number.
 * They return false when the Simulator has no session.
 */
#include "game/script/ProfileNodes.h"

#include "game/script/LevelScriptSimulator.h"
#include "game/script/ScriptProperties.h"
#include "game/simulation/GameSession.h"
#include "game/simulation/Simulator.h"

namespace zor {

namespace {

constexpr double SecondsPerMinute = 60.0;

} // namespace

void ScriptNodeMaxDepth::readProperties(const ScriptProperties& properties) {
    m_depth = properties.number("Depth");
}

bool ScriptNodeMaxDepth::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    const GameSession* session = scripts.simulator().session();
    return session && float(session->currentSlot().maxDepth) >= m_depth;
}

void ScriptNodePlayTime::readProperties(const ScriptProperties& properties) {
    // Kept in minutes and turned into seconds at compare time, so 1.5 compares against 90 seconds.
    m_minutes = double(properties.number("TimeInMinutes"));
}

bool ScriptNodePlayTime::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    const GameSession* session = scripts.simulator().session();
    // The slot keeps seconds.
    return session && session->currentSlot().timePlayed >= m_minutes * SecondsPerMinute;
}

} // namespace zor
