/*
 * Chooses the smallest storage that reproduces every texel and repacks texels into it:
 * compactStorage scans them once, packTexels writes one or two bytes each, and storedTexelBytes
 * gives the size both rely on.
 */
#include "Framework/graphics/texture/CompactTexels.h"

namespace zor {

TexelStorage compactStorage(const std::uint8_t* texels, std::size_t count, int channels) {
    if (channels != 3 && channels != 4) return TexelStorage::AsDecoded;
    bool opaque = true;
    // Only four-channel texels can be intensity; no texels at all come out as Luminance.
    bool intensity = channels == 4;
    for (std::size_t i = 0; i < count; ++i, texels += channels) {
        if (texels[0] != texels[1] || texels[1] != texels[2]) return TexelStorage::AsDecoded;
        if (channels == 4) {
            opaque = opaque && texels[3] == 255;
            intensity = intensity && texels[3] == texels[0];
        }
    }
    // Grey and opaque throughout is luminance even where it is also intensity (all white).
    if (opaque) return TexelStorage::Luminance;
    return intensity ? TexelStorage::Intensity : TexelStorage::LuminanceAlpha;
}

std::vector<std::uint8_t> packTexels(const std::uint8_t* texels, std::size_t count, int channels, TexelStorage storage) {
    const auto size = std::size_t(storedTexelBytes(storage, channels));
    std::vector<std::uint8_t> packed(count * size);
    if (storage == TexelStorage::AsDecoded) {
        packed.assign(texels, texels + count * size);
        return packed;
    }
    std::uint8_t* out = packed.data();
    for (std::size_t i = 0; i < count; ++i, texels += channels) {
        *out++ = texels[0];
        // LuminanceAlpha keeps grey then alpha, so RGBA 80,80,80,128 packs to 80,128; the other
        // compact storages keep only the grey.
        if (storage == TexelStorage::LuminanceAlpha) *out++ = texels[3];
    }
    return packed;
}

int storedTexelBytes(TexelStorage storage, int channels) {
    switch (storage) {
    case TexelStorage::Luminance:
    case TexelStorage::Intensity: return 1;
    case TexelStorage::LuminanceAlpha: return 2;
    // AsDecoded keeps the decoded channel count.
    default: return channels;
    }
}

} // namespace zor
