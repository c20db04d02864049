#pragma once
// What a scenario run is told by its environment: the player's reaction time and the claims'
// seeds. Unset, each keeps the scenario's own default; set, it must read whole, or the run
// fails naming the variable and its value rather than playing what was not asked for.
//
//     ZOR_SCENARIO_REACTION=0.5 ZOR_SCENARIO_SEEDS=1,17,311 build/tests/game/playthrough/test_game_playthrough

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zor::test {

// A reaction time in seconds: a decimal number from 0 to 2; nothing when the text is not one.
std::optional<float> readReactionSeconds(const std::string& text);
// Seeds separated by commas, blanks allowed round each: at least one, each a decimal number
// that fits 32 bits, none twice; nothing when the text is not such a list.
std::optional<std::vector<std::uint32_t>> readSeeds(const std::string& text);

template <class T>
struct ScenarioSetting {
    T value;
    std::string error;  // empty when the value is the default or read whole
};

// ZOR_SCENARIO_REACTION, or the default when it is not set.
ScenarioSetting<float> scenarioReaction(float defaultSeconds);
// ZOR_SCENARIO_SEEDS, or the default when it is not set; malformed, the default with the error.
ScenarioSetting<std::vector<std::uint32_t>> scenarioSeeds(const std::vector<std::uint32_t>& defaults);

} // namespace zor::test
