/*
 * Runs one fixed step and one viewport's render over the shared application state. updateStep
 * pumps the render queue, lets the worker run on a single-processor machine and applies the debug
 * flags. It then caps the step and advances totalTime. Unless a state has failed, it also serves
 * state requests, runs the fade, routes input, updates the current state and traces the step.
 * renderFrame scales the frame time and draws the state, the fade and the debug layers.
 */
#include "Framework/system/UpdateStep.h"

#include "Framework/audio/AudioHandler.h"
#include "Framework/core/Errors.h"
#include "Framework/core/debug/DebugFlags.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/core/text/TextUtils.h"
#include "Framework/graphics/debug/DebugDraw.h"
#include "Framework/graphics/debug/PerfOverlay.h"
#include "Framework/graphics/primitive/ScreenFade.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/input/InputState.h"
#include "Framework/store/AchievementStore.h"
#include "Framework/store/StoreService.h"
#include "Framework/system/ApplicationState.h"
#include "Framework/system/GameHooks.h"
#include "Framework/system/OnScreenLog.h"
#include "Framework/system/SettingsDebugMenuService.h"
#include "Framework/system/SettingsSetUp.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/StepTrace.h"
#include "Framework/system/SystemHandlers.h"
#include "Framework/system/surface/StateMachine.h"
#include "Framework/system/surface/UpdateRecord.h"

#include <algorithm>
#include <thread>

namespace zor {

namespace {

// No step handed to the game is longer, so a stall never makes one step longer.
constexpr float MaxStepLength = 0.1f;
// A single-processor machine leaves the worker about one frame while the game loads.
constexpr double LoadingYieldSeconds = 0.016393441706895828;

// Acts only with fewer than two processors and pending worker jobs. While loading, it sleeps about
// one frame; otherwise it only gives up the time slice.
void yieldToWorker() {
    const ApplicationState& app = appState();
    if (app.processorCount >= 2 || !app.threadedQueue || !app.threadedQueue->hasPendingWork()) return;
    if (app.backgroundLoading)
        sleepSeconds(LoadingYieldSeconds);
    else
        std::this_thread::yield();
}

// Over everything else: the debug draw's screen layer in the last viewport, where the
// on-screen log's box lies, and the performance overlay where it was laid out.
void drawDebugLayers(QuadBatch& quads) {
    // The screen layer is drawn only in the last viewport: with two viewports, index 1 draws it
    // and index 0 does not.
    if (DebugDraw::exists() && Screen::currentViewportIndex() == std::int32_t(Screen::viewports().size()) - 1)
        DebugDraw::instance().draw(DebugDraw::instance().screenLayer, fpMatrix4());
    quads.begin();
    PerfOverlay::global().draw(quads, fpMatrix4());
    quads.flush(0);
}

void passToLoadErrorHandler(const std::string& text) {
    if (hasLoadErrorHandler()) reportLoadError(text);
}

// Every setting but the permanent and the profile ones.
constexpr std::uint32_t ResetProgressMask = 0xFFFFFFF3u;

// False while no components exist, or when the game created no session.
bool gameSessionExists() {
    const std::shared_ptr<SystemComponents>& components = systemComponents();
    return components && components->gameSession;
}

// The crash translator reports the fault, as it would any other. Both the address and the
// store are volatile, or the compiler drops a store it can see faulting; the undefined-
// behaviour sanitizer is told the fault is meant.
__attribute__((no_sanitize("undefined"))) void provokeAccessFault() {
    volatile int* volatile address = nullptr;
    *address = 0;
}

} // namespace

// The flags apply in order, so slow motion and speed-up together give 0.25 × 4 = 1, and still
// gives 0 whatever else is set.
float debugScaledTime(float seconds) {
    const CoreDebugFlags& flags = coreDebugFlags();
    if (flags.slowMo) seconds *= 0.25f;
    if (flags.speedUp) seconds *= 4.0f;
    if (flags.still) seconds = 0.0f;
    return seconds;
}

void updateStep(float stepLength) {
    ApplicationState& app = appState();
    const CoreDebugFlags& flags = coreDebugFlags();

    if (app.pumpedQueue) app.pumpedQueue->pump();
    yieldToWorker();
    // A failed worker job stops the game's updates just as a failed state update does.
    if (reportWorkerFailure(&passToLoadErrorHandler)) app.stateFailed = true;

    float dt = debugScaledTime(stepLength);
    // A single-step request is consumed here: this step gets the full unscaled length, and still
    // is then set, so the following steps are 0 until the next request.
    if (flags.step.exchange(false)) {
        flags.still = true;
        dt = stepLength;
    }
    if (flags.crash.exchange(false)) provokeAccessFault();
    if (flags.clearDebugDraw.exchange(false) && DebugDraw::exists()) DebugDraw::instance().clear();
    if (flags.showLog && app.onScreenLogId == 0) setOnScreenLog(true);
    if (!flags.showLog && app.onScreenLogId != 0) setOnScreenLog(false);
    if (flags.resetAchievements.exchange(false)) resetAchievements();
    // The reset-progress request is consumed only while a session exists; until then the flag
    // stays set.
    if (gameSessionExists() && flags.resetProgress.exchange(false)) {
        SettingsHandler& settings = SettingsHandler::instance();
        settings.resetToDefaults(ResetProgressMask);
        settings.writeValues("settings.xml", UserSettingsMask);
    }
    PerfOverlay::global().setShown(flags.showFps);
    // The cap comes after the debug scaling: with speed-up, a 1/60 s step becomes 0.067 s and is
    // kept, while a 1/30 s step becomes 0.133 s and is cut to 0.1.
    dt = std::min(dt, MaxStepLength);
    app.totalTime += dt;
    // The clock keeps running after a failure, but the game's requests, input, update and trace
    // are all skipped.
    if (app.stateFailed) return;

    callGameHook(gameHooks().serveStateRequests);
    StateMachine& machine = stateMachine();
    if (machine.fadePhase != FadeNone) updateFade(dt);

    InputState& input = InputState::global();
    // The open settings debug menu sees input first; when it takes the input, the current state
    // gets none this step.
    const bool menuTookInput = app.settingsDebugMenu && app.settingsDebugMenu->handleInput(input);
    if (!menuTookInput && machine.currentSurface) machine.currentSurface->handleInput(input);

    UpdateRecord record;
    record.stepLength = dt;
    record.totalTime = app.totalTime;
    record.fading = machine.fadePhase != FadeNone;
    // The unscaled step length is used here, so 1/60 s records 60; a zero step records 0 instead
    // of dividing by zero.
    PerfOverlay::recordFrameTime(stepLength > 0.0f ? 1.0f / stepLength : 0.0f);
    PerfOverlay::update(record.stepLength);
    if (systemComponents()) pollSettingsDebugMenu(record, *systemComponents());
    if (AudioHandler::exists()) AudioHandler::instance().updateMusic(record.stepLength);
    storeRunCallbacks();
    if (machine.currentSurface) {
        // Only a CheckReleaseError is caught; it marks the state failed, so later steps return
        // early and renderFrame skips the state.
        try {
            machine.currentSurface->update(record);
        } catch (const CheckReleaseError& error) {
            app.stateFailed = true;
            passToLoadErrorHandler(error.what());
        }
    }
    input.update(dt);
    // The trace receives the clock with this step already added.
    traceStep(app.totalTime, machine.currentSurface.get());
}

void renderFrame() {
    // The second eye of a stereo frame skips the scaling, so the frame time the first eye scaled
    // is not scaled twice.
    if (Screen::stereoMode() != Screen::StereoSecondEye) Screen::setFrameTime(debugScaledTime(Screen::frameTime()));
    const std::shared_ptr<SystemComponents>& components = systemComponents();
    if (components) components->quadBatch->setScreenProjection();
    StateMachine& machine = stateMachine();
    if (!appState().stateFailed && machine.currentSurface) machine.currentSurface->render();
    // The fade overlay is still drawn when the state has failed, whenever the fade level is not
    // zero.
    if (machine.fadeLevel != 0.0f && components) drawFadeOverlay(machine.fadeLevel, *components->primitiveBatch);
    if (components) drawDebugLayers(*components->quadBatch);
}

} // namespace zor
