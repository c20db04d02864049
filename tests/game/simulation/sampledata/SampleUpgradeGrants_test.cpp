// What the sample data's experience levels give away: each level announces the upgrades of
// its "LevelRequired" ("Upgrade unlocked!"), and the rule grants at once those of them whose
// next tier is free. Only the abilities the levels are there to bring may be among them; an
// upgrade without tiers (the warden's barrier pass, the tube's) is granted by its own rule
// only, whatever level it names.

#include "game/definitions/ExperienceDefinition.h"
#include "game/definitions/UpgradeDefinition.h"
#include "game/simulation/rules/PlayerUpgrades.h"
#include "game/world/progress/ItemCountMap.h"

#include "tests/support/game/GameHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace zor {
namespace {

using Grants = std::map<std::int32_t, std::set<std::string>>;

// By level index: what reaching it grants a miner who holds what unlocks each upgrade it
// announces, and its special unlock.
Grants grantsOfTheLevels(const ExperienceDefinition& table) {
    Grants grants;
    for (const ExperienceLevel& level : table.levels) {
        // A fresh miner is at the first level: it is never reached.
        if (level.index == 0) continue;
        if (!level.upgradeName.empty()) grants[level.index].insert(level.upgradeName);
        for (const auto& upgrade : upgradeRegistry().definitions()) {
            if (upgrade->levelRequired != level.index) continue;
            ItemCountMap items;
            if (!upgrade->unlockedByUpgrade.empty()) items.counts[upgrade->unlockedByUpgrade] = upgrade->unlockedByTier;
            if (grantFreeUpgrade(*upgrade, items)) grants[level.index].insert(upgrade->name);
        }
    }
    return grants;
}

TEST(SampleUpgradeGrants, EachLevelGrantsOnlyTheAbilityItAnnounces) {
    test::HarnessOptions options(1, "shalebury");
    options.sampleData = true;
    const test::GameHarness harness(options);
    const auto table = findExperienceDefinition("AllLevels");
    ASSERT_NE(table, nullptr);
    ASSERT_GE(table->levels.size(), 7u);
    const Grants announced = {{2, {"enable_run"}}, {4, {"enable_charge_jump"}}, {6, {"enable_jump_double"}}};
    EXPECT_EQ(grantsOfTheLevels(*table), announced);
}

} // namespace
} // namespace zor
