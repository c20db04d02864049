// The rules that turn entity state into how it is drawn, and the lightning segments and
// light strokes of beams, checked on their own numbers.

#include "game/presentation/DrawableRules.h"

#include "Framework/core/math/Randomizer.h"
#include "Framework/graphics/batch/CommonBatch.h"
#include "game/definitions/BeamDefinition.h"
#include "game/presentation/BeamDrawing.h"
#include "game/presentation/WorldQuads.h"
#include "game/world/entity/Beam.h"
#include "tests/Framework/graphics/batch/FakeTexture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zor::presentation {
namespace {

// Single-precision pi, used only to bound the strong shake's turn to pi / 64.
constexpr float Pi = 3.14159265358979323846f;

TEST(DrawableRulesTest, AResourceBlinksOnlyUnderThreeSecondsLeft) {
    // sin(2 pi 3 r): 2.9 s lies in a hidden half (sin(17.4 pi) < 0), 2.8 in a shown one.
    EXPECT_FALSE(resourceBlinkShown(2.9f));
    // 2.8 s gives sin(2 pi 3 2.8) = sin(16.8 pi) = sin(0.8 pi), which is above 0, so the resource
    // is shown.
    EXPECT_TRUE(resourceBlinkShown(2.8f));
    // The three-second limit is strict: at exactly 3.0 s the resource is expected shown, whatever
    // the sine gives.
    EXPECT_TRUE(resourceBlinkShown(3.0f)) << "3.0 s left does not blink, although sin(18 pi) is 0";
    // Far above the limit the resource is expected shown as well.
    EXPECT_TRUE(resourceBlinkShown(10.0f));
}

TEST(DrawableRulesTest, AFreshHitIsPureRedAndReturnsLinearly) {
    const FloatColor white{1, 1, 1, 1};
    struct Case {
        float remaining;
        FloatColor expected;
    } cases[] = {
        {0.4f, {1, 0, 0, 1}},
        {0.3f, {1, 0.25f, 0.25f, 1}},
        {0.1f, {1, 0.75f, 0.75f, 1}},
        {0.0f, {1, 1, 1, 1}},
        {0.8f, {1, 0, 0, 1}},  // more left than the flash is long: held at full red
    };
    // The base here is white, so red stays 1 while green and blue fall by the share of the flash
    // left: 0.3 of 0.4 leaves 1 - 0.75 = 0.25, and 0.1 of 0.4 leaves 1 - 0.25 = 0.75.
    for (const Case& c : cases) {
        const FloatColor tint = hitFlashTint(white, c.remaining, 0.4f);
        EXPECT_NEAR(tint.red, c.expected.red, 1e-6f) << c.remaining;
        EXPECT_NEAR(tint.green, c.expected.green, 1e-6f) << c.remaining;
        EXPECT_NEAR(tint.blue, c.expected.blue, 1e-6f) << c.remaining;
        // The flash never touches alpha.
        EXPECT_NEAR(tint.alpha, 1.0f, 1e-6f) << c.remaining;
    }
    const FloatColor boss{0.8f, 0.4f, 0.4f, 1.0f};
    // With a flash length of 0 the expected tint is the base itself: 0.2 s left adds no red.
    EXPECT_TRUE(colorEquals(hitFlashTint(boss, 0.2f, 0.0f), boss)) << "a flash of no length leaves the base";
}

TEST(DrawableRulesTest, AWeakShakeMovesWithoutTurningAndAStrongOneTurnsALittle) {
    // A fixed seed makes the 200 draws the same on every run.
    Randomizer random = Randomizer::fromSeed(11);
    for (int i = 0; i < 200; ++i) {
        // In both cases the offset's length equals the strength passed in, so only its direction
        // varies. At 0.1 the rotation given (1.0) comes back untouched. At 0.11 it may move by up
        // to pi / 64, so the border lies between the two.
        const Shake weak = shakeActor(0.1f, 1.0f, random);
        EXPECT_NEAR(std::hypot(weak.offset.x, weak.offset.y), 0.1f, 1e-5f);
        EXPECT_EQ(weak.rotation, 1.0f);
        const Shake strong = shakeActor(0.11f, 1.0f, random);
        EXPECT_NEAR(std::hypot(strong.offset.x, strong.offset.y), 0.11f, 1e-5f);
        EXPECT_LE(std::fabs(strong.rotation - 1.0f), Pi / 64.0f + 1e-6f);
    }
}

TEST(DrawableRulesTest, FrameAndCurveNumbers) {
    // Stages are clamped to 0..3: a negative share is stage 0 and anything from 0.75 up is stage
    // 3, while 0.74 is still stage 2.
    EXPECT_EQ(tileDamageStage(-0.5f), 0u);
    EXPECT_EQ(tileDamageStage(0.26f), 1u);
    EXPECT_EQ(tileDamageStage(0.74f), 2u);
    EXPECT_EQ(tileDamageStage(0.75f), 3u);
    EXPECT_EQ(tileDamageStage(5.0f), 3u);
    EXPECT_EQ(chargeFistFrame(0.0f, 1.0f), 0u);
    // c = 0.25: b = 1, |sin 1| 5 = 4.2 -> 4.
    EXPECT_EQ(chargeFistFrame(0.25f, 1.0f), 4u);
    // A gamma of 0.5 gives power 1. The power rises to 1.75 at 0 and falls to 0.625 at 1, so the
    // two halves have different slopes (-1.5 and -0.75).
    EXPECT_FLOAT_EQ(gammaPower(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(gammaPower(1.0f), 0.625f);
    EXPECT_FLOAT_EQ(gammaPower(0.0f), 1.75f);
    EXPECT_EQ(letterboxBarHeight(640, 360, 640.0f / 360.0f, 1.0f, 1.0f), 0.0f) << "the view's own ratio";
    // (360 - 640 / 2.35) / 2 = 43.8 -> 44 at full ease; half time eases to 3/4.
    EXPECT_EQ(letterboxBarHeight(640, 360, 2.35f, 1.0f, 1.0f), 44.0f);
    EXPECT_EQ(letterboxBarHeight(640, 360, 2.35f, 0.5f, 1.0f), 33.0f);
    // With no ease time yet the bar has no height, even at 2.35.
    EXPECT_EQ(letterboxBarHeight(640, 360, 2.35f, 0.0f, 1.0f), 0.0f);
    // These three cases reach 0.5 and both ends of [0, 1].
    EXPECT_FLOAT_EQ(backdropCoverage(100, 200, 50, 100), 0.5f);
    EXPECT_FLOAT_EQ(backdropCoverage(0, 1000, 50, 100), 1.0f);
    EXPECT_FLOAT_EQ(backdropCoverage(300, 400, 50, 100), 0.0f);
}

TEST(DrawableRulesTest, ALampOfNoLengthCountsAsFull) {
    const fpVector2 range(0.2f, 1.0f);
    // Halfway through a light time of 10 the level is halfway across the range: 0.2 + (1 - 0.2) *
    // 5 / 10 = 0.6. Past the time it stays at the range's top, 1.
    EXPECT_FLOAT_EQ(tileLightLevel(range, 5.0f, 10.0f), 0.6f);
    EXPECT_FLOAT_EQ(tileLightLevel(range, 20.0f, 10.0f), 1.0f);
    EXPECT_FLOAT_EQ(tileLightLevel(range, 0.0f, 0.0f), 1.0f) << "LightTime 0: no NaN grey";
}

class LightningTest : public ::testing::Test {
protected:
    // There are three 16 x 40 textures side by side on one page, and beams made from this fixture
    // overlap their segments by 8.
    LightningTest() {
        page = test::fakeTexture(4, 64, 128);
        definition.segmentOverlap = 8.0f;
        textures = {{page.get(), {0, 0, 16, 40}}, {page.get(), {16, 0, 16, 40}}, {page.get(), {32, 0, 16, 40}}};
    }
    std::shared_ptr<Texture> page;
    BeamDefinition definition;
    BeamTextureList textures;
};

TEST_F(LightningTest, SegmentCountsAndUnusableTextures) {
    // lightningSegmentCount reports through this flag whether the textures and overlap can make
    // segments at all.
    bool usable = false;
    EXPECT_EQ(lightningSegmentCount(0.0f, textures, 8.0f, usable), 0u);
    // A length of 0 needs no segment, but the textures are still usable.
    EXPECT_TRUE(usable);
    // Stretches of 40 - 8 = 32: 100 px need ceil(3.125) = 4 of them, two segments each.
    EXPECT_EQ(lightningSegmentCount(100.0f, textures, 8.0f, usable), 8u);
    EXPECT_EQ(lightningSegmentCount(100.0f, {}, 8.0f, usable), 0u);
    EXPECT_FALSE(usable) << "no texture";
    // An overlap of 40 leaves each stretch 40 - 40 = 0 long, so no count of them could cover the
    // beam.
    EXPECT_EQ(lightningSegmentCount(100.0f, textures, 40.0f, usable), 0u);
    EXPECT_FALSE(usable) << "an overlap as tall as the texture would never end";
}

TEST_F(LightningTest, SegmentsPairUpAlongTheBeamAndFollowASeededSequence) {
    Beam beam(definition);
    beam.length = 100.0f;
    beam.direction = {1.0f, 0.0f};
    beam.angle = 0.0f;
    std::vector<BeamSegment> segments;
    Randomizer random(7, 9);
    // A count of 8 is what lightningSegmentCount gives for 100 px with these textures.
    stepLightningSegments(segments, 8, beam, textures, 0.0f, random);
    ASSERT_EQ(segments.size(), 8u);
    for (std::size_t k = 0; k < 4; ++k) {
        // Each pair starts at 32 k; a segment flipped along the beam is placed by its far end.
        const BeamSegment& a = segments[2 * k];
        const BeamSegment& b = segments[2 * k + 1];
        // A negative scale.y marks a flipped segment, so its source height is taken off to find
        // where it starts.
        const float startA = a.position.x - (a.scale.y < 0 ? a.source.h : 0.0f);
        const float startB = b.position.x - (b.scale.y < 0 ? b.source.h : 0.0f);
        EXPECT_FLOAT_EQ(startA, 32.0f * float(k)) << k;
        EXPECT_FLOAT_EQ(startB, 32.0f * float(k)) << k;
    }
    EXPECT_FLOAT_EQ(segments[6].source.h, 4.0f) << "the last pair is cut to the 100 - 96 px left";
    // Timers alternate: 0.1, 0.05, 0.1, ...
    EXPECT_FLOAT_EQ(segments[0].timer, 0.1f);
    EXPECT_FLOAT_EQ(segments[1].timer, 0.05f);
    EXPECT_FLOAT_EQ(segments[2].timer, 0.1f);

    // The same seed gives the same textures and flips.
    Randomizer again(7, 9);
    std::vector<BeamSegment> replay;
    stepLightningSegments(replay, 8, beam, textures, 0.0f, again);
    std::vector<std::uint32_t> picked;
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(replay[i].texture, segments[i].texture);
        EXPECT_EQ(replay[i].scale.x, segments[i].scale.x);
        picked.push_back(segments[i].texture);
    }
    // The sequence of this seed, worked out from the generator: texture = high word of r * 3.
    Randomizer reference(7, 9);
    for (std::size_t i = 0; i < 8; ++i) {
        const std::uint32_t r = reference.next();
        EXPECT_EQ(picked[i], std::uint32_t((std::uint64_t(r) * 3) >> 32)) << i;
        // Each segment takes three draws from the generator, and only the first picks its texture.
        // The other two are skipped so the reference stays in step.
        reference.next();
        reference.next();
    }
    // The filled vector is reused with a count of 0, which checks that old segments are dropped
    // rather than left behind.
    stepLightningSegments(segments, 0, beam, textures, 0.0f, random);
    EXPECT_TRUE(segments.empty()) << "a beam of length 0 keeps no segments";
}

TEST(BeamFadeTest, FollowsTheDefinitionsFadeCurve) {
    struct Case {
        CurveType curve;
        bool fading;
        float timer;      // of a fade time of 2 s, counting down
        float expected;
        const char* why;
    };
    const Case cases[] = {
        {CurveType::SmoothStep, false, 2.0f, 1.0f, "not fading yet: whole"},
        {CurveType::SmoothStep, true, 2.0f, 1.0f, "the fade's first moment"},
        {CurveType::SmoothStep, true, 1.5f, 0.84375f, "3 t^2 - 2 t^3 at t = 0.75, as the warden barrier fades"},
        {CurveType::SmoothStep, true, 0.5f, 0.15625f, "the same at t = 0.25, not the linear 0.25"},
        {CurveType::SmoothStep, true, 0.0f, 0.0f, "faded out"},
        {CurveType::Linear, true, 0.5f, 0.25f, "the default curve"},
        {CurveType::Quadratic, true, 1.0f, 0.25f, "t^2 at t = 0.5"},
        {CurveType::Linear, true, -0.1f, 0.0f, "a timer run past 0"},
    };
    // Each fade is the curve of timer / fadeTime. For example, 1.5 / 2 = 0.75 under smoothstep
    // gives 3 * 0.5625 - 2 * 0.421875 = 0.84375. A timer below 0 gives 0, and a beam not yet
    // fading is whole.
    for (const Case& c : cases) {
        BeamDefinition definition;
        definition.fadeTime = 2.0f;
        definition.fadeInterpolation = c.curve;
        Beam beam(definition);
        beam.fading = c.fading;
        beam.fadeTimer = c.timer;
        EXPECT_FLOAT_EQ(beamFade(beam), c.expected) << c.why;
    }
    // With a fade time of 0 there is no ratio to take, and a fading beam is expected to be 0 at
    // once.
    BeamDefinition instant;
    instant.fadeTime = 0.0f;
    Beam gone(instant);
    gone.fading = true;
    EXPECT_EQ(beamFade(gone), 0.0f) << "a beam without fade time is gone once it fades";
}

TEST(LightStrokeTest, ThreeQuadsAlongTheStrokeAndNoneForNoLength) {
    CommonBatch batch(16, 0.0f);
    // The callback that empties a full batch only discards. With room for 16 quads, it is not
    // reached by the three drawn here.
    WorldQuads quads(batch, [](CommonBatch& full) { full.discardQuads(); });
    std::shared_ptr<Texture> page = test::fakeTexture(5, 32, 32);
    const TextureSetReference blob{page.get(), {0, 0, 32, 32}};
    drawLightStroke(quads, {1, 1}, {1, 1}, 0.5f, PackedColor(0xFFFFFFFFu), blob);
    EXPECT_EQ(batch.count(), 0) << "a laser of length 0 draws nothing";
    drawLightStroke(quads, {0, 0}, {10, 0}, 1.0f, PackedColor(0xFFFFFFFFu), blob);
    ASSERT_EQ(batch.count(), 3);
    const Quad* q = batch.quads();
    // d = (1, 0), n = (0, 1): the start cap reaches back to x = -1, the end cap on to 11.
    EXPECT_FLOAT_EQ(q[0].vertices[1].x, -1.0f);
    EXPECT_FLOAT_EQ(q[0].vertices[1].v, 0.0f);
    EXPECT_FLOAT_EQ(q[1].vertices[1].x, 10.0f);
    // The sampled v runs from 0 at the start cap's outer edge, through 0.5 along the body, to 1 at
    // the end cap's outer edge.
    EXPECT_FLOAT_EQ(q[1].vertices[1].v, 0.5f);
    EXPECT_FLOAT_EQ(q[2].vertices[0].x, 11.0f);
    EXPECT_FLOAT_EQ(q[2].vertices[0].v, 1.0f);
    // No vertex may be NaN, since the stroke's direction comes from its two end points.
    for (int i = 0; i < 3; ++i)
        for (const Vertex& vertex : q[i].vertices) EXPECT_FALSE(std::isnan(vertex.x) || std::isnan(vertex.y));
}

} // namespace
} // namespace zor::presentation
