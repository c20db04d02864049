/*
 * Default makers for GamePorts. Only the game audio is real, built over the World; the other ports
 * are the null ones from NullPorts.h.
 */
#include "game/simulation/ports/GamePorts.h"

#include "game/simulation/audio/AudioHandlerGameAudio.h"
#include "game/simulation/ports/NullPorts.h"

namespace zor {

std::shared_ptr<GameAudio> GamePorts::makeGameAudio(World& world) const {
    return std::make_shared<AudioHandlerGameAudio>(world);
}

std::shared_ptr<UserInterface> GamePorts::makeUserInterface(IngameGraphics*, SystemComponents*, World&) const {
    return std::make_shared<NullUserInterface>();
}

std::shared_ptr<VisualizerPort> GamePorts::makeVisualizer(SystemComponents*, IngameGraphics*, World&) const {
    return std::make_shared<NullVisualizer>();
}

std::shared_ptr<AudiolizerPort> GamePorts::makeAudiolizer(World& world, GameAudio&) const {
    return std::make_shared<NullAudiolizer>(world);
}

std::unique_ptr<ScriptSimulator> GamePorts::makeScriptSimulator(SystemComponents*, Simulator&, World&) const {
    return std::make_unique<NullScriptSimulator>();
}

// Created on first call; the reference lets a caller replace the factory in place.
std::shared_ptr<const GamePorts>& programGamePorts() {
    static std::shared_ptr<const GamePorts> ports = std::make_shared<GamePorts>();
    return ports;
}

} // namespace zor
