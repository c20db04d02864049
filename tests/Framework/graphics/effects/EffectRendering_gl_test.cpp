/*
 * Draws one texture over an 8 x 8 render target through a single texture effect, with blending
 * off. It reads rows back and compares them against values worked by hand. The effects covered are
 * gamma, a directional blur with its clamp rectangle, and a bloom blend against a second texture.
 */
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/graphics/effects/ColorTextureBloomBlend.h"
#include "Framework/graphics/effects/ColorTextureBlurEffect.h"
#include "Framework/graphics/effects/ColorTextureGamma.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/texture/Texture.h"
#include "tests/support/gl/GLTestContext.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

using test::Pixel;

constexpr PackedColor kWhite(0xFFFFFFFFu);

std::shared_ptr<Texture> textureOf(int width, int height, const std::vector<Pixel>& pixels) {
    auto texture = Texture::createDynamic(PixelFormatRGBA8, iVector2(width, height), TextureSampling{});
    texture->uploadPixels(pixels.data());
    return texture;
}

// Draws a texture over the whole 8 x 8 target through an effect, replacing what was there.
class EffectRenderingTest : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        VertexBufferPool::init();
        useTargetAsScreen(target);
        batch = std::make_unique<QuadBatch>(4);
    }
    // The batch goes before the pool shuts down, as a begun batch may hold a buffer from it.
    void TearDown() override {
        batch.reset();
        VertexBufferPool::shutdown();
        GLTest::TearDown();
    }

    // Blend mode 0 switches blending off, so the effect's output, alpha included, replaces the
    // target. The scale 8 / width stretches the texture over the target's eight pixels.
    void drawThrough(OGLTextureEffect& effect, const Texture& texture) {
        bindTarget(target);
        batch->begin();
        batch->blendMode = 0;
        batch->currentEffect = &effect;
        batch->drawRegion(texture, {0, 0}, fpRect(0, 0, texture.width(), texture.height()), kWhite, 0, 0.0f, {0, 0},
                          {8.0f / texture.width(), 8.0f / texture.height()}, 0, 0.0f);
        batch->flush(0);
    }

    // readPixels counts rows from the bottom, so row 0 from the top is row 7 of the read.
    std::vector<Pixel> row(int yFromTop) { return readPixels(target, 0, 7 - yFromTop, 8, 1); }

    RenderTarget target{8, 8};
    std::unique_ptr<QuadBatch> batch;
};

TEST_F(EffectRenderingTest, GammaAtPowerOneLeavesTheImageAsItIs) {
    const std::vector<Pixel> image = {{0, 0, 0, 255},       {17, 99, 230, 255}, {128, 128, 128, 255}, {255, 255, 255, 255},
                                      {40, 20, 10, 64},     {0, 0, 0, 0},       {250, 1, 77, 255},    {64, 64, 64, 128}};
    const auto texture = textureOf(8, 1, image);
    ColorTextureGamma gamma;
    drawThrough(gamma, *texture);
    const std::vector<Pixel> drawn = row(3);
    // A tolerance of 1 absorbs rounding, and the alphas below 255 come back unchanged since
    // nothing blends.
    for (int x = 0; x < 8; ++x) EXPECT_TRUE(test::nearPixel(drawn[x], image[x], 1)) << x;

    // Power 2 squares each channel: (128 / 255)^2 * 255 is about 64.25, so grey 128 becomes 64.
    gamma.power = 2.0f;
    drawThrough(gamma, *texture);
    EXPECT_TRUE(test::nearPixel(row(3)[2], (Pixel{64, 64, 64, 255}), 2)) << testing::PrintToString(row(3)[2]);
}

TEST_F(EffectRenderingTest, BlurSpreadsAOnePixelLineOverItsNeighboursByTheTapsOffset) {
    std::vector<Pixel> image(64, Pixel{0, 0, 0, 255});
    for (int y = 0; y < 8; ++y) image[y * 8 + 4] = {255, 255, 255, 255};
    // The taps read between texels, as from a render target.
    auto line = Texture::createDynamic(PixelFormatRGBA8, iVector2(8, 8), TextureSampling{1, 1, 0, 0});
    line->uploadPixels(image.data());
    ColorTextureBlurEffect blur;
    blur.clampRect[2] = blur.clampRect[3] = 1.0f;

    // Across the line, taps f texels away: f / 2 of it on each side, 1 - f left in its column.
    struct Case {
        float offset;
        std::uint8_t columns[3];  // 3, 4 and 5
    } cases[] = {{0.25f, {32, 191, 32}}, {0.5f, {64, 128, 64}}, {1.0f, {128, 0, 128}}};
    // Worked for 0.25, 255 * 0.125 rounds to 32 beside the line and 255 * 0.75 to 191 on it. At
    // 1.0 the whole line moves into its neighbours and leaves 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // The offset is given in texels and divided by the texture's width of 8 to become a step
        // in texture coordinates.
        blur.blurDirection[0] = c.offset / 8.0f;
        blur.blurDirection[1] = 0.0f;
        drawThrough(blur, *line);
        // The line spans every row, so the top, middle and bottom rows must all read alike.
        for (int y : {0, 4, 7}) {
            const std::vector<Pixel> drawn = row(y);
            for (int x = 0; x < 8; ++x) {
                const std::uint8_t v = x >= 3 && x <= 5 ? c.columns[x - 3] : 0;
                EXPECT_TRUE(test::nearPixel(drawn[x], Pixel{v, v, v, 255}, 2))
                    << "x " << x << " y " << y << ": " << testing::PrintToString(drawn[x]);
            }
        }
    }

    // Along the line nothing changes.
    blur.blurDirection[0] = 0.0f;
    // Half a texel along the line: every tap still lands on the white column.
    blur.blurDirection[1] = 0.5f / 8.0f;
    drawThrough(blur, *line);
    EXPECT_EQ(row(0)[4], (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(row(0)[3], (Pixel{0, 0, 0, 255}));

    // Taps stay inside the clamp rectangle: with the line's column outside it, the line is
    // never read.
    blur.blurDirection[0] = 1.0f / 8.0f;
    blur.blurDirection[1] = 0.0f;
    blur.clampRect[2] = 3.5f / 8.0f;  // the centre of column 3
    // With the limit at column 3's centre, the taps of columns 2 and 3 towards column 4 stop in
    // column 3, so both stay black.
    drawThrough(blur, *line);
    EXPECT_EQ(row(0)[2], (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(row(0)[3], (Pixel{0, 0, 0, 255}));
}

TEST_F(EffectRenderingTest, BloomBlendScreensTheSourceOverTheTargetTexture) {
    const auto source = textureOf(1, 1, {{128, 128, 128, 255}});
    const auto scene = textureOf(1, 1, {{128, 64, 0, 255}});
    ColorTextureBloomBlend bloom;
    // The scene texture is the t of the formula below, read where the source is read.
    bloom.targetTexture = scene->glTexture();
    drawThrough(bloom, *source);
    // s + t (1 - s) per channel.
    EXPECT_TRUE(test::nearPixel(row(4)[4], (Pixel{192, 160, 128, 255}), 2)) << testing::PrintToString(row(4)[4]);
}

} // namespace
} // namespace zor
