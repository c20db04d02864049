#pragma once
// The ranks of a finished run, by fixed thresholds over the save slot's totals, and what
// earning them does: the end-of-game counters, a counter for each gold rank, and the two
// leaderboard scores ("Master" only with every rank gold).

#include <array>

#include "game/simulation/GameSession.h"

namespace zor {

enum StatisticsRank : int { RankBronze = 1, RankSilver = 2, RankGold = 3 };

// In the order time played, money (total experience), orbs, deaths.
using StatisticsRanks = std::array<int, 4>;

StatisticsRanks rankStatistics(const GameSession::ProfileSlot& slot);
// Raises the counters and uploads the scores; returns the ranks.
StatisticsRanks awardStatistics(const GameSession::ProfileSlot& slot);
// "star_bronze", "star_silver" or "star_gold".
const char* starSpriteName(int rank);

} // namespace zor
