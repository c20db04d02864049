// The in-game state with a real worker thread and the sample data: it saves the session,
// loads the graphics and sprite sets and builds the Game there, hands it to the main
// thread, ends play when the World is asked to quit (the pause menu's way back) and destroys the Game on the worker, also when the
// state itself goes first.

#include "game/ui/ingame/Ingame.h"

#include "game/presentation/IngameGraphics.h"
#include "game/simulation/Game.h"
#include "game/simulation/GameSession.h"
#include "game/simulation/Simulator.h"
#include "game/world/World.h"
#include "game/simulation/ports/ForwardingPorts.h"
#include "game/world/level/PatchLibrarySections.h"
#include "game/world/physics/ShapePairTests.h"

#include "Framework/core/events/SystemEvents.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/memory/PooledObject.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/SpriteManagers.h"
#include "Framework/input/InputState.h"
#include "Framework/input/KeyNames.h"
#include "Framework/system/ApplicationState.h"
#include "Framework/system/SystemComponents.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/game/RecordingPorts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>
#include <vector>

namespace zor {
namespace {

// What the worker had loaded when the Game made its presentation.
struct LoadsSeen {
    bool graphics = false;
    std::vector<std::string> missingSets;
};

class LoadWatchingPorts final : public ForwardingPorts {
public:
    LoadWatchingPorts(std::shared_ptr<const GamePorts> inner, SystemComponents& components, LoadsSeen& seen)
        : ForwardingPorts(std::move(inner)), m_components(components), m_seen(seen) {}

    std::shared_ptr<VisualizerPort> makeVisualizer(SystemComponents* components, IngameGraphics* graphics,
                                               World& world) const override {
        m_seen.graphics = graphics && graphics->lightTile() && graphics->tiles() && graphics->decals() &&
                          graphics->beams();
        for (const std::string& set : Ingame::preloadSpriteSets())
            if (!m_components.spriteManagers->find(set)) m_seen.missingSets.push_back(set);
        return ForwardingPorts::makeVisualizer(components, graphics, world);
    }

private:
    SystemComponents& m_components;
    LoadsSeen& m_seen;
};

// Holds the worker at the job it posts until opened.
class WorkerGate {
public:
    void close() {
        m_open = std::promise<void>();
        m_closed = true;
        appState().threadedQueue->post([opened = m_open.get_future().share()] { opened.wait(); });
    }
    // Also when open already, so that a test that failed behind a closed gate can end.
    void open() {
        if (m_closed) m_open.set_value();
        m_closed = false;
    }

private:
    std::promise<void> m_open;
    bool m_closed = false;
};

class IngameTest : public ::testing::Test {
protected:
    void SetUp() override {
        initFileSystem("BundlePC");
        // As start-up installs them before the game's data is loaded.
        installPatchLibraryReader();
        installShapePairTests();
        if (!SettingsHandler::exists()) m_settings = std::make_unique<SettingsHandler>();
        SettingsHandler::instance().loadDefinitions("Definitions/settings.xml");
        Screen::initViewports();
        Screen::viewports().front().virtualWidth = 640.0f;
        Screen::viewports().front().virtualHeight = 360.0f;
        Screen::setCurrentViewportIndex(0);
        Screen::setFrameTime(1.0f / 60.0f);
        ApplicationState& app = appState();
        app.pumpedQueue = std::make_unique<PumpedWorkQueue>();
        app.threadedQueue = std::make_unique<ThreadedWorkQueue>();
        programGamePorts() = std::make_shared<LoadWatchingPorts>(ports, components, loads);
        input.bind("pause", "Key.Escape");
        input.bind(LinkedLevelKey::Button, "Key.F9");
        if (!SystemEvents::exists()) m_events = std::make_unique<SystemEvents>();
    }
    void TearDown() override {
        gate.open();
        appState().threadedQueue.reset();
        appState().pumpedQueue.reset();
        programGamePorts() = std::make_shared<GamePorts>();
    }

    // One update step of the main thread as the main loop runs it, and a frame while the
    // game is on screen.
    void step(Ingame& host) {
        appState().pumpedQueue->pump();
        UpdateRecord record;
        record.stepLength = 1.0f / 60.0f;
        host.update(record);
        if (host.playing()) host.render();
        input.update(record.stepLength);
    }
    template <class Done>
    bool stepUntil(Ingame& host, Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            step(host);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Runs the hand-backs until neither queue has work left.
    void settle() {
        ApplicationState& app = appState();
        while (app.threadedQueue->hasPendingWork() || app.pumpedQueue->hasPendingWork()) {
            app.pumpedQueue->pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Only while the worker holds no game, or once it has handed its work back.
    bool recorded(const std::string& call) const {
        const std::vector<std::string>& calls = ports->recordings->calls;
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    void pressEscape() { input.setKeyPressed(*findKeyCode("Key.Escape"), true); }
    // As the pause menu's answer to the way back to the main menu.
    static void quitFromPauseMenu(Ingame& host) { host.game()->world().quitRequested.fireNoArgs(); }
    void pressNextLevel() { input.setKeyPressed(*findKeyCode("Key.F9"), true); }
    void releaseNextLevel() {
        input.setKeyPressed(*findKeyCode("Key.F9"), false);
        input.update(0.0f);
    }
    // A developer's game in the town: the next-level key acts only in a game started with a
    // debug setting (the start takes the setting back to its default).
    std::unique_ptr<Ingame> startDebugGame() {
        SettingsHandler::instance().setValue("Debug.SetLevel", std::string("shalebury"));
        return std::make_unique<Ingame>(request, components);
    }
    static float loaderAlpha(const Ingame& host) { return host.loader().sprite()->localState().a; }

    test::LogCapture log;
    test::TempFolder user;
    test::ScopedEnv userDir{"ZOR_USER_DIR", user.path().string()};
    std::unique_ptr<SettingsHandler> m_settings;
    std::unique_ptr<SystemEvents> m_events;
    LoadsSeen loads;
    WorkerGate gate;
    std::shared_ptr<test::RecordingPorts> ports = std::make_shared<test::RecordingPorts>();
    SystemComponents components{nullptr, nullptr, nullptr, nullptr};
    InputState input;
    std::vector<StateRequest> requests;
    StateRequestFunction request = [this](const StateRequest& r) {
        requests.push_back(r);
        return 0;
    };
};

TEST_F(IngameTest, PlaysUntilTheQuitThenGoesToTheMenusOnceTheGameIsGone) {
    auto host = std::make_unique<Ingame>(request, components);
    ASSERT_TRUE(stepUntil(*host, [&] { return host->playing(); })) << "the game was never handed back";
    EXPECT_TRUE(recorded("Visualizer.createRenderResources"));
    EXPECT_FALSE(components.spriteManagers->loadOnDemand());
    ASSERT_TRUE(stepUntil(*host, [&] { return !ports->recordings->userInterfaceSteps.empty(); }));

    quitFromPauseMenu(*host);
    EXPECT_TRUE(host->handleInput(input));
    ASSERT_TRUE(stepUntil(*host, [&] { return !requests.empty(); })) << "no way back to the menus";
    EXPECT_TRUE(recorded("Visualizer.destroyed"));
    // The World said it was leaving on the main thread, before the Game went.
    EXPECT_EQ(ports->recordings->musicAttenuations, (std::vector<float>{1.0f}));
    for (int i = 0; i < 10; ++i) step(*host);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, RequestState);
    EXPECT_EQ(requests[0].value, StateMenus);
    host.reset();
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(IngameTest, AHostGoneBeforeItsGameIsBuiltLeavesTheGameToTheWorker) {
    auto host = std::make_unique<Ingame>(request, components);
    host.reset();
    settle();
    // The level was built all the same, its scripts the game's own.
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(),
                            [](const std::string& line) { return line.find("Entered shalebury") != std::string::npos; }));
    EXPECT_FALSE(recorded("Visualizer.createRenderResources"));
    EXPECT_TRUE(recorded("Visualizer.destroyed"));
    EXPECT_TRUE(ports->recordings->musicAttenuations.empty());  // never shown, never left
    EXPECT_TRUE(requests.empty());
}

TEST_F(IngameTest, AHostGoneWhilePlayingLeavesAndDestroysItsGame) {
    auto host = std::make_unique<Ingame>(request, components);
    ASSERT_TRUE(stepUntil(*host, [&] { return host->playing(); }));
    host.reset();
    settle();
    EXPECT_TRUE(recorded("Visualizer.destroyed"));
    EXPECT_EQ(ports->recordings->musicAttenuations, (std::vector<float>{1.0f}));
    EXPECT_TRUE(requests.empty());
}

TEST_F(IngameTest, SavesTheSessionBeforeTheLoadsWhichAllRunBeforeTheGameIsBuilt) {
    components.gameSession = std::make_shared<GameSession>();
    gate.close();
    auto host = std::make_unique<Ingame>(request, components);
    // Written on the main thread while the worker is still held.
    EXPECT_TRUE(std::filesystem::exists(user.path() / GameSession::FileName));
    gate.open();
    ASSERT_TRUE(stepUntil(*host, [&] { return host->playing(); }));
    EXPECT_TRUE(loads.graphics);
    EXPECT_TRUE(loads.missingSets.empty()) << loads.missingSets.front();
    host.reset();
    settle();
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(IngameTest, ASessionThatCannotBeSavedIsAWarningAndPlayGoesOn) {
    components.gameSession = std::make_shared<GameSession>();
    // A folder where the session file should be: it cannot be written.
    std::filesystem::create_directories(user.path() / GameSession::FileName);
    auto host = std::make_unique<Ingame>(request, components);
    EXPECT_FALSE(log.warnings.empty());
    ASSERT_TRUE(stepUntil(*host, [&] { return host->playing(); }));
    host.reset();
    settle();
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(IngameTest, ASpriteSetAlreadyRegisteredIsNotLoadedAgain) {
    const std::string kept = "Sprites/enemies-quellox";
    components.spriteManagers->get(kept);
    gate.close();
    auto host = std::make_unique<Ingame>(request, components);
    // Dropped after the posting looked: a job of its own would register it again.
    components.spriteManagers->release(kept);
    gate.open();
    ASSERT_TRUE(stepUntil(*host, [&] { return host->playing(); }));
    EXPECT_EQ(loads.missingSets, (std::vector<std::string>{kept}));
    host.reset();
    settle();
}

TEST_F(IngameTest, TheLoaderFadesInOverAQuarterSecond) {
    const float stepLength = 1.0f / 60.0f;
    gate.close();
    auto host = std::make_unique<Ingame>(request, components);
    ASSERT_NE(host->loader().sprite(), nullptr);
    for (int i = 0; i < 6; ++i) step(*host);
    EXPECT_NEAR(loaderAlpha(*host), 6 * 4 * stepLength, 1e-5f);
    for (int i = 0; i < 9; ++i) step(*host);
    EXPECT_FLOAT_EQ(loaderAlpha(*host), 1.0f);
    gate.open();
    host.reset();
    settle();
}

// A level change hides the game behind the loader, which starts again from nothing: the
// worker is held behind the level's build so that the steps in between can be seen.
TEST_F(IngameTest, TheLoaderStartsAgainFromNothingAtALevelChange) {
    const float stepLength = 1.0f / 60.0f;
    auto host = startDebugGame();
    ASSERT_TRUE(stepUntil(*host, [&] { return host->playing(); }));
    step(*host);

    gate.close();
    pressNextLevel();
    ASSERT_TRUE(host->handleInput(input)) << "the first level is linked to another";
    const std::size_t rendersBefore = ports->recordings->visualizerRenderSteps.size();
    // The fade-out, then the build waits behind the gate; the loader starts again in the
    // step after. (Its time alone cannot show the start: a game that took one step to load,
    // everything it needs loaded by an earlier test, left the loader at one step too.)
    ASSERT_TRUE(stepUntil(*host, [&] { return host->game()->levelBuildRunning(); }));
    step(*host);
    const std::size_t renders = ports->recordings->visualizerRenderSteps.size();
    EXPECT_GT(renders, rendersBefore) << "the fade-out was drawn";
    EXPECT_EQ(host->loader().sprite()->currentFrame(), 0u);
    EXPECT_NEAR(loaderAlpha(*host), 4 * stepLength, 1e-5f) << "from nothing on the first step of the change";
    pressEscape();
    EXPECT_FALSE(host->handleInput(input)) << "no input during the change";
    for (int i = 0; i < 5; ++i) step(*host);
    EXPECT_NEAR(loaderAlpha(*host), 6 * 4 * stepLength, 1e-5f);
    EXPECT_EQ(ports->recordings->visualizerRenderSteps.size(), renders) << "the game is not drawn";

    gate.open();
    ASSERT_TRUE(stepUntil(*host, [&] { return ports->recordings->visualizerRenderSteps.size() > renders; }))
        << "the new level is played";
    EXPECT_TRUE(log.errors.empty());
    host.reset();
    settle();
}

// The next-level key would let any player skip the game: a game started as a player starts
// it (from the claims, its level from the save) ignores it.
TEST_F(IngameTest, TheNextLevelKeyActsOnlyInAGameStartedWithADebugSetting) {
    for (const bool debugStart : {false, true}) {
        SCOPED_TRACE(debugStart ? "started with Debug.SetLevel" : "started as a player starts it");
        auto host = debugStart ? startDebugGame() : std::make_unique<Ingame>(request, components);
        ASSERT_TRUE(stepUntil(*host, [&] { return host->playing(); }));
        step(*host);
        const std::string level = host->game()->world().level->name;
        pressNextLevel();
        host->handleInput(input);
        releaseNextLevel();
        EXPECT_EQ(host->game()->simulator().levelChangePending(), debugStart);
        if (!debugStart) {
            for (int i = 0; i < 30; ++i) step(*host);
            EXPECT_EQ(host->game()->world().level->name, level);
        }
        host.reset();
        settle();
    }
    EXPECT_TRUE(log.errors.empty());
}

// Many level changes on the worker, each handed back, then the quit: the thread
// sanitizer's run of this test finds the hand-overs between the threads clean.
TEST_F(IngameTest, TwentyLevelChangesThenTheQuitGoBackToTheMenus) {
    auto host = startDebugGame();
    ASSERT_TRUE(stepUntil(*host, [&] { return host->playing(); }));
    Game& game = *host->game();
    const auto settled = [&] { return !game.levelBuildRunning() && !game.simulator().levelChangePending(); };
    std::vector<std::string> levels = {game.world().level->name};
    for (int change = 0; change < 20; ++change) {
        pressNextLevel();
        ASSERT_TRUE(host->handleInput(input));
        ASSERT_TRUE(game.simulator().levelChangePending()) << "change " << change;
        ASSERT_TRUE(stepUntil(*host, settled)) << "change " << change;
        levels.push_back(game.world().level->name);
    }
    EXPECT_EQ(levels[1], "mine1");
    EXPECT_EQ(levels[2], "shalebury");
    EXPECT_EQ(std::count(levels.begin(), levels.end(), "cinder_hollow"), 5) << "every other visit of mine1";
    quitFromPauseMenu(*host);
    EXPECT_TRUE(host->handleInput(input));
    ASSERT_TRUE(stepUntil(*host, [&] { return !requests.empty(); }));
    EXPECT_EQ(requests.size(), 1u);
    host.reset();
    settle();
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(IngameTest, AnUnfocusedGameIsSteppedAndDrawnWithoutTimeAndGetsNoInput) {
    auto host = std::make_unique<Ingame>(request, components);
    ASSERT_TRUE(stepUntil(*host, [&] { return host->playing(); }));
    step(*host);
    std::vector<float>& updates = ports->recordings->userInterfaceSteps;
    std::vector<float>& renders = ports->recordings->visualizerRenderSteps;
    ASSERT_FALSE(updates.empty());
    EXPECT_GT(updates.back(), 0.0f);
    EXPECT_GT(renders.back(), 0.0f);

    SystemEvents::instance().focusLost.fireNoArgs();
    step(*host);
    EXPECT_EQ(updates.back(), 0.0f);
    EXPECT_EQ(renders.back(), 0.0f);
    pressEscape();
    EXPECT_FALSE(host->handleInput(input));

    SystemEvents::instance().focusGained.fireNoArgs();
    step(*host);
    EXPECT_GT(updates.back(), 0.0f);
    EXPECT_GT(renders.back(), 0.0f);
    host.reset();
    settle();
}

// The Game is destroyed on the worker, so most of its pooled objects are freed there: the
// chunks that thread keeps back must not keep their blocks once the game is over.
TEST_F(IngameTest, AGameDestroyedOnTheWorkerLeavesNoPoolBlockBehind) {
    // This thread releases what it can before and after the game, as between sessions.
    const auto releaseFreeBlocks = [] {
        PooledObject::releaseFreeMemory();
        PooledObject::releaseFreeMemoryLocked();
    };
    releaseFreeBlocks();
    const PooledObject::Usage before = PooledObject::usage();
    auto host = std::make_unique<Ingame>(request, components);
    ASSERT_TRUE(stepUntil(*host, [&] { return host->playing(); }));
    for (int i = 0; i < 30; ++i) step(*host);
    EXPECT_GT(PooledObject::usage().blocks, before.blocks) << "the game's objects are pooled";
    quitFromPauseMenu(*host);
    EXPECT_TRUE(host->handleInput(input));
    ASSERT_TRUE(stepUntil(*host, [&] { return !requests.empty(); }));
    host.reset();
    settle();
    releaseFreeBlocks();
    EXPECT_EQ(PooledObject::usage().blocks, before.blocks);
    EXPECT_EQ(PooledObject::usage().bytes, before.bytes);
}

TEST_F(IngameTest, ASecondGameInTheSameRunLoadsItsDefinitionsAtOnce) {
    for (int game = 0; game < 2; ++game) {
        requests.clear();
        auto host = std::make_unique<Ingame>(request, components);
        ASSERT_TRUE(stepUntil(*host, [&] { return host->playing(); })) << "game " << game;
        quitFromPauseMenu(*host);
        EXPECT_TRUE(host->handleInput(input));
        ASSERT_TRUE(stepUntil(*host, [&] { return !requests.empty(); })) << "game " << game;
        host.reset();
    }
    EXPECT_TRUE(log.errors.empty());
}

} // namespace
} // namespace zor
