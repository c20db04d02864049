#pragma once
// Whether a press of "menu_accept" was made for this screen. A screen that opens as
// another closes (the shop after its talk, a question after its shop) would otherwise take
// the presses that hurried the screen before it, and answer them with its default: a
// purchase nobody chose. A press counts only when it went down after the screen's intro
// had ended; the other keys act at once.

namespace zor {

class AbstractMenu;
class InputState;

class AcceptGuard {
public:
    // From the screen's update. Opens in the first update that finds the intro over; a
    // screen takes input only in the steps after the one it was made in, so a press seen
    // once it is open went down after the screen took input and its intro ended.
    void follow(const AbstractMenu& screen);
    // "menu_accept" pressed in this step, and the guard open.
    bool accepted(const InputState& input) const;

private:
    bool m_open = false;
};

} // namespace zor
