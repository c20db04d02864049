#pragma once
// What a quest's goal asks as the story stands: its description, or, for a goal to own an
// upgrade that a shop offers only from an experience level, once the sales have reached that
// level, its line for the purchase alone (the sales it asked for first are made). The pause
// menu, the inventory bar and the quest banners read it.

#include <cstdint>
#include <optional>
#include <string>

namespace zor {

struct PlayerProgress;
struct QuestDefinition;

// The sales (experience) that reach the level at which a shop offers the goal's upgrade; none
// for another goal, an upgrade that is not registered or a counted item, which is handed over.
std::optional<std::int32_t> salesForGoalUpgrade(const QuestDefinition& quest);

// One of the quest's own line ids, so that its address tells which.
const std::string& questLineId(const QuestDefinition& quest, const PlayerProgress& progress);

} // namespace zor
