/*
 * Implements the flow nodes, each reading its properties from level data and acting through the
 * Simulator or World that LevelScriptSimulator exposes. The portal checks its level once at build
 * time and keeps the answer for act. The save and quit nodes share saveUnlessDisabled, which skips
 * saving in a demo world or while "World.DisableSaves" is true.
 */
#include "game/script/FlowNodes.h"

#include "game/script/LevelScriptSimulator.h"
#include "game/script/ScriptProperties.h"
#include "game/simulation/Simulator.h"
#include "game/world/World.h"

#include "Framework/core/settings/SettingsHandler.h"

namespace zor {

namespace {

// Both ScriptNodeSave and a quit with "SaveGame" go through here, so both skip conditions apply to
// each.
void saveUnlessDisabled(LevelScriptSimulator& scripts) {
    if (scripts.world().demo || SettingsHandler::instance().getBool("World.DisableSaves")) return;
    scripts.simulator().saveGame();
}

} // namespace

void ScriptNodePortal::readProperties(const ScriptProperties& properties) {
    m_level = properties.text("Level");
    m_entry = properties.text("Target PlayerStart");
}

void ScriptNodePortal::resolveAtBuild(LevelScriptSimulator& scripts) {
    // A change to a level that cannot be built would end the game on the worker.
    m_levelKnown = scripts.simulator().levelExists(m_level);
    if (!m_levelKnown)
        scripts.warnAtBuild(*this, "leads to the level '" + m_level + "', which has no description; it does nothing");
}

bool ScriptNodePortal::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    // m_levelKnown starts false and is set only by resolveAtBuild, so a portal never requests a
    // level that was not checked.
    if (!m_levelKnown) return false;
    scripts.simulator().requestLevel(m_level, m_entry, fpVector2());
    return true;
}

bool ScriptNodeSell::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    scripts.simulator().sellInventory();
    return true;
}

bool ScriptNodeSave::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    saveUnlessDisabled(scripts);
    return true;
}

void ScriptNodeQuit::readProperties(const ScriptProperties& properties) {
    m_showCredits = properties.flag("ShowCredits");
    m_saveGame = properties.flag("SaveGame");
}

void ScriptNodeQuit::update(ScriptUpdateData& data) {
    // Only the gate and the true-input action run here; this override has no emit call.
    if (passGate(data)) actOnTrueInput(data);
}

bool ScriptNodeQuit::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    if (m_showCredits) {
        SettingsHandler& settings = SettingsHandler::instance();
        // The menu settings are written before quitRequested fires, so they are already in place
        // when the menus take over.
        settings.setValue("Menus.ShowCredits", SettingValue(1));
        settings.setValue("Menus.ShowStats", SettingValue(1));
        settings.setValue("Menus.BackgroundScene", SettingValue(std::string("top_scene_end")));
        settings.setValue("Menus.MainMenuScene", SettingValue(std::string("main_menu_end")));
    }
    if (m_saveGame) saveUnlessDisabled(scripts);
    scripts.world().quitRequested.fire();
    return true;
}

} // namespace zor
