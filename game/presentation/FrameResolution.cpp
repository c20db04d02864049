#include "game/presentation/FrameResolution.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zor::presentation {

namespace {

constexpr int LightMapDivisor = 4;
constexpr int BloomDivisor = 2;

// A pass that would spread the image by less than this (texels squared) is not worth its cost.
constexpr float LeastBlurSpread = 0.05f;

iVector2 divided(iVector2 size, int divisor) {
    return {std::max(1, (size.x + divisor - 1) / divisor), std::max(1, (size.y + divisor - 1) / divisor)};
}

// The spread (variance, units squared per axis) the bloom has always had: two passes of five
// binomial taps blurSize / 13 units apart on each axis, plus the 0.23 units squared that its
// image at half of a window of two pixels a unit gained when it was made and scaled up. A
// size below 0 spreads as 0 does.
float bloomSpread(float blurSize) {
    const float step = std::max(blurSize, 0.0f) / 13.0f;
    return 2.0f * step * step + 0.23f;
}

} // namespace

FrameSizes frameSizes(iVector2 viewport, float scale, float cap) {
    FrameSizes sizes;
    const float share = scale > cap && scale > 0.0f ? cap / scale : 1.0f;
    sizes.scene = {std::max(1, int(std::lround(float(viewport.x) * share))),
                   std::max(1, int(std::lround(float(viewport.y) * share)))};
    sizes.pixelsPerUnit = scale * share;
    sizes.light = divided(sizes.scene, LightMapDivisor);
    sizes.bloom = divided(sizes.scene, BloomDivisor);
    return sizes;
}

float scenePixelsCap(bool softwareRenderer) {
    return softwareRenderer ? 1.0f : std::numeric_limits<float>::infinity();
}

BloomBlur bloomBlur(float blurSize, float scenePixelsPerUnit) {
    const float k = scenePixelsPerUnit;
    if (!(k > 0.0f)) return {};
    // Made by averaging 2 x 2 scene pixels (1/4 pixel squared) and scaled back up linearly
    // from texels of two scene pixels (4/6 pixel squared), the image is spread already.
    const float given = (0.25f + 4.0f / 6.0f) / (k * k);
    const float texel = BloomDivisor / k;  // units
    const float wanted = (bloomSpread(blurSize) - given) / (texel * texel);
    if (!(wanted >= LeastBlurSpread)) return {};
    BloomBlur blur;
    // One pass spreads by at most one texel squared: its taps stay within the neighbours.
    blur.passes = int(std::ceil(wanted));
    blur.offset = wanted / float(blur.passes);
    return blur;
}

} // namespace zor::presentation
