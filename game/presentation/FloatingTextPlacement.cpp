#include "game/presentation/FloatingTextPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

namespace zor::presentation {
namespace {

bool covers(const fpRect& a, const fpRect& b) {
    return a.x < b.right() + FloatingTextGap && b.x < a.right() + FloatingTextGap && a.y < b.bottom() + FloatingTextGap &&
           b.y < a.bottom() + FloatingTextGap;
}

fpRect shifted(const fpRect& box, const fpVector2& by) { return {box.x + by.x, box.y + by.y, box.w, box.h}; }

// What a text must stand clear of: what the caller names and the texts placed before it,
// where they are drawn.
struct Taken {
    const std::vector<fpRect>& named;
    const std::vector<FloatingTextPlace*>& texts;
    std::size_t placed;  // the texts before this one

    template <class Visit>
    void forEach(Visit visit) const {
        for (const fpRect& thing : named) visit(thing);
        for (std::size_t i = 0; i < placed; ++i) visit(shifted(texts[i]->box, texts[i]->drawnShift));
    }
    bool coveredBy(const fpRect& box) const {
        bool covered = false;
        forEach([&](const fpRect& thing) { covered = covered || covers(box, thing); });
        return covered;
    }
};

// The step that brings the box inside the range, the near edge first when it is too large.
float into(float start, float size, float low, float high) {
    if (start < low || size > high - low) return low - start;
    return start + size > high ? high - (start + size) : 0.0f;
}

// Along one axis (`down` for y, else x): the nearest start for the box, from where it
// stands, at which it covers nothing taken and stays inside the range; nothing when there is
// none. Such a start lies beside an edge of a thing or of the range, so the places tried are
// few; of two as near, the one down (or right) is taken: a text born where an older one
// still stands goes under it, as the older has risen higher.
std::optional<float> nearestFreeStart(const fpRect& box, bool down, const Taken& taken, float low, float high) {
    const float start = down ? box.y : box.x;
    const float size = down ? box.h : box.w;
    std::optional<float> best;
    const auto consider = [&](float candidate) {
        if (candidate < low || candidate + size > high) return;
        const float distance = std::fabs(candidate - start);
        if (best && (distance > std::fabs(*best - start) || (distance == std::fabs(*best - start) && candidate <= *best)))
            return;
        const fpRect moved = down ? fpRect(box.x, candidate, box.w, box.h) : fpRect(candidate, box.y, box.w, box.h);
        if (!taken.coveredBy(moved)) best = candidate;
    };
    consider(start);
    consider(low);
    consider(high - size);
    taken.forEach([&](const fpRect& thing) {
        consider((down ? thing.y : thing.x) - FloatingTextGap - size);
        consider((down ? thing.bottom() : thing.right()) + FloatingTextGap);
    });
    return best;
}

// The least move that leaves the box clear of what is taken inside the view: up or down,
// or sideways where that is nearer; none where it is clear already or no such place exists.
fpVector2 offTheTaken(const fpRect& box, const Taken& taken, const fpRect& view) {
    if (!taken.coveredBy(box)) return {0.0f, 0.0f};
    const std::optional<float> y = nearestFreeStart(box, true, taken, view.y, view.bottom());
    const std::optional<float> x = nearestFreeStart(box, false, taken, view.x, view.right());
    if (y && (!x || std::fabs(*y - box.y) <= std::fabs(*x - box.x))) return {0.0f, *y - box.y};
    if (x) return {*x - box.x, 0.0f};
    return {0.0f, 0.0f};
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

void placeFloatingTexts(const std::vector<FloatingTextPlace*>& texts, const std::vector<fpRect>& clearOf,
                        const fpRect& view) {
    for (std::size_t index = 0; index < texts.size(); ++index) {
        FloatingTextPlace* text = texts[index];
        const fpRect kept = shifted(text->box, text->shift);
        // A text whose place has left the view sideways stays with it: brought in, a sign
        // over a door far behind the miner would ride the view's edge over the interface.
        // One risen over the top is held in, as texts rising from the miner are.
        if (kept.right() <= view.x || view.right() <= kept.x) {
            text->drawnShift = text->shift;
            continue;
        }
        const fpVector2 step(into(kept.x, kept.w, view.x, view.right()), into(kept.y, kept.h, view.y, view.bottom()));
        const fpVector2 off = offTheTaken(shifted(kept, step), Taken{clearOf, texts, index}, view);
        text->shift = text->shift + off;
        text->drawnShift = text->shift + step;
    }
}

} // namespace zor::presentation
