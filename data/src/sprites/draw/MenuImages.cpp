// The shared menu pieces: panel, button, spinner and pointer.

#include "data/src/sprites/draw/ImageDrawing.h"

#include <algorithm>
#include <cmath>

namespace zor::art {
namespace {

void drawMenuImages(const ImageSaver& save) {
    // Slate panel of the questions: 60 x 40 units. Opaque: a question is often asked over
    // another menu, whose buttons must not show through it.
    save("panel", draw(180, 120, roundedRect(180, 120, 12),
                       framed(180, 120, 4, {0.16f, 0.19f, 0.24f, 1.0f}, {0.55f, 0.47f, 0.33f, 1.0f})));
    // Lamp-brass button: 48 x 16 units.
    save("button_face", draw(144, 48, roundedRect(144, 48, 9),
                             framed(144, 48, 3, {0.78f, 0.56f, 0.22f, 1.0f}, {0.42f, 0.27f, 0.10f, 1.0f})));
    // Soft halo shown around a hovered button: 56 x 24 units, fading out from the middle.
    save("button_glow", draw(168, 72, roundedRect(168, 72, 30), [](float x, float y) {
             const float dx = (x - 84.0f) / 84.0f, dy = (y - 36.0f) / 36.0f;
             return Rgba{1.0f, 0.86f, 0.52f, std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy))};
         }));
    // Dot of the loading spinner: 4 x 4 units.
    save("spinner_dot", draw(12, 12, [](float x, float y) { return std::hypot(x - 6.0f, y - 6.0f) <= 6.0f; },
                             [](float, float) { return Rgba{0.95f, 0.92f, 0.80f, 1.0f}; }));
    // Pointer arrow: 8 x 12 units, tip at the top-left corner.
    save("cursor", draw(24, 36,
                        [](float x, float y) { return x <= y * 0.62f && y <= 34.0f - x * 0.55f; },
                        [](float x, float y) {
                            const bool edge = x > y * 0.62f - 2.0f || y > 34.0f - x * 0.55f - 2.0f;
                            return edge ? Rgba{0.1f, 0.08f, 0.06f, 1.0f} : Rgba{0.96f, 0.94f, 0.88f, 1.0f};
                        }));
}

const ImageFamilyRegistration registration("menu", &drawMenuImages);

} // namespace
} // namespace zor::art
