/*
 * Tests the SDL side of input: the tables between key names, SDL scancodes, mouse and controller
 * buttons and axes; the rules handleInputEvent applies to single events; and the poll that turns
 * them into held, pressed and released actions. Events go through handleInputEvent one by one,
 * pollInput then builds the step's state, and InputState::update ends the step, so tests call them
 * in that order. The gamepad-in-use flag is global, and tests set it to a known value first.
 * Controller tests attach SDL virtual joysticks and read bindings and mappings from temporary
 * config folders.
 */
#include "Framework/core/events/SystemEvents.h"
#include "Framework/input/GameController.h"
#include "Framework/input/InputConfig.h"
#include "Framework/input/ScancodeTables.h"
#include "Framework/input/SdlInput.h"
#include "tests/Framework/input/InputTestFolders.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace zor {
namespace {

// Each case is a name, its expected SDL scancode, and the round trip back to the same key code.
TEST(ScancodeTables, KeysAndScancodesMapBothWays) {
    struct Case {
        const char* name;
        int scancode;
    } cases[] = {
        {"Key.Up", 82},       {"Key.Right", 79},     {"Key.A", 4},           {"Key.Z", 29},
        {"Key.1", 30},        {"Key.9", 38},         {"Key.0", 39},          {"Key.Return", 40},
        {"Key.Space", 44},    {"Key.Equals", 46},    {"Key.Slash", 56},      {"Key.F1", 58},
        {"Key.F12", 69},      {"Key.Pause", 72},     {"Key.PageDown", 78},   {"Key.NumLock", 83},
        {"Key.Numpad1", 89},  {"Key.Numpad0", 98},   {"Key.NumpadPeriod", 99}, {"Key.NumpadEquals", 103},
        {"Key.F15", 106},     {"Key.LeftCtrl", 224}, {"Key.RightAlt", 230},
    };
    for (const Case& c : cases) {
        // Dereferenced directly, so a name missing from the tables fails the test by crashing
        // rather than by reporting.
        const KeyCode code = *findKeyCode(c.name);
        EXPECT_EQ(keyToScancode(code), c.scancode) << c.name;
        EXPECT_EQ(scancodeToKey(c.scancode), code) << c.name;
    }
    // Every key code below the first mouse code must have a scancode and map back to itself, so
    // the two tables agree.
    for (KeyCode code = 0; code < KeyCodes::FirstMouse; ++code) {
        const int scancode = keyToScancode(code);
        ASSERT_NE(scancode, NoScancode) << keyNameForCode(code);
        EXPECT_EQ(scancodeToKey(scancode), code) << keyNameForCode(code);
    }
    // Mouse codes from 101, gamepad codes from 106 to 120, codes past them, and -1 have no
    // scancode.
    for (KeyCode code : {101, 105, 106, 120, 121, 122, -1}) EXPECT_EQ(keyToScancode(code), NoScancode) << code;
    // Scancodes with no key, out of range, or negative all give KeyCodes::None instead of indexing
    // past a table.
    for (int scancode : {0, 100, 227, 511, 512, 513, -1}) EXPECT_EQ(scancodeToKey(scancode), KeyCodes::None) << scancode;
}

TEST(ScancodeTables, MouseAndControllerButtons) {
    // The key order is left, right, middle, X1, X2, which is not SDL's button order: middle gives
    // 103 and right gives 102.
    EXPECT_EQ(mouseButtonToKey(SDL_BUTTON_LEFT), 101);
    EXPECT_EQ(mouseButtonToKey(SDL_BUTTON_MIDDLE), 103);
    EXPECT_EQ(mouseButtonToKey(SDL_BUTTON_RIGHT), 102);
    EXPECT_EQ(mouseButtonToKey(SDL_BUTTON_X1), 104);
    EXPECT_EQ(mouseButtonToKey(SDL_BUTTON_X2), 105);
    EXPECT_EQ(mouseButtonToKey(0), KeyCodes::None);
    EXPECT_EQ(mouseButtonToKey(6), KeyCodes::None);
    // Gamepad buttons 0 to 14 map in a block from 106, so button 14 ends at 120.
    for (int button = 0; button < 15; ++button) EXPECT_EQ(gamepadButtonToKey(button), 106 + button);
    EXPECT_EQ(gamepadButtonToKey(SDL_CONTROLLER_BUTTON_MISC1), KeyCodes::None);
    EXPECT_EQ(gamepadButtonToKey(-1), KeyCodes::None);
    // SDL's six axes map in order, so LEFTX at 0 gives 3 and TRIGGERRIGHT at 5 gives 8; axis 6 has
    // none.
    EXPECT_EQ(gamepadAxisToAnalogue(SDL_CONTROLLER_AXIS_LEFTX), 3);
    EXPECT_EQ(gamepadAxisToAnalogue(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 8);
    EXPECT_EQ(gamepadAxisToAnalogue(6), AnalogueCodes::Unknown);
}

// Helpers build events that are zeroed except for the fields each rule reads.
SDL_Event keyEvent(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.repeat = repeat;
    return event;
}

SDL_Event mouseEvent(Uint32 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    return event;
}

SDL_Event controllerEvent(Uint32 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.cbutton.button = button;
    return event;
}

// Each row is one event and what must hold after it. The rows run in order, and update runs
// between them, so pressed and released flags only describe their own row.
TEST(InputEvents, RulesOfTheEventPump) {
    InputState input;
    input.bind("jump", "Key.Space");
    input.bind("jump", "Gamepad.A");
    input.bind("attack", "Mouse.Middle");
    input.bind("menu_any", "Key.Equals");

    struct Row {
        SDL_Event event;
        bool input;            // the rule took it
        const char* pressed;   // virtual name expected pressed afterwards, or ""
        const char* released;  // virtual name expected released afterwards, or ""
        // The flag only shows that it stays at 1 on rows marked unchanged, such as mouse events
        // and key repeats.
        int gamepadInUse;      // expected flag afterwards, -1 unchanged from before
    } rows[] = {
        {controllerEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), true, "jump", "", 1},
        {controllerEvent(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A), true, "", "jump", 1},
        {mouseEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE), true, "attack", "", 1},
        {mouseEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE), true, "", "attack", 1},
        {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1), true, "", "", 1}, // platform repeat
        {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE), true, "jump", "", 0},
        {controllerEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_MISC1), true, "", "", 0},
        {keyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE), true, "", "jump", 0},
        {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_EQUALS), true, "menu_any", "", 0},
        {controllerEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B), true, "", "", 1}, // unbound, still in use
        {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_NONUSBACKSLASH), true, "", "", 1}, // no key: nothing recorded
        {mouseEvent(SDL_MOUSEBUTTONDOWN, 7), true, "", "", 1},
    };
    // The flag is global, so it is set to a known value before the first row.
    setGamepadInUse(false);
    int index = 0;
    for (Row& row : rows) {
        EXPECT_EQ(handleInputEvent(row.event, input), row.input) << index;
        for (const char* name : {"jump", "attack", "menu_any"}) {
            EXPECT_EQ(input.wasPressed(name), std::string(row.pressed) == name) << index << " " << name;
            EXPECT_EQ(input.wasReleased(name), std::string(row.released) == name) << index << " " << name;
        }
        // Both kinds of row end up compared to 1 here: a controller button sets the flag, a fresh
        // key press clears it, and mouse events, repeats and the unmapped MISC1 button leave it as
        // it was.
        EXPECT_EQ(isGamepadInUse(), row.gamepadInUse == 1) << index;
        input.update(1.0f / 60.0f);
        ++index;
    }
    SDL_Event other{};
    other.type = SDL_WINDOWEVENT;
    // A window event is not an input event, so the rules do not take it.
    EXPECT_FALSE(handleInputEvent(other, input));
    pollInput(input); // takes the presses above, as the next step would, so no other test finds them
}

// A key tapped within one frame is up again when the poll looks: it counts as held in that
// poll, and is up in the next, as a quick click goes down; a tap of a direction shorter than
// a slow frame still walks a step.
TEST(InputEvents, AKeyTappedWithinOneFrameIsHeldForTheStepOfItsPress) {
    InputState input;
    input.bind("move_left", "Key.Left");
    input.bind("jump", "Key.Space");
    // Down and up both reach the rules before any poll.
    handleInputEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT), input);
    handleInputEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_LEFT), input);
    pollInput(input);
    EXPECT_TRUE(input.isHeld("move_left"));
    EXPECT_TRUE(input.wasPressed("move_left"));
    // In one poll the key counts as pressed, held and released, so a single short tap still moves
    // for one step.
    EXPECT_TRUE(input.wasReleased("move_left"));
    EXPECT_FALSE(input.isHeld("jump")) << "a key not pressed stays up";
    input.update(1.0f / 60.0f);
    pollInput(input);
    EXPECT_FALSE(input.isHeld("move_left")) << "up from the next step on";
}

// A real SDL game-controller path: virtual joysticks stand in for devices.
class VirtualController : public ::testing::Test {
protected:
    // The controls file binds four actions to controller inputs, and the gamepads file is empty,
    // so only mappings SDL knows apply.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        folders.gameData.write("Config/default_controls.cfg",
                               "jump = Gamepad.A\nmove_left = Gamepad.LeftStickLeft\n"
                               "menu_down = Gamepad.DpadDown\nmenu_right = Gamepad.DpadRight\n");
        folders.gameData.write("Config/default_gamepads.cfg", "");
        // Counters track the connection events; the connections stay alive in the vector for the
        // fixture's lifetime.
        connections.push_back(events.gamepadConnected.connect(this, [](VirtualController* t) { ++t->connected; }));
        connections.push_back(
            events.gamepadDisconnected.connect(this, [](VirtualController* t) { ++t->disconnected; }));
    }

    void TearDown() override {
        // Detaching shifts the indices of later joysticks, so the loop walks down from the last
        // one.
        for (int index = SDL_NumJoysticks() - 1; index >= 0; --index) {
            if (SDL_JoystickIsVirtual(index)) SDL_JoystickDetachVirtual(index);
        }
        // The removal events must pass through the rules before the controller can count as
        // closed.
        pumpEvents();
        EXPECT_FALSE(isGameControllerOpen());
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // The event pump's part: every pending event through the rules.
    void pumpEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handleInputEvent(event, input);
    }

    // A controller SDL maps by itself: buttons 0 to 14 and axes 0 to 5 in SDL's order.
    SDL_Joystick* attachController() {
        // Type, 6 axes, 15 buttons and 0 hats make a device SDL maps as a standard controller.
        return open(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0));
    }

    // A device SDL knows nothing about: only a mapping line makes it a controller.
    SDL_Joystick* attachCaveStick() {
        // An unknown type with 2 axes, 4 buttons and 1 hat, so SDL has no mapping for it until one
        // is loaded.
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = 2;
        desc.nbuttons = 4;
        desc.nhats = 1;
        desc.vendor_id = 0x1209;
        desc.product_id = 0x7a0f;
        desc.name = "Cave Stick";
        return open(SDL_JoystickAttachVirtualEx(&desc));
    }

    SDL_Joystick* open(int index) {
        // EXPECT instead of ASSERT, because this helper returns a value, so a failure is reported
        // and a null joystick is returned.
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        return joystick;
    }

    test::InputTestFolders folders;
    SystemEvents events;
    std::vector<EventConnection> connections;
    InputState input;
    int connected = 0;
    int disconnected = 0;
};

TEST_F(VirtualController, ButtonAndStickReachVirtualButtons) {
    setupInputBindings(input);
    SDL_Joystick* pad = attachController();
    pumpEvents();
    ASSERT_TRUE(isGameControllerOpen());
    EXPECT_EQ(connected, 1);
    // A newly opened controller marks the gamepad as in use.
    EXPECT_TRUE(isGamepadInUse());
    EXPECT_EQ(controllerBinds().size(), 21u);

    // Step 1: button A and the stick go down; the event records the press, the poll holds.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -20000);
    // The flag is cleared after the connection, so the next check shows that the button press sets
    // it again.
    setGamepadInUse(false);
    // Virtual joystick changes only become events after SDL_JoystickUpdate and a pump.
    SDL_JoystickUpdate();
    pumpEvents();
    EXPECT_TRUE(isGamepadInUse()) << "a controller button press";
    pollInput(input);
    EXPECT_TRUE(input.wasPressed("jump"));
    EXPECT_TRUE(input.isHeld("jump"));
    // An axis value of -20000 counts as the stick pushed left.
    EXPECT_TRUE(input.wasPressed("move_left"));
    EXPECT_FLOAT_EQ(input.gamepadUsed(), 1.0f);
    input.update(1.0f / 60.0f);

    // Step 2: still held, no new press.
    pumpEvents();
    pollInput(input);
    EXPECT_TRUE(input.isHeld("jump"));
    EXPECT_FALSE(input.wasPressed("jump"));
    EXPECT_TRUE(input.isHeld("move_left"));
    input.update(1.0f / 60.0f);

    // Step 3: both come back.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    // -10000 is treated as released, so the release threshold lies between -10000 and -20000.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -10000);
    SDL_JoystickUpdate();
    pumpEvents();
    pollInput(input);
    EXPECT_TRUE(input.wasReleased("jump"));
    EXPECT_FALSE(input.isHeld("jump"));
    EXPECT_TRUE(input.wasReleased("move_left"));
    EXPECT_FALSE(input.isHeld("move_left"));
    SDL_JoystickClose(pad);
}

TEST_F(VirtualController, SecondControllerWaitsUntilTheFirstIsUnplugged) {
    setupInputBindings(input);
    SDL_Joystick* first = attachController();
    SDL_Joystick* second = attachController();
    pumpEvents();
    // Only the first of two attached controllers is opened.
    EXPECT_EQ(connected, 1);

    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickUpdate();
    pumpEvents();
    pollInput(input);
    EXPECT_FALSE(input.isHeld("jump")) << "the second controller is ignored";

    SDL_JoystickClose(first);
    // The first device is at index 0. Detaching it lets the waiting controller open, which counts
    // a second connection.
    SDL_JoystickDetachVirtual(0);
    pumpEvents();
    EXPECT_EQ(disconnected, 1);
    EXPECT_EQ(connected, 2);
    ASSERT_TRUE(isGameControllerOpen());
    pollInput(input);
    // The poll reads the button state of the new controller, so a button held before the takeover
    // shows as held.
    EXPECT_TRUE(input.isHeld("jump")) << "the second controller took over";
    SDL_JoystickClose(second);
}

TEST_F(VirtualController, UnknownDeviceIsUsedThroughTheGamepadsFile) {
    setupInputBindings(input);
    SDL_Joystick* stick = attachCaveStick();
    // The test relies on SDL not mapping this device, so it stops if SDL does.
    ASSERT_FALSE(SDL_IsGameController(0)) << "SDL maps this device itself; the test needs another";
    pumpEvents();
    EXPECT_FALSE(isGameControllerOpen()) << "no mapping line yet";

    // 33 bytes hold the 32-character GUID string and its terminator.
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(stick), guid, sizeof guid);
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(0);
    pumpEvents();

    // The player adds a line for it; the next start reads it.
    folders.user.write("gamepads.cfg", std::string("# mine\n") + guid +
                                           ",Cave Stick,a:b3,b:b0,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,"
                                           "leftx:a0,lefty:a1,\n");
    // Mappings are read before the device is attached again, so the controller can be opened on
    // attach.
    loadGamepadMappings();
    stick = attachCaveStick();
    pumpEvents();
    ASSERT_TRUE(isGameControllerOpen());

    SDL_JoystickSetVirtualButton(stick, 3, 1);
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_DOWN);
    SDL_JoystickUpdate();
    pumpEvents();
    pollInput(input);
    EXPECT_TRUE(input.isHeld("jump")) << "joystick button 3 is the controller's A by the file's mapping";
    EXPECT_TRUE(input.isHeld("menu_down"));
    input.update(1.0f / 60.0f);

    // A diagonal on the hat is neither of its directions.
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_RIGHTDOWN);
    SDL_JoystickUpdate();
    pumpEvents();
    pollInput(input);
    EXPECT_FALSE(input.isHeld("menu_down"));
    EXPECT_FALSE(input.isHeld("menu_right"));
    SDL_JoystickClose(stick);
}

TEST(KeyDisplayNames, ComeFromTheKeyboardLayout) {
    // Key names come from the keyboard layout, which needs the video subsystem, so the dummy
    // driver is used.
    test::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    InputState input;
    buildKeyDisplayNames(input);
    std::string text;
    EXPECT_TRUE(input.getKeyDisplayName("Key.Space", text));
    EXPECT_EQ(text, "Space");
    EXPECT_TRUE(input.getKeyDisplayName("Key.A", text));
    EXPECT_EQ(text, "A");
    // Mouse and gamepad bindings have no layout name, so the lookup fails.
    EXPECT_FALSE(input.getKeyDisplayName("Mouse.Left", text));
    EXPECT_FALSE(input.getKeyDisplayName("Gamepad.A", text));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
} // namespace zor
