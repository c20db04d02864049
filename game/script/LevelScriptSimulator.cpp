/*
 * Holds the current level's ScriptSystem and gives node handlers the World, Simulator and
 * interface. build replaces the graph from the level's graph nodes, and passes itself as handler
 * target only when a Simulator is bound. update runs the system for one step, then clears every
 * shape object's activated flag.
 */
#include "game/script/LevelScriptSimulator.h"

#include "game/script/EventNodes.h"
#include "game/script/ScriptGraphBuilder.h"
#include "game/script/ScriptSystem.h"
#include "game/simulation/Simulator.h"
#include "game/simulation/ports/UserInterface.h"
#include "game/world/World.h"
#include "game/world/entity/ShapeObject.h"
#include "game/world/level/Level.h"

#include "Framework/core/log/LogHandler.h"

namespace zor {

LevelScriptSimulator::LevelScriptSimulator(SystemComponents* components, Simulator& simulator, World& world)
    : m_components(components), m_simulator(&simulator), m_world(world) {}

LevelScriptSimulator::LevelScriptSimulator(World& world) : m_world(world) {}

LevelScriptSimulator::~LevelScriptSimulator() = default;

void LevelScriptSimulator::build() {
    // Reset first, so a world without a level drops the old graph instead of keeping it.
    m_system.reset();
    if (m_world.level)
        m_system = buildScriptGraph(m_world.level->graphNodes, m_world, m_world.level->name,
                                    m_simulator ? this : nullptr);
}

void LevelScriptSimulator::update(float step) {
    if (m_system) m_system->update(step);
    // Cleared after the pass, so the flags the event nodes read reflect only the current step.
    for (const auto& [id, shape] : m_world.shapeObjects()) shape->activated = false;
}

UserInterface& LevelScriptSimulator::userInterface() const { return m_simulator->userInterface(); }

const std::string& LevelScriptSimulator::levelName() const {
    // Static, so the returned reference stays valid when there is no level.
    static const std::string none;
    return m_world.level ? m_world.level->name : none;
}

void LevelScriptSimulator::warnAtBuild(const ScriptNode& node, const std::string& problem) const {
    LogHandler::log(LogHandler::Warning, "ScriptSystem",
                    "Level '" + levelName() + "': the script node '" + node.name + "' " + problem);
}

bool LevelScriptSimulator::onActivate(ScriptNodeOnActivate& node) {
    ActorObject* player = m_world.player();
    if (!player) return false;
    // The prompt needs busyFlags to be 0, but a press is still read below either way.
    if (player->busyFlags == 0) userInterface().showIndicator("activate", node.prompt);
    if (!player->activatePressed) return false;
    // Exits, townsfolk and teleporters read the press in the object step, before the
    // scripts: using it up here takes it from nobody.
    player->activatePressed = false;
    return true;
}

bool LevelScriptSimulator::onSpeakFollow(ScriptNodeOnSpeak& node) {
    ShapeObject* area = node.area.find();
    if (node.speakerId == 0 || !area || node.triggerCount < 0) return false;
    if (node.enabled) {
        const GameObject* speaker = m_world.findGameObject(node.speakerId);
        // Follows only a speaker updated in this step (lastUpdateFrame equal to stepCounter);
        // otherwise the area stays where it was.
        if (speaker && speaker->lastUpdateFrame == m_world.stepCounter) area->setPosition(speaker->getPosition());
    }
    return true;
}

} // namespace zor
