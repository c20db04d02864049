/*
 * Tracks the input of one frame step for the game, keyed by Button, which wraps either a key code
 * or a threshold button definition over an analogue variable. bind links a virtual action name to
 * a Button and creates its KeyState, and only buttons created this way react to platform events.
 * Platform handlers set the pressed, held, released and repeat flags through the setKey and
 * setAnalogueValue calls and feed pointer events to the gesture tracker. Game code asks by action
 * name through isHeld and the other queries, and each question scans every key state. update(dt),
 * run once per step after the queries, clears the one-step flags, counts down repeat timers and
 * advances gestures, so the order of events, then queries, then update matters.
 */
#include "Framework/input/InputState.h"

#include "Framework/core/events/SystemEvents.h"
#include "Framework/input/ConfigFile.h"
#include "Framework/input/ScreenMapping.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/lexical_cast.hpp>

#include <algorithm>

namespace zor {
namespace {

template <class Map>
void startSmall(Map& map) {
    // rehash(11) makes at least 11 buckets, and a load factor of 1 grows the table once it holds
    // more entries than buckets.
    map.rehash(11);
    map.max_load_factor(1.0f);
}

// A single process-wide instance, returned by global().
InputState g_inputState;

} // namespace

InputState::InputState() {
    startSmall(m_keyStates);
    startSmall(m_bindings);
    startSmall(m_thresholdButtons);
    startSmall(m_analogueInputs);
    startSmall(m_displayNames);
}

InputState& InputState::global() {
    return g_inputState;
}

void InputState::init() {
    m_clock = 0.0f;
    m_gestures.reset();
    // The handler keeps `this`, so the connection stored in m_screenChanged ties screen changes to
    // this instance.
    m_screenChanged = SystemEvents::instance().screenChanged.connect(
        this, [](InputState* input) { refreshScreenVariables(*input); });
    // Runs once now so the screen values are set before any change event arrives.
    refreshScreenVariables(*this);
}

KeyState* InputState::findKeyState(KeyCode code) {
    // Only bound buttons have a state, so events for other keys find nothing and are ignored.
    auto found = m_keyStates.find(Button(code));
    return found == m_keyStates.end() ? nullptr : &found->second;
}

void InputState::setKeyPressed(KeyCode code, bool down) {
    KeyState* state = findKeyState(code);
    if (!state) return;
    state->pressed = down;
    // A press counts as a repeat on its own step too, and then the first, longer delay starts.
    if (down) {
        state->repeat = true;
        state->repeatTimer = FirstRepeatDelay;
    }
}

void InputState::setKeyReleased(KeyCode code, bool up) {
    if (KeyState* state = findKeyState(code)) state->released = up;
}

void InputState::setKeyHeld(KeyCode code, bool down) {
    KeyState* state = findKeyState(code);
    if (!state) return;
    state->held = down;
    // update counts the timer down each step. Once it is at or below zero, the next held report
    // fires another repeat and restarts the timer with RepeatInterval.
    if (down && state->repeatTimer <= 0.0f) {
        state->repeat = true;
        state->repeatTimer = RepeatInterval;
    }
}

void InputState::setAnalogueValue(AnalogueCode code, float raw) {
    auto found = m_analogueInputs.find(code);
    // Codes never added through addAnalogueInput are ignored.
    if (found == m_analogueInputs.end()) return;
    AnalogueInput& input = found->second;
    input.raw = raw;
    const float value = input.normalized();
    // Walks the key states rather than the threshold names, so that two names with the
    // same definition (one shared key state) are evaluated once per value.
    for (auto& [button, state] : m_keyStates) {
        // Key-code buttons have no type, so only threshold buttons reading this input's variable
        // are updated.
        if (!button.type || button.type->variable != input.variable) continue;
        const bool on = button.type->isOn(value);
        const bool heldBefore = state.held;
        // Flags come from edges between values. With an Above threshold of 0.5, values 0.2, 0.7,
        // 0.8, 0.3 give pressed at 0.7, held at 0.7 and 0.8, and released at 0.3.
        state.pressed = on && !heldBefore;
        state.released = heldBefore && !on;
        state.held = on;
        if (state.pressed) {
            state.repeat = true;
            state.repeatTimer = FirstRepeatDelay;
        } else if (on && state.repeatTimer <= 0.0f) {
            state.repeat = true;
            state.repeatTimer = RepeatInterval;
        }
    }
}

void InputState::holdPointer(const std::vector<fpVector2>& positions) {
    m_pointer.buttonDown = true;
    // pressBegan is true only for the first hold since the pointer was last let go. With no
    // positions given, the last position is kept.
    m_pointer.pressBegan = !m_pointer.held;
    m_pointer.held = true;
    if (!positions.empty()) m_pointer.position = positions.front();
}

void InputState::pointerPressed(const std::vector<fpVector2>& positions) {
    m_gestures.pointerPressed(positions, m_clock);
    holdPointer(positions);
}

void InputState::pointerMoved(const std::vector<fpVector2>& positions) {
    m_gestures.pointerMoved(positions, m_clock);
    holdPointer(positions);
}

void InputState::pointerReleased(const std::vector<fpVector2>& positions) {
    m_gestures.pointerReleased(positions, m_clock);
    // Still held for this step: the release has its own flag in the gestures.
    m_pointer.buttonDown = false;
}

void InputState::setPointerPosition(const fpVector2& position) {
    // The first report only records the position; moved is set when a later one differs, and
    // update clears it.
    if (m_hover.known && !(m_hover.position == position)) m_hover.moved = true;
    m_hover.known = true;
    m_hover.position = position;
}

template <class Flag>
bool InputState::anyWithName(const std::string& name, Flag flag) const {
    // A name bound to several buttons counts when any of their states passes the test.
    for (const auto& entry : m_keyStates) {
        const KeyState& state = entry.second;
        if (flag(state) && state.names.count(name)) return true;
    }
    return false;
}

bool InputState::isHeld(const std::string& name) const {
    return anyWithName(name, [](const KeyState& s) { return s.held; });
}

bool InputState::wasPressed(const std::string& name) const {
    return anyWithName(name, [](const KeyState& s) { return s.pressed; });
}

bool InputState::wasPressedOrRepeated(const std::string& name) const {
    return anyWithName(name, [](const KeyState& s) { return s.repeat; });
}

bool InputState::wasReleased(const std::string& name) const {
    return anyWithName(name, [](const KeyState& s) { return s.released; });
}

bool InputState::isIdle() const {
    // Any gesture in progress, or any held key, means the input is not idle.
    if (m_gestures.anyGesture()) return false;
    for (const auto& entry : m_keyStates) {
        if (entry.second.held) return false;
    }
    return true;
}

void InputState::getBindings(const std::string& name, std::vector<std::string>& bindings) const {
    auto found = m_bindings.find(name);
    if (found == m_bindings.end()) return;
    // Inserts the binding texts in bind order at the front of what `bindings` already holds. An
    // unbound name adds nothing.
    bindings.insert(bindings.begin(), found->second.begin(), found->second.end());
}

bool InputState::getKeyDisplayName(const std::string& keyName, std::string& text) const {
    auto found = m_displayNames.find(keyName);
    if (found == m_displayNames.end()) return false;
    text = found->second;
    return true;
}

float InputState::gamepadUsed() const {
    for (const auto& entry : m_analogueInputs) {
        // Returns the first analogue input found with this variable, or 0 when there is none.
        if (entry.second.variable == "gamepad_used") return entry.second.normalized();
    }
    return 0.0f;
}

const AnalogueInput* InputState::analogueInput(AnalogueCode code) const {
    auto found = m_analogueInputs.find(code);
    return found == m_analogueInputs.end() ? nullptr : &found->second;
}

bool InputState::bind(const std::string& virtualName, const std::string& bindingName) {
    Button button;
    const std::optional<KeyCode> code = findKeyCode(bindingName);
    // Key names are tried first, and KeyCodes::None counts as no key, so a threshold button named
    // like a key is reached only through the fallback.
    if (code && *code != KeyCodes::None) {
        button = Button(*code);
    } else {
        auto threshold = m_thresholdButtons.find(bindingName);
        if (threshold == m_thresholdButtons.end()) return false;
        button = threshold->second;
    }
    // `names` is a set, but m_bindings appends, so binding the same text twice lists it twice.
    m_keyStates[button].names.insert(virtualName);
    m_bindings[virtualName].push_back(bindingName);
    return true;
}

void InputState::addAnalogueInput(const std::string& inputMin, const std::string& inputMax,
                                  const std::string& variable, const std::string& name,
                                  const std::string& outputMin, const std::string& outputMax) {
    const AnalogueCode code = findAnalogueCode(name);
    // The first definition for a code wins, and unknown names are dropped.
    if (code == AnalogueCodes::Unknown || m_analogueInputs.count(code)) return;
    AnalogueInput input;
    input.variable = variable;
    input.inputMinText = inputMin;
    input.inputMaxText = inputMax;
    input.outputMinText = outputMin;
    input.outputMaxText = outputMax;
    input.refreshRange();
    m_analogueInputs.emplace(code, std::move(input));
}

bool InputState::addThresholdButton(const std::string& name, const std::string& expression) {
    std::vector<std::string> tokens;
    // The expression needs three tokens split at spaces, such as "stick_x > 0.5", giving variable
    // stick_x, Above and 0.5. "stick_x>0.5" is one token and is rejected.
    boost::split(tokens, expression, boost::is_any_of(" "), boost::token_compress_on);
    // Spaces at the start or end leave empty tokens, which are removed before the count check.
    tokens.erase(std::remove(tokens.begin(), tokens.end(), std::string()), tokens.end());
    if (tokens.size() != 3) return false;

    auto type = std::make_shared<Button::VirtualButtonType>();
    if (tokens[1] == "<")
        type->comparison = Button::VirtualButtonType::Below;
    else if (tokens[1] == ">")
        type->comparison = Button::VirtualButtonType::Above;
    else
        return false;
    // A threshold that does not parse, such as "0.5x", leaves nothing stored.
    if (!boost::conversion::try_lexical_convert(tokens[2], type->threshold)) return false;
    type->name = name;
    type->variable = tokens[0];
    m_thresholdButtons[name] = Button(std::shared_ptr<const Button::VirtualButtonType>(std::move(type)));
    return true;
}

void InputState::refreshAnalogueRanges() {
    for (auto& entry : m_analogueInputs) entry.second.refreshRange();
}

void InputState::setKeyDisplayNames(std::unordered_map<std::string, std::string> displayNames) {
    // Replaces the whole map; it does not merge with the names already there.
    m_displayNames = std::move(displayNames);
}

void InputState::setControlsConfig(std::shared_ptr<ConfigFile> config) {
    m_controlsConfig = std::move(config);
}

// Pointer trace: pressing sets held and pressBegan at once. The next update keeps held but clears
// pressBegan. After a release, the next update clears held.
void InputState::update(float dt) {
    m_clock += dt;
    for (auto& entry : m_keyStates) {
        KeyState& state = entry.second;
        state.pressed = false;
        state.released = false;
        state.repeat = false;
        // The timer is reduced only while positive, so it stays at or just below zero until a held
        // report restarts it.
        if (state.repeatTimer > 0.0f) state.repeatTimer -= dt;
    }
    m_gestures.endStep(m_clock, dt);
    m_hover.moved = false;
    if (m_pointer.buttonDown) {
        m_pointer.pressBegan = !m_pointer.held;
        m_pointer.held = true;
    } else {
        m_pointer.held = false;
    }
}

bool getPointerHeld(const InputState& input, fpVector2& position, bool& pressBegan) {
    // When the pointer is not held, the outputs are left as they were.
    if (!input.pointerHeld()) return false;
    position = input.pointerHeldPosition();
    pressBegan = input.pointerPressBegan();
    return true;
}

namespace {

bool spotPosition(const PointerGestures::Spot& spot, fpVector2& position) {
    if (!spot.active) return false;
    position = spot.position;
    return true;
}

} // namespace

bool getReleasePosition(const InputState& input, fpVector2& position) {
    return spotPosition(input.gestures().release, position);
}

bool getTapPosition(const InputState& input, fpVector2& position) { return spotPosition(input.gestures().tap, position); }

bool getPointerPosition(const InputState& input, fpVector2& position) {
    // Checked in this order: held pointer, then release, tap and hold spots; false when none of
    // them is active.
    if (input.pointerHeld()) {
        position = input.pointerHeldPosition();
        return true;
    }
    const PointerGestures& gestures = input.gestures();
    return spotPosition(gestures.release, position) || spotPosition(gestures.tap, position) ||
           spotPosition(gestures.hold, position);
}

} // namespace zor
