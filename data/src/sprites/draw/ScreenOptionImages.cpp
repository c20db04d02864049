// The pause, options, languages and game-over screens: a large slate, wide buttons with
// their glow, slider and checkbox parts, the language flags and the ability badges.

#include "data/src/sprites/draw/ImageDrawing.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace zor::art {
namespace {

const Rgba Brass{0.70f, 0.55f, 0.30f, 1.0f};
const Rgba Ink{0.08f, 0.09f, 0.12f, 1.0f};
const Rgba Pale{0.96f, 0.90f, 0.70f, 1.0f};

struct Point {
    float x, y;
};

float segmentDistance(float x, float y, Point a, Point b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

// Whether (x, y) lies within `width` / 2 of the polyline.
bool onStroke(float x, float y, std::initializer_list<Point> points, float width) {
    const Point* previous = nullptr;
    for (const Point& point : points) {
        if (previous && segmentDistance(x, y, *previous, point) <= width / 2.0f) return true;
        previous = &point;
    }
    return false;
}

// A soft halo around a rectangle `margin` pixels inside the image, fading out over the margin.
RgbaImage glow(int width, int height, float margin) {
    return draw(width, height, [](float, float) { return true; }, [=](float x, float y) {
        const float dx = std::max({margin - x, x - (width - margin), 0.0f});
        const float dy = std::max({margin - y, y - (height - margin), 0.0f});
        const float fade = std::max(0.0f, 1.0f - std::hypot(dx, dy) / margin);
        return Rgba{1.0f, 0.86f, 0.52f, fade * fade};
    });
}

// A round badge with a brass ring, the glyph drawn by `glyph` in the pale colour.
RgbaImage badge(int size, const std::function<bool(float, float)>& glyph) {
    const float middle = size / 2.0f;
    return draw(size, size, [=](float x, float y) { return std::hypot(x - middle, y - middle) <= middle; },
                [=](float x, float y) {
                    if (std::hypot(x - middle, y - middle) > middle - 4.0f) return Brass;
                    if (glyph(x, y)) return Pale;
                    return Rgba{0.13f, 0.27f, 0.30f, 1.0f};
                });
}

void drawScreenImages(const ImageSaver& save) {
    // Slate behind the larger screens: 150 x 100 units, stretched by the layouts.
    save("screen_slate", draw(450, 300, roundedRect(450, 300, 24),
                              framed(450, 300, 6, {0.11f, 0.13f, 0.18f, 1.0f}, Brass)));
    // Wide button, dark with a brass rim so light text reads on it: 120 x 18 units.
    save("wide_button_face", draw(360, 54, roundedRect(360, 54, 12),
                                  framed(360, 54, 3, {0.24f, 0.29f, 0.38f, 1.0f}, Brass)));
    // Halo behind the highlighted button, slider or checkbox row: 136 x 34 units, reaching
    // 8 units past a wide button.
    save("wide_button_glow", glow(408, 102, 24));
    // Slider track, 112 x 4 units, and its knob, 8 x 14 units.
    save("slider_track", draw(336, 12, roundedRect(336, 12, 6), framed(336, 12, 2, Ink, Brass)));
    save("slider_knob", draw(24, 42, roundedRect(24, 42, 8),
                             framed(24, 42, 3, {0.90f, 0.72f, 0.36f, 1.0f}, {0.30f, 0.20f, 0.08f, 1.0f})));
    // Checkbox square and its tick: 12 x 12 units.
    save("tick_box", draw(36, 36, roundedRect(36, 36, 5), framed(36, 36, 3, Ink, Brass)));
    save("tick_mark", draw(36, 36, [](float x, float y) { return onStroke(x, y, {{7, 19}, {14, 27}, {29, 8}}, 6); },
                           [](float, float) { return Rgba{1.0f, 0.86f, 0.42f, 1.0f}; }));
    // Flags, 48 x 32 units, framed in ink: St George's cross and the black, red and gold bands.
    save("flag_en", draw(144, 96, [](float, float) { return true; }, [](float x, float y) {
             if (x < 3 || y < 3 || x > 141 || y > 93) return Ink;
             if (std::fabs(x - 72.0f) < 10.0f || std::fabs(y - 48.0f) < 10.0f) return Rgba{0.80f, 0.07f, 0.14f, 1.0f};
             return Rgba{0.97f, 0.97f, 0.97f, 1.0f};
         }));
    save("flag_de", draw(144, 96, [](float, float) { return true; }, [](float x, float y) {
             if (x < 3 || y < 3 || x > 141 || y > 93) return Ink;
             if (y < 32) return Rgba{0.05f, 0.05f, 0.05f, 1.0f};
             if (y < 64) return Rgba{0.87f, 0.0f, 0.0f, 1.0f};
             return Rgba{1.0f, 0.81f, 0.0f, 1.0f};
         }));
    // Halo around the highlighted flag: 62 x 46 units, reaching 7 units past the flag.
    save("flag_glow", glow(186, 138, 21));
    // Green seal with a tick on the chosen flag: 14 x 14 units.
    save("tick_badge", draw(42, 42, [](float x, float y) { return std::hypot(x - 21.0f, y - 21.0f) <= 21.0f; },
                            [](float x, float y) {
                                if (onStroke(x, y, {{11, 22}, {18, 29}, {31, 13}}, 6)) return Rgba{1, 1, 1, 1};
                                return std::hypot(x - 21.0f, y - 21.0f) > 18.0f ? Ink : Rgba{0.22f, 0.58f, 0.30f, 1.0f};
                            }));
    // Ability badges, 22 x 22 units: running (two chevrons forward), steam jump (an arrow up
    // from a puff) and double jump (two chevrons up).
    save("ability_run", badge(66, [](float x, float y) {
             return onStroke(x, y, {{18, 20}, {30, 33}, {18, 46}}, 6) || onStroke(x, y, {{33, 20}, {45, 33}, {33, 46}}, 6);
         }));
    save("ability_chargejump", badge(66, [](float x, float y) {
             return onStroke(x, y, {{33, 44}, {33, 16}}, 6) || onStroke(x, y, {{22, 27}, {33, 16}, {44, 27}}, 6) ||
                    std::hypot(x - 26.0f, y - 50.0f) < 5.0f || std::hypot(x - 40.0f, y - 50.0f) < 5.0f;
         }));
    save("ability_staticdash", badge(66, [](float x, float y) {
             return onStroke(x, y, {{20, 32}, {33, 20}, {46, 32}}, 6) || onStroke(x, y, {{20, 46}, {33, 34}, {46, 46}}, 6);
         }));
}

const ImageFamilyRegistration registration("screens", &drawScreenImages);

} // namespace
} // namespace zor::art
