/*
 * Answers level queries against the thresholds of an experience table. reachedPosition finds the
 * reached level by scanning for the first threshold above the experience. experienceLevelFor,
 * nextLevelThreshold, experienceSpan and experienceProgress all build on that scan. An empty table
 * is answered from a static default level, so none of them index an empty vector.
 */
#include "game/simulation/rules/ExperienceLevels.h"

#include <algorithm>
#include <cstddef>
#include <memory>

namespace zor {

namespace {

constexpr const char* GameTableName = "AllLevels";

// Stands in for the levels of an empty table.
const ExperienceLevel& levelZero() {
    static const ExperienceLevel level;
    return level;
}

// Position of the level reached; only for a table with levels.
std::size_t reachedPosition(const ExperienceDefinition& table, std::int32_t experience) {
    const auto& levels = table.levels;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].threshold > experience) return i == 0 ? 0 : i - 1;
    // With no threshold above the experience, the last level is reached.
    return levels.size() - 1;
}

} // namespace

// Looked up on every call: game data loaded again (another data set, or tests putting
// their records back) brings its own table.
const ExperienceDefinition& experienceTable() { return experienceRegistry().get(GameTableName); }

const ExperienceDefinition* findExperienceTable() { return findExperienceDefinition(GameTableName).get(); }

bool isMaxExperienceLevel(const ExperienceDefinition& table, std::int32_t experience) {
    return table.levels.empty() || experience >= table.levels.back().threshold;
}

const ExperienceLevel& experienceLevelFor(const ExperienceDefinition& table, std::int32_t experience) {
    if (table.levels.empty()) return levelZero();
    return table.levels[reachedPosition(table, experience)];
}

std::int32_t experienceThreshold(const ExperienceDefinition& table, std::int32_t levelIndex) {
    const auto& levels = table.levels;
    if (levels.empty()) return levelZero().threshold;
    const auto last = std::int32_t(levels.size()) - 1;
    return levels[std::size_t(std::clamp(levelIndex, 0, last))].threshold;
}

std::int32_t nextLevelThreshold(const ExperienceDefinition& table, std::int32_t experience) {
    const auto& levels = table.levels;
    if (levels.empty()) return levelZero().threshold;
    const std::size_t next = reachedPosition(table, experience) + 1;
    return next < levels.size() ? levels[next].threshold : levels.back().threshold;
}

std::int32_t experienceSpan(const ExperienceDefinition& table, std::int32_t experience) {
    const auto& levels = table.levels;
    if (levels.size() < 2) return 0;
    std::size_t reached = reachedPosition(table, experience);
    // At the last level the previous pair is used: thresholds 0, 100 and 250 with 300 give 250
    // minus 100, 150.
    if (reached + 1 == levels.size()) --reached;
    return levels[reached + 1].threshold - levels[reached].threshold;
}

float experienceProgress(const ExperienceDefinition& table, std::int32_t experience) {
    const std::int64_t start = experienceLevelFor(table, experience).threshold;
    // Computed in 64 bits, so the difference of two int32 values cannot overflow.
    const std::int64_t span = std::int64_t(nextLevelThreshold(table, experience)) - start;
    if (span <= 0) return 1.0f;
    const double progress = double(std::int64_t(experience) - start) / double(span);
    return float(std::clamp(progress, 0.0, 1.0));
}

} // namespace zor
