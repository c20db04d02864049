// The program tests' waits for the game's time count the game's clock by its step trace, even
// when they start before the game has written its first line: on a busy machine a game's
// first frames come many seconds after its first state, and a wait that counted the wall
// clock meanwhile let the game's time stand still at its start (the logos caught before
// they faded in, all black).

#include "tests/game/program/ProgramFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace zor::test {
namespace {

class GameClockWaitsTest : public ProgramTest {
protected:
    // A stand-in for a slow game started with the trace: silent for five seconds, longer than
    // a wait of half a second on the wall clock would take even stretched for a busy machine,
    // then its trace from 0.1 s on, a tenth of a second of its clock a line, twenty lines a
    // second.
    GameProcess startSlowTracedGame() {
        const fs::path script = work.path() / "slow-game.sh";
        std::ofstream(script) << "#!/bin/sh\n"
                                 "sleep 5\n"
                                 "tenth=1\n"
                                 "while [ $tenth -le 600 ]; do\n"
                                 "  echo \"Trace Debug: Step $((tenth * 6)) at $((tenth / 10)).$((tenth % 10))0 s\"\n"
                                 "  tenth=$((tenth + 1))\n"
                                 "  sleep 0.05\n"
                                 "done\n";
        fs::permissions(script, fs::perms::owner_all);
        return GameProcess(work.path(), {}, traceSwitch(), errors(), log(), script.string());
    }
};

TEST_F(GameClockWaitsTest, AWaitBeforeTheFirstTraceLineCountsTheGamesClockFromThatLine) {
    struct Wait {
        const char* name;
        std::function<void(GameProcess&)> run;
    };
    const Wait waits[] = {
        {"waitGameTime", [this](GameProcess& game) { waitGameTime(500ms, &game); }},
        {"waitUntilWithin", [this](GameProcess& game) { waitUntilWithin(game, [] { return false; }, 500ms); }},
        {"waitUntilTaken", [this](GameProcess& game) { waitUntilTaken(500ms, &game); }},
    };
    for (const Wait& wait : waits) {
        GameProcess game = startSlowTracedGame();
        wait.run(game);
        // The first line says 0.1 s; a wait's time counts from there at the earliest.
        EXPECT_GE(gameClock(), 0.6) << wait.name << " returned with the game's clock at " << gameClock() << " s";
    }
}

} // namespace
} // namespace zor::test
