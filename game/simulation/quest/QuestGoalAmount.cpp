/*
 * Returns a have/wanted pair of doubles for the two money goal types and nothing for any other
 * goal type.
 */
#include "game/simulation/quest/QuestGoalAmount.h"

#include "game/definitions/QuestDefinition.h"
#include "game/world/progress/PlayerProgress.h"

namespace zor {

std::optional<QuestGoalAmount> questGoalAmount(const QuestDefinition& quest, const PlayerProgress& progress) {
    switch (quest.goalType) {
    case QuestGoalType::HaveGold: return QuestGoalAmount{double(progress.cash), double(quest.goalAmount)};
    case QuestGoalType::BackpackValue:
        // Cash plus the inventory's value: 212 cash and an 88 haul meet a 300 goal.
        return QuestGoalAmount{double(progress.cash) + double(progress.inventory.totalValue()),
                               double(quest.goalAmount)};
    default: return std::nullopt;
    }
}

} // namespace zor
