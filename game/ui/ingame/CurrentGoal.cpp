#include "game/ui/ingame/CurrentGoal.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Framework/core/localization/LocalizedFormat.h"
#include "game/definitions/QuestDefinition.h"
#include "game/definitions/UpgradeDefinition.h"
#include "game/simulation/quest/QuestGoalAmount.h"
#include "game/simulation/quest/QuestLine.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/world/World.h"
#include "game/world/progress/ItemCountMap.h"

namespace zor {
namespace {

std::string dollars(double amount) { return "$" + std::to_string(std::llround(amount)); }

// "$212 of $300"; money beyond what the goal asks is no step further towards it, so a goal
// reached reads "$300 of $300".
std::string moneyProgress(double have, double wanted) {
    return (LocalizedFormat("goal_money_progress") % dollars(std::min(have, wanted)) % dollars(wanted)).str();
}

// A goal to own an upgrade not yet owned shows what its purchase waits for: the sales that
// reach the experience level the shop asks ("$60 of $100 sold"), then the coin for its price.
// A counted item (the ladders Crake hands over on the way to him) is given, not bought for
// the goal: its price would be a line of a goal not shown.
std::string upgradeProgress(const QuestDefinition& quest, const PlayerProgress& progress) {
    const std::optional<std::int32_t> needed = salesForGoalUpgrade(quest);
    if (!needed || hasItemAmount(quest.goalValue, progress.items, 1)) return {};
    if (progress.experience < *needed)
        return (LocalizedFormat("goal_sales_progress") % dollars(progress.experience) % dollars(*needed)).str();
    const std::int32_t price = findUpgradeDefinitionOrNull(quest.goalValue)->tier(1).goldCost;
    if (price <= 0) return {};
    return moneyProgress(progress.cash, price);
}

// As the tracker reads it: an index outside the list stands for its nearest end.
std::size_t currentQuestIndex(const World& world, std::size_t quests) {
    return std::size_t(std::clamp(world.progress.questIndex, 0, std::int32_t(quests) - 1));
}

} // namespace

GoalLine goalLine(const World& world, const std::string& lineId) {
    const auto& quests = questRegistry().definitions();
    if (quests.empty() || lineId.empty()) return {};
    const auto named = [&lineId](const auto& quest) {
        return quest->descriptionStringId == lineId || quest->offeredStringId == lineId;
    };
    const auto found = std::find_if(quests.begin(), quests.end(), named);
    if (found == quests.end()) return {};
    return {true, named(quests[currentQuestIndex(world, quests.size())])};
}

CurrentGoal currentGoal(const World& world) {
    const auto& quests = questRegistry().definitions();
    if (quests.empty()) return {};
    const QuestDefinition& quest = *quests[currentQuestIndex(world, quests.size())];
    if (quest.descriptionStringId.empty()) return {};
    CurrentGoal goal;
    goal.line = localLine(questLineId(quest, world.progress));
    if (const std::optional<QuestGoalAmount> amount = questGoalAmount(quest, world.progress))
        goal.progress = moneyProgress(amount->have, amount->wanted);
    else
        goal.progress = upgradeProgress(quest, world.progress);
    return goal;
}

} // namespace zor
