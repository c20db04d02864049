/*
 * Float and integer helpers that keep NaN and out-of-range values from turning into undefined
 * conversions. log2Floor finds the highest non-zero byte and adds a lookup in a 256-entry table
 * built at compile time.
 */
#include "Framework/core/math/Scalar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace zor {
namespace {

constexpr std::array<std::int8_t, 256> makeLog2Table() {
    std::array<std::int8_t, 256> table{};
    table[0] = -1;
    for (int i = 1; i < 256; ++i)
        table[i] = std::int8_t(table[i / 2] + 1);
    return table;
}

constexpr std::array<std::int8_t, 256> kLog2Table = makeLog2Table();

} // namespace

float sign(float x) {
    if (x > 0.0f)
        return 1.0f;
    if (x < 0.0f)
        return -1.0f;
    return 0.0f;
}

// Negative values round through ceil: -2.5 becomes ceil(-3.0), which is -3.
float roundHalfAway(float x) { return x > 0.0f ? std::floor(x + 0.5f) : std::ceil(x - 0.5f); }

float clamp01(float x) {
    // Written as !(x > 0) so that a NaN also fails the test and gives 0.
    if (!(x > 0.0f))
        return 0.0f;
    return x < 1.0f ? x : 1.0f;
}

std::int32_t pixelCoordinate(float x) {
    // 1 << 24 is 16777216; clamping before the cast keeps it within int32.
    constexpr float Limit = float(1 << 24);
    if (std::isnan(x))
        return 0;
    return std::int32_t(std::clamp(x, -Limit, Limit));
}

std::int32_t truncToInt(double value) {
    if (std::isnan(value))
        return 0;
    // Both int32 bounds are exact in double, so these comparisons hold at the edges.
    if (value <= double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (value >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return std::int32_t(value);
}

std::int32_t log2Floor(std::uint32_t n) {
    // For example n = 0x01000000 gives top = 1 and returns 24 + 0; n = 0 falls through to
    // table[0], which is -1.
    if (const std::uint32_t top = n >> 24)
        return 24 + kLog2Table[top];
    if (const std::uint32_t third = n >> 16)
        return 16 + kLog2Table[third];
    if (const std::uint32_t second = n >> 8)
        return 8 + kLog2Table[second];
    return kLog2Table[n];
}

} // namespace zor
