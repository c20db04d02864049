/*
 * Tests how window pixels become design coordinates: the mouse axes of an InputState, the free
 * function windowToDesign, and the SDL poll that fills the pointer state. Screen::viewports()
 * holds global viewport state that each fixture rebuilds and clears. That viewport is a 1280 x 720
 * window showing a 640 x 360 design space by cover scaling. Mouse ranges are only re-read when
 * SystemEvents::screenChanged fires, so a test that resizes the viewport must fire it before it
 * samples.
 */
#include "Framework/core/events/SystemEvents.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/input/GameController.h"
#include "Framework/input/ScreenMapping.h"
#include "Framework/input/SdlInput.h"
#include "Framework/input/StandardInputs.h"
#include "tests/support/common/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace zor {
namespace {

// The main viewport filling a window, as start-up and the screen settings make it.
void setWindow(int width, int height) {
    // Rebuilds the viewport list first, so the tests can call this again on a fresh viewport after
    // changing the window.
    Screen::initViewports();
    Screen::Viewport& viewport = Screen::viewports()[0];
    // The view fills the window here, so the window and view sizes are set alike and the origin is
    // zero.
    viewport.windowWidth = viewport.width = width;
    viewport.windowHeight = viewport.height = height;
    viewport.x = viewport.y = 0;
    // The design space is always 640 x 360, so 1280 x 720 scales by 2 and 1920 x 1080 by 3.
    viewport.virtualWidth = 640.0f;
    viewport.virtualHeight = 360.0f;
    viewport.scaleMode = Screen::ScaleCover;
    // The scale is recomputed from the fields above; without this call windowToDesign would see
    // the old values.
    viewport.updateScale();
}

// Fixture holding the input state with the standard analogue inputs, over the 1280 x 720 window.
class ScreenMapping : public ::testing::Test {
protected:
    ScreenMapping() {
        setWindow(1280, 720);
        addStandardAnalogueInputs(input);
        // init comes after the inputs are added and the viewport is set, so the mouse ranges are
        // taken from this window.
        input.init();
    }
    // The viewport list is global, so it is emptied here to keep it from reaching the next test.
    ~ScreenMapping() override { Screen::viewports().clear(); }

    // Feeds one raw window coordinate to an analogue input and reads back its normalized value,
    // which is a design coordinate for the mouse axes.
    float mouse(AnalogueCode code, float raw) {
        input.setAnalogueValue(code, raw);
        return input.analogueInput(code)->normalized();
    }

    SystemEvents events;
    InputState input;
};

TEST_F(ScreenMapping, MousePositionFollowsTheWindowSize) {
    // At scale 2, window x 640 is design x 320 and window y 720 is design y 360.
    EXPECT_FLOAT_EQ(mouse(AnalogueCodes::MouseX, 640.0f), 320.0f);
    EXPECT_FLOAT_EQ(mouse(AnalogueCodes::MouseY, 720.0f), 360.0f);

    setWindow(1920, 1080);
    // The viewport is 1920 x 1080 now, but no screenChanged event has fired, so the old scale of 2
    // still applies.
    EXPECT_FLOAT_EQ(mouse(AnalogueCodes::MouseX, 640.0f), 320.0f) << "ranges change with the screen event only";
    events.screenChanged.fireNoArgs();
    // After the event the scale is 3, so 640 / 3 gives about 213.333.
    EXPECT_NEAR(mouse(AnalogueCodes::MouseX, 640.0f), 213.333f, 0.001f);

    // A 5:4 window crops the sides: its left edge shows design x of about 95.
    setWindow(1280, 1024);
    events.screenChanged.fireNoArgs();
    // Cover takes the larger of 1280 / 640 = 2 and 1024 / 360, about 2.844, so the window shows
    // 450 design units across, and (640 - 450) / 2 = 95 is cut off on each side.
    EXPECT_NEAR(mouse(AnalogueCodes::MouseX, 0.0f), 95.0f, 0.1f);
    fpVector2 design;
    // Window y 512 is the middle of 1024, which maps to the design middle, 180.
    ASSERT_TRUE(windowToDesign(0.0f, 512.0f, design));
    EXPECT_NEAR(design.x, 95.0f, 0.1f);
    EXPECT_NEAR(design.y, 180.0f, 0.001f);
}

TEST_F(ScreenMapping, ALetterboxedViewportMapsFromItsOwnPixels) {
    // 21:9: the 16:9 view sits between two bars of 320 pixels.
    Screen::Viewport& viewport = Screen::viewports()[0];
    // A 16:9 view of 1920 x 1080 is centred in the 2560-pixel width, leaving (2560 - 1920) / 2 =
    // 320 on each side.
    viewport.fitToWindow(2560, 1080);
    events.screenChanged.fireNoArgs();
    EXPECT_FLOAT_EQ(mouse(AnalogueCodes::MouseX, 320.0f), 0.0f) << "the left edge of the view";
    // (2240 - 320) / 3 = 640, the right design edge.
    EXPECT_FLOAT_EQ(mouse(AnalogueCodes::MouseX, 2240.0f), 640.0f) << "its right edge";
    EXPECT_FLOAT_EQ(mouse(AnalogueCodes::MouseY, 1080.0f), 360.0f);
    fpVector2 design;
    ASSERT_TRUE(windowToDesign(1280.0f, 540.0f, design));
    // Window x 1280 is 960 pixels into the view, and 960 / 3 = 320.
    EXPECT_FLOAT_EQ(design.x, 320.0f);
    EXPECT_FLOAT_EQ(design.y, 180.0f);

    // A tall window: bars above and below.
    viewport.fitToWindow(700, 700);
    events.screenChanged.fireNoArgs();
    // A 700-pixel-wide view is about 394 pixels high, so about 153 pixels of bar lie above it.
    EXPECT_NEAR(mouse(AnalogueCodes::MouseY, 153.0f), 0.0f, 0.01f) << "the top edge of the view";
    ASSERT_TRUE(windowToDesign(350.0f, 350.0f, design));
    EXPECT_NEAR(design.x, 320.0f, 0.01f);
    EXPECT_NEAR(design.y, 180.0f, 0.2f);
}

TEST_F(ScreenMapping, NoPointerWithoutAScaledViewport) {
    fpVector2 design{1.0f, 2.0f};
    // With no viewport at all there is nothing to map through.
    Screen::viewports().clear();
    EXPECT_FALSE(windowToDesign(10.0f, 10.0f, design));
    // A viewport that was never scaled also gives no mapping.
    Screen::initViewports(); // all zeros, never scaled
    EXPECT_FALSE(windowToDesign(10.0f, 10.0f, design));
    // A failed mapping leaves the output untouched.
    EXPECT_EQ(design, fpVector2(1.0f, 2.0f));
}

TEST_F(ScreenMapping, PollMapsTheMouseWithoutAButtonDown) {
    // The dummy driver gives SDL a video subsystem without a display. The variable is scoped, so
    // it is restored when the test ends.
    test::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("input", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    input.bind("attack", "Mouse.Left");
    setGamepadInUse(false);
    // Window pixel (320, 180) at scale 2 should poll as design (160, 90).
    SDL_WarpMouseInWindow(window, 320, 180);
    SDL_PumpEvents();

    pollInput(input);
    EXPECT_FLOAT_EQ(input.analogueInput(AnalogueCodes::MouseX)->normalized(), 160.0f);
    EXPECT_FLOAT_EQ(input.analogueInput(AnalogueCodes::MouseY)->normalized(), 90.0f);
    // The bound left mouse button is up, so the poll alone must neither hold the action nor start
    // a gesture.
    EXPECT_FALSE(input.isHeld("attack"));
    EXPECT_TRUE(input.isIdle()) << "no gestures while the left button is up";
    // The flag was cleared before the poll, and a mouse poll must not raise it again.
    EXPECT_FLOAT_EQ(input.gamepadUsed(), 0.0f);

    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The poll over a hidden window of the dummy video driver, whose mouse the test moves.
class PointerPoll : public ScreenMapping {
protected:
    // SDL is started per test. The video variable is a member, so it is already set before this
    // runs.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("input", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // An assertion in SetUp can return before a window exists, so only a created window is
        // destroyed.
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void moveMouse(int x, int y) {
        SDL_WarpMouseInWindow(window, x, y);
        SDL_PumpEvents();
    }
    // Builds a left-button event at window pixel (x, y). The zeroed event leaves every other field
    // zero.
    static SDL_Event leftButton(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    // One update step: the poll, then the end of the step.
    void step() {
        // The state is recorded between the poll and update, so each Seen holds what that step's
        // logic would read before update ends the step.
        pollInput(input);
        seen.push_back({input.pointerHeld(), input.pointerPressBegan(), input.gestures().release.active,
                        input.gestures().tap.active, input.pointerHeldPosition(), input.gestures().release.position});
        input.update(1.0f / 60.0f);
    }

    struct Seen {
        bool held, pressBegan, released, tapped;
        fpVector2 heldAt, releasedAt;
    };
    // Declared before the window, so the driver variable is set when SetUp starts SDL.
    test::ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
    SDL_Window* window = nullptr;
    std::vector<Seen> seen;
};

TEST_F(PointerPoll, AClickQuickerThanAStepGoesDownInOnePollAndUpInTheNext) {
    moveMouse(640, 360);
    step();
    // Both events reach the pump before one poll, while the mouse is already elsewhere.
    handleInputEvent(leftButton(SDL_MOUSEBUTTONDOWN, 200, 100), input);
    handleInputEvent(leftButton(SDL_MOUSEBUTTONUP, 200, 100), input);
    step();
    step();
    step();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FALSE(seen[0].held);
    EXPECT_TRUE(seen[1].held && seen[1].pressBegan) << "down in the poll after the click";
    // Design (100, 50) is the event's window (200, 100) at scale 2, not the mouse's current place.
    EXPECT_EQ(seen[1].heldAt, fpVector2(100.0f, 50.0f)) << "where it was pressed";
    EXPECT_TRUE(seen[2].released && seen[2].tapped) << "up in the next poll, a tap";
    EXPECT_EQ(seen[2].releasedAt, fpVector2(100.0f, 50.0f));
    // The step after the release sees nothing, so the click was not counted twice.
    EXPECT_FALSE(seen[3].held || seen[3].released) << "one click, not two";
}

TEST_F(PointerPoll, TheHoverPositionMovesWithTheMouseWithoutAButtonDown) {
    moveMouse(320, 180);
    pollInput(input);
    EXPECT_TRUE(input.pointerHover().known);
    // The first known position sets the baseline, so it does not count as a move.
    EXPECT_FALSE(input.pointerHover().moved) << "where the mouse rests at first is no move";
    EXPECT_EQ(input.pointerHover().position, fpVector2(160.0f, 90.0f));
    input.update(1.0f / 60.0f);
    pollInput(input);
    EXPECT_FALSE(input.pointerHover().moved) << "still";
    input.update(1.0f / 60.0f);
    moveMouse(400, 180);
    pollInput(input);
    EXPECT_TRUE(input.pointerHover().moved);
    EXPECT_EQ(input.pointerHover().position, fpVector2(200.0f, 90.0f));
    // A hover move changes the pointer state but leaves the input idle.
    EXPECT_TRUE(input.isIdle()) << "pointing is no input that shows prompts";
    input.update(1.0f / 60.0f);
    // The moved flag is cleared by update.
    EXPECT_FALSE(input.pointerHover().moved) << "for one step only";
}

} // namespace
} // namespace zor
