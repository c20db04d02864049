// The context the program plays in, as a scenario gets it: the game's own rules whole and the
// level scripts, whatever stands in for the screens; and the check that tells a game playing
// recorders from it.

#include "game/script/LevelScriptSimulator.h"
#include "game/script/PlayContext.h"
#include "game/simulation/Game.h"
#include "game/simulation/Simulator.h"

#include "Framework/core/io/Files.h"

#include "tests/support/common/TempFolder.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/game/OwnRules.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zor::test {
namespace {

HarnessOptions sampleTown() {
    HarnessOptions options(1, "shalebury");
    options.sampleData = true;
    return options;
}

// The program's user folder is found again when the test's goes.
struct ProgramUserFolder {
    ~ProgramUserFolder() { initFileSystem("BundlePC"); }
};

TEST(PlayContext, AScenarioGamePlaysTheGamesOwnRulesAndLevelScripts) {
    // The own rules save into a user folder of the test's.
    ProgramUserFolder programUserFolder;
    TempFolder user;
    ScopedEnv userDir("ZOR_USER_DIR", user.path().string());
    initFileSystem("BundlePC");
    HarnessOptions options = sampleTown();
    options.playContext = &playContext;
    // Asked for, and left out all the same.
    options.gameRules = false;
    GameHarness harness(options);
    ASSERT_TRUE(harness.runUntilSettled(600));
    EXPECT_TRUE(playsOwnRulesOnly(harness.simulator()));
    EXPECT_NE(dynamic_cast<LevelScriptSimulator*>(&harness.simulator().scriptSimulator()), nullptr);
    EXPECT_THROW(harness.rules(), std::logic_error);
}

TEST(PlayContext, AGameOfRecordersFailsTheCheckNamingTheRule) {
    for (const bool gameRules : {false, true}) {
        HarnessOptions options = sampleTown();
        options.gameRules = gameRules;
        options.gameMovement = options.gameContacts = true;
        GameHarness harness(options);
        const ::testing::AssertionResult played = playsOwnRulesOnly(harness.simulator());
        EXPECT_FALSE(played);
        EXPECT_NE(std::string(played.message()).find("zor::test::"), std::string::npos) << played.message();
    }
}

} // namespace
} // namespace zor::test
