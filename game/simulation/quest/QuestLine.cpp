/*
 * Chooses between a quest's two line ids by comparing the player's experience with the threshold
 * of the level that the goal's upgrade requires.
 */
#include "game/simulation/quest/QuestLine.h"

#include "game/definitions/QuestDefinition.h"
#include "game/definitions/UpgradeDefinition.h"
#include "game/simulation/rules/ExperienceLevels.h"
#include "game/world/progress/PlayerProgress.h"

namespace zor {

std::optional<std::int32_t> salesForGoalUpgrade(const QuestDefinition& quest) {
    if (quest.goalType != QuestGoalType::HaveUpgrade) return std::nullopt;
    const std::shared_ptr<UpgradeDefinition> upgrade = findUpgradeDefinitionOrNull(quest.goalValue);
    const ExperienceDefinition* table = findExperienceTable();
    // A missing experience table also yields no threshold.
    if (!upgrade || !table || upgrade->consumable) return std::nullopt;
    return experienceThreshold(*table, upgrade->levelRequired);
}

const std::string& questLineId(const QuestDefinition& quest, const PlayerProgress& progress) {
    // With no offered line there is nothing to switch to, so no lookup is made.
    if (quest.offeredStringId.empty()) return quest.descriptionStringId;
    const std::optional<std::int32_t> sales = salesForGoalUpgrade(quest);
    // Reaching the threshold exactly counts: experience 500 against 500 picks the offered line.
    return sales && progress.experience >= *sales ? quest.offeredStringId : quest.descriptionStringId;
}

} // namespace zor
