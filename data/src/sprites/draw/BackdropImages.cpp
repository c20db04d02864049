// The levels' backdrops, which repeat sideways (and the mine wall downwards too): waves
// of whole periods across the image keep the edges meeting.

#include "data/src/sprites/draw/ImageDrawing.h"

#include <algorithm>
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

// The dawn over Shalebury at the game's end: 192 x 256 units, repeating sideways. Night blue
// at the top warms down to rose and gold, where the sun rises behind the far hills; the view
// sees its lower part beside the miner and climbs to its upper sky with the camera's rise.
RgbaImage dawnSky() {
    constexpr float W = 576.0f, H = 768.0f;
    constexpr float Horizon = H * 0.64f;
    return draw(576, 768, [](float, float) { return true; }, [](float x, float y) {
        const float hills = Horizon - 26.0f * wave(x, 0, W, H, 1, 0, 1.1f) - 12.0f * wave(x, 0, W, H, 4, 0, 0.3f);
        if (y > hills) {
            const float depth = std::min(1.0f, (y - hills) / (H - hills + 1.0f));
            return Rgba{0.26f - 0.12f * depth, 0.18f - 0.08f * depth, 0.24f - 0.08f * depth, 1.0f};
        }
        const float t = y / Horizon;
        const float warm = t * t;
        const float dx = (x - W * 0.5f) / W, dy = (y - Horizon) / H;
        const float sun = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / 0.18f);
        return Rgba{std::min(1.0f, 0.10f + 0.85f * warm + 0.4f * sun * sun),
                    std::min(1.0f, 0.12f + 0.45f * warm + 0.35f * sun * sun),
                    std::min(1.0f, 0.32f + 0.08f * t - 0.1f * warm + 0.1f * sun * sun), 1.0f};
    });
}

void drawBackdrops(const ImageSaver& save) {
    save("backdrop_mine_wall", mineWall());
    save("backdrop_town_sky", townSky());
    save("backdrop_dawn_sky", dawnSky());
}

const ImageFamilyRegistration registration("backdrops", &drawBackdrops);

} // namespace
} // namespace zor::art
