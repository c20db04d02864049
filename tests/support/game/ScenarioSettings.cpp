/*
 * Reads the scenario's reaction time and seed list from the environment. Small helpers trim blanks
 * and read one seed. The two readers return nothing for any malformed text. The two scenario
 * functions use the default with no error when the variable is unset, use the parsed value when it
 * reads whole, and otherwise return the default together with a message naming the variable and
 * its raw value.
 */
#include "tests/support/game/ScenarioSettings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>

namespace zor::test {
namespace {

// Inclusive upper bound for a reaction time.
constexpr float LongestReaction = 2.0f;

std::string trimmed(const std::string& text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    // For all-blank text, first reaches the end and last the beginning, so the result is empty.
    return first < last ? std::string(first, last) : std::string();
}

std::optional<std::uint32_t> readSeed(const std::string& text) {
    // Digits only: strtoull alone would accept leading blanks, a sign or a minus.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    // Overflow past unsigned long long sets errno. Values above the 32-bit maximum, such as
    // 4294967296, are rejected as well.
    if (errno != 0 || value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return std::uint32_t(value);
}

} // namespace

std::optional<float> readReactionSeconds(const std::string& text) {
    const std::string number = trimmed(text);
    if (number.empty()) return std::nullopt;
    std::istringstream in(number);
    // The classic locale keeps "." as the decimal point whatever the global locale is.
    in.imbue(std::locale::classic());
    float seconds = 0.0f;
    in >> seconds;
    // Anything left after the number, as in "0.5s", rejects the text.
    if (!in || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    // NaN and infinity are rejected along with values outside 0 to 2.
    if (!std::isfinite(seconds) || seconds < 0.0f || seconds > LongestReaction) return std::nullopt;
    return seconds;
}

std::optional<std::vector<std::uint32_t>> readSeeds(const std::string& text) {
    std::vector<std::uint32_t> seeds;
    std::istringstream in(text);
    for (std::string piece; std::getline(in, piece, ',');) {
        const std::optional<std::uint32_t> seed = readSeed(trimmed(piece));
        // A repeated seed ("1,1") or an empty piece ("1,,2") fails the whole list.
        if (!seed || std::find(seeds.begin(), seeds.end(), *seed) != seeds.end()) return std::nullopt;
        seeds.push_back(*seed);
    }
    // A trailing comma leaves an empty piece that getline does not return.
    if (seeds.empty() || trimmed(text).back() == ',') return std::nullopt;
    return seeds;
}

ScenarioSetting<float> scenarioReaction(float defaultSeconds) {
    const char* text = std::getenv("ZOR_SCENARIO_REACTION");
    // Unset: the default, with no error.
    if (!text) return {defaultSeconds, {}};
    if (const std::optional<float> seconds = readReactionSeconds(text)) return {*seconds, {}};
    // Malformed: the default is kept, and the error quotes the raw value.
    return {defaultSeconds, std::string("ZOR_SCENARIO_REACTION=\"") + text +
                                "\" is no reaction time: give seconds from 0 to 2, such as 0.5"};
}

ScenarioSetting<std::vector<std::uint32_t>> scenarioSeeds(const std::vector<std::uint32_t>& defaults) {
    const char* text = std::getenv("ZOR_SCENARIO_SEEDS");
    if (!text) return {defaults, {}};
    if (const std::optional<std::vector<std::uint32_t>> seeds = readSeeds(text)) return {*seeds, {}};
    return {defaults, std::string("ZOR_SCENARIO_SEEDS=\"") + text +
                          "\" is no list of seeds: give 32-bit numbers separated by commas, each once, such as 1,17,311"};
}

} // namespace zor::test
