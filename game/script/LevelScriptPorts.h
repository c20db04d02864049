#pragma once
// The level scripts over the ports that bring the rest (screens, presentation, sound): every
// Game the program plays, and every scenario that claims to play it, runs its levels'
// scripts through these.

#include "game/simulation/ports/GamePorts.h"

#include <memory>

namespace zor {

// The logic, event and action node types; a second call changes nothing. Main thread,
// before any level is built.
void registerLevelScriptNodeTypes();

// Registers the node types and lays the game's script simulator over `others`.
std::shared_ptr<const GamePorts> withLevelScripts(std::shared_ptr<const GamePorts> others);

} // namespace zor
