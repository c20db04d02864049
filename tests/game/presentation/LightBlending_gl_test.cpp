// The light map's blends as the frame uses them, read back from a target: lights meet with
// "max" (8) or add (2), and the map is multiplied onto the scene with blend 7, where 0x80
// keeps the scene, white doubles it and black blacks it out.

#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/texture/Texture.h"
#include "tests/support/gl/GLTestContext.h"

#include <vector>

namespace zor {
namespace {

using test::Pixel;

class LightBlendingTest : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        const std::vector<std::uint8_t> pixels(8 * 8 * 4, 255);
        white = Texture::createDynamic(PixelFormatRGBA8, iVector2(8, 8), TextureSampling{});
        white->uploadPixels(pixels.data());
    }

    // Grey quads of `levels` side by side, 16 units wide each, over a target cleared to
    // `background`, with `blend`.
    void drawGreys(RenderTarget& target, std::uint8_t background, BlendMode blend,
                   const std::vector<std::pair<float, std::uint8_t>>& quads) {
        useTargetAsScreen(target, 64.0f, 16.0f);
        bindTarget(target);
        clearToColor(PackedColor::fromChannels(background, background, background, 255));
        QuadBatch batch(64);
        batch.begin();
        batch.setScreenProjection();
        batch.blendMode = blend;
        for (const auto& [x, level] : quads)
            batch.addTexturedRect(*white, {x, 0.0f, 32.0f, 16.0f}, {0.0f, 0.0f, 8.0f, 8.0f},
                                  PackedColor::fromChannels(level, level, level, 255), 0.0f);
        batch.flush(0);
    }

    std::shared_ptr<Texture> white;
};

TEST_F(LightBlendingTest, OverlappingLightsGiveTheBrighterWithMaxAndTheSumWithAdd) {
    // Two lights, 0x60 over [0, 32) and 0x30 over [16, 48), on the map's 0x20 cell light.
    const std::vector<std::pair<float, std::uint8_t>> lights = {{0.0f, 0x60}, {16.0f, 0x30}};
    struct Case {
        BlendMode blend;
        int x;
        std::uint8_t expected;
        const char* why;
    } cases[] = {
        {8, 8, 0x60, "max: the first light alone"},
        {8, 24, 0x60, "max: the brighter of the two"},
        {8, 40, 0x30, "max: the second light alone"},
        {8, 56, 0x20, "max: the cell light where no light is"},
        {2, 8, 0x80, "add: cell light and first light"},
        {2, 24, 0xB0, "add: all three"},
        {2, 40, 0x50, "add: cell light and second light"},
        {2, 56, 0x20, "add: the cell light alone"},
    };
    for (const Case& c : cases) {
        RenderTarget map(64, 16);
        drawGreys(map, 0x20, c.blend, lights);
        const Pixel expected{c.expected, c.expected, c.expected, 255};
        EXPECT_TRUE(test::nearPixel(pixelAt(map, c.x, 8), expected, 1)) << c.why;
    }
}

TEST_F(LightBlendingTest, TheLightMapMultipliesTheSceneByTwiceItsLevel) {
    // A scene of 0x40 under a map of white, 0x80 and black, the last quarter unlit by the map.
    RenderTarget scene(64, 16);
    useTargetAsScreen(scene, 64.0f, 16.0f);
    bindTarget(scene);
    clearToColor(PackedColor::fromChannels(0x40, 0x40, 0x40, 255));
    QuadBatch batch(64);
    batch.begin();
    batch.setScreenProjection();
    batch.blendMode = 7;
    const std::uint8_t map[] = {0xFF, 0x80, 0x00};
    for (int i = 0; i < 3; ++i)
        batch.addTexturedRect(*white, {16.0f * float(i), 0.0f, 16.0f, 16.0f}, {0.0f, 0.0f, 8.0f, 8.0f},
                              PackedColor::fromChannels(map[i], map[i], map[i], 255), 0.0f);
    batch.flush(0);
    struct Case {
        int x;
        std::uint8_t expected;
        const char* why;
    } cases[] = {
        {8, 0x80, "white doubles"},
        {24, 0x40, "0x80 keeps the scene"},
        {40, 0x00, "black blacks out"},
        {56, 0x40, "outside the map's quads the scene stays"},
    };
    for (const Case& c : cases) {
        const Pixel expected{c.expected, c.expected, c.expected, 255};
        EXPECT_TRUE(test::nearPixel(pixelAt(scene, c.x, 8), expected, 1)) << c.why << ": " << c.x;
    }
}

} // namespace
} // namespace zor
