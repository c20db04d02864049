/*
 * Builds a Game for tests and steps it the way the in-game host does. The constructor lays out the
 * viewport, settings and definitions, assembles a GameContext from HarnessOptions, and makes the
 * Game either inline or on a worker thread. Each step runs the queues, feeds the scripted buttons
 * as input, updates and then draws. With checkOwnPlay, each step compares the World with the state
 * the previous step left, and every level start repeats the own-game check. The destructor tears
 * the Game down on the thread that made it, then releases graphics, components and localization.
 */
#include "tests/support/game/GameHarness.h"

#include "tests/support/game/FixtureDefinitions.h"
#include "tests/support/game/FixtureLevels.h"
#include "tests/support/game/StateSections.h"

#include "game/simulation/Game.h"
#include "game/simulation/LightSimulator.h"
#include "game/simulation/GameSession.h"
#include "Framework/system/SystemComponents.h"
#include "game/simulation/Simulator.h"
#include "game/world/World.h"

#include "game/definitions/LoadAllDefinitions.h"
#include "game/world/level/PatchLibrarySections.h"
#include "game/world/physics/ShapePairTests.h"

#include "Framework/core/io/Files.h"
#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/graphics/font/FontSet.h"
#include "Framework/graphics/sprite/SpriteManagers.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/graphics/textureset/TextureSet.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/core/threads/WorkerFailure.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/system/ApplicationState.h"

#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace zor::test {

namespace {

// The keys the scripted buttons are bound to, in order of first use.
constexpr const char* ButtonKeys[] = {"Key.A", "Key.B", "Key.C", "Key.D", "Key.E", "Key.F", "Key.G", "Key.H",
                                      "Key.I", "Key.J", "Key.K", "Key.L", "Key.M", "Key.N", "Key.O", "Key.P",
                                      "Key.Q", "Key.R", "Key.S", "Key.T", "Key.U", "Key.V", "Key.W", "Key.X"};

// Declares a key only when it is absent, so a declaration from the sample settings file or from an
// earlier harness keeps its value and persistence.
void declareIfMissing(SettingsHandler& settings, const std::string& key, const SettingValue& value,
                      std::uint32_t persistence) {
    if (settings.settings().count(key) == 0) settings.declare(key, "", value, persistence, SettingInternal);
}

// The settings the game reads, as the fixture's own declarations.
void declareFixtureSettings(SettingsHandler& settings) {
    declareIfMissing(settings, "Debug.SetLevel", std::string(), SettingTemporary);
    declareIfMissing(settings, "Debug.ForceSpecificPatch", std::string(), SettingTemporary);
    declareIfMissing(settings, "Debug.ForceStartPosition", fpVector2(), SettingTemporary);
    declareIfMissing(settings, "Debug.GiveBaseItems", 0, SettingTemporary);
    declareIfMissing(settings, "World.DisableSaves", 0, SettingTemporary);
    declareIfMissing(settings, "Profile.RespawnLevel", std::string("fixture_town"), SettingProfile);
    declareIfMissing(settings, "Profile.FirstDeath", 1, SettingProfile);
    declareIfMissing(settings, "Profile.KeyLessons", 0, SettingProfile);
    declareIfMissing(settings, "Profile.SeenRegrowth", 0, SettingProfile);
    declareIfMissing(settings, "Game.Gravity", 1500.0f, SettingPersistent);
}

// The sample game data, unless the registries hold it, and its settings declarations in the
// settings handler of the moment (a harness that made one takes it along when it goes).
void loadSampleData(SettingsHandler& settings) {
    // The file system is pointed at the bundle even when the definitions are already loaded, so
    // the settings file below resolves there.
    initFileSystem("BundlePC");
    if (!allDefinitionsLoaded()) {
        // The registries keep the first record of a name, so loading the sample data over the
        // fixture definitions would leave the fixture's records in force.
        if (fixtureDefinitionsLoaded())
            throw std::logic_error("The registries hold the fixture definitions, whose records would hide the sample "
                                   "data's of the same names: a test that needs the other data set sets the "
                                   "program's aside first (test::ScopedDefinitions)");
        // Installed before loadAllDefinitions, which reads the sample data's patch library.
        installPatchLibraryReader();
        loadAllDefinitions();
    }
    // Debug.SetLevel serves as the marker: once it is declared, this handler already holds the
    // settings, so the file is read at most once per handler.
    if (settings.settings().count("Debug.SetLevel") == 0) settings.loadDefinitions("Definitions/settings.xml");
}

// A 640 x 360 virtual area in a 1280 x 720 window with cover scaling gives 2 pixels per unit;
// updateScale derives the scale from the fields set just before it.
void layOutMainViewport() {
    Screen::initViewports();
    Screen::Viewport& viewport = Screen::viewports().front();
    viewport.virtualWidth = 640.0f;
    viewport.virtualHeight = 360.0f;
    viewport.windowWidth = viewport.width = 1280;
    viewport.windowHeight = viewport.height = 720;
    viewport.scaleMode = Screen::ScaleCover;
    viewport.updateScale();
    Screen::setCurrentViewportIndex(0);
    Screen::setStereoMode(Screen::StereoNone);
    Screen::setFrameTime(GameHarness::StepLength);
}

} // namespace

// The order matters: the viewport, the secret reset and the settings handler exist before the
// definitions load, and the settings are reset before the Game reads them.
GameHarness::GameHarness(const HarnessOptions& options) {
    m_worker.setRunAtPost(options.workerRunsAtPost);
    m_ports->actingScreens = options.actingScreens;
    m_ports->preparesFrames = options.drawnFrames;
    installShapePairTests();
    layOutMainViewport();
    // A secret announced by an earlier game of the program would delay this game's.
    LightSimulator::resetSecretAnnouncement();
    // A handler made here belongs to the harness and goes with it; an existing handler for the
    // whole program is used as it stands.
    if (!SettingsHandler::exists()) m_ownSettings = std::make_unique<SettingsHandler>();
    SettingsHandler& settings = SettingsHandler::instance();
    // screens implies the sample data; otherwise the fixture definitions come with their own
    // setting declarations.
    if (options.sampleData || options.screens) {
        loadSampleData(settings);
    } else {
        loadFixtureDefinitions();
        declareFixtureSettings(settings);
    }
    // Each game starts from the declared values, whatever an earlier game of the program set.
    settings.resetToDefaults(SettingTemporary | SettingProfile);

    // Entities issued from here on belong to this game; the seal and the state hash count ids from
    // m_firstId, so entities of earlier games do not enter them.
    m_firstId = Entity::lastIssuedId() + 1;
    std::shared_ptr<const GamePorts> ports = options.ports ? options.ports(m_ports) : m_ports;
    GameContext context;
    if (options.playContext) {
        // With the program's own context m_rules becomes null, so rules() throws from then on.
        m_rules.reset();
        context = options.playContext(std::move(ports));
    } else {
        context.ports = std::move(ports);
        m_rules->gameRules = options.gameRules;
        m_rules->recordings->saveFiles = options.saveFiles;
        m_rules->recordings->gameMovement = options.gameMovement;
        m_rules->recordings->gameContacts = options.gameContacts;
        // The lambda holds its own reference to the RecordingRules, so every rules object the
        // factory makes records into the recordings that rules() returns.
        context.rules = [rules = m_rules] { return rules->make(); };
        context.levels = options.levels;
        // The shared fixture source is used only when no source was given and neither sample mode
        // applies; with the sample data, the null source leaves the levels to the data's files.
        if (!context.levels && !options.sampleData && !options.screens) context.levels = fixtureLevels();
    }
    if (options.withSession) {
        m_session = std::make_shared<GameSession>();
        if (options.loadSession) {
            m_session->load();
            m_session->selectProfile(m_session->currentProfile, true);
        }
        m_components = std::make_unique<SystemComponents>(nullptr, nullptr, nullptr, nullptr, nullptr, m_session);
        context.components = m_components.get();
    }
    // drawnFrames needs components for the sprite managers; a set without a session is made only
    // when withSession made none.
    if (options.drawnFrames && !m_components) {
        m_components = std::make_unique<SystemComponents>(nullptr, nullptr, nullptr, nullptr);
        context.components = m_components.get();
    }
    // The program loads the sprite sets before play; a harness loads each as it is named.
    if (options.drawnFrames) m_components->spriteManagers->setLoadOnDemand(true);
    if (options.screens) {
        // This replaces any components made above; the session passes into the new set through
        // m_session, and context.components is repointed.
        makeScreenComponents();
        context.components = m_components.get();
        // The graphics factory takes the components, so it runs after they exist.
        if (options.graphics) m_graphics = options.graphics(*m_components);
        context.graphics = m_graphics.get();
    }
    context.workerQueue = &m_worker;
    context.mainQueue = &m_main;
    context.seed = options.seed;
    context.playStart = options.start;
    // startLevel overrides any setLevel carried by options.start.
    context.playStart.setLevel = options.startLevel;
    // The definitions as the game is made with them: the check holds it to them from here.
    if (options.checkOwnPlay) m_ownGame = std::make_unique<OwnGameCheck>();
    if (options.workerThread) {
        buildOnWorker(context);
    } else {
        m_game = std::make_unique<Game>(context);
        m_game->recreateGraphics();
    }
    // The own-game check later compares the game against this level source and start.
    m_levels = context.levels;
    m_start = context.playStart;
    if (m_ownGame) watchOwnPlay();
}

const presentation::Visualizer* GameHarness::frame() const {
    const RecordingVisualizer* visualizer = m_ports->recordings->visualizer;
    return visualizer ? visualizer->frame() : nullptr;
}

// Checks once now, hooks the check to every level start, then seals the World so that the first
// step has a state to compare with.
void GameHarness::watchOwnPlay() {
    checkOwnGame("the start");
    m_levelStartCheck = world().levelStarted.connect(
        this, [](GameHarness* harness) { harness->checkOwnGame("the start of " + harness->world().level->name); });
    m_seal.keep(*m_game, m_firstId);
}

void GameHarness::checkOwnGame(const std::string& when) {
    if (const ::testing::AssertionResult own = (*m_ownGame)(simulator(), m_levels.get(), m_start); !own)
        ADD_FAILURE() << "At " << when << " the game is not the program's own: " << own.message();
}

void GameHarness::checkSeal() {
    // The worker's build has the World: it is compared where the build hands it over.
    if (sealBlind()) return;
    const std::string changed = m_seal.changes(*m_game, m_firstId);
    // The kept state is dropped after each comparison; step() keeps a fresh one once its work is
    // done.
    m_seal.forget();
    if (!changed.empty())
        ADD_FAILURE() << "Before step " << m_steps << " something besides the game's step changed the World: "
                      << changed;
}

void GameHarness::makeScreenComponents() {
    // The art is drawn at three pixels a layout unit, as the program reads it.
    textureScale = textureMapScale = 1.0f / 3.0f;
    m_localization = std::make_unique<LocalizationHandler>();
    m_localization->init("Language");
    m_localization->setLanguage("en");
    auto fonts = std::make_shared<FontSet>();
    fonts->load("Fonts");
    // A 2048-quad batch, which needs a current GL context; the two sprite sets are loaded now so
    // the screens find them.
    m_components = std::make_unique<SystemComponents>(std::make_shared<QuadBatch>(2048), nullptr, nullptr, nullptr,
                                                      fonts, m_session);
    m_components->spriteManagers->get("Sprites/ui");
    m_components->spriteManagers->get("Sprites/portraits");
}

// The worker gets a copy of the context whose queues are the threaded worker and the pumped queue;
// the Game is made on the worker, and its graphics are recreated by a job it posts back to this
// thread.
void GameHarness::buildOnWorker(const GameContext& context) {
    m_ports->recordings->noteThreads = true;
    m_threadedWorker = std::make_unique<ThreadedWorkQueue>();
    GameContext threaded = context;
    threaded.workerQueue = m_threadedWorker.get();
    threaded.mainQueue = &m_pumped;
    // handedBack is written only by the pumped job, which runs on this thread inside
    // pumpHandBacks, so the loop reads it here.
    bool handedBack = false;
    m_threadedWorker->post([this, threaded, &handedBack] {
        m_game = std::make_unique<Game>(threaded);
        m_pumped.post([this, &handedBack] {
            m_game->recreateGraphics();
            handedBack = true;
        });
    });
    // Spins until the hand-back has run; a worker failure is thrown from pumpHandBacks and ends
    // the wait.
    while (!handedBack) {
        pumpHandBacks();
        std::this_thread::yield();
    }
}

void GameHarness::pumpHandBacks() {
    m_pumped.pump();
    std::string failure;
    // When a worker job has failed, its text is thrown, and m_workerFailed keeps the destructor
    // from waiting on the threaded worker again.
    if (!reportWorkerFailure([&failure](const std::string& text) { failure = text; })) return;
    m_workerFailed = true;
    throw std::runtime_error(failure);
}

GameHarness::~GameHarness() {
    // Dropped first so that no level-start check runs during teardown.
    m_levelStartCheck.release();
    // After a worker failure, the threaded teardown is skipped and the Game is reset below on this
    // thread.
    if (m_threadedWorker && !m_workerFailed) {
        while (m_threadedWorker->hasPendingWork()) std::this_thread::yield();
        m_pumped.pump();
        // As the host: the main thread's resources go before the Game leaves for the worker.
        if (m_game && !m_left && !m_game->levelBuildRunning()) m_game->world().leavingGame.fireNoArgs();
        // Destroyed where it was made, once every job that may hand it back has run.
        m_threadedWorker->post([this] { m_game.reset(); });
        while (m_threadedWorker->hasPendingWork()) std::this_thread::yield();
        m_pumped.pump();
    }
    // The worker goes first, then the Game, before the graphics and components it was made with.
    m_threadedWorker.reset();
    m_game.reset();
    m_graphics.reset();
    m_components.reset();
    // Only screens makes a localization handler, so the cache purge and the art-scale reset undo
    // makeScreenComponents in that mode alone.
    if (m_localization) {
        m_localization.reset();
        Texture::purgeCache();
        textureScale = textureMapScale = 1.0f;
    }
    // A build that failed never lowered it.
    appState().backgroundLoading = false;
}

RuleRecordings& GameHarness::rules() {
    if (!m_rules) throw std::logic_error("a game of the program's own context plays no recording rules");
    return *m_rules->recordings;
}

World& GameHarness::world() {
    return m_game->world();
}

Simulator& GameHarness::simulator() {
    return m_game->simulator();
}

GameObjectSimulator& GameHarness::objects() {
    return m_game->simulator().gameObjects();
}

void GameHarness::runSteps(int count) {
    for (int i = 0; i < count; ++i) step();
}

// Counts the matching calls before the step and drops that many from the front of the list
// afterwards; for example, 3 matches before and 5 after leave the last 2, each with the prefix cut
// off.
std::vector<std::string> GameHarness::callsOfAStep(const std::string& prefix) {
    const std::size_t before = recordings().callsStartingWith(prefix).size();
    step();
    std::vector<std::string> made = recordings().callsStartingWith(prefix);
    made.erase(made.begin(), made.begin() + std::ptrdiff_t(before));
    for (std::string& call : made) call.erase(0, prefix.size());
    return made;
}

bool GameHarness::runUntilSettled(int maxSteps) {
    for (int i = 0; i < maxSteps; ++i) {
        // Checked before each step, so a game that has already settled returns true without
        // stepping.
        if (!m_game->levelBuildRunning() && !m_game->simulator().levelChangePending()) return true;
        step();
    }
    return !m_game->levelBuildRunning() && !m_game->simulator().levelChangePending();
}

void GameHarness::step() {
    // A game the harness has left is never stepped again, and m_steps stops counting.
    if (m_left) return;
    ++m_steps;
    // The seal is compared before the queues run, so a build that the last step posted counts as
    // this step's own work.
    if (m_ownGame) checkSeal();
    if (m_threadedWorker) {
        // In worker-thread mode the game does not use the inline queues; only the hand-backs run
        // here.
        pumpHandBacks();
    } else {
        // The worker's jobs run before the main queue's, so a hand-back that a worker job posts
        // runs in this same step.
        m_worker.drain();
        m_main.drain();
    }
    m_record.stepLength = StepLength;
    // totalTime sums the fixed steps, about 1.0 s after 60 steps.
    m_record.totalTime += StepLength;
    playStep();
    // Ends the input step after the Game has read it, so the flags set by press and release reach
    // this step's handleInput.
    m_input.update(StepLength);
    // A build the step posted runs at the next step's start, before its input: the World
    // the step left is the one the build takes and is sealed as every other.
    if (m_ownGame && !m_left && !sealBlind())
        m_seal.keep(*m_game, m_firstId);
    else
        m_seal.forget();
    if (m_stepObserver) m_stepObserver();
}

void GameHarness::playStep() {
    Game& game = *m_game;
    if (game.levelBuildRunning()) {
        // The worker has the Game: leave it the processor.
        if (m_threadedWorker) std::this_thread::yield();
        return;
    }
    // Every held button is marked held again before input is handled, so it stays down in each
    // step until it is released.
    for (const std::string& button : m_held) m_input.setKeyHeld(m_keys.at(button), true);
    game.handleInput(m_input);
    game.update(m_record);
    // The step that posts a level build draws nothing more.
    if (game.levelBuildRunning()) return;
    if (game.quitRequested() && game.fadeOver()) {
        game.world().leavingGame.fireNoArgs();
        m_left = true;
        return;
    }
    Screen::setCurrentViewportIndex(0);
    Screen::setFrameTime(StepLength);
    // The draw gets its own copy of the record: zero while paused, otherwise the step scaled by
    // the time scale, so a scale of 0.5 gives 1/120 s.
    UpdateRecord drawRecord = m_record;
    drawRecord.stepLength = game.isPaused() ? 0.0f : StepLength * game.simulator().timeScale();
    // A frame of the program's own: without it every batch takes a new GL buffer, and a
    // few minutes of drawn steps held gigabytes in the driver.
    VertexBufferPool::nextFrame();
    game.draw(drawRecord);
}

// Each new button name takes the next unused key in ButtonKeys and binds it; a repeated name
// returns its first key, and the 25th distinct name throws.
KeyCode GameHarness::keyOf(const std::string& button) {
    const auto found = m_keys.find(button);
    if (found != m_keys.end()) return found->second;
    if (m_keys.size() >= std::size(ButtonKeys)) throw std::logic_error("too many scripted buttons");
    const char* key = ButtonKeys[m_keys.size()];
    m_input.bind(button, key);
    return m_keys.emplace(button, *findKeyCode(key)).first->second;
}

// Sets pressed and held together, keeps the button for re-holding in each step, and notes the step
// count for lastButtonChange.
void GameHarness::press(const std::string& button) {
    const KeyCode key = keyOf(button);
    m_input.setKeyPressed(key, true);
    m_input.setKeyHeld(key, true);
    m_held.insert(button);
    m_lastButtonChange = m_steps;
}

void GameHarness::release(const std::string& button) {
    const KeyCode key = keyOf(button);
    m_input.setKeyReleased(key, true);
    m_input.setKeyHeld(key, false);
    m_held.erase(button);
    m_lastButtonChange = m_steps;
}

// Collects the sections in their hashing form, with ids counted from m_firstId, and folds them
// into one value.
std::uint64_t GameHarness::stateHash() {
    std::vector<StateSection> sections;
    stateSections(*m_game, m_firstId, StateUse::Hash, sections);
    return foldSections(sections);
}

} // namespace zor::test
