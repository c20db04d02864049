#include "game/ui/ingame/CurrentGoal.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Framework/core/localization/LocalizedFormat.h"
#include "game/definitions/QuestDefinition.h"
#include "game/simulation/quest/QuestGoalAmount.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/world/World.h"

namespace zor {
namespace {

std::string dollars(double amount) { return "$" + std::to_string(std::llround(amount)); }

} // namespace

CurrentGoal currentGoal(const World& world) {
    const auto& quests = questRegistry().definitions();
    if (quests.empty()) return {};
    // As the tracker reads it: an index outside the list stands for its nearest end.
    const auto index = std::size_t(std::clamp(world.progress.questIndex, 0, std::int32_t(quests.size()) - 1));
    const QuestDefinition& quest = *quests[index];
    if (quest.descriptionStringId.empty()) return {};
    CurrentGoal goal;
    goal.line = localLine(quest.descriptionStringId);
    if (const std::optional<QuestGoalAmount> amount = questGoalAmount(quest, world.progress))
        goal.progress = (LocalizedFormat("goal_money_progress") % dollars(amount->have) % dollars(amount->wanted)).str();
    return goal;
}

} // namespace zor
