#pragma once
// A Game without window, sound or worker thread, stepped as the in-game host steps it:
// recording ports and rules, inline work queues, fixed 1/60 s steps, a seeded generator,
// viewport 0 laid out at 640 x 360 units, the light's secret cooldown cleared, the fixture
// definitions and levels (or the sample game data, see HarnessOptions) and scripted virtual
// buttons.
//
//     GameHarness harness({7});
//     harness.world().spawnResource("orb_cluster", {100, 100}, -1);
//     harness.runSteps(600);
//     EXPECT_EQ(harness.stateHash(), other.stateHash());
//
// Each step, in this order: the worker's jobs, then the main thread's (hand-backs), then,
// unless the Game builds a level, the buttons as input, Game::handleInput, Game::update and,
// unless that posted a level build, Game::draw; then the input step ends. Once the Game has
// quit and its fade is over, the harness fires the World's leavingGame list instead of
// drawing, as the host does, and steps nothing more.
//
// A scenario that claims the game can be played (HarnessOptions::checkOwnPlay) is held to
// it: the game must be the program's own (OwnGameCheck) at the harness's start and at every
// level start, and nothing but the game's step may change the World (WorldSeal: the state
// sections a step left are compared with those the next finds, each named when it
// differs; a build the step posted runs at the next step's start, after the comparison,
// and is the next step's own work); each finding is a non-fatal test failure.

#include "tests/support/game/InlineWorkQueue.h"
#include "tests/support/game/OwnRules.h"
#include "tests/support/game/RecordingPorts.h"
#include "tests/support/game/RecordingRules.h"
#include "tests/support/game/WorldSeal.h"

#include "game/simulation/Game.h"
#include "game/simulation/PlayStart.h"

#include "Framework/input/InputState.h"
#include "Framework/input/KeyNames.h"
#include "Framework/system/surface/UpdateRecord.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zor {
class GameObjectSimulator;
class GameSession;
class IngameGraphics;
class LocalizationHandler;
class SystemComponents;
class LevelSource;
class SettingsHandler;
class Simulator;
class World;
} // namespace zor

namespace zor::test {

struct HarnessOptions {
    HarnessOptions(std::uint32_t seed = 1, std::string startLevel = "fixture_mine")
        : seed(seed), startLevel(std::move(startLevel)) {}

    std::uint32_t seed;
    // The level the game starts in.
    std::string startLevel;
    // The worker runs each job as it is posted, before the poster goes on.
    bool workerRunsAtPost = false;
    // As in the program: the Game is made, builds its levels and is destroyed on a worker
    // thread of its own, and hands back through a pumped queue on the test's thread. Steps
    // do not wait for the worker: while a build runs they pass as the host's do. The
    // recorders note each call's thread.
    bool workerThread = false;
    // The sample game data of "BundlePC" (its definitions, settings, patch library and
    // level files) instead of the fixture definitions and levels. A test program uses one
    // or the other (the definition registries keep the first record of a name); a test that
    // needs the other sets the program's aside first (ScopedDefinitions).
    bool sampleData = false;
    // The other debug requests of the start (its setLevel is startLevel).
    PlayStart start;
    // Where levels come from; null: the fixture levels (or the sample data's files).
    std::shared_ptr<const LevelSource> levels;
    // Gives the game system components holding a game session (slot 0, new), whose totals
    // the simulation keeps; without, the game has no components at all.
    bool withSession = false;
    // With withSession: the session is read from "session.xml" of the user folder and its
    // current slot selected (made when new), as the program does before a game starts.
    bool loadSession = false;
    // The game's own rules (sale, experience, upgrades, counters, debug commands) and
    // quest tracker instead of the recording ones; the other rules still record.
    bool gameRules = false;
    // The save slot's files in the user folder (set up by the test) behind the recorded
    // persistence calls, instead of keeping nothing.
    bool saveFiles = false;
    // The game's own object physics, senses, camera and actor movement run behind the
    // recorders (by default the actors and objects stand still).
    bool gameMovement = false;
    // The game's own contact rules answer the physics' contacts (still recorded).
    bool gameContacts = false;
    // The interface ends conversations and continues after a game over as the screens will
    // (ActingUserInterface); it still records.
    bool actingScreens = false;
    // The game's frames prepared as the program's renderer prepares them, without GL (its
    // step and its draw list, with the game data's sprites) besides being recorded: frame()
    // is then the frame's. Gives the game system components when it has none.
    bool drawnFrames = false;
    // What the real in-game screens need, for a real interface given through `ports`: the
    // sample data (implied), the English table, and system components with a quad batch (a
    // GL context must be current), the fonts and the sets "Sprites/ui" and
    // "Sprites/portraits" at the program's art scale. The menu item types are the test's to
    // register.
    bool screens = false;
    // With screens: the game's graphics, made over the harness's components before the
    // Game (null: none).
    std::function<std::shared_ptr<IngameGraphics>(SystemComponents& components)> graphics;
    // Real ports in place of some recorders: given the recording ports, the factory the
    // game uses (a ForwardingPorts over them that overrides what it brings). Null: the
    // recorders alone.
    std::function<std::shared_ptr<const GamePorts>(std::shared_ptr<const GamePorts> recorders)> ports;
    // The program's own context (playContext), made over the ports above: the game's own
    // rules whole, the game data's levels and the level scripts, as every scenario that
    // claims the game can be played runs it. The recording rules then stay out (rules()
    // throws), and gameRules, saveFiles, gameMovement, gameContacts and levels do nothing.
    std::function<GameContext(std::shared_ptr<const GamePorts> screens)> playContext;
    // The game is checked to be the program's own, played by the game's step alone (see
    // above); for a scenario that claims the game can be played.
    bool checkOwnPlay = false;
};

class GameHarness {
public:
    static constexpr float StepLength = 1.0f / 60.0f;

    // Loads the fixture definitions and builds the Game (its first level included).
    explicit GameHarness(const HarnessOptions& options = HarnessOptions());
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    Game& game() { return *m_game; }
    World& world();
    Simulator& simulator();
    Recordings& recordings() { return *m_ports->recordings; }
    // The renderer as the last frame left it, with HarnessOptions::drawnFrames; else null.
    const presentation::Visualizer* frame() const;
    // The interface the game uses now.
    RecordingUserInterface& userInterface() { return *m_ports->recordings->userInterface; }
    // Not for a game of the program's own context (HarnessOptions::playContext).
    RuleRecordings& rules();
    GameObjectSimulator& objects();
    // Inline queues; with HarnessOptions::workerThread the game uses others.
    InlineWorkQueue& workerQueue() { return m_worker; }
    InlineWorkQueue& mainQueue() { return m_main; }
    InputState& input() { return m_input; }
    // Null unless HarnessOptions::withSession.
    GameSession* session() { return m_session.get(); }
    // Null unless HarnessOptions::withSession or HarnessOptions::screens.
    SystemComponents* components() { return m_components.get(); }

    void runSteps(int count);
    // Runs one step and gives the recorded calls it made that start with `prefix`, each
    // without it ("UserInterface.showIndicator " gives the prompts a step asked for).
    std::vector<std::string> callsOfAStep(const std::string& prefix);
    // Called after every step from now on, in place of the one before (null: none).
    void observeSteps(std::function<void()> observer) { m_stepObserver = std::move(observer); }
    // True once the harness has left the quit game.
    bool left() const { return m_left; }
    // Steps run so far.
    std::int32_t steps() const { return m_steps; }

    // The virtual button goes down in the next step and stays held until released; the
    // release shows in the next step.
    void press(const std::string& button);
    void release(const std::string& button);
    // Steps run when the last press or release was made (-1: none yet): a step counted
    // after it shows it.
    std::int32_t lastButtonChange() const { return m_lastButtonChange; }

    // A digest of the simulation, folded from its sections (StateSections): every entity in
    // id order (ids counted from the harness's first) with its parts, the level's name and
    // cells, the camera and its requests, the World's colours and counters, the boss
    // fight's phase and boss, the progress, the pending level change, the fade and the
    // generator. Floats by their bits.
    std::uint64_t stateHash();

    // Steps until the Game neither builds nor has a level change pending; false when that
    // takes more than `maxSteps`.
    bool runUntilSettled(int maxSteps);
    // Steps until the condition holds, at most `seconds` of game time; true when it held.
    template <class Condition>
    bool runUntil(Condition condition, float seconds) {
        for (long step = 0; step < std::lround(seconds / StepLength); ++step) {
            if (condition()) return true;
            runSteps(1);
        }
        return condition();
    }

private:
    void step();
    // The components of HarnessOptions::screens.
    void makeScreenComponents();
    // The worker-thread mode: the Game made on the worker, and handed back.
    void buildOnWorker(const GameContext& context);
    // The pumped queue's jobs; a failed worker job is thrown here as a runtime error.
    void pumpHandBacks();
    // What the host does with the Game in one step.
    void playStep();
    // HarnessOptions::checkOwnPlay: the check now and at every level start, and the seal.
    void watchOwnPlay();
    void checkOwnGame(const std::string& when);
    void checkSeal();
    // A build on a worker thread of its own has the World until it hands it back: the seal
    // neither reads it then nor keeps the World a step left with the build running.
    bool sealBlind() const { return m_threadedWorker && m_game->levelBuildRunning(); }
    KeyCode keyOf(const std::string& button);

    std::shared_ptr<RecordingPorts> m_ports = std::make_shared<RecordingPorts>();
    // Null in a game of the program's own context.
    std::shared_ptr<RecordingRules> m_rules = std::make_shared<RecordingRules>();
    std::unique_ptr<SettingsHandler> m_ownSettings;
    std::unique_ptr<LocalizationHandler> m_localization;
    std::shared_ptr<GameSession> m_session;
    std::unique_ptr<SystemComponents> m_components;
    std::shared_ptr<IngameGraphics> m_graphics;
    InlineWorkQueue m_worker;
    InlineWorkQueue m_main;
    std::unique_ptr<ThreadedWorkQueue> m_threadedWorker;
    PumpedWorkQueue m_pumped;
    bool m_workerFailed = false;
    InputState m_input;
    std::map<std::string, KeyCode> m_keys;
    std::set<std::string> m_held;
    std::int32_t m_lastButtonChange = -1;
    std::int32_t m_firstId;
    std::unique_ptr<Game> m_game;
    UpdateRecord m_record;
    std::int32_t m_steps = 0;
    bool m_left = false;
    std::function<void()> m_stepObserver;
    // HarnessOptions::checkOwnPlay: what the game was made with, and what it is held to.
    std::shared_ptr<const LevelSource> m_levels;
    PlayStart m_start;
    std::unique_ptr<OwnGameCheck> m_ownGame;
    EventConnection m_levelStartCheck;
    WorldSeal m_seal;
};

} // namespace zor::test
