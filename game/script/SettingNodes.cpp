/*
 * Runs the setting nodes against the process-wide settings handler. The set and increase actions
 * always report success, so they never block the nodes below. The equals check emits its
 * comparison.
 */
#include "game/script/SettingNodes.h"

#include "game/script/ScriptProperties.h"

#include "Framework/core/settings/SettingsHandler.h"

namespace zor {

void ScriptNodeSettingSet::readProperties(const ScriptProperties& properties) {
    m_setting = properties.text("Setting");
    m_value = properties.text("Value");
}

bool ScriptNodeSettingSet::act(LevelScriptSimulator&, ScriptUpdateData&) {
    // The value is stored as text, whatever it looks like.
    SettingsHandler::instance().setValue(m_setting, SettingValue(m_value));
    return true;
}

void ScriptNodeSettingIncrease::readProperties(const ScriptProperties& properties) {
    m_setting = properties.text("Setting");
}

bool ScriptNodeSettingIncrease::act(LevelScriptSimulator&, ScriptUpdateData&) {
    SettingsHandler& settings = SettingsHandler::instance();
    // For a setting holding 3, the next value stored is 4.
    settings.setValue(m_setting, SettingValue(settings.getInt(m_setting) + 1));
    return true;
}

void ScriptNodeSettingEquals::readProperties(const ScriptProperties& properties) {
    m_setting = properties.text("Setting");
    m_value = properties.text("Value");
}

bool ScriptNodeSettingEquals::act(LevelScriptSimulator&, ScriptUpdateData&) {
    return SettingsHandler::instance().valueEquals(m_setting, m_value);
}

} // namespace zor
