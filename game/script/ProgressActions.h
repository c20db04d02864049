#pragma once
// The action node types that read and change the player's progress and steer the flow of
// play: settings, quests, upgrades, profile statistics, level changes, selling, saving and
// quitting.

namespace zor {

// Registers their type names (once per program; a second call changes nothing).
void registerProgressActionNodes();

} // namespace zor
