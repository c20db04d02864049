/*
 * Tests FrameHash, which turns the drawing done between begin() and end() into an optional 64-bit
 * value. The fixture renders into an 8 x 8 target used as the screen, with one quad batch, one
 * primitive batch, a fake-nearest effect and a 2 x 2 texture. draw() renders a Scene, whose fields
 * each alter one thing that decides pixels, and hashOf() wraps any drawing in a hash. The tests
 * check that a hashed frame leaves the target as it was, that equal frames hash alike, that each
 * change moves the hash, and that an effect that cannot state its settings leaves no value.
 */
#include "Framework/graphics/render/FrameHash.h"

#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/graphics/effects/ColorTextureFakeNearest.h"
#include "Framework/graphics/effects/ColorTextureGamma.h"
#include "Framework/graphics/primitive/PrimitiveBatch.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/texture/Texture.h"
#include "tests/support/gl/GLTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zor {
namespace {

using test::Pixel;

constexpr PackedColor White(0xFFFFFFFFu);
const Pixel Black{0, 0, 0, 255};

// What one frame draws: a quad through the default effect, a quad through an effect with
// settings of its own, and a shape, each part open to one change.
struct Scene {
    // The default values make up the base frame that every change is compared against.
    PackedColor quadColor = White;
    float quadX = 0.0f;
    // The blending case changes this to 0, the mode the fixture clears with.
    BlendMode blendMode = 1;
    // Copied into nearest.filterInfo[2] before the second quad is flushed.
    float nearestScale = 1.0f;
    PackedColor shapeColor = PackedColor::fromChannels(255, 0, 0, 255);
    // Empty means the scissor test stays off.
    std::optional<iRect> scissor;
    // Covers the whole 8 x 8 target by default.
    iRect viewport{0, 0, 8, 8};
};

class FrameHashTest : public test::GLTest {
protected:
    // The vertex buffer pool is initialised before the batch is made and shut down after the batch
    // is destroyed. The target is cleared to opaque black, so shown() starts from a known image.
    void SetUp() override {
        GLTest::SetUp();
        VertexBufferPool::init();
        useTargetAsScreen(target);
        bindTarget(target);
        setBlendMode(0);
        clearToColor(PackedColor::fromChannels(0, 0, 0, 255));
        batch = std::make_unique<QuadBatch>(16);
        texture = Texture::createDynamic(PixelFormatRGBA8, iVector2(2, 2), TextureSampling{});
        // Fills the texture with red, green, blue and white from pixels; tests change pixels and
        // upload again.
        texture->uploadPixels(pixels.data());
    }
    void TearDown() override {
        // The scissor test is switched off here in case a test stopped partway through draw()
        // while it was on.
        glDisable(GL_SCISSOR_TEST);
        texture.reset();
        batch.reset();
        VertexBufferPool::shutdown();
        GLTest::TearDown();
    }

    // Queues the texture's 2 x 2 region at (x, 0) in the given colour, through whatever effect the
    // batch currently has.
    void quad(float x, PackedColor color) {
        batch->drawRegion(*texture, {x, 0}, fpRect(0, 0, 2, 2), color, 0, 0.0f, {0, 0}, {2, 2}, 0, 0.0f);
    }

    // Three parts, each flushed on its own: a quad through the batch's own effect with the scene's
    // blend mode, a white quad at x = 4 through the fake-nearest effect, and a filled rect at (0,
    // 6).
    void draw(const Scene& scene) {
        glViewport(scene.viewport.x, scene.viewport.y, scene.viewport.w, scene.viewport.h);
        // The scissor is enabled only when the scene has one, and it is disabled again at the end
        // so it cannot reach the next frame.
        if (scene.scissor) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(scene.scissor->x, scene.scissor->y, scene.scissor->w, scene.scissor->h);
        }
        batch->begin();
        batch->blendMode = scene.blendMode;
        quad(scene.quadX, scene.quadColor);
        // Flushing before the effect is changed keeps the first quad on the batch's own effect.
        batch->flush(0);
        batch->begin();
        // Set before the flush, so the value in force when the effect is applied is the scene's.
        nearest.filterInfo[2] = scene.nearestScale;
        batch->currentEffect = &nearest;
        quad(4.0f, White);
        batch->flush(0);
        shapes.addFilledRect(fpRect(0, 6, 2, 2), scene.shapeColor);
        shapes.flush();
        glDisable(GL_SCISSOR_TEST);
    }

    // value() is empty when something in the frame could not be hashed.
    std::optional<std::uint64_t> hashOf(const std::function<void()>& drawFrame) {
        FrameHash hash;
        hash.begin();
        drawFrame();
        hash.end();
        return hash.value();
    }
    std::optional<std::uint64_t> hashOf(const Scene& scene) {
        return hashOf([&] { draw(scene); });
    }

    std::vector<Pixel> shown() { return readPixels(target, 0, 0, 8, 8); }

    RenderTarget target{8, 8};
    std::unique_ptr<QuadBatch> batch;
    PrimitiveBatch shapes;
    ColorTextureFakeNearest nearest;
    std::shared_ptr<Texture> texture;
    std::vector<Pixel> pixels = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
};

// Hashing must not touch the target: the image is the same before and after, and the same scene
// hashed twice gives the same value.
TEST_F(FrameHashTest, AHashedFrameDrawsNothingAndTheSameFrameHashesAlike) {
    const std::vector<Pixel> before = shown();
    const std::optional<std::uint64_t> first = hashOf(Scene{});
    EXPECT_EQ(shown(), before);
    // No hash remains active after end(), so later drawing goes to the target again.
    EXPECT_EQ(FrameHash::active(), nullptr);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(hashOf(Scene{}), first);

    // Drawn once the hash has ended.
    bindTarget(target);
    // The same scene drawn without a hash does change the pixels, which shows that the hashed run
    // drew nothing.
    draw(Scene{});
    EXPECT_NE(shown(), before);
}

// Each case changes one field of the default scene, and each must give a value different from the
// base.
TEST_F(FrameHashTest, EveryChangeThatDecidesPixelsChangesTheHash) {
    const std::optional<std::uint64_t> base = hashOf(Scene{});
    ASSERT_TRUE(base.has_value());
    struct Case {
        std::string what;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"a quad's colour", [](Scene& s) { s.quadColor = PackedColor::fromChannels(128, 128, 128, 255); }},
        {"a quad's place", [](Scene& s) { s.quadX = 1.0f; }},
        {"the blending", [](Scene& s) { s.blendMode = 0; }},
        {"an effect's own setting", [](Scene& s) { s.nearestScale = 2.0f; }},
        {"a shape's colour", [](Scene& s) { s.shapeColor = PackedColor::fromChannels(0, 255, 0, 255); }},
        {"the scissor", [](Scene& s) { s.scissor = iRect{0, 0, 4, 4}; }},
        {"the viewport", [](Scene& s) { s.viewport = iRect{1, 0, 8, 8}; }},
    };
    for (const Case& c : cases) {
        Scene scene;
        c.change(scene);
        const std::optional<std::uint64_t> changed = hashOf(scene);
        ASSERT_TRUE(changed.has_value()) << c.what;
        EXPECT_NE(*changed, *base) << c.what;
    }
    // A scissor box that is not in use decides nothing.
    glScissor(1, 1, 2, 2);
    EXPECT_EQ(hashOf(Scene{}), base);
}

// The quads stay the same and only the texture's contents change.
TEST_F(FrameHashTest, NewPixelsInATextureChangeTheHash) {
    const std::optional<std::uint64_t> base = hashOf(Scene{});
    // The same quads over other pixels of the same texture.
    pixels[0] = {0, 0, 0, 255};
    texture->uploadPixels(pixels.data());
    EXPECT_NE(hashOf(Scene{}), base);
    // Written into without an upload: the writer says so.
    const std::optional<std::uint64_t> uploaded = hashOf(Scene{});
    // The pixels match those behind `uploaded`, so only this call makes the hash differ: the hash
    // follows the change notice, not the pixel values alone.
    texture->contentChanged();
    EXPECT_NE(hashOf(Scene{}), uploaded);
}

// One gamma quad after an otherwise hashable scene leaves the whole frame without a value.
TEST_F(FrameHashTest, AnEffectThatCannotTellItsSettingsLeavesTheFrameWithoutAHash) {
    ColorTextureGamma gamma;
    const std::optional<std::uint64_t> value = hashOf([&] {
        draw(Scene{});
        batch->begin();
        batch->currentEffect = &gamma;
        quad(0.0f, White);
        batch->flush(0);
    });
    EXPECT_FALSE(value.has_value());
}

TEST_F(FrameHashTest, QuadsQueuedBeforeTheHashBeganAreHashedLikeTheOthers) {
    const std::optional<std::uint64_t> base = hashOf(Scene{});
    // Begun, and where the driver maps buffers mapped, before the frame is hashed; the
    // scene then begins the batch again with nothing queued.
    batch->begin();
    // The scene begins the batch again with nothing queued, so the value matches the base.
    EXPECT_EQ(hashOf(Scene{}), base);
    // Quads already queued into that buffer count as drawn in the frame.
    batch->begin();
    // Queued before the hash began and flushed inside it.
    quad(2.0f, White);
    const std::optional<std::uint64_t> withQueued = hashOf([&] {
        batch->flush(0);
        draw(Scene{});
    });
    // The same extra quad queued inside the frame must hash the same, and both differ from the
    // base because of that quad at x = 2.
    const std::optional<std::uint64_t> allInFrame = hashOf([&] {
        batch->begin();
        quad(2.0f, White);
        batch->flush(0);
        draw(Scene{});
    });
    ASSERT_TRUE(withQueued.has_value());
    EXPECT_EQ(withQueued, allInFrame);
    EXPECT_NE(withQueued, base);
}

} // namespace
} // namespace zor
