#pragma once
// Whether a game plays by the game's own rules alone: those ownSimulationRules makes, each
// of its types, no recorder or stand-in among them. A scenario that claims the game can be
// played asserts it of its game.
//
//     ASSERT_TRUE(test::playsOwnRulesOnly(harness->simulator()));

#include <gtest/gtest.h>

namespace zor {
class Simulator;
}

namespace zor::test {

::testing::AssertionResult playsOwnRulesOnly(const Simulator& simulator);

} // namespace zor::test
