/*
 * Tests the event pump by pushing synthetic SDL events onto the queue and calling pumpEvents,
 * which returns false once the program should end. The fixture creates the settings and
 * system-event singletons and declares the two screen settings the pump writes. It resets the
 * application state's fullscreen and unfocused flags and counts fullscreen toggles and focus
 * losses through connections released in TearDown. The tests cover the key mapping, Alt+Return,
 * quit paths, resize and size-change handling, and focus tracking.
 */
#include "Framework/core/events/SystemEvents.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/input/InputState.h"
#include "Framework/platform/QuitSignals.h"
#include "Framework/system/ApplicationState.h"
#include "Framework/system/EventPump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>

namespace zor {
namespace {

// The event pump on SDL's event queue alone: no display is needed to push events.
class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // The exists checks let each test reuse a singleton that an earlier test in the same
        // process left behind.
        if (!SettingsHandler::exists()) new SettingsHandler();
        if (!SystemEvents::exists()) new SystemEvents();
        SettingsHandler& settings = SettingsHandler::instance();
        // These defaults, not fullscreen and 1280x720, are what the resize and size-change tests
        // compare against.
        settings.declare("Screen.Fullscreen", "", std::int32_t(0), SettingPermanent, SettingPublic);
        settings.declare("Screen.WindowSize", "", fpVector2(1280, 720), SettingPermanent, SettingPublic);
        appState().fullscreen = false;
        appState().unfocused = false;
        // The lambdas receive the fixture pointer and bump its counters; both connections are
        // released in TearDown, before the fixture they point at is destroyed.
        toggled = SystemEvents::instance().fullscreenToggled.connect(this, [](EventPumpTest* t) { ++t->toggles; });
        lost = SystemEvents::instance().focusLost.connect(this, [](EventPumpTest* t) { ++t->focusLosses; });
        // Lets a test tell whether a Return press reached game input or was taken by the pump.
        input.bind("accept", "Key.Return");
    }
    void TearDown() override {
        toggled.release();
        lost.release();
        appState().fullscreen = false;
        appState().unfocused = false;
        // The global input state outlives each fixture, so it is advanced once with zero elapsed
        // time before SDL shuts down.
        input.update(0.0f);
        SDL_Quit();
    }

    // The modifier state travels inside the event, so Alt is read from the event and not from the
    // live keyboard; a nonzero repeat marks a platform auto-repeat.
    static void pushKey(SDL_Scancode scancode, Uint16 modifiers, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.repeat = repeat;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    }
    static void pushWindowEvent(Uint8 kind, int data1 = 0, int data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.data1 = data1;
        event.window.data2 = data2;
        SDL_PushEvent(&event);
    }

    // The one process-wide input state, shared by every test here.
    InputState& input = InputState::global();
    EventConnection toggled;
    EventConnection lost;
    int toggles = 0;
    int focusLosses = 0;
};

TEST_F(EventPumpTest, KeyActions) {
    struct Case {
        int scancode;
        bool alt;
        KeyAction action;
    };
    // Only Return and F4 with Alt become actions; keypad Enter and Space with Alt stay plain
    // input.
    const Case cases[] = {
        {SDL_SCANCODE_RETURN, true, KeyAction::ToggleFullscreen},
        {SDL_SCANCODE_F4, true, KeyAction::Quit},
        {SDL_SCANCODE_RETURN, false, KeyAction::Input},
        {SDL_SCANCODE_F4, false, KeyAction::Input},
        {SDL_SCANCODE_KP_ENTER, true, KeyAction::Input},
        {SDL_SCANCODE_SPACE, true, KeyAction::Input},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyDownAction(c.scancode, c.alt), c.action) << c.scancode << (c.alt ? " with Alt" : "");
}

TEST_F(EventPumpTest, AltReturnTogglesFullScreenAndTheKeyGoesNoFurther) {
    // Alt counts as it was when Return went down, however the keyboard is now.
    pushKey(SDL_SCANCODE_RETURN, KMOD_LALT);
    // True means the program keeps running.
    EXPECT_TRUE(pumpEvents());
    EXPECT_EQ(SettingsHandler::instance().getInt("Screen.Fullscreen"), 1);
    EXPECT_EQ(toggles, 1);
    EXPECT_FALSE(input.wasPressed("accept"));

    appState().fullscreen = true;  // as the settings listener would have applied it
    // Right Alt counts as Alt too.
    pushKey(SDL_SCANCODE_RETURN, KMOD_RALT);
    EXPECT_TRUE(pumpEvents());
    EXPECT_EQ(SettingsHandler::instance().getInt("Screen.Fullscreen"), 0);
    EXPECT_EQ(toggles, 2);

    // Platform repeats are ignored; a plain Return is input.
    pushKey(SDL_SCANCODE_RETURN, KMOD_LALT, 1);
    pushKey(SDL_SCANCODE_RETURN, KMOD_NONE);
    EXPECT_TRUE(pumpEvents());
    // Still 2, so the repeated Alt+Return toggled nothing.
    EXPECT_EQ(toggles, 2);
    EXPECT_TRUE(input.wasPressed("accept"));
}

TEST_F(EventPumpTest, EndsOnAltF4TheQuitRequestAndQuitSignals) {
    // The pump stops at once, so each case starts on an empty queue.
    const auto flush = [] { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); };
    pushKey(SDL_SCANCODE_F4, KMOD_LALT);
    EXPECT_FALSE(pumpEvents());

    flush();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(pumpEvents());

    flush();
    // An empty queue pumps as true, so nothing from the earlier cases is still pending.
    EXPECT_TRUE(pumpEvents());
    // The handlers replace SIGTERM's default action, which would end the test process; after the
    // raise, the next pump reports the quit.
    installQuitSignalHandlers();
    std::raise(SIGTERM);
    EXPECT_FALSE(pumpEvents());
    flush();
    // The signal's quit request does not last past the flushed pump.
    EXPECT_TRUE(pumpEvents());
}

TEST_F(EventPumpTest, ResizingSetsTheWindowSizeOnlyInAWindow) {
    pushWindowEvent(SDL_WINDOWEVENT_RESIZED, 800, 600);
    EXPECT_TRUE(pumpEvents());
    EXPECT_EQ(SettingsHandler::instance().getVector2("Screen.WindowSize"), fpVector2(800, 600));

    // In full screen a resize must not overwrite the window size that is kept for windowed mode.
    appState().fullscreen = true;
    pushWindowEvent(SDL_WINDOWEVENT_RESIZED, 1920, 1080);
    EXPECT_TRUE(pumpEvents());
    EXPECT_EQ(SettingsHandler::instance().getVector2("Screen.WindowSize"), fpVector2(800, 600));
}

TEST_F(EventPumpTest, ANewWindowSizeRefitsTheViewEvenInFullScreen) {
    // Full screen settles after the switch: the size comes later, as a window event.
    Screen::initViewports();
    Screen::Viewport& viewport = Screen::viewports().front();
    viewport.virtualWidth = 640.0f;
    viewport.virtualHeight = 360.0f;
    // Fitted at scale 2 to a 1280x720 window.
    viewport.fitToWindow(1280, 720);
    int changes = 0;
    EventConnection changed = SystemEvents::instance().screenChanged.connect(&changes, [](int* n) { ++*n; });
    appState().fullscreen = true;

    // Worked example: scale is min(2560/640, 1080/360) = min(4, 3) = 3, so width is 640*3 = 1920
    // and x is (2560-1920)/2 = 320, with bars at both sides.
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 2560, 1080);
    EXPECT_TRUE(pumpEvents());
    EXPECT_EQ(viewport.windowWidth, 2560);
    EXPECT_EQ(viewport.x, 320) << "letterboxed";
    EXPECT_EQ(viewport.width, 1920);
    EXPECT_FLOAT_EQ(viewport.scale, 3.0f);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(SettingsHandler::instance().getVector2("Screen.WindowSize"), fpVector2(1280, 720))
        << "the window's own size setting is kept for leaving full screen";

    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 2560, 1080);
    EXPECT_TRUE(pumpEvents());
    // Only a real change of size announces screenChanged.
    EXPECT_EQ(changes, 1) << "the same size again changes nothing";
    changed.release();
    // Cleared so that later tests start without viewports.
    Screen::viewports().clear();
}

TEST_F(EventPumpTest, FocusChangesAreAnnouncedAndKept) {
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(pumpEvents());
    EXPECT_TRUE(appState().unfocused);
    EXPECT_EQ(focusLosses, 1);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(pumpEvents());
    EXPECT_FALSE(appState().unfocused);
}

} // namespace
} // namespace zor
