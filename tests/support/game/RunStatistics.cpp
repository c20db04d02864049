/*
 * Gathers a run's figures by being called after every harness step. The constructor records the
 * starting step and cash, counts level starts through the world's levelStarted event, registers
 * observe() as the harness's step observer and takes in the current state once. The destructor
 * clears that observer. observe() turns each step's world state into running totals: deaths, cash
 * rises, the crawler peak and the measured stretches. The accessors and summary() only read those
 * totals.
 */
#include "tests/support/game/RunStatistics.h"

#include "tests/support/game/ActingUserInterface.h"
#include "tests/support/game/GameHarness.h"

#include "game/simulation/Simulator.h"
#include "game/world/PersistentTileMap.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace zor::test {

namespace {

// Builds text such as "mine1 in phase 2 at 23,40 (fall)". The phase is shown one-based, so
// bossPhase 1 reads "phase 2". The cell is the player's centre divided by TileSize and truncated,
// and an empty cause reads "unknown".
std::string placeOfDeath(const World& world) {
    std::string place = world.level->name;
    if (world.bossFightOn()) place += " in phase " + std::to_string(world.bossPhase + 1);
    if (const ActorObject* player = world.player()) {
        const fpVector2 at = player->center();
        place += " at " + std::to_string(std::int32_t(at.x / TileSize)) + "," + std::to_string(std::int32_t(at.y / TileSize));
    }
    const std::string& cause = world.progress.lastDeathCause;
    return place + " (" + (cause.empty() ? "unknown" : cause) + ")";
}

} // namespace

RunStatistics::RunStatistics(GameHarness& harness, std::string crawler)
    : m_harness(harness),
      m_crawler(std::move(crawler)),
      m_firstStep(harness.steps()),
      m_lastCash(harness.world().progress.cash) {
    // Each later level start adds one entry.
    m_levelStarted = harness.world().levelStarted.connect(this, [](RunStatistics* run) { ++run->m_levelsEntered; });
    // A level already loaded when the statistics are made has already signalled its start, so it
    // is counted here.
    if (harness.world().level) m_levelsEntered = 1;
    m_harness.observeSteps([this] { observe(); });
    observe();
}

// Clears the observer so the harness stops calling observe() on this object once it is gone.
RunStatistics::~RunStatistics() { m_harness.observeSteps(nullptr); }

void RunStatistics::observe() {
    // Steps taken while a level is being built are not taken in.
    if (m_harness.game().levelBuildRunning()) return;
    World& world = m_harness.world();
    const bool over = m_harness.simulator().gameOver();
    // Only the step on which game over begins counts a death, so a game-over screen lasting many
    // steps counts once. m_wasOver falls back to false when the game goes on.
    if (over && !m_wasOver) {
        ++m_deaths;
        ++m_deathsByLevel[world.level->name];
        m_deathPlaces.push_back(placeOfDeath(world));
    }
    m_wasOver = over;
    const std::int32_t cash = world.progress.cash;
    // Only rises are summed, and shop spending is not subtracted. For example, cash going 100, 80,
    // 130 earns 50.
    if (cash > m_lastCash) m_cashEarned += cash - m_lastCash;
    m_lastCash = cash;
    std::int32_t crawlers = 0;
    for (const auto& [id, object] : world.gameObjects())
        if (object->kind() == GameObjectKind::Actor && object->gameObjectDefinition().name == m_crawler &&
            static_cast<const ActorObject*>(object)->isAlive())
            ++crawlers;
    m_mostCrawlers = std::max(m_mostCrawlers, crawlers);
    const std::int32_t quest = world.progress.questIndex;
    const std::int64_t worth = m_cashEarned + std::int64_t(world.progress.inventory.totalValue());
    // A stretch starts on the first step the quest index reaches `from` and ends on the first step
    // it exceeds `through`. Both can happen in one call if the index jumps. For example, from 2
    // through 4 ends at index 5. Stretches that have ended are not touched again.
    for (Stretch& stretch : m_stretches) {
        if (stretch.endStep >= 0) continue;
        if (stretch.startStep < 0 && quest >= stretch.from) {
            stretch.startStep = m_harness.steps();
            stretch.startWorth = worth;
        }
        if (stretch.startStep >= 0 && quest > stretch.through) {
            stretch.endStep = m_harness.steps();
            stretch.endWorth = worth;
        }
    }
}

void RunStatistics::measureStretch(std::string name, std::int32_t from, std::int32_t through) {
    m_stretches.push_back(Stretch{std::move(name), from, through});
    // Observed at once, so a stretch whose `from` is already reached starts on this step.
    observe();
}

double RunStatistics::gameSeconds() const { return (m_harness.steps() - m_firstStep) * double(GameHarness::StepLength); }

std::int64_t RunStatistics::cashSpent() const {
    // The dynamic_cast to a reference throws std::bad_cast when the harness's interface is not an
    // ActingUserInterface.
    return dynamic_cast<const ActingUserInterface&>(m_harness.userInterface()).cashSpent();
}

std::int32_t RunStatistics::deathsIn(const std::string& level) const {
    const auto found = m_deathsByLevel.find(level);
    return found == m_deathsByLevel.end() ? 0 : found->second;
}

std::string RunStatistics::summary() const {
    std::string where;
    // Joins the places with "; " inside one pair of parentheses, or adds nothing when there were
    // no deaths.
    for (const std::string& place : m_deathPlaces) where += (where.empty() ? " (" : "; ") + place;
    if (!where.empty()) where += ")";
    const long seconds = long(gameSeconds());
    char text[1024];
    std::snprintf(text, sizeof text,
                  "%ld min %02ld s of game time, %d death%s%s, %d levels entered, $%lld earned, $%lld spent at the "
                  "shops, at most %d crawlers alive at once",
                  seconds / 60, seconds % 60, m_deaths, m_deaths == 1 ? "" : "s", where.c_str(), m_levelsEntered,
                  static_cast<long long>(m_cashEarned), static_cast<long long>(cashSpent()), m_mostCrawlers);
    std::string summary = text;
    for (const Stretch& stretch : m_stretches) {
        // Stretches that have not ended are left out. The rate is earned × 60 / seconds, so $262
        // over 580 s gives $27.1. A zero-length stretch shows 0.
        if (stretch.endStep < 0) continue;
        const double seconds = (stretch.endStep - stretch.startStep) * double(GameHarness::StepLength);
        const std::int64_t earned = stretch.endWorth - stretch.startWorth;
        std::snprintf(text, sizeof text, "; %s $%lld in %ld min %02ld s, $%.1f a game minute", stretch.name.c_str(),
                      static_cast<long long>(earned), long(seconds) / 60, long(seconds) % 60,
                      seconds > 0.0 ? double(earned) * 60.0 / seconds : 0.0);
        summary += text;
    }
    return summary;
}

} // namespace zor::test
