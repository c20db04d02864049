/*
 * Checks the scalar helpers case by case: sign, rounding with halves going away from zero, and
 * clamping to [0, 1]. It also covers converting a float to an int32 pixel coordinate and the floor
 * of a base-2 logarithm, including results for zeros, infinities and NaN.
 */
#include "Framework/core/math/Scalar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zor {
namespace {

TEST(ScalarTest, Sign) {
    EXPECT_EQ(sign(3.5f), 1.0f);
    EXPECT_EQ(sign(-1e-30f), -1.0f);
    // Zero of either sign and NaN all yield 0 rather than ±1.
    EXPECT_EQ(sign(0.0f), 0.0f);
    EXPECT_EQ(sign(-0.0f), 0.0f);
    EXPECT_EQ(sign(std::nanf("")), 0.0f);
}

TEST(ScalarTest, RoundHalfAwayFromZero) {
    struct Case {
        float x, rounded;
    };
    // Halves move away from zero: 2.5 becomes 3 and -2.5 becomes -3, where rounding half to even
    // would give 2 and -2.
    const Case cases[] = {{2.5f, 3}, {-2.5f, -3}, {0.5f, 1}, {-0.5f, -1}, {2.4f, 2},
                          {-2.4f, -2}, {2.6f, 3}, {-2.6f, -3}, {0.0f, 0}, {7.0f, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(roundHalfAway(c.x), c.rounded) << c.x;
}

TEST(ScalarTest, Clamp01) {
    struct Case {
        float x, clamped;
    };
    // Infinities clamp to the nearest bound, a tiny positive value passes unchanged, and NaN maps
    // to 0.
    const Case cases[] = {{-1.0f, 0.0f},  {-0.0f, 0.0f},    {0.0f, 0.0f},       {0.25f, 0.25f},
                          {1.0f, 1.0f},   {1.0001f, 1.0f},  {-INFINITY, 0.0f},  {INFINITY, 1.0f},
                          {1e-30f, 1e-30f}, {std::nanf(""), 0.0f}};
    for (const Case& c : cases)
        EXPECT_EQ(clamp01(c.x), c.clamped) << c.x;
}

TEST(ScalarTest, PixelCoordinateTruncatesAndHoldsLayoutValuesInRange) {
    struct Case {
        float x;
        std::int32_t pixels;
    };
    // Finite values truncate toward zero, so -12.9 gives -12. Results are held to ±16777216
    // (2^24), which the infinities and huge values reach, and NaN gives 0.
    const Case cases[] = {{0.0f, 0},
                          {-0.0f, 0},
                          {12.9f, 12},
                          {-12.9f, -12},
                          {16777215.0f, 16777215},
                          {16777216.0f, 16777216},
                          {-16777216.0f, -16777216},
                          {3e9f, 16777216},
                          {2.95152e21f, 16777216},
                          {-2.95152e21f, -16777216},
                          {INFINITY, 16777216},
                          {-INFINITY, -16777216},
                          {std::nanf(""), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(pixelCoordinate(c.x), c.pixels) << c.x;
    // Two minimal results add up to -2^25, well inside int32, so adding two coordinates stays in
    // range.
    EXPECT_EQ(pixelCoordinate(-INFINITY) + pixelCoordinate(-INFINITY), -(1 << 25)) << "a sum of two stays in int";
}

TEST(ScalarTest, Log2Floor) {
    struct Case {
        std::uint32_t n;
        std::int32_t log;
    };
    // 0 has no set bit and yields -1; otherwise the result is the index of the highest set bit, so
    // 0x00010001 gives 16.
    const Case cases[] = {{0, -1},           {1, 0},           {2, 1},          {3, 1},
                          {255, 7},          {256, 8},         {257, 8},        {65535, 15},
                          {65536, 16},       {0x00FFFFFF, 23}, {0x01000000, 24}, {0x80000000u, 31},
                          {0xFFFFFFFFu, 31}, {0x00010001, 16}};
    for (const Case& c : cases)
        EXPECT_EQ(log2Floor(c.n), c.log) << c.n;
    // Every power 2^bit must give bit, and for bit above 1, 2^bit - 1 must give bit - 1.
    for (int bit = 0; bit < 32; ++bit) {
        EXPECT_EQ(log2Floor(1u << bit), bit);
        if (bit > 1) {
            EXPECT_EQ(log2Floor((1u << bit) - 1), bit - 1);
        }
    }
}

} // namespace
} // namespace zor
