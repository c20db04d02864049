/*
 * Builds the fake-nearest effect from the shared colour-texture vertex shader and its own fragment
 * program; each apply sends filterInfo as one vec4, and a hashed frame mixes in the same four
 * floats.
 */
#include "Framework/graphics/effects/ColorTextureFakeNearest.h"

#include "Framework/graphics/effects/ShaderCache.h"
#include "Framework/graphics/render/FrameHash.h"

#include <GL/glew.h>

namespace zor {

ColorTextureFakeNearest::ColorTextureFakeNearest() {
    setShader(getShader("BasicEffect_ColorTexture.vert", "ColorTextureFakeNearest.frag", ""));
    m_filterInfo = uniform("u_filterInfo");
}

void ColorTextureFakeNearest::apply() {
    // An unbuilt shader sends nothing, not even the base texture state.
    if (!usable()) return;
    OGLTextureEffect::apply();
    // The program reads the scale first and the texel size second.
    glUniform4f(m_filterInfo, filterInfo[2], filterInfo[3], filterInfo[0], filterInfo[1]);
}

bool ColorTextureFakeNearest::addSettings(FrameHash& hash) const {
    hash.add(filterInfo);
    return true;
}

} // namespace zor
