#pragma once
// A label showing a watched number (the player's cash or orbs) that floats the signed
// change as a short text beside itself: "+25" just right of the new number for a gain,
// "-25" over the old one for a loss. The first update only shows the number.

#include <cstdint>

namespace zor {

class LabelMenuItem;
class ScreenMessages;

struct ValueCounterLabel {
    enum Flags : std::int32_t { ShowGains = 1, ShowLosses = 2 };
    // Nothing without a label. The floating texts go to the last viewport.
    void update();

    ScreenMessages* messages = nullptr;
    std::int32_t flags = 0;
    const std::int32_t* value = nullptr;
    std::int32_t lastValue = -1;
    LabelMenuItem* label = nullptr;
};

} // namespace zor
