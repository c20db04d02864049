#include "game/ui/shop/ValueCounterLabel.h"

#include <string>

#include "Framework/graphics/font/Font.h"
#include "Framework/menu/LabelMenuItem.h"
#include "game/ui/ingame/ScreenMessages.h"

namespace zor {
namespace {

constexpr float GainGap = 4.0f;

} // namespace

fpRect placedTextBox(const LabelMenuItem& label) {
    const fpRect place = label.getHitBounds();
    const fpRect text = label.getTextBounds();
    return {place.x + text.x, place.y + text.y, text.w, text.h};
}

void ValueCounterLabel::update() {
    const fpRect origin = lossOrigin;
    lossOrigin = fpRect();
    if (!label || !value) return;
    // In 64 bits: any two values of 32 bits differ by less than that.
    const std::int64_t delta = std::int64_t(*value) - lastValue;
    if (delta == 0) return;
    const bool gain = delta > 0;
    const bool show = lastValue != -1 && ((gain && (flags & ShowGains)) || (!gain && (flags & ShowLosses)));
    lastValue = *value;
    fpRect box = !show || gain ? fpRect() : origin.w > 0.0f ? origin : placedTextBox(*label);
    label->setTextIfChanged(std::to_string(*value));
    if (!show || !label->font() || !messages) return;
    if (gain) {
        // Rises from just right of the new number: over it, it would hide the digits it
        // tells of, and above it, the counter over this one.
        box = label->getTextBounds();
        box.x += box.w + GainGap;
    }
    const std::string text = gain ? "+" + std::to_string(delta) : std::to_string(delta);
    const CompassAnchor anchor = gain ? CompassAnchor::West : CompassAnchor::East;
    messages->showScreenMessage(Font::buildTextLine(*label->font(), text, box, anchor),
                                gain ? ScreenMessage::Gain : ScreenMessage::Loss, -1);
}

} // namespace zor
