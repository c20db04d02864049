#pragma once
// A label showing a watched number (the player's cash or orbs) that floats the signed
// change as a short text beside itself: "+25" over the new number for a gain, "-25" over
// the old one for a loss. The first update only shows the number.

#include <cstdint>
#include <functional>

#include "Framework/graphics/text/TextMesh.h"

namespace zor {

class LabelMenuItem;

// Takes a floating text laid out on screen, its style (0 a gain, 1 a loss) and the
// viewport index (-1: the last viewport).
using FloatingTextSink = std::function<void(const TextMeshPtr& text, std::int32_t style, std::int32_t viewport)>;

struct ValueCounterLabel {
    enum Flags : std::int32_t { ShowGains = 1, ShowLosses = 2 };
    static constexpr std::int32_t GainStyle = 0;
    static constexpr std::int32_t LossStyle = 1;

    // Nothing without a label.
    void update();

    FloatingTextSink sink;
    std::int32_t flags = 0;
    const std::int32_t* value = nullptr;
    std::int32_t lastValue = -1;
    LabelMenuItem* label = nullptr;
};

} // namespace zor
