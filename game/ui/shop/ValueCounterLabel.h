#pragma once
// A label showing a watched number (the player's cash or orbs) that floats the signed
// change as a short text beside itself: "+25" just right of the new number for a gain,
// "-25" over the old one for a loss, or from where its owner says the loss comes from. The
// first update only shows the number.

#include <cstdint>

#include "Framework/core/math/Rect.h"

namespace zor {

class LabelMenuItem;
class ScreenMessages;

struct ValueCounterLabel {
    enum Flags : std::int32_t { ShowGains = 1, ShowLosses = 2 };
    // Nothing without a label. The floating texts go to the last viewport. Forgets the
    // loss origin, which holds for this update only.
    void update();

    ScreenMessages* messages = nullptr;
    std::int32_t flags = 0;
    const std::int32_t* value = nullptr;
    std::int32_t lastValue = -1;
    LabelMenuItem* label = nullptr;
    // A loss seen by the next update floats from this box (the price of the shop's row
    // bought) instead of over the old number; an empty box for none.
    fpRect lossOrigin;
};

// The label's text box on the screen once the label has been updated, which places its
// text relative to its hit area (a text just set is still in screen units).
fpRect placedTextBox(const LabelMenuItem& label);

} // namespace zor
