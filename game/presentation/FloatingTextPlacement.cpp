#include "game/presentation/FloatingTextPlacement.h"

#include <algorithm>
#include <cstddef>

namespace zor::presentation {
namespace {

// Each shift clears one thing; a few rounds settle a text among several.
constexpr int PlacementRounds = 4;

bool covers(const fpRect& a, const fpRect& b) {
    return a.x < b.right() + FloatingTextGap && b.x < a.right() + FloatingTextGap && a.y < b.bottom() + FloatingTextGap &&
           b.y < a.bottom() + FloatingTextGap;
}

fpRect shifted(const fpRect& box, const fpVector2& by) { return {box.x + by.x, box.y + by.y, box.w, box.h}; }

// Off the prompt to the side its middle is nearer, unless the text would leave the view
// there and fits on the other side.
float sidewaysOff(const fpRect& box, const fpRect& prompt, const fpRect& view) {
    const float toLeft = prompt.x - FloatingTextGap - box.right();
    const float toRight = prompt.right() + FloatingTextGap - box.x;
    const bool leftFits = box.x + toLeft >= view.x;
    const bool rightFits = box.right() + toRight <= view.right();
    const bool nearerLeft = box.x + box.w / 2.0f < prompt.x + prompt.w / 2.0f;
    const bool left = nearerLeft ? leftFits || !rightFits : leftFits && !rightFits;
    return left ? toLeft : toRight;
}

// Off the prompt sideways where the text then stands whole in the view; one too wide for
// either side (the mine's welcome over the miner's key cap) goes over the prompt, or under
// it where the view has no room above: brought back into the view, it would lie under the
// cap again.
fpVector2 offThePrompt(const fpRect& box, const fpRect& prompt, const fpRect& view) {
    const float sideways = sidewaysOff(box, prompt, view);
    if (box.x + sideways >= view.x && box.right() + sideways <= view.right()) return {sideways, 0.0f};
    const float up = prompt.y - FloatingTextGap - box.bottom();
    if (box.y + up >= view.y) return {0.0f, up};
    return {0.0f, prompt.bottom() + FloatingTextGap - box.y};
}

// The step that brings the box inside the range, the near edge first when it is too large.
float into(float start, float size, float low, float high) {
    if (start < low || size > high - low) return low - start;
    return start + size > high ? high - (start + size) : 0.0f;
}

} // namespace

fpRect floatingTextArea(const Camera& camera, float letterboxBar) {
    fpRect view = camera.visibleRect;
    const float top = std::max(camera.topInset, letterboxBar);
    const float bottom = std::max(camera.bottomInset, letterboxBar);
    view.y += top;
    view.h = std::max(0.0f, view.h - top - bottom);
    view.x += FloatingTextGap;
    view.w = std::max(0.0f, view.w - 2.0f * FloatingTextGap);
    return view;
}

void placeFloatingTexts(const std::vector<FloatingTextPlace*>& texts, const std::vector<fpRect>& keyPrompts,
                        const fpRect& view) {
    for (std::size_t index = 0; index < texts.size(); ++index) {
        FloatingTextPlace* text = texts[index];
        for (int round = 0; round < PlacementRounds; ++round) {
            bool moved = false;
            for (const fpRect& prompt : keyPrompts) {
                const fpRect box = shifted(text->box, text->shift);
                if (!covers(box, prompt)) continue;
                text->shift = text->shift + offThePrompt(box, prompt, view);
                moved = true;
            }
            for (std::size_t earlier = 0; earlier < index; ++earlier) {
                const fpRect other = shifted(texts[earlier]->box, texts[earlier]->drawnShift);
                const fpRect box = shifted(text->box, text->shift);
                if (!covers(box, other)) continue;
                text->shift.y += other.bottom() + FloatingTextGap - box.y;
                moved = true;
            }
            if (!moved) break;
        }
        const fpRect box = shifted(text->box, text->shift);
        // A text whose place has left the view sideways stays with it: brought in, a sign
        // over a door far behind the miner would ride the view's edge over the interface.
        // One risen over the top is held in, as texts rising from the miner are.
        if (box.right() <= view.x || view.right() <= box.x) {
            text->drawnShift = text->shift;
            continue;
        }
        text->drawnShift = text->shift + fpVector2(into(box.x, box.w, view.x, view.right()),
                                                   into(box.y, box.h, view.y, view.bottom()));
    }
}

} // namespace zor::presentation
