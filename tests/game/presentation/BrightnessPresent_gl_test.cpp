// The brightness setting through the present's gamma pass, read back from a target: 0.5 is
// the identity, 1.0 and 0.0 raise the image to the powers 0.625 and 1.75.

#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/effects/ColorTextureGamma.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/texture/Texture.h"
#include "game/presentation/DrawableRules.h"
#include "tests/support/gl/GLTestContext.h"

#include <vector>

namespace zor::presentation {
namespace {

using test::Pixel;

class BrightnessPresentTest : public test::GLTest {};

TEST_F(BrightnessPresentTest, TheBrightnessBendsTheGreysByItsPower) {
    // Greys 0x40, 0x80 and 0xC0 in a row; each expected value is 255 * (v / 255)^power.
    const std::vector<Pixel> greys = {{0x40, 0x40, 0x40, 255}, {0x80, 0x80, 0x80, 255}, {0xC0, 0xC0, 0xC0, 255}};
    auto texture = Texture::createDynamic(PixelFormatRGBA8, iVector2(3, 1), TextureSampling{});
    texture->uploadPixels(greys.data());
    struct Case {
        float brightness;
        std::uint8_t expected[3];
    } cases[] = {
        {0.5f, {0x40, 0x80, 0xC0}},
        {1.0f, {107, 166, 214}},  // power 0.625
        {0.0f, {23, 76, 155}},    // power 1.75
    };
    RenderTarget target(12, 4);
    useTargetAsScreen(target);
    ColorTextureGamma gamma;
    QuadBatch batch(4);
    for (const Case& c : cases) {
        gamma.power = gammaPower(c.brightness);
        bindTarget(target);
        batch.begin();
        batch.setScreenProjection();
        batch.blendMode = 0;
        batch.currentEffect = &gamma;
        batch.addTexturedRect(*texture, {0.0f, 0.0f, 12.0f, 4.0f}, {0.0f, 0.0f, 3.0f, 1.0f},
                              PackedColor(0xFFFFFFFFu), 0.0f);
        batch.flush(0);
        for (int i = 0; i < 3; ++i) {
            const Pixel expected{c.expected[i], c.expected[i], c.expected[i], 255};
            const Pixel drawn = pixelAt(target, 4 * i + 2, 2);
            EXPECT_TRUE(test::nearPixel(drawn, expected, 2))
                << "brightness " << c.brightness << ", grey " << i << ": " << testing::PrintToString(drawn);
        }
    }
}

} // namespace
} // namespace zor::presentation
