// The levels' backdrops, which repeat sideways (and the mine wall downwards too): waves
// of whole periods across the image keep the edges meeting.

#include "data/src/sprites/draw/ImageDrawing.h"

#include <cmath>

namespace zor::art {
namespace {

constexpr float Tau = 6.2831853f;

// A wave with whole periods across (width, height).
float wave(float x, float y, float width, float height, int across, int down, float phase) {
    return std::sin(Tau * (float(across) * x / width + float(down) * y / height) + phase);
}

// Dark layered rock behind the mine levels: 128 x 128 units.
RgbaImage mineWall() {
    constexpr float S = 384.0f;
    return draw(384, 384, [](float, float) { return true; }, [](float x, float y) {
        const float strata = 0.5f + 0.25f * wave(x, y, S, S, 1, 6, 0.3f) + 0.15f * wave(x, y, S, S, 3, 11, 1.7f);
        const float grain = 0.08f * wave(x, y, S, S, 17, 23, 0.9f) * wave(x, y, S, S, 29, -13, 2.1f);
        const float light = 0.16f + 0.1f * strata + grain;
        return Rgba{light * 1.05f, light * 0.92f, light * 0.80f, 1.0f};
    });
}

// The evening sky over the town with far hills: 192 x 128 units, repeating sideways.
RgbaImage townSky() {
    constexpr float W = 576.0f, H = 384.0f;
    return draw(576, 384, [](float, float) { return true; }, [](float x, float y) {
        const float hills = H * 0.72f - 30.0f * wave(x, 0, W, H, 1, 0, 0.4f) - 14.0f * wave(x, 0, W, H, 3, 0, 2.0f);
        if (y > hills) {
            const float depth = (y - hills) / (H - hills + 1.0f);
            return Rgba{0.20f - 0.08f * depth, 0.26f - 0.1f * depth, 0.30f - 0.08f * depth, 1.0f};
        }
        const float t = y / H;
        return Rgba{0.32f + 0.55f * t, 0.42f + 0.30f * t, 0.66f - 0.12f * t, 1.0f};
    });
}

void drawBackdrops(const ImageSaver& save) {
    save("backdrop_mine_wall", mineWall());
    save("backdrop_town_sky", townSky());
}

const ImageFamilyRegistration registration("backdrops", &drawBackdrops);

} // namespace
} // namespace zor::art
