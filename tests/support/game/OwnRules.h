#pragma once
// Whether a game is played as the program plays it. playsOwnRulesOnly asks it of the rules:
// those ownSimulationRules makes, each of its types, no recorder or stand-in among them.
// OwnGameCheck asks it of everything a scenario could slip in besides: the rules, the levels
// (the level builder over the game data, no source of a test's), the level scripts (the
// program's script simulator), the start (no debug request), the debug flags (none on), the
// settings the game data declares ("Definitions/settings.xml": each still declared with its
// default there, and the ones no file keeps and play does not write, the debug requests and
// the game's tunables, at that default) and the definitions (as they were when the check was
// made, DefinitionSnapshot). A harness made
// with HarnessOptions::checkOwnPlay asks it at its start and at every level start.
//
//     ASSERT_TRUE(test::playsOwnRulesOnly(harness->simulator()));

#include "tests/support/game/DefinitionSnapshot.h"

#include <gtest/gtest.h>

namespace zor {
class LevelSource;
class Simulator;
struct PlayStart;
} // namespace zor

namespace zor::test {

::testing::AssertionResult playsOwnRulesOnly(const Simulator& simulator);

class OwnGameCheck {
public:
    // Takes the definitions as they are now.
    OwnGameCheck() = default;

    // The game of `simulator`, made with the level source `levels` (null: the game's own)
    // and started by `start`. The failure names everything that is not the program's.
    ::testing::AssertionResult operator()(Simulator& simulator, const LevelSource* levels,
                                          const PlayStart& start) const;

private:
    DefinitionSnapshot m_definitions;
};

} // namespace zor::test
