/*
 * Maps blend-mode numbers to GL blend functions and equations through a table indexed from
 * PremultipliedOver. It also decodes sampling codes into GL enums and applies them to the bound
 * 2-D texture. Each setBlendMode call issues its GL calls unconditionally; the primitive batch
 * skips repeats itself by remembering the last mode it set.
 */
#include "Framework/graphics/render/RenderState.h"

#include <GL/glew.h>

#include <iterator>

namespace zor {

namespace {

struct BlendSetup {
    GLenum source, destination, equation;
};

// The set-ups of the modes from Blend::PremultipliedOver to Blend::Lighten, in order.
constexpr BlendSetup kBlendSetups[] = {
    {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD},       // premultiplied over
    {GL_ONE, GL_ONE, GL_FUNC_ADD},                       // additive
    {GL_ONE, GL_ONE, GL_FUNC_REVERSE_SUBTRACT},          // subtractive
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD}, // straight-alpha over
    {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD},       // premultiplied over
    {GL_DST_COLOR, GL_ZERO, GL_FUNC_ADD},                // multiply
    {GL_DST_COLOR, GL_SRC_COLOR, GL_FUNC_ADD},           // double multiply
    {GL_ONE, GL_ONE, GL_MAX},                            // lighten
};
// A mode added without a table row fails the build here.
static_assert(std::size(kBlendSetups) == Blend::Lighten - Blend::PremultipliedOver + 1);

} // namespace

void setBlendMode(BlendMode mode) {
    // Off is tested first because, at 0, it lies below the table.
    if (mode == Blend::Off) {
        glDisable(GL_BLEND);
        return;
    }
    // Kept (-1) and any unknown number return before any GL call, so the current blend state
    // stays.
    if (mode < Blend::PremultipliedOver || mode > Blend::Lighten) return;
    // Example: Multiply (6) reads row 5, DST_COLOR times ZERO.
    const BlendSetup& setup = kBlendSetups[mode - Blend::PremultipliedOver];
    glEnable(GL_BLEND);
    glBlendFunc(setup.source, setup.destination);
    glBlendEquation(setup.equation);
}

bool overwritesWhenOpaque(BlendMode mode) {
    // Additive, subtractive, multiply and lighten still combine with the destination under alpha
    // 255, so only these three count.
    return mode == Blend::PremultipliedOver || mode == Blend::StraightAlphaOver || mode == Blend::PremultipliedOverAlso;
}

TextureSamplingParameters samplingParameters(const TextureSampling& sampling) {
    // Index order matches minFilter codes 0 to 5.
    static constexpr GLenum kMinFilters[] = {GL_NEAREST,
                                             GL_LINEAR,
                                             GL_NEAREST_MIPMAP_NEAREST,
                                             GL_LINEAR_MIPMAP_NEAREST,
                                             GL_NEAREST_MIPMAP_LINEAR,
                                             GL_LINEAR_MIPMAP_LINEAR};
    TextureSamplingParameters result;
    // Negative or larger codes fall back to nearest.
    result.minFilter = sampling.minFilter >= 0 && sampling.minFilter <= 5
                           ? static_cast<int>(kMinFilters[sampling.minFilter])
                           : GL_NEAREST;
    // Only code 1 is linear.
    result.magFilter = sampling.magFilter == 1 ? GL_LINEAR : GL_NEAREST;
    // Only 0 clamps; every other value, negatives included, repeats.
    result.wrapS = sampling.wrapS == 0 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    result.wrapT = sampling.wrapT == 0 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    return result;
}

void applyTextureSampling(const TextureSampling& sampling) {
    const TextureSamplingParameters p = samplingParameters(sampling);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, p.minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, p.magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, p.wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, p.wrapT);
}

void clearToColor(PackedColor color) {
    // The clear obeys GL's current scissor test and colour write mask like any other clear.
    glClearColor(color.redFloat(), color.greenFloat(), color.blueFloat(), color.alphaFloat());
    glClear(GL_COLOR_BUFFER_BIT);
}

const std::unordered_map<unsigned, const char*>& glErrorNames() {
    // Built once, on the first call; codes other than these five have no entry.
    static const std::unordered_map<unsigned, const char*> names = {
        {GL_NO_ERROR, "GL_NO_ERROR"},
        {GL_INVALID_ENUM, "GL_INVALID_ENUM"},
        {GL_INVALID_VALUE, "GL_INVALID_VALUE"},
        {GL_INVALID_OPERATION, "GL_INVALID_OPERATION"},
        {GL_OUT_OF_MEMORY, "GL_OUT_OF_MEMORY"},
    };
    return names;
}

} // namespace zor
