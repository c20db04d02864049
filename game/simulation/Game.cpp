/*
 * Runs one game session: makes and releases the World and the subsystems that use it, steps them
 * in a fixed order, routes input and draws the fade over the interface. Level changes, quits and
 * demo restarts all go through the same fade: startFade resets the fade clock, drawOverWorld
 * advances it once per frame, and update acts only once fadeOver() holds. A level build fades out,
 * then buildLevelJob runs on the worker queue, onLevelBuilt comes back on the main queue and a
 * fade in follows. Main-thread work made off the main thread is collected with beginCollecting and
 * run later with runCollected.
 */
#include "game/simulation/Game.h"

#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/GameSession.h"
#include "game/simulation/LightSimulator.h"
#include "game/simulation/SimulationRules.h"
#include "game/simulation/Simulator.h"
#include "game/simulation/audio/GameAudio.h"
#include "game/simulation/ports/AudiolizerPort.h"
#include "game/simulation/ports/UserInterface.h"
#include "game/simulation/ports/VisualizerPort.h"
#include "game/world/World.h"
#include "game/world/WorldSaveFiles.h"

#include "Framework/core/Errors.h"
#include "Framework/core/math/Color.h"
#include "Framework/core/threads/WorkQueue.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/system/ApplicationState.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"

#include <stdexcept>
#include <string>

namespace zor {

namespace {

// Values stored in ScreenFade::direction; FadeOut leads to black.
constexpr std::int32_t FadeIn = 0;
constexpr std::int32_t FadeOut = 1;

// The first fade of a Game is a fade in from black lasting FadeSeconds (0.2 s).
ScreenFade blackFade() {
    const FloatColor& black = colorBlackFloat();
    ScreenFade fade;
    fade.red = black.red;
    fade.green = black.green;
    fade.blue = black.blue;
    fade.unused = black.alpha;
    fade.duration = Game::FadeSeconds;
    fade.direction = FadeIn;
    fade.viewportIndex = -1;
    return fade;
}

// With no components or no sprite managers this does nothing.
void setSpriteLoadOnDemand(SystemComponents* components, bool enabled) {
    if (components && components->spriteManagers) components->spriteManagers->setLoadOnDemand(enabled);
}

} // namespace

// makeSubsystems must come first, since each connection below needs the objects it links.
// Collecting starts before start() so that the main-thread work start() makes waits for
// recreateGraphics, which runs it.
Game::Game(const GameContext& context)
    : m_context(context),
      m_random(Randomizer::fromSeed(context.seed)),
      m_fade(blackFade()),
      m_clearPersistent(declareDebugToggle(DebugToggle("clearPersistent", DebugToggle::OneShot, "game"))) {
    makeSubsystems();
    m_connections.push_back(m_lightSimulator->secretFound.connect(m_simulator.get(), &Simulator::onSecretFound));
    m_connections.push_back(m_world->quitRequested.connect(this, &Game::requestQuit));
    m_connections.push_back(m_world->restartRequested.connect(this, &Game::requestRestart));
    m_simulator->mainThreadWork().beginCollecting();
    m_simulator->start(m_context.playStart);
}

// The subsystems go in the order releaseSubsystems sets; the connections are dropped after them.
Game::~Game() {
    releaseSubsystems();
    m_connections.clear();
}

// The World comes first because every other subsystem is given it. The audio and the interface
// come before the Simulator, which takes both; the audio also comes before the Audiolizer. The
// rules come from context.rules when it is set, else from ownSimulationRules().
void Game::makeSubsystems() {
    const GamePorts& ports = *m_context.ports;
    m_world = std::make_shared<World>(m_random);
    m_audio = ports.makeGameAudio(*m_world);
    m_userInterface = ports.makeUserInterface(m_context.graphics, m_context.components, *m_world);
    m_simulator = std::make_shared<Simulator>(*m_world, *m_userInterface, m_context.components, *m_audio, ports,
                                              m_context.rules ? m_context.rules() : ownSimulationRules(),
                                              m_context.levels);
    m_lightSimulator = std::make_shared<LightSimulator>(*m_world);
    m_visualizer = ports.makeVisualizer(m_context.components, m_context.graphics, *m_world);
    m_audiolizer = ports.makeAudiolizer(*m_world, *m_audio);
}

void Game::releaseSubsystems() {
    // Users before what they use, the World last.
    m_simulator.reset();
    m_lightSimulator.reset();
    m_visualizer.reset();
    m_audiolizer.reset();
    m_userInterface.reset();
    m_audio.reset();
    m_world.reset();
}

// The Visualizer and the interface need their GPU resources before levelReady fires.
void Game::recreateGraphics() {
    m_visualizer->createRenderResources();
    m_userInterface->createRenderResources();
    m_simulator->mainThreadWork().runCollected();
    m_world->levelReady.fireNoArgs();
}

// Setting elapsed to 0 makes fadeOver() false until drawOverWorld has added up FadeSeconds of
// frame time.
void Game::startFade(std::int32_t direction) {
    m_fade.elapsed = 0.0f;
    m_fade.direction = direction;
}

// Only the first request starts the fade; update then returns at once, and leaving is left to the
// host.
void Game::requestQuit() {
    if (m_quitRequested) return;
    startFade(FadeOut);
    m_quitRequested = true;
}

void Game::requestRestart() {
    if (m_restartRequested) return;
    startFade(FadeOut);
    m_restartRequested = true;
}

bool Game::isPaused() const {
    return m_userInterface->pauseScreenOpen() || m_userInterface->inventorySlotSelected();
}

bool Game::worldStandsStill() const { return isPaused() && m_visualizer->standsStill(); }

// A level change takes two phases across steps. Once the fade in is over, a fade out starts. The
// step where that fade out is over starts the build and returns before any subsystem updates. A
// restart waits for its fade out, then rebuild() replaces every subsystem before the rest of this
// step.
void Game::update(const UpdateRecord& record) {
    if (m_quitRequested) return;
    // The debug toggle is one-shot: exchange(false) takes the request, so the save is discarded
    // once.
    if (m_clearPersistent.exchange(false)) {
        const GameSession* session = m_context.components ? m_context.components->gameSession.get() : nullptr;
        discardSaveKeepCurrentLevel(*m_world, session ? session->currentProfile : NoSaveSlot);
    }
    if (fadeOver() && m_restartRequested) rebuild();
    if (m_simulator->levelChangePending()) {
        if (fadeOver() && m_fade.direction == FadeOut) {
            startLevelBuild();
            return;
        }
        if (fadeOver()) startFade(FadeOut);
    }
    // pauseStarted fires on the first paused step only; m_pausedLastStep is cleared again on the
    // first unpaused step.
    if (isPaused()) {
        if (!m_pausedLastStep) {
            m_pausedLastStep = true;
            m_world->pauseStarted.fireNoArgs();
        }
        // While paused, only the Visualizer runs, with a zero step. The simulation, light and
        // audio stay where they are, and stepCounter does not advance.
        UpdateRecord frozen = record;
        frozen.stepLength = 0.0f;
        m_visualizer->update(frozen);
    } else {
        m_pausedLastStep = false;
        ++m_world->stepCounter;
        UpdateRecord scaled = record;
        // For example, a 0.016 s step with a time scale of 0.5 gives every simulated subsystem
        // 0.008 s.
        scaled.stepLength *= m_simulator->timeScale();
        m_simulator->update(scaled);
        m_lightSimulator->update(scaled);
        m_visualizer->update(scaled);
        m_audiolizer->update(scaled);
    }
    // The game's own fade to black is a fade to the interface as a state change's is: what
    // it would bring up there (a quest's news at a start) waits until the view shows.
    UpdateRecord shown = record;
    shown.fading = record.fading || !fadeOver();
    m_userInterface->update(shown);
}

// m_levelBuildRunning stays true until onLevelBuilt, so the host keeps update away from the Game
// while the worker holds it.
void Game::startLevelBuild() {
    m_levelBuildRunning = true;
    m_world->levelUnloading.fireNoArgs();
    // Raised before the job is posted: the job lowers it when it ends, which may be at once.
    appState().backgroundLoading = true;
    m_context.workerQueue->post([this] { buildLevelJob(); });
}

// Worker thread. Sprites load on demand while the level builds, and main-thread work made by the
// build is collected for onLevelBuilt. A runtime_error from the build comes out as a
// CheckReleaseError naming the level change.
void Game::buildLevelJob() {
    setSpriteLoadOnDemand(m_context.components, true);
    m_simulator->mainThreadWork().beginCollecting();
    try {
        m_simulator->buildLevel();
    } catch (const std::runtime_error& error) {
        throw CheckReleaseError(std::string("Could not change level: ") + error.what());
    }
    m_context.mainQueue->post([this] { onLevelBuilt(); });
    appState().backgroundLoading = false;
}

// Main thread, after the build: it restores sprite loading, runs the build's collected work, then
// announces the level, clears the running flag and fades in.
void Game::onLevelBuilt() {
    setSpriteLoadOnDemand(m_context.components, false);
    m_simulator->mainThreadWork().runCollected();
    m_world->levelReady.fireNoArgs();
    m_levelBuildRunning = false;
    startFade(FadeIn);
}

// Everything is made anew, so the old connections are cleared. Only restartRequested is connected
// again; the old quitRequested and secretFound links are not restored. The render resources are
// made here directly, and startDemo() is used rather than start().
void Game::rebuild() {
    // The old game's loops would play on into the new one.
    m_audio->stopAllSounds();
    releaseSubsystems();
    m_connections.clear();
    makeSubsystems();
    m_visualizer->createRenderResources();
    m_userInterface->createRenderResources();
    m_simulator->startDemo();
    // The demo's level is in place, on the main thread.
    m_world->levelReady.fireNoArgs();
    // A demo offers the restart instead of the way back to the front end.
    m_connections.push_back(m_world->restartRequested.connect(this, &Game::requestRestart));
    m_restartRequested = false;
    startFade(FadeIn);
}

// Checks in order: a pending quit or level change takes all input, then debug input and the
// interface get their turn, then a pause takes the rest. After game over the result is false;
// otherwise the player's objects handle it.
bool Game::handleInput(InputState& input) {
    if (m_quitRequested || m_simulator->levelChangePending()) return true;
    if (m_visualizer->handleDebugInput(input) || m_userInterface->handleInput(input)) return true;
    if (isPaused()) return true;
    if (m_simulator->gameOver()) return false;
    return m_simulator->gameObjects().handlePlayerInput(input);
}

void Game::draw(const UpdateRecord& drawRecord) {
    drawWorld(drawRecord);
    drawOverWorld();
}

void Game::drawWorld(const UpdateRecord& drawRecord) { m_visualizer->render(drawRecord); }

// The fade's clock moves only with frames drawn, so fadeOver() depends on drawing and not on
// update steps. The fade is drawn last, over the interface and the debug drawing.
void Game::drawOverWorld() {
    // Once per frame: the first viewport, not the second eye of a stereo pair.
    if (Screen::currentViewportIndex() == 0 && Screen::stereoMode() != Screen::StereoSecondEye)
        m_fade.elapsed += Screen::frameTime();
    m_userInterface->draw();
    m_simulator->drawDebug();
    if (m_context.components && m_context.components->primitiveBatch)
        drawScreenFade(m_fade, *m_context.components->primitiveBatch);
}

} // namespace zor
