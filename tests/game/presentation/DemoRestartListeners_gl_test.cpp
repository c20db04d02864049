// A demo restart remakes the Game's ports without the World's leavingGame: the real
// presentation's process-wide connections go with the old ports, so the restart leaves as
// many listeners on those lists as there were before it.

#include "game/presentation/Visualizer.h"

#include "game/simulation/Game.h"
#include "game/simulation/ports/ForwardingPorts.h"
#include "game/world/World.h"

#include "Framework/core/events/SystemEvents.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/gl/GLTestContext.h"

#include <memory>

namespace zor {
namespace {

class RealVisualizerPorts final : public ForwardingPorts {
public:
    using ForwardingPorts::ForwardingPorts;
    std::shared_ptr<VisualizerPort> makeVisualizer(SystemComponents* components, IngameGraphics*,
                                               World& world) const override {
        return std::make_shared<presentation::Visualizer>(components, presentation::VisualizerAssets{}, world);
    }
};

class DemoRestartListenersTest : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (!SettingsHandler::exists()) m_settings = std::make_unique<SettingsHandler>();
        SettingsHandler::instance().loadDefinitions("Definitions/settings.xml");
        if (!SystemEvents::exists()) m_events = std::make_unique<SystemEvents>();
    }

    // Every listener of the process-wide lists a port may connect to.
    static std::size_t processWideListeners() {
        SystemEvents& events = SystemEvents::instance();
        std::size_t count = SettingsHandler::instance().settingsChanged().connectedCount();
        for (const EventList<>* list : {&events.focusLost, &events.focusGained, &events.shutdown, &events.screenChanged,
                                        &events.gamepadConnected, &events.gamepadDisconnected,
                                        &events.fullscreenToggled})
            count += list->connectedCount();
        return count;
    }

    std::unique_ptr<SettingsHandler> m_settings;
    std::unique_ptr<SystemEvents> m_events;
};

TEST_F(DemoRestartListenersTest, ARestartLeavesAsManyProcessWideListenersAsBefore) {
    const std::size_t before = processWideListeners();
    test::HarnessOptions options;
    options.ports = [](std::shared_ptr<const GamePorts> recorders) {
        return std::make_shared<RealVisualizerPorts>(std::move(recorders));
    };
    auto harness = std::make_unique<test::GameHarness>(options);
    harness->runSteps(2);
    const std::size_t playing = processWideListeners();
    EXPECT_GT(playing, before) << "the Visualizer listens to the settings";

    for (int restart = 0; restart < 3; ++restart) {
        harness->world().restartRequested.fireNoArgs();
        ASSERT_TRUE(harness->runUntil([&] { return harness->world().demo && harness->game().fadeOver(); }, 2.0f));
        harness->runSteps(2);
        EXPECT_EQ(processWideListeners(), playing) << "restart " << restart;
    }

    // The demo offers no quit: the Game simply goes.
    harness.reset();
    EXPECT_EQ(processWideListeners(), before) << "every connection is given back";
}

} // namespace
} // namespace zor
