// Which storage a texture's texels fit and how they are packed into it: the storage must
// show every texel as the decoded layout does, so one texel that breaks the pattern keeps
// the full layout.

#include "Framework/graphics/texture/CompactTexels.h"

#include <gtest/gtest.h>

#include <vector>

namespace zor {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(CompactTexels, TheStorageIsTheSmallestThatKeepsEveryTexel) {
    // Each case gives texels as flat bytes, the channel count per texel, and the storage expected
    // for the whole set.
    const struct Case {
        Bytes texels;
        int channels;
        TexelStorage storage;
        const char* why;
    } cases[] = {
        {{40, 40, 40, 255, 0, 0, 0, 255}, 4, TexelStorage::Luminance, "grey and opaque"},
        {{255, 255, 255, 255, 0, 0, 0, 255}, 4, TexelStorage::Luminance, "white and black, opaque: not intensity"},
        {{40, 40, 40, 90, 90, 40}, 3, TexelStorage::AsDecoded, "RGB with one coloured texel"},
        {{40, 40, 40, 7, 7, 7}, 3, TexelStorage::Luminance, "grey RGB"},
        {{128, 128, 128, 128, 0, 0, 0, 0, 255, 255, 255, 255}, 4, TexelStorage::Intensity,
         "premultiplied white: every channel equal"},
        {{128, 128, 128, 128, 127, 127, 127, 128}, 4, TexelStorage::LuminanceAlpha, "one grey texel below its alpha"},
        {{255, 255, 255, 128, 255, 255, 255, 0}, 4, TexelStorage::LuminanceAlpha, "white with straight alpha"},
        {{40, 40, 40, 255, 40, 40, 41, 255}, 4, TexelStorage::AsDecoded, "blue off by one in the last texel"},
        {{40, 41, 40, 128}, 4, TexelStorage::AsDecoded, "green off by one"},
        {{10, 20}, 1, TexelStorage::AsDecoded, "an alpha mask stays as it is"},
    };
    for (const Case& c : cases) {
        // The texel count is the byte count over channels: 8 bytes of RGBA give 2 texels.
        const std::size_t count = c.texels.size() / std::size_t(c.channels);
        EXPECT_EQ(compactStorage(c.texels.data(), count, c.channels), c.storage) << c.why;
    }
}

TEST(CompactTexels, PackingKeepsGreyAndAlphaInTexelOrder) {
    const Bytes rgba = {10, 10, 10, 200, 0, 0, 0, 0, 255, 255, 255, 255};
    // Luminance and alpha keeps the first colour channel and the alpha of each texel, in order;
    // luminance keeps the first channel alone.
    EXPECT_EQ(packTexels(rgba.data(), 3, 4, TexelStorage::LuminanceAlpha), (Bytes{10, 200, 0, 0, 255, 255}));
    EXPECT_EQ(packTexels(rgba.data(), 3, 4, TexelStorage::Luminance), (Bytes{10, 0, 255}));
    const Bytes rgb = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(packTexels(rgb.data(), 2, 3, TexelStorage::AsDecoded), rgb);
    EXPECT_EQ(storedTexelBytes(TexelStorage::Intensity, 4), 1);
    EXPECT_EQ(storedTexelBytes(TexelStorage::LuminanceAlpha, 4), 2);
    // The decoded layout stores one byte per channel, so 3 for RGB.
    EXPECT_EQ(storedTexelBytes(TexelStorage::AsDecoded, 3), 3);
}

} // namespace
} // namespace zor
