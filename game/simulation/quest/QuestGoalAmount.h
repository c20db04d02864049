#pragma once
// How far the player is towards a money goal: the coin for a HaveGold goal, the coin and
// the carried haul's worth for a BackpackValue goal. The tracker meets the goal by it and
// the screens show it ("$212 of $300"), so both read the same amount.

#include <cstdint>
#include <optional>

namespace zor {

struct PlayerProgress;
struct QuestDefinition;

struct QuestGoalAmount {
    double have = 0.0;
    double wanted = 0.0;

    bool met() const { return wanted <= have; }
};

// Empty for a goal that is not about money.
std::optional<QuestGoalAmount> questGoalAmount(const QuestDefinition& quest, const PlayerProgress& progress);

} // namespace zor
