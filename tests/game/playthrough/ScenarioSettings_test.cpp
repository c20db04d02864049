// What the whole-game scenario takes from its environment: a text it cannot read whole is
// refused, never played as something else (a reaction of "0,5" read as 0 would play a miner
// quicker than any person; "1,2," read as 1 and 2 would hide a typing slip).

#include "tests/support/common/TempFolder.h"
#include "tests/support/game/ScenarioSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace zor::test {
namespace {

TEST(ScenarioSettings, AReactionIsReadWholeOrRefused) {
    const struct {
        const char* text;
        std::optional<float> seconds;
    } cases[] = {
        {"0.5", 0.5f},       {" 0.25 ", 0.25f}, {"0", 0.0f},          {"2", 2.0f},           {"0,5", std::nullopt},
        {"0.5s", std::nullopt}, {"", std::nullopt}, {"-0.1", std::nullopt}, {"2.5", std::nullopt}, {"nan", std::nullopt},
        {"inf", std::nullopt},
    };
    for (const auto& row : cases) EXPECT_EQ(readReactionSeconds(row.text), row.seconds) << '"' << row.text << '"';
}

TEST(ScenarioSettings, SeedsAreACommaListOfDistinctNumbersOrRefused) {
    using Seeds = std::vector<std::uint32_t>;
    const struct {
        const char* text;
        std::optional<Seeds> seeds;
    } cases[] = {
        {"17", Seeds{17}},
        {"1,17,311", Seeds{1, 17, 311}},
        {" 1 , 2 ", Seeds{1, 2}},
        {"4294967295", Seeds{4294967295u}},
        {"4294967296", std::nullopt},
        {"1,2,", std::nullopt},
        {",1", std::nullopt},
        {"1,,2", std::nullopt},
        {"1,1", std::nullopt},
        {"-1", std::nullopt},
        {"1;2", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : cases) EXPECT_EQ(readSeeds(row.text), row.seeds) << '"' << row.text << '"';
}

// Unset, each keeps the scenario's default; malformed, the default comes with an error
// naming the variable and its text, which fails the run.
TEST(ScenarioSettings, TheEnvironmentGivesTheSettingOrAnErrorNamingIt) {
    {
        // Restored as they were when the scope ends.
        ScopedEnv reaction{"ZOR_SCENARIO_REACTION", ""};
        ScopedEnv seeds{"ZOR_SCENARIO_SEEDS", ""};
        unsetenv("ZOR_SCENARIO_REACTION");
        unsetenv("ZOR_SCENARIO_SEEDS");
        EXPECT_EQ(scenarioReaction(0.25f).value, 0.25f);
        EXPECT_EQ(scenarioSeeds({1, 2}).value, (std::vector<std::uint32_t>{1, 2}));
        EXPECT_TRUE(scenarioReaction(0.25f).error.empty());
    }
    {
        ScopedEnv reaction{"ZOR_SCENARIO_REACTION", "0.5"};
        ScopedEnv seeds{"ZOR_SCENARIO_SEEDS", "311,5"};
        EXPECT_EQ(scenarioReaction(0.25f).value, 0.5f);
        EXPECT_EQ(scenarioSeeds({1, 2}).value, (std::vector<std::uint32_t>{311, 5}));
    }
    {
        ScopedEnv reaction{"ZOR_SCENARIO_REACTION", "half"};
        ScopedEnv seeds{"ZOR_SCENARIO_SEEDS", "1,x"};
        const ScenarioSetting<float> late = scenarioReaction(0.25f);
        EXPECT_NE(late.error.find("ZOR_SCENARIO_REACTION=\"half\""), std::string::npos) << late.error;
        const ScenarioSetting<std::vector<std::uint32_t>> claims = scenarioSeeds({1, 2});
        EXPECT_NE(claims.error.find("ZOR_SCENARIO_SEEDS=\"1,x\""), std::string::npos) << claims.error;
    }
}

} // namespace
} // namespace zor::test
