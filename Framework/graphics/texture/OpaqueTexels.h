#pragma once
// Which texels of an image are fully opaque, one bit each: what a drawing needs to know to
// leave out whatever an opaque part of the image covers. Plain memory, built once and then
// only read, from any thread.

#include <cstdint>
#include <vector>

namespace zor {

class OpaqueTexels {
public:
    // From rows of 8-bit pixels top to bottom, `channels` bytes each, alpha last (one
    // channel is an alpha mask); an RGB image is opaque everywhere.
    OpaqueTexels(const std::uint8_t* pixels, int width, int height, int channels);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Whether every texel of the rectangle [x0, x1) x [y0, y1) is opaque; a rectangle
    // reaching outside the image, or an empty one, is not.
    bool opaque(int x0, int y0, int x1, int y1) const;

private:
    int m_width = 0;
    int m_height = 0;
    int m_wordsPerRow = 0;
    std::vector<std::uint64_t> m_bits;  // a set bit: an opaque texel
};

} // namespace zor
