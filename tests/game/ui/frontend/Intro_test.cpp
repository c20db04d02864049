// The intro film state over the shipped "Sprites/movie-desert": input while loading shows
// the skip prompt once the film starts, any input shows it for three seconds, "menu_skip"
// while it shows ends the film: the slot has seen it and the game state is asked for.

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Framework/core/events/SystemEvents.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/SpriteManagers.h"
#include "Framework/input/InputState.h"
#include "Framework/input/KeyNames.h"
#include "Framework/menu/MenuNames.h"
#include "Framework/system/ApplicationState.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/ui/frontend/Intro.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

// Builds what an Intro needs without the full program: settings from the shipped definitions with
// the intro unseen, a first viewport 640 x 360 in virtual units, both work queues, and Escape
// bound to the skip input.
class IntroTest : public ::testing::Test {
protected:
    void SetUp() override {
        initFileSystem("BundlePC");
        // Settings and events are made only when none exist yet; if one is already there it is
        // used as it stands, and the owning pointer stays empty.
        if (!SettingsHandler::exists()) settings = std::make_unique<SettingsHandler>();
        SettingsHandler::instance().loadDefinitions("Definitions/settings.xml");
        // Each test starts unseen, so any true read later must come from the intro's own skip.
        SettingsHandler::instance().setValue("Profile.SeenIntro", false);
        if (!SystemEvents::exists()) events = std::make_unique<SystemEvents>();
        Screen::initViewports();
        Screen::viewports().front().virtualWidth = 640.0f;
        Screen::viewports().front().virtualHeight = 360.0f;
        ApplicationState& app = appState();
        // Made fresh for each test; TearDown drops them in the reverse order.
        app.pumpedQueue = std::make_unique<PumpedWorkQueue>();
        app.threadedQueue = std::make_unique<ThreadedWorkQueue>();
        input.bind(menu::InputSkip, "Key.Escape");
    }
    void TearDown() override {
        appState().threadedQueue.reset();
        appState().pumpedQueue.reset();
    }
    // One frame: pumped work first, then the intro's input and update, and only then the input
    // state moves on, so a key set before the call is still a press when the intro reads it.
    void step(Intro& intro, float seconds = 1.0f / 30.0f) {
        appState().pumpedQueue->pump();
        intro.handleInput(input);
        UpdateRecord record;
        record.stepLength = seconds;
        intro.update(record);
        input.update(seconds);
    }
    // Zero-length steps let no film time pass while it loads, with a millisecond's sleep between
    // them and a 60-second limit; a film still loading at the limit fails the test.
    void waitForTheFilm(Intro& intro) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (intro.loading() && std::chrono::steady_clock::now() < end) {
            step(intro, 0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(intro.loading());
        ASSERT_NE(intro.scene(), nullptr);
    }
    // As the event pump reports a key going down and up.
    void pressKey(const char* key) {
        // Both the press and the hold are set, as for a key going down, and both are cleared in
        // releaseKey.
        input.setKeyPressed(*findKeyCode(key), true);
        input.setKeyHeld(*findKeyCode(key), true);
    }
    void releaseKey(const char* key) {
        input.setKeyPressed(*findKeyCode(key), false);
        input.setKeyHeld(*findKeyCode(key), false);
    }
    bool seen() const { return SettingsHandler::instance().getBool("Profile.SeenIntro"); }
    // Exactly one request, so a second request for the game fails it too.
    bool askedForTheGame() const {
        return requests.size() == 1 && requests[0].kind == RequestState && requests[0].value == StateIngame;
    }

    test::TempFolder user;
    // Declared after user, so the temporary folder exists before its path is read; members are
    // made in declaration order.
    test::ScopedEnv userDir{"ZOR_USER_DIR", user.path().string()};
    std::unique_ptr<SettingsHandler> settings;
    std::unique_ptr<SystemEvents> events;
    // No parts are given; the intro is expected to work without them.
    SystemComponents components{nullptr, nullptr, nullptr, nullptr};
    InputState input;
    std::vector<StateRequest> requests;
    // Keeps every request for the tests to check; the returned 0 is not used here.
    StateRequestFunction request = [this](const StateRequest& r) {
        requests.push_back(r);
        return 0;
    };
};

TEST_F(IntroTest, InputWhileLoadingShowsThePromptOnceTheFilmStarts) {
    for (const bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "a key pressed while loading" : "nothing pressed");
        requests.clear();
        Intro intro(request, components, input);
        ASSERT_TRUE(intro.loading());
        if (pressed) pressKey("Key.Escape");
        EXPECT_FALSE(intro.handleInput(input));
        // Checked straight after the input: while loading, a press starts no prompt time.
        EXPECT_EQ(intro.promptTime(), 0.0f) << "nothing to skip yet";
        EXPECT_TRUE(requests.empty()) << "a skip key while loading does not skip";
        // The key is let go and the input moved on before the film loads, so any prompt seen
        // afterwards comes from the press the intro kept, not from a key still down.
        releaseKey("Key.Escape");
        input.update(0.0f);
        waitForTheFilm(intro);
        EXPECT_EQ(intro.promptTime(), pressed ? Intro::PromptSeconds : 0.0f);
        if (!pressed) continue;
        pressKey("Key.Escape");
        step(intro);
        releaseKey("Key.Escape");
        EXPECT_TRUE(askedForTheGame()) << "the kept press armed the skip";
    }
}

TEST_F(IntroTest, FirstInputShowsThePromptASecondSkipWithinItsTimeSkips) {
    struct Case {
        const char* what;
        bool pointer;        // the first input a click, else a key
        float wait;          // seconds between the first input and the skip
        bool skipped;
    };
    // The prompt lasts three seconds: 1.0 and 2.5 seconds after the first input fall inside it,
    // 3.5 falls after it.
    for (const Case& c : {Case{"key then skip", false, 1.0f, true}, Case{"click then skip", true, 2.5f, true},
                          Case{"skip after the prompt went", false, 3.5f, false}}) {
        SCOPED_TRACE(c.what);
        requests.clear();
        SettingsHandler::instance().setValue("Profile.SeenIntro", false);
        Intro intro(request, components, input);
        waitForTheFilm(intro);
        if (c.pointer) {
            input.pointerPressed({{320.0f, 180.0f}});
            step(intro);
            input.pointerReleased({{320.0f, 180.0f}});
        } else {
            pressKey("Key.Escape");
            step(intro);
            releaseKey("Key.Escape");
        }
        step(intro);
        // After two steps of 1/30 s, at most 2/30 s of the three seconds has passed, leaving about
        // 2.93, which is above 2.5.
        EXPECT_GT(intro.promptTime(), 2.5f) << "the first input only shows the prompt";
        EXPECT_TRUE(requests.empty());
        // Runs about c.wait seconds in steps of 0.1; with 3.5 the prompt time runs out before the
        // next press.
        for (float t = 0.0f; t < c.wait; t += 0.1f) step(intro, 0.1f);
        pressKey("Key.Escape");
        step(intro);
        releaseKey("Key.Escape");
        step(intro);
        EXPECT_EQ(askedForTheGame(), c.skipped);
        EXPECT_EQ(seen(), c.skipped);
        if (!c.skipped) {
            EXPECT_GT(intro.promptTime(), 2.5f) << "the late skip shows the prompt again";
        }
    }
}

} // namespace
} // namespace zor
