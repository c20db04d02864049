/*
 * Checks how frameSizes turns a viewport and its scale into the sizes of the scene, light map and
 * bloom targets, under a cap on scene pixels per unit. It also checks how bloomBlur picks blur
 * passes and a tap offset for a bloom size. The scene is the viewport drawn at the scale capped to
 * the cap. The light map is a quarter and the bloom a half of the scene, rounded up and never
 * below 1 x 1. bloomBlur is checked against a closed form of the spread its passes give.
 */
#include "game/presentation/FrameResolution.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zor::presentation {
namespace {

TEST(FrameSizes, TheSceneIsCappedInPixelsAUnitAndTheLightMapAndBloomFollowIt) {
    const float unlimited = scenePixelsCap(false);
    const struct {
        iVector2 viewport;
        float scale, cap;
        iVector2 scene, light, bloom;
        float pixelsPerUnit;
    } cases[] = {
        {{1280, 720}, 2.0f, 1.0f, {640, 360}, {160, 90}, {320, 180}, 1.0f},
        {{1920, 1080}, 3.0f, 1.0f, {640, 360}, {160, 90}, {320, 180}, 1.0f},
        {{1280, 720}, 2.0f, unlimited, {1280, 720}, {320, 180}, {640, 360}, 2.0f},
        {{1366, 768}, 2.13333f, 1.0f, {640, 360}, {160, 90}, {320, 180}, 1.0f},
        {{64, 48}, 1.0f, 1.0f, {64, 48}, {16, 12}, {32, 24}, 1.0f},     // one pixel a unit already
        {{320, 180}, 0.5f, 1.0f, {320, 180}, {80, 45}, {160, 90}, 0.5f},  // a window below the cap
        {{641, 361}, 1.0f, 1.0f, {641, 361}, {161, 91}, {321, 181}, 1.0f}, // odd sizes round up
        {{1, 1}, 1.0f, 1.0f, {1, 1}, {1, 1}, {1, 1}, 1.0f},
        {{0, 0}, 0.0f, 1.0f, {1, 1}, {1, 1}, {1, 1}, 0.0f},  // a window not yet shown
    };
    // Pixels per unit are the scale capped: 1920 x 1080 at 3 with a cap of 1 gives a 1920 / 3 =
    // 640 x 360 scene. Light and bloom round up, so a scene of 641 gives 161 and 321.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewport.x << " x " << c.viewport.y << " at " << c.scale);
        const FrameSizes sizes = frameSizes(c.viewport, c.scale, c.cap);
        EXPECT_EQ(sizes.scene, c.scene);
        EXPECT_EQ(sizes.light, c.light);
        EXPECT_EQ(sizes.bloom, c.bloom);
        EXPECT_NEAR(sizes.pixelsPerUnit, c.pixelsPerUnit, 1e-4f);
    }
    EXPECT_EQ(scenePixelsCap(true), 1.0f) << "software renderers draw the world at its virtual resolution";
    EXPECT_TRUE(std::isinf(unlimited)) << "others at the window's";
}

// The bloom's spread in units squared per axis: 2 x 2 scene pixels averaged, the blur passes,
// and the scaling up from texels of two scene pixels.
float spread(const BloomBlur& blur, float pixelsPerUnit) {
    const float texel = 2.0f / pixelsPerUnit;
    // Spreads add as variances. The image's own spread in scene pixels squared is divided by
    // pixels per unit squared to give units. Each pass then adds its offset times the texel
    // squared.
    return (0.25f + 4.0f / 6.0f) / (pixelsPerUnit * pixelsPerUnit) + float(blur.passes) * blur.offset * texel * texel;
}

TEST(BloomBlur, SpreadsAsTheFiveTapBlurDidAtHalfOfAWindowOfTwoPixelsAUnit) {
    for (const float blurSize : {10.0f, 14.0f, 30.0f}) {
        for (const float pixelsPerUnit : {1.0f, 2.0f, 3.0f}) {
            SCOPED_TRACE(testing::Message() << "blur " << blurSize << " at " << pixelsPerUnit << " pixels a unit");
            const BloomBlur blur = bloomBlur(blurSize, pixelsPerUnit);
            const float step = blurSize / 13.0f;  // two passes of binomial taps this far apart
            EXPECT_NEAR(spread(blur, pixelsPerUnit), 2.0f * step * step + 0.23f, 1e-3f);
            EXPECT_GT(blur.offset, 0.0f);
            EXPECT_LE(blur.offset, 1.0f) << "a pass's taps stay within the neighbouring texels";
        }
    }
    // A size of 30 at one pixel a unit takes three passes to reach its spread.
    EXPECT_EQ(bloomBlur(30.0f, 1.0f).passes, 3);
}

TEST(BloomBlur, NeedsNoPassWhereMakingAndScalingTheImageSpreadItEnough) {
    const struct {
        float blurSize, pixelsPerUnit;
    } cases[] = {{8.0f, 1.0f}, {2.0f, 1.0f}, {0.0f, 2.0f}, {-5.0f, 2.0f}, {10.0f, 0.0f}};
    // A size of 0 or below, or 0 pixels a unit, asks for no pass.
    for (const auto& c : cases) {
        const BloomBlur blur = bloomBlur(c.blurSize, c.pixelsPerUnit);
        EXPECT_EQ(blur.passes, 0) << c.blurSize << " at " << c.pixelsPerUnit;
    }
    EXPECT_EQ(bloomBlur(8.0f, 2.0f).passes, 1) << "at the window's two pixels a unit it does";
}

} // namespace
} // namespace zor::presentation
