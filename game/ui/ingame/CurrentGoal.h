#pragma once
// The goal the story stands at, as the screens a player opens to look for it show it (the
// pause menu, the opened inventory bar): the current quest's line and, for a money goal,
// how far the player is ("$212 of $300"), in the language shown.

#include <string>

namespace zor {

class World;

struct CurrentGoal {
    std::string line;      // empty without quests or for a quest without a line
    std::string progress;  // empty but for a money goal
};

CurrentGoal currentGoal(const World& world);

} // namespace zor
