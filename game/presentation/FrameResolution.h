#pragma once
// The resolution of a world frame: the world is drawn at no more pixels a virtual unit than
// the renderer affords and scaled up onto the window once, its light map at a quarter and its
// bloom at half of that; and the blur that gives the bloom the same spread in virtual units
// at any of these resolutions. Free of GL.

#include "Framework/core/math/Vector.h"

namespace zor::presentation {

struct FrameSizes {
    iVector2 scene;             // the drawn world: the viewport's pixels, fewer when capped
    iVector2 light;             // the light map
    iVector2 bloom;             // the bright pass and the blur
    float pixelsPerUnit = 0.0f; // of the scene
    bool operator==(const FrameSizes& other) const {
        return scene == other.scene && light == other.light && bloom == other.bloom;
    }
    bool operator!=(const FrameSizes& other) const { return !(*this == other); }
};

// For a viewport of `viewport` pixels at `scale` pixels a unit, drawn at most `cap` pixels a
// unit. Every size is at least one pixel.
FrameSizes frameSizes(iVector2 viewport, float scale, float cap);

// The scene pixels a unit a renderer affords: one (the virtual resolution) where pixels are
// filled on the CPU, the window's own elsewhere.
float scenePixelsCap(bool softwareRenderer);

// Blur passes over the bloom image, each of four taps `offset` bloom texels diagonally away
// on both axes (a spread of `offset` texels squared per axis), none when the bright pass and
// the scaling up spread the image enough by themselves.
struct BloomBlur {
    int passes = 0;
    float offset = 0.0f;
};
BloomBlur bloomBlur(float blurSize, float scenePixelsPerUnit);

} // namespace zor::presentation
