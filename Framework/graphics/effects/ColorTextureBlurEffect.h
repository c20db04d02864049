#pragma once
// A blur in both directions in one pass (four linear taps), kept inside a clamp rectangle.

#include <string>

#include "Framework/graphics/effects/OGLTextureEffect.h"

namespace zor {

class ColorTextureBlurEffect : public OGLTextureEffect {
public:
    // The program's defines, kept from the five-tap blur it once was; its taps are fixed.
    static const std::string kDefines;

    ColorTextureBlurEffect();
    void apply() override;

    // How far each tap lies from the centre on each axis, in texture coordinates.
    float blurDirection[2] = {0.0f, 0.0f};
    // Left, top, right, bottom in texture coordinates; sent only while clampUV is set.
    float clampRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The tap count of the five-tap blur; the program's taps are fixed.
    int sampleCount = 5;
    bool clampUV = true;

private:
    int m_blurDirection = -1;
    int m_clampRect = -1;
};

} // namespace zor
