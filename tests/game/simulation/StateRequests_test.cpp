/*
 * Checks how one-shot debug commands and the Debug.ForceSpecificPatch setting turn into state
 * requests. The fixture gives watchForcedPatchSetting a handler that records each request as a
 * (kind, value) pair in made, and the tests compare that vector. The tests call serveStateRequests
 * by hand, one step at a time, to show that a command is served once, that one request is made per
 * step, and that a command waits while there is no first state. The patch tests swap in a counting
 * patch library section reader, reset it to nullptr afterwards, and read what takePlayStart hands
 * to the next play start.
 */
#include "Framework/core/debug/DebugFlags.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "game/definitions/LoadAllDefinitions.h"
#include "game/definitions/PatchLibrary.h"
#include "game/simulation/PlayStart.h"
#include "game/simulation/StateRequests.h"
#include "Framework/system/surface/StateMachine.h"
#include "tests/support/world/ScopedDefinitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace zor {
namespace {

using Requests = std::vector<std::pair<std::int32_t, std::int32_t>>;

class StateRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        initFileSystem("BundlePC");
        // The handler is created with new, and TearDown deletes it through instancePointer.
        new SettingsHandler();
        watchForcedPatchSetting([this](const StateRequest& request) {
            made.emplace_back(request.kind, request.value);
            return 0;
        });
    }
    void TearDown() override {
        // Teardown runs in the reverse order of SetUp: the request handler is dropped first, then
        // the settings handler is deleted.
        watchForcedPatchSetting(nullptr);
        delete SettingsHandler::instancePointer();
    }

    Requests made;
    // Whether the game data is loaded matters here; the program's own is the fixture's.
    test::ScopedDefinitions definitions{test::ScopedDefinitions::Empty};
};

TEST_F(StateRequestsTest, MenuDebugCommandsBecomeStateRequestsOnce) {
    // Setting a declared toggle to true stands for a command that has been given.
    DebugFlag& levels = declareDebugToggle(DebugToggle("levels", DebugToggle::OneShot, "state"));
    DebugFlag& restart = declareDebugToggle(DebugToggle("restart", DebugToggle::OneShot, "menu"));
    serveStateRequests();
    EXPECT_TRUE(made.empty());
    levels = true;
    serveStateRequests();
    EXPECT_EQ(made, Requests({{RequestState, StateLevels}}));
    EXPECT_FALSE(levels);
    restart = true;
    levels = true;
    // With both flags set, each call makes one request: levels first, then the menu request from
    // restart.
    serveStateRequests();
    serveStateRequests();
    EXPECT_EQ(made, Requests({{RequestState, StateLevels}, {RequestState, StateLevels}, {RequestState, StateMenus}}));
}

// At start-up the state machine fades towards the first state and drops requests; a
// command from the command line waits for the first state instead of being lost.
TEST_F(StateRequestsTest, ACommandGivenBeforeTheFirstStateWaitsForIt) {
    DebugFlag& levels = declareDebugToggle(DebugToggle("levels", DebugToggle::OneShot, "state"));
    // After the reset there is no current state, so this serve makes no request and leaves levels
    // set.
    resetStateMachine();
    levels = true;
    serveStateRequests();
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(levels) << "still pending";
    // Once a current state exists and the state machine is fading in, the pending command is
    // served and its flag cleared.
    stateMachine().currentStateId = StateLogos;
    stateMachine().fadePhase = FadeIn;
    serveStateRequests();
    EXPECT_EQ(made, Requests({{RequestState, StateLevels}}));
    EXPECT_FALSE(levels);
    // Restores a fresh state machine so that later tests do not inherit Logos.
    stateMachine() = StateMachine();
}

TEST_F(StateRequestsTest, StateCommandsAreServedOnePerStepRestartFirst) {
    SettingsHandler& settings = SettingsHandler::instance();
    settings.loadDefinitions("Definitions/settings.xml");
    const StateCommands commands = stateCommands();
    struct Case {
        const char* name;
        std::vector<DebugFlag*> given;
        Requests served;  // one step each
    };
    const Case cases[] = {
        {"restart before menu", {&commands.restart, &commands.menu},
         {{RequestReload, 0}, {RequestState, StateMenus}}},
        {"levels before menu", {&commands.menu, &commands.levels}, {{RequestState, StateLevels}, {RequestState, StateMenus}}},
        {"the older name of menu", {&commands.menuAlias}, {{RequestState, StateMenus}}},
        {"both names of menu make one request", {&commands.menuAlias, &commands.menu}, {{RequestState, StateMenus}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        made.clear();
        for (DebugFlag* flag : c.given) *flag = true;
        // Each case gets one step more than it has requests. For restart with menu (two requests),
        // the count after each step is 1, then 2, then still 2, so the extra step shows nothing
        // more is made.
        for (std::size_t step = 0; step < c.served.size() + 1; ++step) {
            serveStateRequests();
            EXPECT_EQ(made.size(), std::min(step + 1, c.served.size())) << "one request per step";
        }
        EXPECT_EQ(made, c.served);
    }
    // The restart starts a new game in the town with the base items.
    EXPECT_EQ(settings.getString("Debug.SetLevel"), "shalebury");
    EXPECT_TRUE(settings.getBool("Debug.GiveBaseItems"));
}

// The definitions are Empty here, so forcing a patch neither reads the library nor makes a
// request; it only stores the patch for the play start.
TEST_F(StateRequestsTest, APatchForcedBeforeTheGameDataIsLoadedWaitsForThePlayStart) {
    SettingsHandler& settings = SettingsHandler::instance();
    settings.loadDefinitions("Definitions/settings.xml");
    int libraryReads = 0;
    setPatchLibrarySectionReader([&libraryReads](ByteReader&, const StringTable&) { ++libraryReads; });
    settings.setValue("Debug.ForceSpecificPatch", std::string("deep_room;hall"));
    setPatchLibrarySectionReader(nullptr);
    EXPECT_EQ(libraryReads, 0);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(takePlayStart(nullptr).forcedPatch, "deep_room;hall");
}

TEST_F(StateRequestsTest, ARestartStartsANewGameOnce) {
    SettingsHandler& settings = SettingsHandler::instance();
    settings.loadDefinitions("Definitions/settings.xml");
    stateCommands().restart = true;
    serveStateRequests();
    // The first take reports a new game and consumes it, so the second take is false.
    EXPECT_TRUE(takePlayStart(nullptr).newGame);
    EXPECT_FALSE(takePlayStart(nullptr).newGame) << "the next start reads the save again";
}

TEST_F(StateRequestsTest, ForcingAPatchReloadsThePatchLibraryAndRestartsTheGameAtOnce) {
    // With the game data loaded, a forced patch takes the immediate path instead of waiting.
    loadAllDefinitions();
    SettingsHandler& settings = SettingsHandler::instance();
    settings.setValue("Debug.SetLevel", std::string("mine_1"));
    // An empty patch value counts as clearing, and like the unrelated setting above it requests
    // nothing.
    settings.setValue("Debug.ForceSpecificPatch", std::string(""));
    EXPECT_TRUE(made.empty()) << "other settings, and clearing the patch, change nothing";

    int libraryReads = 0;
    setPatchLibrarySectionReader([&libraryReads](ByteReader&, const StringTable&) { ++libraryReads; });
    settings.setValue("Debug.ForceSpecificPatch", std::string("glimmer_vault"));
    setPatchLibrarySectionReader(nullptr);
    EXPECT_EQ(libraryReads, 1);
    EXPECT_EQ(made, Requests({{RequestStateAtOnce, StateIngame}}));

    // With the handler gone, setting the same patch again adds no request.
    watchForcedPatchSetting(nullptr);
    settings.setValue("Debug.ForceSpecificPatch", std::string("glimmer_vault"));
    EXPECT_EQ(made.size(), 1u) << "without a request handler the game does nothing";
}

} // namespace
} // namespace zor
