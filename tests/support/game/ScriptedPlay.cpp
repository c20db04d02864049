/*
 * Plays a fixed cycle of phases through the harness, one simulation step per call to step(), and
 * keeps a tally of rounds, level changes, deaths and saves. The constructor builds the phase list
 * and enters phase 0. Each step releases the previous tap, presses the phase's next tap, runs the
 * game one step, updates the tallies and then moves on when the phase's step budget runs out or
 * its `until` test holds. Buttons held by a phase are pressed in enter() and released in leave(),
 * so every phase switch goes through that pair. After the last phase, endRound() empties the
 * recordings and the cycle starts again at phase 0.
 */
#include "tests/support/game/ScriptedPlay.h"

#include "game/definitions/ActorDefinition.h"
#include "game/script/PlayContext.h"
#include "game/simulation/Game.h"
#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/Simulator.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/ExitObject.h"
#include "game/world/level/PatchSet.h"
#include "game/world/physics/PhysicsSystem.h"
#include "game/world/progress/ItemCountMap.h"

#include <algorithm>

namespace zor::test {

namespace {

constexpr const char* Town = "shalebury";
constexpr const char* Mine = "mine1";
// Taps are picked by m_inPhase / TapSpacing, so with taps {"use_tool", "cycle_tool"} steps 0, 10
// and 20 press use_tool, cycle_tool and use_tool again.
constexpr std::int32_t TapSpacing = 10;
// Enough of each counted tool for one use per round, whatever the last round left.
constexpr std::int32_t ToolStock = 2;

} // namespace

HarnessOptions scriptedPlayOptions(std::uint32_t seed) {
    HarnessOptions options(seed, Town);
    options.sampleData = true;
    options.withSession = true;
    options.gameRules = true;
    options.saveFiles = true;
    options.gameMovement = true;
    options.gameContacts = true;
    return options;
}

HarnessOptions sampleLevelOptions(std::uint32_t seed, const std::string& level) {
    HarnessOptions options(seed, level);
    options.sampleData = true;
    options.playContext = &playContext;
    return options;
}

ScriptedPlay::ScriptedPlay(GameHarness& harness) : m_harness(harness) {
    m_harness.rules().playLifeRules = true;
    m_harness.rules().playHitRules = true;
    buildRound();
    // Recorded before any step, so the starting level is never counted as a change.
    m_lastLevel = m_harness.world().level ? m_harness.world().level->name : std::string();
    enter(0);
}

void ScriptedPlay::buildRound() {
    const auto arrivedIn = [this](const char* level) { return [this, level] { return inLevel(level); }; };
    // Ends an "activate" phase as soon as either way out is under way: a level change is pending
    // or the game is over.
    const auto changeAsked = [this] {
        return m_harness.simulator().levelChangePending() || m_harness.simulator().gameOver();
    };
    m_phases = {
        // The town.
        {60, {}, {}, nullptr, nullptr},
        {50, {"move_right"}, {}, nullptr, nullptr},
        {30, {"move_left", "jump"}, {}, nullptr, nullptr},
        {30, {}, {}, [this] { m_harness.world().saveRequested.fireNoArgs(); }, nullptr},
        {240, {}, {"activate"}, [this] { putPlayerAtExitTo(Mine); }, changeAsked},
        {300, {}, {}, nullptr, arrivedIn(Mine)},
        // The mine.
        {60, {}, {"weapon_1"}, [this] { topUpTools(); }, nullptr},
        {240, {"move_down"}, {"attack"}, nullptr, nullptr},
        {180, {"move_right"}, {"attack"}, nullptr, nullptr},
        {40, {"move_left"}, {}, nullptr, nullptr},
        {20, {"jump"}, {}, nullptr, nullptr},
        {150, {}, {"use_tool", "cycle_tool"}, nullptr, nullptr},
        {60, {"move_right"}, {}, nullptr, nullptr},
        // Out: by the exit on odd rounds, by death on even ones.
        {240,
         {},
         {"activate"},
         [this] {
             // rounds is raised only by endRound, so the first round (0) ends in death and the
             // second leaves by the exit.
             if (m_tally.rounds % 2 == 1)
                 putPlayerAtExitTo(Town);
             else
                 m_harness.world().suicideRequested.fireNoArgs();
         },
         changeAsked},
        // The game-over screen stays a while, then the player continues.
        {90, {}, {}, nullptr, [this] { return !m_harness.simulator().gameOver(); }},
        {300,
         {},
         {},
         [this] {
             // Continue is fired only while the game-over screen is up; otherwise the phase just
             // waits for the town.
             if (m_harness.simulator().gameOver()) m_harness.userInterface().gameOverClosed.fireNoArgs();
         },
         arrivedIn(Town)},
    };
    // With the 16 phases above this is 14, the game-over wait, and the last phase is the continue.
    m_continuePhase = m_phases.size() - 2;
}

void ScriptedPlay::run(std::int32_t steps) {
    for (std::int32_t i = 0; i < steps; ++i) step();
}

void ScriptedPlay::step() {
    Simulator& simulator = m_harness.simulator();
    // Only phases before the continue jump there, so a game over during the last two phases does
    // not restart them.
    if (simulator.gameOver() && m_phase < m_continuePhase) {
        leave();
        enter(m_continuePhase);
    }
    const Phase& phase = m_phases[m_phase];
    // A tap is released on the step after it was pressed, so each tap lasts exactly one step.
    if (!m_tapped.empty()) {
        m_harness.release(m_tapped);
        m_tapped.clear();
    }
    if (!phase.taps.empty() && m_inPhase % TapSpacing == 0) {
        m_tapped = phase.taps[std::size_t(m_inPhase / TapSpacing) % phase.taps.size()];
        m_harness.press(m_tapped);
    }
    // Read before the step, so only a change that became pending during this step and came without
    // a game over counts as asked for by an exit.
    const bool wasPending = simulator.levelChangePending();
    m_harness.runSteps(1);
    ++m_inPhase;

    if (!wasPending && simulator.levelChangePending() && !simulator.gameOver()) m_changeByExit = true;
    const World& world = m_harness.world();
    const std::string level = world.level ? world.level->name : std::string();
    // A new level name counts only once its build has finished; until then m_lastLevel stays, and
    // the comparison is tried again next step.
    if (level != m_lastLevel && !m_harness.game().levelBuildRunning()) {
        ++m_tally.levelChanges;
        if (m_changeByExit) ++m_tally.exitChanges;
        m_changeByExit = false;
        m_lastLevel = level;
    }
    // Counts each rise of game over once, not every step it lasts.
    if (simulator.gameOver() && !m_wasOver) ++m_tally.deaths;
    m_wasOver = simulator.gameOver();
    countSaves();

    // The phase's `until` is tested after the step has run, on the game's new state.
    if (m_inPhase >= phase.steps || (phase.until && phase.until())) {
        leave();
        if (m_phase + 1 == m_phases.size()) {
            endRound();
            enter(0);
        } else {
            enter(m_phase + 1);
        }
    }
}

void ScriptedPlay::enter(std::size_t phase) {
    m_phase = phase;
    m_inPhase = 0;
    for (const std::string& button : m_phases[phase].hold) m_harness.press(button);
    if (m_phases[phase].begin) m_phases[phase].begin();
}

void ScriptedPlay::leave() {
    for (const std::string& button : m_phases[m_phase].hold) m_harness.release(button);
    // A tap pressed on the phase's final step is released here, so it is not carried into the next
    // phase.
    if (!m_tapped.empty()) m_harness.release(m_tapped);
    m_tapped.clear();
}

void ScriptedPlay::endRound() {
    ++m_tally.rounds;
    Recordings& recordings = m_harness.recordings();
    for (auto* list : {&recordings.visualizerSteps, &recordings.audiolizerSteps, &recordings.userInterfaceSteps,
                       &recordings.scriptSteps, &recordings.musicAttenuations})
        list->clear();
    recordings.calls.clear();
    recordings.soundRequests.clear();
    recordings.cues.clear();
    m_harness.rules().calls.clear();
    // The rules' call list was just emptied, so the offset countSaves starts from must go back to
    // its start.
    m_savesCounted = 0;
}

bool ScriptedPlay::inLevel(const std::string& name) {
    const World& world = m_harness.world();
    // An arrival is reported only once no build is running and no further change is pending, so a
    // half-built level never ends a phase.
    return world.level && world.level->name == name && !m_harness.game().levelBuildRunning() &&
           !m_harness.simulator().levelChangePending();
}

// The player is lifted into the exit's trigger area, feet at its middle, as a teleport does.
void ScriptedPlay::putPlayerAtExitTo(const std::string& level) {
    World& world = m_harness.world();
    ActorObject* player = world.player();
    if (!player) return;
    for (const auto& [id, exit] : world.exits()) {
        // Exits to other levels and exits without a body are skipped. The first match is used;
        // with none, the player stays put.
        if (exit->link->targetLevel != level || exit->physicalObject.bodies().empty()) continue;
        const fpRect area = exit->physicalObject.bodies().front().getBounds();
        PhysicsSystem* physics = m_harness.objects().physics();
        if (!physics) return;
        // The player is taken out of the physics system before the move and placed again after it,
        // with its velocity zeroed.
        physics->removeObject(player->physicalObject);
        player->setPosition({area.x + area.w / 2.0f, area.y + area.h / 2.0f});
        physics->placeObject(player->physicalObject);
        player->physicalObject.velocity = fpVector2();
        // The objects away from the view stand still, the player among them.
        m_harness.objects().centreCameraOn(player->getPosition());
        return;
    }
}

void ScriptedPlay::topUpTools() {
    const ActorObject* player = m_harness.world().player();
    if (!player) return;
    ItemCountMap& items = m_harness.world().progress.items;
    for (const ActorDefinition::Tool& tool : player->definition().tools) {
        // The required upgrade is set to exactly 1. The counted one is only raised: a count of 0
        // becomes 2, and a count of 5 stays 5.
        if (!tool.requiredUpgrade.empty()) items.counts[tool.requiredUpgrade] = 1;
        items.counts[tool.countedUpgrade] = std::max(items.counts[tool.countedUpgrade], ToolStock);
    }
}

void ScriptedPlay::countSaves() {
    const auto& calls = m_harness.rules().calls;
    // Only calls added since the last count are scanned, so each save call is tallied once.
    m_tally.saves += std::int32_t(std::count(calls.begin() + std::ptrdiff_t(m_savesCounted), calls.end(),
                                             std::string("WorldPersistence.save")));
    m_savesCounted = calls.size();
}

} // namespace zor::test
