#pragma once
// The goal the story stands at, as the screens a player opens to look for it show it (the
// pause menu, the opened inventory bar): the current quest's line and, for a money goal,
// how far the player is ("$212 of $300", never beyond what it asks), in the language shown;
// for a goal to buy an upgrade, how far the sales are towards the level it needs, then, in
// the words of the purchase alone (questLineId), the coin towards its price (none for a
// counted item, which is handed over).

#include <string>

namespace zor {

class World;

struct CurrentGoal {
    std::string line;      // empty without quests or for a quest without a line
    std::string progress;  // empty but for a money goal or an upgrade to buy
};

CurrentGoal currentGoal(const World& world);

// What a banner's line says of the story: whether it describes one of its quests, and
// whether that quest is the current one.
struct GoalLine {
    bool quest = false;
    bool current = false;
};
GoalLine goalLine(const World& world, const std::string& lineId);

} // namespace zor
