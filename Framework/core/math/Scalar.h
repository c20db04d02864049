#pragma once
// Small scalar helpers.

#include <cstdint>

namespace zor {

// 1, -1 or 0.
float sign(float x);
// Nearest whole number, halves away from zero (2.5 -> 3, -2.5 -> -3).
float roundHalfAway(float x);
// x held to [0, 1]; a NaN gives 0, so a broken fraction never reaches a colour or a blend.
float clamp01(float x);
// floor(log2 n), and -1 for 0.
std::int32_t log2Floor(std::uint32_t n);
// A coordinate as whole pixels, truncated toward zero and held to +-2^24 (past which floats no
// longer tell pixels apart), so that a sum of two stays inside int; a NaN gives 0. For
// positions and sizes that come from layout data, where any float may stand.
std::int32_t pixelCoordinate(float x);
// Truncation toward zero, saturated to the 32-bit range; a NaN gives 0. Any double converts.
std::int32_t truncToInt(double value);

} // namespace zor
