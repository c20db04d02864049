/*
 * Fades and overlays both reset the batch's model-view to identity, then cover the current
 * viewport's visible area with one filled rectangle that is flushed at once.
 */
#include "Framework/graphics/primitive/ScreenFade.h"

#include "Framework/graphics/screen/Screen.h"

namespace zor {

namespace {

// Straight alpha: the fade's colour is not premultiplied.

void coverViewport(PackedColor color, PrimitiveBatch& batch) {
    batch.addFilledRect(Screen::currentViewport().visibleArea, color);
    batch.flush();
}

} // namespace

// Progress is elapsed over duration, clamped to [0, 1]. A zero duration counts as finished unless
// elapsed is negative. Example: elapsed 0.3 and duration 1.2 give 0.25, and direction 0 turns that
// into 0.75.
float screenFadeAlpha(const ScreenFade& fade) {
    float a = 1.0f;
    if (fade.duration != 0.0f)
        a = fade.elapsed / fade.duration;
    else if (fade.elapsed < 0.0f)
        a = 0.0f;
    if (a < 0.0f) a = 0.0f;
    // Written as a negation so that a NaN quotient also ends at 1.
    if (!(a < 1.0f)) a = 1.0f;
    return fade.direction == 0 ? 1.0f - a : a;
}

void drawScreenFade(const ScreenFade& fade, PrimitiveBatch& batch) {
    // An index of -1 draws in every viewport.
    if (fade.viewportIndex != -1 && fade.viewportIndex != Screen::currentViewportIndex()) return;
    const float alpha = screenFadeAlpha(fade);
    // Nothing is queued or flushed at zero alpha.
    if (!(alpha > 0.0f)) return;
    batch.modelView = fpMatrix4::identity();
    batch.modelViewChanged = true;
    batch.blendMode = Blend::StraightAlphaOver;
    coverViewport(packColorPlain(fade.red, fade.green, fade.blue, alpha), batch);
}

// Black at the given level; unlike drawScreenFade, it keeps whatever blend mode the batch already
// has.
void drawFadeOverlay(float level, PrimitiveBatch& batch) {
    batch.modelView = fpMatrix4::identity();
    batch.modelViewChanged = true;
    coverViewport(packColorPlain(0.0f, 0.0f, 0.0f, level), batch);
}

} // namespace zor
