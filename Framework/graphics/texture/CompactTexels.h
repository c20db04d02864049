#pragma once
// File art whose texels repeat one value across their channels is stored once per texel:
// grey opaque art as luminance, grey art with alpha as luminance and alpha, and white art
// premultiplied (fonts, light masks, where all four channels agree) as intensity. Each
// samples to exactly the colours of the full layout at a quarter or half of its memory,
// which counts where the driver keeps every texture in process memory (software
// rendering). Plain memory work, safe on any thread.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zor {

enum class TexelStorage {
    AsDecoded,       // the decoded channels as they are
    Luminance,       // 1 byte: r = g = b, alpha 255
    LuminanceAlpha,  // 2 bytes, grey then alpha: r = g = b
    Intensity,       // 1 byte: r = g = b = a
};

// The smallest storage that shows every texel as the decoded `channels`-byte texels do (3
// RGB, 4 RGBA with alpha last); other channel counts stay as decoded.
TexelStorage compactStorage(const std::uint8_t* texels, std::size_t count, int channels);

// The texels in the storage's layout. AsDecoded copies them.
std::vector<std::uint8_t> packTexels(const std::uint8_t* texels, std::size_t count, int channels, TexelStorage storage);

// Bytes a texel takes in the storage.
int storedTexelBytes(TexelStorage storage, int channels);

} // namespace zor
