// The in-game state with every port the program plugs in (presentation, sound, scripts,
// interface), a real worker thread, a GL context and the sound service on its null output:
// built, played, taken through twenty linked levels by the level key and quit, then
// destroyed. The thread sanitizer's run of this test is what finds the hand-overs between
// the main thread, the worker and the sound threads clean.

#include "game/ui/ingame/Ingame.h"

#include "game/presentation/Audiolizer.h"
#include "game/presentation/Visualizer.h"
#include "game/script/LevelScriptPorts.h"
#include "game/simulation/Game.h"
#include "game/simulation/GameSession.h"
#include "game/simulation/Simulator.h"
#include "game/ui/GameStates.h"
#include "game/ui/widgets/IndicatorMenuItem.h"
#include "game/ui/ingame/IngameInterface.h"
#include "game/ui/ingame/InventorySlotMenuItem.h"
#include "game/ui/ProgramPorts.h"
#include "game/world/World.h"
#include "game/world/physics/ShapePairTests.h"

#include "Framework/audio/AudioHandler.h"
#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/input/InputConfig.h"
#include "Framework/system/ApplicationState.h"
#include "tests/game/ui/FrontEndStateFixture.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/gl/GLTestContext.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace zor {
namespace {

class IngameThreadsTest : public test::FrontEndStateFixtureOf<test::GLTest> {
protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 0);
        FrontEndStateFixtureOf::SetUp();
        VertexBufferPool::init();
        audio = std::make_unique<AudioHandler>();
        audio->init();
        // What start-up registers for the game.
        programGamePorts() = std::make_shared<ProgramPorts>();
        installShapePairTests();
        registerLevelScriptNodeTypes();
        MenuItemFactoryRegistry::instance().addType<IndicatorMenuItem>("indicator");
        MenuItemFactoryRegistry::instance().addType<InventorySlotMenuItem>("inventoryslot");
        useWindowAsScreen();
        ConfigFile controls(InputConfigFiles::UserControls);
        controls.loadDefault(InputConfigFiles::DefaultControls);
        applyControls(controls, input);
        makeComponents(std::make_shared<QuadBatch>(1024), std::make_shared<PrimitiveBatch>());
        addSession();
    }
    void TearDown() override {
        programGamePorts() = std::make_shared<GamePorts>();
        audio.reset();
        FrontEndStateFixtureOf::TearDown();
        VertexBufferPool::shutdown();
    }

    // The program's main view over the whole test window.
    static void useWindowAsScreen() {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &width, &height);
        Screen::initViewports();
        Screen::setCurrentViewportIndex(0);
        Screen::Viewport& view = Screen::viewports().front();
        view = Screen::Viewport{};
        view.windowWidth = view.width = width;
        view.windowHeight = view.height = height;
        view.virtualWidth = 640.0f;
        view.virtualHeight = 360.0f;
        view.updateScale();
        Screen::setFrameTime(1.0f / 60.0f);
    }

    // One step of the main loop: hand-backs and uploads, input, update, a frame.
    void runFrame(Ingame& host) {
        appState().pumpedQueue->pump();
        pumpRenderQueue();
        UpdateRecord record;
        record.stepLength = 1.0f / 60.0f;
        host.handleInput(input);
        host.update(record);
        host.render();
        audio->updateMusic(record.stepLength);
        input.update(record.stepLength);
    }
    template <class Done>
    bool runUntil(Ingame& host, Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            runFrame(host);
        }
        return true;
    }
    // The player walks and digs, with a jump now and then.
    void play(Ingame& host, int steps) {
        setKey("Key.D", true);
        setKey("Key.K", true);
        for (int i = 0; i < steps; ++i) {
            setKey("Key.Space", i % 40 == 0);
            runFrame(host);
        }
        setKey("Key.D", false);
        setKey("Key.K", false);
        setKey("Key.Space", false);
    }
    void setKey(const char* key, bool down) { input.setKeyPressed(*findKeyCode(key), down); }
    // Runs the hand-backs until neither queue has work left.
    void settle() {
        ApplicationState& app = appState();
        while (app.threadedQueue->hasPendingWork() || app.pumpedQueue->hasPendingWork()) {
            app.pumpedQueue->pump();
            pumpRenderQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    test::LogCapture log;
    std::unique_ptr<AudioHandler> audio;
};

TEST_F(IngameThreadsTest, PlaysTwentyLinkedLevelsWithTheProgramsPortsThenQuitsAndIsDestroyed) {
    // The next-level key acts in a game started with a debug setting only.
    settings->setValue("Debug.SetLevel", std::string("shalebury"));
    auto host = std::make_unique<Ingame>(request, *components);
    ASSERT_TRUE(runUntil(*host, [&] { return host->playing(); })) << "the game was never handed back";
    Game& game = *host->game();
    EXPECT_NE(dynamic_cast<IngameInterface*>(&game.userInterface()), nullptr);
    EXPECT_NE(dynamic_cast<presentation::Visualizer*>(&game.visualizer()), nullptr);
    EXPECT_NE(dynamic_cast<presentation::Audiolizer*>(&game.audiolizer()), nullptr);
    play(*host, 120);
    std::vector<std::string> levels = {game.world().level->name};
    for (int change = 0; change < 20; ++change) {
        setKey("Key.F9", true);
        runFrame(*host);
        setKey("Key.F9", false);
        ASSERT_TRUE(runUntil(*host, [&] { return !game.levelBuildRunning() && !game.simulator().levelChangePending(); }))
            << "change " << change;
        play(*host, 30);
        levels.push_back(game.world().level->name);
    }
    EXPECT_EQ(levels[1], "mine1");
    EXPECT_EQ(levels[2], "shalebury");
    EXPECT_GE(std::count(levels.begin(), levels.end(), "cinder_hollow"), 1);

    // As the pause menu's way back to the main menu.
    game.world().quitRequested.fireNoArgs();
    ASSERT_TRUE(runUntil(*host, [&] { return !requests.empty(); })) << "no way back to the menus";
    EXPECT_EQ(requests.size(), 1u);
    host.reset();
    settle();
    EXPECT_TRUE(log.errors.empty()) << (log.errors.empty() ? "" : log.errors.front());
}

} // namespace
} // namespace zor
