#pragma once
// What a scenario's run did, gathered after every step of its harness: the game time, the
// deaths (and the levels they happened in), the levels entered, the money earned (every rise of the cash) and paid at the
// shops (the acting screens' purchases), and the most crawlers alive at once.
//
//     RunStatistics statistics(harness);
//     ... play ...
//     std::printf("%s\n", statistics.summary().c_str());

#include "Framework/core/events/EventList.h"

#include <cstdint>
#include <map>
#include <string>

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
    // "12 min 03 s of game time, 2 deaths (mine1 1, sentinel_vault 1), 31 levels entered,
    // $1520 earned, $1210 spent at the shops, at most 4 crawlers alive at once".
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
    std::int32_t m_levelsEntered = 0;
    std::int64_t m_cashEarned = 0;
    std::int32_t m_mostCrawlers = 0;
    std::int32_t m_lastCash;
    bool m_wasOver = false;
    EventConnection m_levelStarted;
};

} // namespace zor::test
