// The lights' shapes: white blobs fading to nothing, tinted by each light's colour as it is
// drawn into the light map. Smooth gradients need few pixels, so they are small and scaled up.

#include "data/src/sprites/draw/ImageDrawing.h"

#include <algorithm>
#include <cmath>

namespace zor::art {
namespace {

constexpr int Size = 96;

// `fall` shapes the fade: higher keeps the middle bright for longer.
RgbaImage blob(float fall, float core) {
    const float r = Size / 2.0f;
    return draw(Size, Size, [](float, float) { return true; }, [=](float x, float y) {
        const float d = std::min(std::hypot(x - r, y - r) / r, 1.0f);
        const float light = std::pow(1.0f - d, fall) * (1.0f - core) + (d < 0.15f ? core * (1.0f - d / 0.15f) : 0.0f);
        return Rgba{light, light, light, light};
    });
}

// A carried lamp: a broad, evenly bright middle that eases out to nothing at the rim, with no
// bright spot or ring of its own, so the miner stands in a pool of light.
RgbaImage pool() {
    const float r = Size / 2.0f;
    return draw(Size, Size, [](float, float) { return true; }, [=](float x, float y) {
        const float d = std::min(std::hypot(x - r, y - r) / r, 1.0f);
        const float light = (1.0f - d * d) * (1.0f - d * d);
        return Rgba{light, light, light, light};
    });
}

void drawLightImages(const ImageSaver& save) {
    save("light_soft_round", blob(1.6f, 0.0f));
    save("light_lantern", pool());
    save("light_spark", blob(2.2f, 0.3f));
}

const ImageFamilyRegistration registration("lights", &drawLightImages);

} // namespace
} // namespace zor::art
