/*
 * Builds the play context from the screen ports wrapped with the level scripts, plus the address
 * of the game's own simulation rules.
 */
#include "game/script/PlayContext.h"

#include "game/script/LevelScriptPorts.h"
#include "game/simulation/SimulationRules.h"

#include <utility>

namespace zor {

GameContext playContext(std::shared_ptr<const GamePorts> screens) {
    GameContext context;
    context.ports = withLevelScripts(std::move(screens));
    context.rules = &ownSimulationRules;
    return context;
}

} // namespace zor
