/*
 * Tests the shader effects against a live GL context. Each built-in effect must link and resolve
 * its attribute and uniform names, effects over the same shader pair must share one cached
 * program, and values set on an effect must reach their uniforms once apply() runs. ShaderFiles
 * points the file system at a temporary folder of test shaders for one test. CustomColorEffect
 * builds an effect over any pair in that folder, so broken shaders can be fed in and their
 * warnings caught with LogCapture. uniform4 and vertexArrayEnabled read state back from GL after
 * apply().
 */
#include "Framework/core/io/Files.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/batch/Transform2D.h"
#include "Framework/graphics/effects/ColorEffect.h"
#include "Framework/graphics/effects/ColorTextureBloomBlend.h"
#include "Framework/graphics/effects/ColorTextureBlurEffect.h"
#include "Framework/graphics/effects/ColorTextureEffect.h"
#include "Framework/graphics/effects/ColorTextureFakeNearest.h"
#include "Framework/graphics/effects/ColorTextureGamma.h"
#include "Framework/graphics/effects/ColorTextureRescaleColor.h"
#include "Framework/graphics/effects/ShaderCache.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/texture/Texture.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/gl/GLTestContext.h"
#include "tests/support/common/LogCapture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace zor {
namespace {

using test::Pixel;

using test::LogCapture;

// Shader files of the test's own, found through a game data root of their own.
class ShaderFiles {
public:
    // Writes every pair under Shaders/ in the temporary folder, then makes that folder the data
    // root, so a shader read during the test finds these texts.
    explicit ShaderFiles(const std::vector<std::pair<std::string, std::string>>& files) {
        for (const auto& [name, text] : files) m_folder.write("Shaders/" + name, text);
        initFileSystem(m_folder.path().string());
    }
    // Puts the data root back to BundlePC when the test ends, whichever way the test ended.
    ~ShaderFiles() { initFileSystem("BundlePC"); }

private:
    // Owns the folder that the shader texts are written into; the data root points into it until
    // the destructor runs.
    test::TempFolder m_folder;
};

// An effect over any shader pair, as the concrete effects are built. The cache keeps
// every program for the whole run, failed ones too, so each effect's defines name it
// apart: a test run again in the same process builds (and logs) its shaders again.
class CustomColorEffect : public OGLColorEffect {
public:
    CustomColorEffect(const std::string& vertex, const std::string& fragment) {
        // Counts across the whole process, so every construction gets a BUILT_n define that no
        // earlier effect used.
        static int built = 0;
        // The extra define changes the defines text, which gives the cache a key it has not seen,
        // so the program is built and any failure logged each time.
        setShader(getShader(vertex, fragment, "#define BUILT_" + std::to_string(++built) + "\n"));
    }
};

// Reads a uniform's stored value from the program. A float or vec2 uniform fills only the first
// elements, and the rest keep the zeros of the value-initialised array.
std::array<float, 4> uniform4(const OGLShader& shader, const char* name) {
    std::array<float, 4> value{};
    // glGetUniformfv reads the value held by the program object, so it works whether or not the
    // program is current.
    glGetUniformfv(shader.program, shader.uniformLocation(name), value.data());
    return value;
}

// Asks GL whether the generic attribute array at this index is switched on; used to see which
// arrays apply() enabled.
bool vertexArrayEnabled(int location) {
    GLint enabled = 0;
    glGetVertexAttribiv(static_cast<GLuint>(location), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    return enabled != 0;
}

class EffectsTest : public test::GLTest {};

// Builds one of each effect and requires every name the effect relies on to resolve. -1 is GL's
// answer for a name that the linked program lacks or has dropped as inactive.
TEST_F(EffectsTest, EveryEffectCompilesAndFindsItsNames) {
    ColorEffect color;
    ColorTextureEffect texture;
    ColorTextureBlurEffect blur;
    ColorTextureBloomBlend bloom;
    ColorTextureFakeNearest nearest;
    ColorTextureGamma gamma;
    ColorTextureRescaleColor rescale;
    const OGLColorEffect* all[] = {&color, &texture, &blur, &bloom, &nearest, &gamma, &rescale};
    for (const OGLColorEffect* effect : all) {
        // Stops at the first effect that is not usable, since all of its locations would be -1
        // anyway.
        ASSERT_TRUE(effect->usable());
        EXPECT_NE(effect->positionLocation(), -1);
        EXPECT_NE(effect->colorLocation(), -1);
        EXPECT_NE(effect->shader->uniformLocation("u_PMatrix"), -1);
        EXPECT_NE(effect->shader->uniformLocation("u_MVMatrix"), -1);
    }
    // Only the textured effects, seen through their OGLTextureEffect base, have a texture
    // coordinate attribute and a sampler.
    for (const OGLTextureEffect* effect : {static_cast<OGLTextureEffect*>(&texture), static_cast<OGLTextureEffect*>(&blur),
                                           static_cast<OGLTextureEffect*>(&bloom), static_cast<OGLTextureEffect*>(&nearest),
                                           static_cast<OGLTextureEffect*>(&gamma), static_cast<OGLTextureEffect*>(&rescale)}) {
        EXPECT_NE(effect->texCoordLocation(), -1);
        EXPECT_NE(effect->shader->uniformLocation("u_texture"), -1);
    }
    // Names are streamed into the failure message so that a failure tells which uniform is
    // missing.
    for (const char* name : {"u_blurUVDir", "u_uvClamp"}) EXPECT_NE(blur.shader->uniformLocation(name), -1) << name;
    for (const char* name : {"u_textureTarget", "u_uvTargetTransform", "u_sourceOverBurn", "u_targetConstantFactor",
                             "u_targetInverseSourceFactor", "u_power"})
        EXPECT_NE(bloom.shader->uniformLocation(name), -1) << name;
    EXPECT_NE(nearest.shader->uniformLocation("u_filterInfo"), -1);
    EXPECT_NE(gamma.shader->uniformLocation("u_power"), -1);
    EXPECT_NE(rescale.shader->uniformLocation("u_colorTransform"), -1);
}

// The cache hands two ColorTextureEffects the same OGLShader pointer, while the gamma effect gets
// a different one.
TEST_F(EffectsTest, EffectsOfOneShaderPairShareOneProgram) {
    ColorTextureEffect first, second;
    EXPECT_EQ(first.shader, second.shader);
    ColorTextureGamma gamma;
    EXPECT_NE(gamma.shader, first.shader);
}

// The sampleCount field and the defines the program was built with are checked separately: the
// field reads 5, while the program is the cache entry for NUM_SAMPLES 2 with CLAMP_UV.
TEST_F(EffectsTest, TheBlurIsCompiledWithTwoTapsWhileItsFieldSaysFive) {
    ColorTextureBlurEffect blur;
    EXPECT_EQ(blur.sampleCount, 5);
    EXPECT_TRUE(blur.clampUV);
    // Asking the cache for the same vertex shader, fragment shader and defines returns the program
    // already built, so pointer equality shows which defines the blur used.
    EXPECT_EQ(blur.shader, getShader("BasicEffect_ColorTexture.vert", "ColorTextureBlur.frag",
                                     "#define NUM_SAMPLES 2\n#define CLAMP_UV\n"));
    // buildSource puts a version line, then precision words defined as nothing so they vanish
    // under GLSL 1.20, then the effect's defines, then the body; "body" thus yields the full
    // string below.
    EXPECT_EQ(OGLShader::buildSource(ColorTextureBlurEffect::kDefines, "body"),
              "#version 120 \n#define lowp \n#define mediump \n#define highp \n"
              "#define NUM_SAMPLES 2\n#define CLAMP_UV\nbody");
}

// Each case fails at a different stage: reading, compiling or linking. Each must log exactly one
// warning, and the failed program must report no locations and leave program 0 bound after
// apply().
TEST_F(EffectsTest, FailedShadersAreLoggedWithTheDriversMessageAndDoNothing) {
    ShaderFiles files({{"Good.vert", "attribute vec2 a_position; void main() { gl_Position = vec4(a_position, 0.0, 1.0); }"},
                       {"Good.frag", "void main() { gl_FragColor = vec4(1.0); }"},
                       {"Typo.frag", "void main() { gl_FragColor = vec4(1.0) +; }"},
                       {"Unlinked.frag", "void helper(); void main() { helper(); gl_FragColor = vec4(1.0); }"}});
    // fragmentMade tells whether a fragment shader object existed before the failure.
    // driverMessage tells whether the driver's log follows the prefix. A missing file fails before
    // any object is made; Typo.frag fails to compile; Unlinked.frag compiles, because helper is
    // only declared, and fails at link.
    const struct {
        const char* vertex;
        const char* fragment;
        const char* logged;
        bool fragmentMade;
        bool driverMessage;
    } cases[] = {
        {"Missing.vert", "Good.frag", "Could not read shader file 'Shaders/Missing.vert'", false, false},
        {"Good.vert", "Typo.frag", "Could not compile shader 'Shaders/Typo.frag': ", true, true},
        {"Good.vert", "Unlinked.frag", "Could not link shaders 'Good.vert' and 'Unlinked.frag': ", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fragment);
        LogCapture log;
        // Built inside the LogCapture's scope, so the warning lands in this capture.
        CustomColorEffect effect(c.vertex, c.fragment);
        EXPECT_FALSE(effect.shader->ok);
        EXPECT_EQ(effect.shader->fragmentShader != 0, c.fragmentMade);
        EXPECT_EQ(effect.positionLocation(), -1);
        EXPECT_EQ(effect.colorLocation(), -1);
        // A warning: the game survives it, so start-up must not end in the error state.
        EXPECT_TRUE(log.errors.empty());
        ASSERT_EQ(log.warnings.size(), 1u);
        // rfind with position 0 only matches at the start, so this is a starts-with test.
        EXPECT_EQ(log.warnings[0].rfind(c.logged, 0), 0u) << log.warnings[0];
        // The driver's own words follow the prefix.
        if (c.driverMessage) {
            // The +1 demands at least two characters beyond the prefix.
            EXPECT_GT(log.warnings[0].size(), std::string(c.logged).size() + 1) << log.warnings[0];
        }

        // Program 0 is bound first, so a program left current by earlier GL work cannot hide what
        // apply() did.
        glUseProgram(0);
        effect.apply();
        GLint current = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(current, 0);
    }
    // glGetError resets the recorded error, so it does not surface in a later test's check.
    glGetError();  // compiling and linking broken programs may leave errors behind
}

// The vertex shader has a position but no colour attribute. apply() must enable the position array
// and no other array among indices 0 to 3.
TEST_F(EffectsTest, AProgramWithoutColourEnablesOnlyThePositionArray) {
    ShaderFiles files({{"Plain.vert",
                        "uniform mat4 u_PMatrix; uniform mat4 u_MVMatrix; attribute vec3 a_position;"
                        "void main() { gl_Position = u_PMatrix * u_MVMatrix * vec4(a_position, 1.0); }"},
                       {"Plain.frag", "void main() { gl_FragColor = vec4(1.0); }"}});
    CustomColorEffect effect("Plain.vert", "Plain.frag");
    ASSERT_TRUE(effect.usable());
    EXPECT_EQ(effect.colorLocation(), -1);
    ASSERT_NE(effect.positionLocation(), -1);
    // All four arrays start off, so anything found enabled afterwards was enabled by apply().
    for (GLuint i = 0; i < 4; ++i) glDisableVertexAttribArray(i);
    effect.apply();
    for (GLuint i = 0; i < 4; ++i)
        EXPECT_EQ(vertexArrayEnabled(static_cast<int>(i)), static_cast<int>(i) == effect.positionLocation()) << i;
    // Leaves the array state as this test found it.
    glDisableVertexAttribArray(static_cast<GLuint>(effect.positionLocation()));
}

// The program receives the model-view with its rotation negated: a transform at (7, 8) turned by
// some angle arrives equal, within 1e-6 per element, to the same transform turned by minus that
// angle.
TEST_F(EffectsTest, TheModelViewReachesTheProgramWithItsRotationInverted) {
    ColorTextureEffect effect;
    const fpMatrix4 turned = makeTransform2D(7, 8, 0, 1, 1, 1, 0.5235988f);
    effect.setModelView(turned);
    effect.setProjection(fpMatrix4::scaling(2, 3, 1));
    effect.apply();
    float sent[16];
    glGetUniformfv(effect.shader->program, effect.shader->uniformLocation("u_MVMatrix"), sent);
    const fpMatrix4 inverse = makeTransform2D(7, 8, 0, 1, 1, 1, -0.5235988f);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(sent[i], inverse[i], 1e-6f) << i;
    glGetUniformfv(effect.shader->program, effect.shader->uniformLocation("u_PMatrix"), sent);
    // Elements 0 and 5 of the column-major matrix hold the x and y scale, here 2 and 3.
    EXPECT_EQ(sent[0], 2.0f);
    EXPECT_EQ(sent[5], 3.0f);
}

TEST_F(EffectsTest, ParametersReachTheirUniforms) {
    ColorTextureFakeNearest nearest;
    nearest.filterInfo[0] = 1;
    nearest.filterInfo[1] = 2;
    nearest.filterInfo[2] = 3;
    nearest.filterInfo[3] = 4;
    nearest.apply();
    // filterInfo goes out rotated by two places: fields 1, 2, 3, 4 read back as 3, 4, 1, 2.
    EXPECT_EQ(uniform4(*nearest.shader, "u_filterInfo"), (std::array<float, 4>{3, 4, 1, 2}));

    ColorTextureRescaleColor rescale;
    rescale.apply();
    // Left untouched, the rescale effect sends (0, 4, 0.5, 1).
    EXPECT_EQ(uniform4(*rescale.shader, "u_colorTransform"), (std::array<float, 4>{0, 4, 0.5f, 1}));

    ColorTextureBlurEffect blur;
    blur.blurDirection[0] = 0.25f;
    blur.clampRect[2] = 0.5f;
    blur.apply();
    EXPECT_EQ(uniform4(*blur.shader, "u_blurUVDir")[0], 0.25f);
    // The clamp rectangle's third field appears in the third component; the untouched fields stay
    // 0.
    EXPECT_EQ(uniform4(*blur.shader, "u_uvClamp"), (std::array<float, 4>{0, 0, 0.5f, 0}));

    ColorTextureBloomBlend bloom;
    bloom.power = 2;
    bloom.apply();
    GLint unit = -1;
    // A sampler uniform holds a texture unit and is read as an integer; the target texture must
    // sit on unit 1.
    glGetUniformiv(bloom.shader->program, bloom.shader->uniformLocation("u_textureTarget"), &unit);
    EXPECT_EQ(unit, 1);
    EXPECT_EQ(uniform4(*bloom.shader, "u_power")[0], 2.0f);
    GLint active = 0;
    // After apply(), unit 0 must be active again, so later texture binds reach the first sampler.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    // Unbinds the program that the last apply() left current.
    glUseProgram(0);
}

} // namespace
} // namespace zor
