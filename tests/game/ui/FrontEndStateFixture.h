#pragma once
// The front end's game states over the sample data (ScreenFixture.h) with a real worker
// thread and a pumped queue, a game session, and the state requests they make recorded.

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "Framework/menu/MenuNames.h"
#include "Framework/system/ApplicationState.h"
#include "Framework/system/surface/StateRequest.h"
#include "game/simulation/GameSession.h"
#include "game/world/level/PatchLibrarySections.h"
#include "tests/game/ui/ScreenFixture.h"

namespace zor::test {

// Holds the worker at the job it posts until opened.
class WorkerGate {
public:
    void close() {
        appState().threadedQueue->post([opened = m_open.get_future().share()] { opened.wait(); });
    }
    void open() { m_open.set_value(); }

private:
    std::promise<void> m_open;
};

template <class Base = ::testing::Test>
class FrontEndStateFixtureOf : public ScreenFixtureOf<Base> {
protected:
    void SetUp() override {
        ScreenFixtureOf<Base>::SetUp();
        // As start-up installs it before the load-all job runs.
        installPatchLibraryReader();
        this->input.bind(menu::InputSkip, "Key.Delete");
        ApplicationState& app = appState();
        app.pumpedQueue = std::make_unique<PumpedWorkQueue>();
        app.threadedQueue = std::make_unique<ThreadedWorkQueue>();
        request = [this](const StateRequest& made) {
            requests.push_back(made);
            return 0;
        };
    }
    void TearDown() override {
        appState().threadedQueue.reset();
        appState().pumpedQueue.reset();
        ScreenFixtureOf<Base>::TearDown();
    }
    // After makeComponents.
    void addSession() { this->components->gameSession = std::make_shared<GameSession>(); }

    // One main-thread step as the main loop runs it, with the key (if any) down for it.
    void step(StateSurface& state, const char* key = nullptr) {
        appState().pumpedQueue->pump();
        if (key) this->input.setKeyPressed(*findKeyCode(key), true);
        state.handleInput(this->input);
        if (key) this->input.setKeyPressed(*findKeyCode(key), false);
        UpdateRecord record;
        record.stepLength = 1.0f / 30.0f;
        state.update(record);
        this->input.update(record.stepLength);
    }
    void run(StateSurface& state, float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f) step(state);
    }
    template <class Done>
    bool stepUntil(StateSurface& state, Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            step(state);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    StateRequestFunction request;
    std::vector<StateRequest> requests;
};

} // namespace zor::test
