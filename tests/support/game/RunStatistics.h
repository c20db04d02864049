#pragma once
// What a scenario's run did, gathered after every step of its harness: the game time, the
// deaths (where each happened: the level and the cell, in a boss fight its phase, and the
// cause), the levels entered, the money earned (every rise of the cash) and paid at the
// shops (the acting screens' purchases), and the most crawlers alive at once.
//
//     RunStatistics statistics(harness);
//     ... play ...
//     std::printf("%s\n", statistics.summary().c_str());

#include "Framework/core/events/EventList.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zor::test {

class GameHarness;

class RunStatistics {
public:
    // The harness's game must be made with acting screens and outlive the statistics.
    explicit RunStatistics(GameHarness& harness, std::string crawler = "mire_crawler");
    ~RunStatistics();
    RunStatistics(const RunStatistics&) = delete;
    RunStatistics& operator=(const RunStatistics&) = delete;

    double gameSeconds() const;
    std::int32_t deaths() const { return m_deaths; }
    // The deaths in the level.
    std::int32_t deathsIn(const std::string& level) const;
    std::int32_t levelsEntered() const { return m_levelsEntered; }
    std::int64_t cashEarned() const { return m_cashEarned; }
    std::int64_t cashSpent() const;
    std::int32_t mostCrawlersAlive() const { return m_mostCrawlers; }
    // Measures what the miner earns (cash from sales and what the pack gained) from the first
    // step the quest line stands at `from` to the first it has passed `through`; the summary
    // then names it with its money a game minute. Call before the line comes to `from`.
    void measureStretch(std::string name, std::int32_t from, std::int32_t through);
    // Each death: "mine1 at 23,40 (fall)", "sentinel_vault in phase 2 at 11,9 (mire)".
    const std::vector<std::string>& deathPlaces() const { return m_deathPlaces; }
    // "12 min 03 s of game time, 2 deaths (mine1 at 23,40 (fall); sentinel_vault in phase 2
    // at 11,9 (mire)), 31 levels entered,
    // $1520 earned, $1210 spent at the shops, at most 4 crawlers alive at once", and with a
    // stretch measured and over "; from the drill to the full pack $262 in 9 min 40 s, $27.1
    // a game minute".
    std::string summary() const;
    // Takes in the step just run. The statistics make the harness call it after every step;
    // a caller that observes the steps itself (the harness takes one observer) calls it from
    // its own.
    void observe();

private:

    GameHarness& m_harness;
    std::string m_crawler;
    std::int32_t m_firstStep;
    std::int32_t m_deaths = 0;
    std::map<std::string, std::int32_t> m_deathsByLevel;
    std::vector<std::string> m_deathPlaces;
    std::int32_t m_levelsEntered = 0;
    std::int64_t m_cashEarned = 0;
    std::int32_t m_mostCrawlers = 0;
    std::int32_t m_lastCash;
    bool m_wasOver = false;
    struct Stretch {
        std::string name;
        std::int32_t from = -1;
        std::int32_t through = -1;
        // The steps and the worth (cash earned and the pack's value) at its start and end.
        std::int32_t startStep = -1;
        std::int32_t endStep = -1;
        std::int64_t startWorth = 0;
        std::int64_t endWorth = 0;
    };
    std::vector<Stretch> m_stretches;
    EventConnection m_levelStarted;
};

} // namespace zor::test
