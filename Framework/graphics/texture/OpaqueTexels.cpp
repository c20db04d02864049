/*
 * Records each fully opaque texel as one bit, rows padded to whole 64-bit words, and answers
 * whether a rectangle is wholly opaque by testing each row a word at a time.
 */
#include "Framework/graphics/texture/OpaqueTexels.h"

#include <algorithm>

namespace zor {

OpaqueTexels::OpaqueTexels(const std::uint8_t* pixels, int width, int height, int channels)
    : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0), m_wordsPerRow((m_width + 63) / 64) {
    m_bits.assign(std::size_t(m_wordsPerRow) * std::size_t(m_height), 0);
    const bool hasAlpha = channels != 3;  // 1 channel: an alpha mask
    for (int y = 0; y < m_height; ++y) {
        std::uint64_t* row = &m_bits[std::size_t(y) * std::size_t(m_wordsPerRow)];
        const std::uint8_t* pixel = pixels + std::size_t(y) * std::size_t(m_width) * std::size_t(channels);
        for (int x = 0; x < m_width; ++x, pixel += channels)
            if (!hasAlpha || pixel[channels - 1] == 255) row[x / 64] |= std::uint64_t{1} << (x % 64);
    }
}

bool OpaqueTexels::opaque(int x0, int y0, int x1, int y1) const {
    if (x0 < 0 || y0 < 0 || x1 > m_width || y1 > m_height || x0 >= x1 || y0 >= y1) return false;
    for (int y = y0; y < y1; ++y) {
        const std::uint64_t* row = &m_bits[std::size_t(y) * std::size_t(m_wordsPerRow)];
        for (int x = x0; x < x1;) {
            const int bit = x % 64;
            const int count = std::min(64 - bit, x1 - x);
            // Shifting by 64 is undefined, so a full word takes all ones; e.g. x0 = 60, x1 = 70
            // checks bits 60 to 63 of word 0, then bits 0 to 5 of word 1.
            const std::uint64_t mask = (count == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << count) - 1)) << bit;
            if ((row[x / 64] & mask) != mask) return false;
            x += count;
        }
    }
    return true;
}

} // namespace zor
