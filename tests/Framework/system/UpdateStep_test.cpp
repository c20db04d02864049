/*
 * Tests updateStep, the per-frame driver. It makes states through registered factories, scales the
 * step length by the debug time flags, and sends load errors from state updates and worker threads
 * to a replaceable handler. It also reacts to the on-screen log, frame-rate overlay, debug-draw
 * clearing, progress reset and settings menu flags. The fixture registers one factory per state id
 * below NoState; each factory records its id and returns a StepState that stores every
 * UpdateRecord and counts its inputs. Since updateStep works on process-wide state, SetUp and
 * TearDown reset the globals, and tests call updateStep(0.0f) first when the initial state must
 * exist before they measure.
 */
#include "Framework/core/Errors.h"
#include "Framework/core/debug/DebugFlags.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/core/threads/WorkerFailure.h"
#include "Framework/graphics/debug/DebugDraw.h"
#include "Framework/graphics/debug/PerfOverlay.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/input/InputState.h"
#include "Framework/system/ApplicationState.h"
#include "Framework/system/GameHooks.h"
#include "Framework/system/ISettingsDebugMenu.h"
#include "Framework/system/OnScreenLog.h"
#include "Framework/system/SettingsDebugMenuService.h"
#include "Framework/system/StartUp.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/SystemHandlers.h"
#include "Framework/system/UpdateStep.h"
#include "Framework/system/surface/StateMachine.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/simulation/GameSession.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace zor {
namespace {

// Every UpdateRecord passed to a StepState, in order; tests clear it just before the step they
// measure.
std::vector<UpdateRecord> g_updates;
// Ids of the states the factories created, in creation order.
std::vector<std::int32_t> g_made;
// When set, StepState::update throws after recording, so the failing update still appears in
// g_updates.
bool g_throwInUpdate = false;
// Counts how often a state was offered input, which shows whether the settings menu consumed it
// first.
int g_stateInputs = 0;

// Used for every state id: it consumes all input it receives by returning true and records each
// update it gets.
class StepState : public StateSurface {
public:
    bool handleInput(InputState&) override {
        ++g_stateInputs;
        return true;
    }
    void update(const UpdateRecord& record) override {
        g_updates.push_back(record);
        if (g_throwInUpdate) throw CheckReleaseError("Could not read the cave");
    }
};

class UpdateStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The LogHandler singleton persists across tests, so it is created only when absent.
        if (!LogHandler::exists()) new LogHandler();
        g_updates.clear();
        g_made.clear();
        g_throwInUpdate = false;
        g_stateInputs = 0;
        // Factories from an earlier test are dropped before registering, and id is captured by
        // value so each lambda records its own id.
        stateFactories().clear();
        for (std::int32_t id = 0; id < NoState; ++id)
            registerStateFactory(id, [id](StateRequestFunction, SystemComponents*) -> std::unique_ptr<StateSurface> {
                g_made.push_back(id);
                return std::make_unique<StepState>();
            });
        // Runs after the factories are registered, so the first step of each test starts from a
        // fresh machine that builds its state from them.
        resetStateMachine();
        ApplicationState& app = appState();
        app.totalTime = 0.0f;
        app.stateFailed = false;
        // The error-log test relies on this to tell errors logged on the main thread from those
        // logged on another thread.
        app.mainThreadId = std::this_thread::get_id();
        app.processorCount = 4;
        // Collects texts instead of ending the program; it captures this, so TearDown must remove
        // it before the fixture is destroyed.
        setLoadErrorHandler([this](const std::string& text) { loadErrors.push_back(text); });
    }
    void TearDown() override {
        const CoreDebugFlags& flags = coreDebugFlags();
        // Every debug flag a test may set is cleared, so none leaks into the next test.
        for (DebugFlag* flag : {&flags.slowMo, &flags.speedUp, &flags.still, &flags.step, &flags.showLog,
                                &flags.showFps, &flags.clearDebugDraw, &flags.resetProgress, &flags.settings})
            *flag = false;
        // An id of 0 means no on-screen log sink is installed.
        if (appState().onScreenLogId != 0) setOnScreenLog(false);
        appState().stateFailed = false;
        resetStateMachine();
        stateFactories().clear();
        setLoadErrorHandler(nullptr);
    }

    std::vector<std::string> loadErrors;
};

TEST_F(UpdateStepTest, DebugTimeControls) {
    const CoreDebugFlags& flags = coreDebugFlags();
    struct Case {
        const char* what;
        bool slowMo, speedUp, still;
        float stepLength, dt;
    };
    // Worked values: slow motion quarters time (0.04 → 0.01), speed-up multiplies by four (0.01 →
    // 0.04), both give ×1, still gives 0, and the result is capped at 0.1, so 0.05 × 4 = 0.2
    // becomes 0.1.
    const Case cases[] = {
        {"plain", false, false, false, 1.0f / 60.0f, 1.0f / 60.0f},
        {"slow motion", true, false, false, 0.04f, 0.01f},
        {"speed-up", false, true, false, 0.01f, 0.04f},
        {"both cancel out", true, true, false, 0.02f, 0.02f},
        {"still stops time", true, true, true, 0.02f, 0.0f},
        {"a long step is cut to 0.1 s", false, false, false, 0.5f, 0.1f},
        {"and so is a sped-up one", false, true, false, 0.05f, 0.1f},
    };
    updateStep(0.0f);  // makes the first state
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        flags.slowMo = c.slowMo;
        flags.speedUp = c.speedUp;
        flags.still = c.still;
        g_updates.clear();
        // totalTime must advance by exactly the scaled dt, not the raw step length.
        const float before = appState().totalTime;
        updateStep(c.stepLength);
        ASSERT_EQ(g_updates.size(), 1u);
        EXPECT_FLOAT_EQ(g_updates[0].stepLength, c.dt);
        EXPECT_FLOAT_EQ(appState().totalTime - before, c.dt);
        // The record carries the total after this step has been added.
        EXPECT_FLOAT_EQ(float(g_updates[0].totalTime), appState().totalTime);
        // The render's frame time follows the same controls, without the limit.
        EXPECT_FLOAT_EQ(debugScaledTime(c.stepLength), c.still ? 0.0f : c.stepLength * (c.slowMo ? 0.25f : 1.0f) *
                                                                             (c.speedUp ? 4.0f : 1.0f));
    }
}

// With step set, the next update gets the raw 0.02 even though slowMo would give 0.005. The flag
// then clears itself and sets still, so the following update gets 0.
TEST_F(UpdateStepTest, SingleStepRunsOneUnscaledUpdateAndStaysStill) {
    const CoreDebugFlags& flags = coreDebugFlags();
    updateStep(0.0f);
    flags.slowMo = true;
    flags.step = true;
    g_updates.clear();
    updateStep(0.02f);
    updateStep(0.02f);
    ASSERT_EQ(g_updates.size(), 2u);
    EXPECT_FLOAT_EQ(g_updates[0].stepLength, 0.02f);
    EXPECT_FLOAT_EQ(g_updates[1].stepLength, 0.0f);
    EXPECT_FALSE(flags.step);
    EXPECT_TRUE(flags.still);
}

// The first step builds state 0 and reports a fade in progress; after four 0.1 s steps the fade
// has ended and fadeLevel is back to 0.
TEST_F(UpdateStepTest, FirstStepMakesStateZeroAndTheRecordTellsTheFade) {
    updateStep(0.1f);
    EXPECT_EQ(g_made, std::vector<std::int32_t>({0}));
    ASSERT_EQ(g_updates.size(), 1u);
    EXPECT_TRUE(g_updates[0].fading);
    for (int i = 0; i < 3; ++i) updateStep(0.1f);
    EXPECT_FALSE(g_updates.back().fading);
    EXPECT_EQ(stateMachine().fadeLevel, 0.0f);
}

// Once a state update throws, its message reaches the handler once and stateFailed is set. Later
// steps skip the state update but still advance totalTime by the full step.
TEST_F(UpdateStepTest, LoadErrorInTheStateStopsItForGood) {
    updateStep(0.1f);
    g_throwInUpdate = true;
    updateStep(0.1f);
    EXPECT_EQ(loadErrors, std::vector<std::string>({"Could not read the cave"}));
    EXPECT_TRUE(appState().stateFailed);
    g_updates.clear();
    const float before = appState().totalTime;
    updateStep(0.1f);
    EXPECT_TRUE(g_updates.empty());
    EXPECT_FLOAT_EQ(appState().totalTime - before, 0.1f);  // the time is still kept
}

// The recorded failure is picked up on the next step with a "Worker thread: " prefix, and the
// failure already blocks the state update in that same step.
TEST_F(UpdateStepTest, FailedWorkerJobReachesTheLoadErrorHandler) {
    updateStep(0.1f);
    recordWorkerFailure("Could not read file 'Levels/deep.xml'");
    g_updates.clear();
    updateStep(0.1f);
    EXPECT_EQ(loadErrors, std::vector<std::string>({"Worker thread: Could not read file 'Levels/deep.xml'"}));
    EXPECT_TRUE(appState().stateFailed);
    EXPECT_TRUE(g_updates.empty());
}

// raiseLoadError wraps the text into a MainError message. With a null handler, reportLoadError
// calls an empty std::function, which throws std::bad_function_call.
TEST_F(UpdateStepTest, InstalledLoadErrorHandlerEndsTheProgramWithItsText) {
    setLoadErrorHandler(&raiseLoadError);
    recordWorkerFailure("bad patch");
    try {
        updateStep(0.1f);
        FAIL() << "no MainError";
    } catch (const MainError& error) {
        EXPECT_EQ(error.message,
                  "Error while loading: Worker thread: bad patch\n\nPlease verify game cache integrity.");
    }
    EXPECT_THROW(reportLoadError("x"), MainError);
    setLoadErrorHandler(nullptr);
    EXPECT_THROW(reportLoadError("x"), std::bad_function_call);
}

// Only an Error logged on the main thread queues StateErrorMenu; warnings and errors from other
// threads leave StateLogos pending. The next step then builds the error menu instead of state 0.
TEST_F(UpdateStepTest, ErrorLoggedWhileTheOnScreenLogExistsSwitchesToTheErrorMenu) {
    setOnScreenLog(true);
    ASSERT_NE(appState().onScreenLogId, 0);
    LogHandler::log(LogHandler::Warning, "test", "a warning changes nothing");
    EXPECT_EQ(stateMachine().pendingStateId, StateLogos);
    // From another thread an error changes nothing either.
    std::thread([] { LogHandler::log(LogHandler::Error, "test", "worker error"); }).join();
    EXPECT_EQ(stateMachine().pendingStateId, StateLogos);

    LogHandler::log(LogHandler::Error, "test", "the sample data is broken");
    updateStep(0.1f);
    EXPECT_EQ(g_made, std::vector<std::int32_t>({StateErrorMenu}));

    // The first step removes the sink again unless showLog is on.
    EXPECT_EQ(appState().onScreenLogId, 0);
    coreDebugFlags().showLog = true;
    updateStep(0.1f);
    EXPECT_NE(appState().onScreenLogId, 0);
}

// A damaged value quoted in a log line drew as raw bytes on screen and on the error menu
// (ESC, 0x01, 0xFF, an overlong form), and a line feed or U+202E in it broke or turned the
// line: both show each such byte as "\xNN", on one line.
TEST_F(UpdateStepTest, TheOnScreenLogAndTheErrorMenuShowRawBytesEscapedOnOneLine) {
    // The viewports and the last error line are global, so they are saved here and restored at the
    // end of the test.
    DebugDraw debugDraw;
    const std::vector<Screen::Viewport> previousViewports = Screen::viewports();
    Screen::viewports().resize(1);
    const std::string previousError = appState().lastErrorLine;
    setOnScreenLog(true);
    LogHandler::log(LogHandler::Error, "test", "value 'A\x1B[31mRED\x01\xFF\xC0\xAF" "B\xE2\x80\xAE\n  test Error: forged'");
    const std::string shown = "value 'A\\x1B[31mRED\\x01\\xFF\\xC0\\xAFB\\xE2\\x80\\xAE\\x0A  test Error: forged'";
    // The stored last error line and the single drawn log entry must both equal the same escaped
    // text.
    EXPECT_EQ(appState().lastErrorLine, shown);
    std::vector<std::string> drawn;
    for (const auto& log : debugDraw.screenLayer.logs)
        for (const auto& entry : log->entries) drawn.push_back(entry->text);
    EXPECT_EQ(drawn, std::vector<std::string>{shown});
    setOnScreenLog(false);
    appState().lastErrorLine = previousError;
    Screen::viewports() = previousViewports;
}

} // namespace
} // namespace zor

namespace zor {
namespace {

// showFps is applied to PerfOverlay on each step. clearDebugDraw empties both layers once and then
// clears itself.
TEST_F(UpdateStepTest, FrameRateDisplayFollowsItsFlagAndDebugDrawingIsClearedOnce) {
    const CoreDebugFlags& flags = coreDebugFlags();
    updateStep(0.0f);
    flags.showFps = true;
    updateStep(0.01f);
    EXPECT_TRUE(PerfOverlay::global().shown());
    flags.showFps = false;
    updateStep(0.01f);
    EXPECT_FALSE(PerfOverlay::global().shown());

    // The new object becomes DebugDraw::instance() and is deleted through instancePointer at the
    // end.
    new DebugDraw();
    DebugDraw& debugDraw = DebugDraw::instance();
    debugDraw.screenLayer.addLine(fpSegment(fpVector2(0, 0), fpVector2(4, 4)), 10.0f, PackedColor(0xFFFFFFFFu));
    debugDraw.worldLayer.addGrid(fpRect(0, 0, 8, 8), fpVector2(4, 4), 10.0f, PackedColor(0xFFFFFFFFu));
    updateStep(0.01f);
    EXPECT_EQ(debugDraw.screenLayer.lines.size(), 1u) << "kept while the flag is off";
    flags.clearDebugDraw = true;
    updateStep(0.01f);
    EXPECT_FALSE(flags.clearDebugDraw);
    EXPECT_TRUE(debugDraw.screenLayer.lines.empty());
    EXPECT_TRUE(debugDraw.worldLayer.grids.empty());
    delete DebugDraw::instancePointer();
}

// ZOR_USER_DIR points the user folder at a temporary directory, so settings.xml is written there;
// initFileSystem runs again at the end to restore the default paths.
TEST_F(UpdateStepTest, ResetProgressWaitsForASessionThenResetsAllButPermanentAndProfileSettings) {
    test::TempFolder user;
    test::ScopedEnv userDir("ZOR_USER_DIR", user.path().string());
    initFileSystem("BundlePC");
    new SettingsHandler();
    SettingsHandler& settings = SettingsHandler::instance();
    const std::pair<const char*, std::uint32_t> declared[] = {
        {"Test.Temporary", SettingTemporary},
        {"Test.Persistent", SettingPersistent},
        {"Test.Permanent", SettingPermanent},
        {"Test.Profile", SettingProfile},
    };
    for (const auto& [key, persistence] : declared) {
        // Each setting defaults to 1 and is then set to 7, so a reset is visible as a return to 1.
        settings.declare(key, "", std::int32_t(1), persistence, SettingInternal);
        settings.setValue(key, std::int32_t(7));
    }
    const CoreDebugFlags& flags = coreDebugFlags();
    flags.resetProgress = true;
    updateStep(0.01f);
    // Without a GameSession in systemComponents, the request stays set and nothing is reset.
    EXPECT_TRUE(flags.resetProgress) << "no session yet: the request waits";
    EXPECT_EQ(settings.getInt("Test.Persistent"), 7);

    // Only the presence of the GameSession in the sixth argument matters here.
    systemComponents() =
        std::make_shared<SystemComponents>(nullptr, nullptr, nullptr, nullptr, nullptr, std::make_shared<GameSession>());
    updateStep(0.01f);
    EXPECT_FALSE(flags.resetProgress);
    EXPECT_EQ(settings.getInt("Test.Temporary"), 1);
    EXPECT_EQ(settings.getInt("Test.Persistent"), 1);
    EXPECT_EQ(settings.getInt("Test.Permanent"), 7);
    EXPECT_EQ(settings.getInt("Test.Profile"), 7);
    const std::string saved = user.read("settings.xml");
    // The saved file must keep the permanent key with its value and must not contain the
    // persistent key.
    EXPECT_NE(saved.find("Key=\"Test.Permanent\" Value=\"7\""), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Test.Persistent"), std::string::npos) << saved;

    systemComponents().reset();
    delete SettingsHandler::instancePointer();
    initFileSystem("BundlePC");
}

// Counts what the engine asks of the settings debug menu.
struct MenuLog {
    std::vector<std::int32_t> openedAt;
    int inputs = 0;
    int updates = 0;
    // Returned from handleInput; false lets the same input continue to the state.
    bool takesInput = true;
};

// Reports page as its position, which the engine stores in settingsMenuPosition when the menu
// closes.
class FakeSettingsMenu : public ISettingsDebugMenu {
public:
    FakeSettingsMenu(MenuLog& log, std::int32_t startPage) : page(startPage), m_log(log) {}
    std::int32_t pagePosition() const override { return page; }
    bool handleInput(InputState&) override {
        ++m_log.inputs;
        return m_log.takesInput;
    }
    void update(const UpdateRecord&) override { ++m_log.updates; }

    // Public so the test can move the menu to another page before closing it.
    std::int32_t page;

private:
    // Refers to the test's MenuLog, which must outlive the menu; the test closes the menu before
    // log goes out of scope.
    MenuLog& m_log;
};

// Trace: in the step that opens the menu, the state still gets the input (2 state inputs) and the
// menu gets one update. From the next step the menu is asked first, so state inputs stay at 2
// until takesInput is false.
TEST_F(UpdateStepTest, SettingsDebugMenuOpensOnItsFlagTakesInputFirstAndRemembersItsPage) {
    MenuLog log;
    gameHooks().createSettingsDebugMenu = [&log](SystemComponents&, std::int32_t page) {
        log.openedAt.push_back(page);
        return std::make_unique<FakeSettingsMenu>(log, page);
    };
    systemComponents() = std::make_shared<SystemComponents>(nullptr, nullptr, nullptr, nullptr);
    ApplicationState& app = appState();
    app.settingsMenuPosition = 2;
    const CoreDebugFlags& flags = coreDebugFlags();

    updateStep(0.01f);
    EXPECT_EQ(g_stateInputs, 1);
    flags.settings = true;
    updateStep(0.01f);
    ASSERT_EQ(log.openedAt, std::vector<std::int32_t>({2}));
    EXPECT_FALSE(flags.settings);
    EXPECT_EQ(log.updates, 1);

    updateStep(0.01f);
    EXPECT_EQ(log.inputs, 1);
    EXPECT_EQ(g_stateInputs, 2) << "the menu took the input";
    log.takesInput = false;
    updateStep(0.01f);
    EXPECT_EQ(g_stateInputs, 3) << "input the menu leaves reaches the state";
    EXPECT_EQ(log.updates, 3);

    flags.settings = true;
    updateStep(0.01f);
    EXPECT_EQ(log.openedAt.size(), 1u) << "the flag updates an open menu";

    auto* menu = static_cast<FakeSettingsMenu*>(app.settingsDebugMenu.get());
    menu->page = 5;
    // Firing closed only marks the menu; the next step destroys it and saves page 5 as the
    // position to reopen at.
    menu->closed.fireNoArgs();
    EXPECT_NE(app.settingsDebugMenu, nullptr) << "deleted in the next step, not inside its own event";
    updateStep(0.01f);
    EXPECT_EQ(app.settingsDebugMenu, nullptr);
    EXPECT_EQ(app.settingsMenuPosition, 5);

    flags.settings = true;
    updateStep(0.01f);
    EXPECT_EQ(log.openedAt, std::vector<std::int32_t>({2, 5}));
    static_cast<FakeSettingsMenu*>(app.settingsDebugMenu.get())->page = 1;
    // Closes at once rather than on the next step, saving page 1.
    closeSettingsDebugMenu();
    EXPECT_EQ(app.settingsDebugMenu, nullptr);
    EXPECT_EQ(app.settingsMenuPosition, 1);

    // Clears the hook, components and saved position so later tests start without a menu.
    gameHooks().createSettingsDebugMenu = nullptr;
    systemComponents().reset();
    app.settingsMenuPosition = 0;
}

} // namespace
} // namespace zor
