// The opaque-texel map: one bit a texel, read back over rectangles that cross its words.

#include "Framework/graphics/texture/OpaqueTexels.h"

#include <gtest/gtest.h>

#include <vector>

namespace zor {
namespace {

// An RGBA image 70 x 3 (rows cross a 64-bit word), opaque but for the texels listed.
OpaqueTexels imageWithHoles(std::vector<std::pair<int, int>> holes, std::uint8_t holeAlpha) {
    // Every byte is 255, so each texel starts opaque; only the listed holes change.
    std::vector<std::uint8_t> pixels(70 * 3 * 4, 255);
    // The alpha byte of texel (x, y) is at (y * 70 + x) * 4 + 3; the hole at (65, 1) is byte 543.
    for (const auto& [x, y] : holes) pixels[std::size_t((y * 70 + x) * 4 + 3)] = holeAlpha;
    return OpaqueTexels(pixels.data(), 70, 3, 4);
}

// Rectangles are half-open, x0 to x1 by y0 to y1. Texel 65 of a 70-texel row lies past 64, so rows
// are checked on both sides of a word boundary.
TEST(OpaqueTexels, ARectangleIsOpaqueOnlyWhenEveryTexelIsAndItLiesInside) {
    const OpaqueTexels texels = imageWithHoles({{65, 1}}, 254);
    struct Case {
        int x0, y0, x1, y1;
        bool opaque;
        const char* why;
    } cases[] = {
        {0, 0, 70, 3, false, "the whole image holds the hole"},
        {0, 0, 65, 3, true, "left of the hole, across the first word"},
        {66, 0, 70, 3, true, "right of the hole, in the second word"},
        {60, 0, 70, 1, true, "the row above the hole, across the words"},
        {65, 1, 66, 2, false, "the hole alone: alpha 254 is not opaque"},
        {60, 1, 64, 2, true, "the first word's end, beside the hole"},
        {-1, 0, 10, 3, false, "reaching past the left edge"},
        {60, 0, 71, 3, false, "reaching past the right edge"},
        {0, 2, 10, 4, false, "reaching past the bottom"},
        {10, 1, 10, 2, false, "empty"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texels.opaque(c.x0, c.y0, c.x1, c.y1), c.opaque)
            << c.why << " [" << c.x0 << ", " << c.x1 << ") x [" << c.y0 << ", " << c.y1 << ")";
}

TEST(OpaqueTexels, AnImageWithoutAlphaIsOpaqueEverywhere) {
    // Three channels have no alpha, so all-zero texels still count as opaque.
    const std::vector<std::uint8_t> rgb(5 * 2 * 3, 0);
    EXPECT_TRUE(OpaqueTexels(rgb.data(), 5, 2, 3).opaque(0, 0, 5, 2));
    // With one channel, that byte is the alpha, so the 0 at texel (1, 0) is a hole.
    const std::vector<std::uint8_t> alphaOnly = {255, 0, 255, 255};
    const OpaqueTexels mask(alphaOnly.data(), 2, 2, 1);
    EXPECT_FALSE(mask.opaque(0, 0, 2, 2)) << "an alpha mask is read as alpha";
}

} // namespace
} // namespace zor
