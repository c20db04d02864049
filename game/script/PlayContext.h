#pragma once
// The context a Game is played in, made in one place for the program and for every scenario
// that claims the game can be played: the game's own rules whole (ownSimulationRules), the
// levels of the game data and the level scripts, over the ports that bring the screens, the
// presentation and the sound. The host adds what it lends: the components, the graphics,
// the work queues, the seed and the play start.

#include "game/simulation/Game.h"

#include <memory>

namespace zor {

GameContext playContext(std::shared_ptr<const GamePorts> screens);

} // namespace zor
