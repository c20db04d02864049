/*
 * Ranks a slot's totals against fixed thresholds, then awards the result: one counter for each
 * gold rank, the game-end counter and the leaderboard uploads.
 */
#include "game/ui/frontend/EndStatistics.h"

#include <string>

#include "Framework/store/AchievementStore.h"
#include "Framework/store/Leaderboard.h"
#include "Framework/store/LeaderboardDefinitions.h"

namespace zor {
namespace {

// These are in the same order as StatisticsRanks, so index i is the counter for rank i.
const char* const GoldCounters[] = {"cntr_clear_time_gold", "cntr_clear_cash_gold", "cntr_clear_orbs_gold",
                                    "cntr_clear_death_gold"};

// Higher is better here: with gold at 20000 and silver at 15000, a total of 16000 is silver.
int rankAtLeast(double value, double gold, double silver) {
    return value >= gold ? RankGold : value >= silver ? RankSilver : RankBronze;
}

} // namespace

StatisticsRanks rankStatistics(const GameSession::ProfileSlot& slot) {
    // For time and deaths, lower is better: 3 h (10800 s) is silver, 0 deaths is gold and 11
    // deaths is bronze.
    const double hours = slot.timePlayed / 3600.0;
    return {hours <= 2.5 ? RankGold : hours <= 5.0 ? RankSilver : RankBronze,
            rankAtLeast(slot.totalExperience, 20000, 15000), rankAtLeast(slot.totalOrbs, 150, 100),
            slot.deaths <= 0 ? RankGold : slot.deaths <= 10 ? RankSilver : RankBronze};
}

StatisticsRanks awardStatistics(const GameSession::ProfileSlot& slot) {
    updateAchievementCounter(1, false, "cntr_defeat_boss");
    const StatisticsRanks ranks = rankStatistics(slot);
    int golds = 0;
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        if (ranks[i] != RankGold) continue;
        updateAchievementCounter(1, false, GoldCounters[i]);
        ++golds;
    }
    // Whole seconds; a total past the score's range is the largest score.
    const double seconds = slot.timePlayed > 0.0 ? slot.timePlayed : 0.0;
    // 9000.7 s scores 9000; a negative time scores 0.
    const std::int32_t score = seconds < 2147483647.0 ? static_cast<std::int32_t>(seconds) : 2147483647;
    if (golds == int(ranks.size())) {
        updateAchievementCounter(1, false, "cntr_clear_all_gold");
        uploadLeaderboardScore({"Master", score, LeaderboardUploadKeepBest, {}});
    }
    // Completion is uploaded on every call, with the four ranks as its details.
    uploadLeaderboardScore({"Completion", score, LeaderboardUploadKeepBest, {ranks.begin(), ranks.end()}});
    return ranks;
}

const char* starSpriteName(int rank) {
    return rank == RankGold ? "star_gold" : rank == RankSilver ? "star_silver" : "star_bronze";
}

} // namespace zor
