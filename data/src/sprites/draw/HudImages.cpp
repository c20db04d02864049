// The play screen's pieces: status bars and their glow, bar icons, gear slots and the
// weapon and tool icons, the talk box, banners, the experience bar and the screen effects.
// Bars and glows are white so that the layouts tint them; large panels are drawn at one
// pixel a unit and stretched by their layouts, which keeps the atlas page small.

#include "data/src/sprites/draw/ImageDrawing.h"

#include <algorithm>
#include <cmath>

namespace zor::art {
namespace {

constexpr float Pi = 3.14159265f;

std::function<bool(float, float)> everywhere() {
    return [](float, float) { return true; };
}

std::function<bool(float, float)> disc(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) <= radius; };
}

// A flat icon of `size` pixels: a dark round badge behind the shape, so that every icon
// reads on bright and dark ground alike.
RgbaImage icon(int size, const std::function<bool(float, float)>& shape, Rgba colour) {
    const float s = static_cast<float>(size);
    return draw(size, size, everywhere(), [=](float x, float y) {
        if (shape(x / s, y / s)) {
            const float shade = 1.0f - 0.3f * y / s;
            return Rgba{colour.r * shade, colour.g * shade, colour.b * shade, 1.0f};
        }
        const float d = std::hypot(x / s - 0.5f, y / s - 0.5f);
        return Rgba{0.08f, 0.07f, 0.06f, d < 0.48f ? 0.55f : 0.0f};
    });
}

bool inBox(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }

// Distance from (x, y) to the segment a-b.
float segmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

bool star(float x, float y, float cx, float cy, float outer, float inner) {
    const float angle = std::atan2(y - cy, x - cx);
    const float wave = 0.5f + 0.5f * std::cos(5.0f * (angle + Pi / 2.0f));
    return std::hypot(x - cx, y - cy) <= inner + (outer - inner) * wave * wave;
}

void drawBars(const ImageSaver& save) {
    // Fill of a bar, 80 x 6 units: a bright band over a darker base.
    save("hud_bar_fill", draw(240, 18, everywhere(), [](float, float y) {
             const float v = 1.0f - 0.45f * std::abs(y - 6.0f) / 12.0f;
             return Rgba{v, v, v, 1.0f};
         }));
    // Sunken groove behind a bar, 82 x 8 units.
    save("hud_bar_back", draw(246, 24, roundedRect(246, 24, 6),
                              framed(246, 24, 3, {0.06f, 0.05f, 0.05f, 0.85f}, {0.62f, 0.55f, 0.42f, 1.0f})));
    // Glow along the fill, 80 x 10 units, and its round ends, 4 x 10 units.
    save("hud_glow_band", draw(240, 30, everywhere(), [](float, float y) {
             const float d = std::abs(y - 15.0f) / 15.0f;
             return Rgba{1.0f, 1.0f, 1.0f, std::max(0.0f, 1.0f - d * d) * 0.8f};
         }));
    save("hud_glow_cap", draw(12, 30, everywhere(), [](float x, float y) {
             const float d = std::hypot((x - 6.0f) / 6.0f, (y - 15.0f) / 15.0f);
             return Rgba{1.0f, 1.0f, 1.0f, std::max(0.0f, 1.0f - d) * 0.8f};
         }));
}

void drawBarIcons(const ImageSaver& save) {
    // 10 x 10 units each.
    save("hud_icon_health", icon(30, [](float x, float y) {
             const bool lobes = std::hypot(x - 0.33f, y - 0.38f) < 0.19f || std::hypot(x - 0.67f, y - 0.38f) < 0.19f;
             const bool point = y >= 0.38f && y <= 0.85f && std::abs(x - 0.5f) <= (0.85f - y) * 1.02f;
             return lobes || point;
         }, {0.95f, 0.22f, 0.16f, 1.0f}));
    save("hud_icon_water", icon(30, [](float x, float y) {
             const bool bowl = std::hypot(x - 0.5f, y - 0.6f) < 0.25f;
             const bool tip = y >= 0.12f && y <= 0.6f && std::abs(x - 0.5f) <= (y - 0.12f) * 0.52f;
             return bowl || tip;
         }, {0.2f, 0.7f, 1.0f, 1.0f}));
    save("hud_icon_light", icon(30, [](float x, float y) {
             const bool flame = std::hypot((x - 0.5f) / 0.7f, y - 0.5f) < 0.24f ||
                                (y > 0.12f && y < 0.5f && std::abs(x - 0.5f) < (y - 0.12f) * 0.45f);
             return flame || inBox(x, y, 0.34f, 0.76f, 0.66f, 0.86f);
         }, {1.0f, 0.72f, 0.18f, 1.0f}));
}

void drawGear(const ImageSaver& save) {
    // Slot frame of the weapon and the tool, 22 x 22 units.
    save("hud_gear_slot", draw(66, 66, roundedRect(66, 66, 9),
                               framed(66, 66, 3, {0.10f, 0.09f, 0.08f, 0.7f}, {0.62f, 0.55f, 0.42f, 1.0f})));
    // A red bar across a tool that cannot be used here.
    save("hud_gear_disabled", draw(66, 66, [](float x, float y) {
             return segmentDistance(x, y, 10, 10, 56, 56) < 5.0f || segmentDistance(x, y, 56, 10, 10, 56) < 5.0f;
         }, [](float, float) { return Rgba{0.9f, 0.12f, 0.1f, 0.9f}; }));
    // Weapon and tool icons, 20 x 20 units.
    const Rgba steel{0.78f, 0.8f, 0.84f, 1.0f}, brass{0.9f, 0.68f, 0.28f, 1.0f}, wood{0.66f, 0.45f, 0.24f, 1.0f};
    save("icon_fists", icon(60, [](float x, float y) {
             return inBox(x, y, 0.28f, 0.35f, 0.72f, 0.7f) || disc(0.3f, 0.42f, 0.1f)(x, y) ||
                    inBox(x, y, 0.36f, 0.7f, 0.64f, 0.82f);
         }, {0.92f, 0.74f, 0.58f, 1.0f}));
    save("icon_pickaxe", icon(60, [](float x, float y) {
             const bool head = std::abs(std::hypot(x - 0.5f, y - 0.62f) - 0.38f) < 0.05f && y < 0.42f;
             return head || segmentDistance(x, y, 0.5f, 0.25f, 0.5f, 0.88f) < 0.05f;
         }, steel));
    save("icon_drill", icon(60, [](float x, float y) {
             const bool bit = x > 0.45f && x < 0.88f && std::abs(y - 0.5f) < (0.88f - x) * 0.45f;
             return bit || inBox(x, y, 0.14f, 0.34f, 0.46f, 0.66f);
         }, brass));
    save("icon_punch", icon(60, [](float x, float y) {
             return inBox(x, y, 0.2f, 0.3f, 0.66f, 0.7f) || (x > 0.66f && std::abs(y - 0.5f) < 0.06f && x < 0.88f);
         }, steel));
    save("icon_sling", icon(60, [](float x, float y) {
             return segmentDistance(x, y, 0.5f, 0.88f, 0.5f, 0.55f) < 0.05f ||
                    segmentDistance(x, y, 0.5f, 0.55f, 0.28f, 0.18f) < 0.05f ||
                    segmentDistance(x, y, 0.5f, 0.55f, 0.72f, 0.18f) < 0.05f;
         }, wood));
    save("icon_lamp", icon(60, [](float x, float y) {
             return disc(0.5f, 0.55f, 0.22f)(x, y) || inBox(x, y, 0.4f, 0.16f, 0.6f, 0.34f);
         }, {1.0f, 0.8f, 0.3f, 1.0f}));
    save("icon_ladder", icon(60, [](float x, float y) {
             const bool rails = std::abs(x - 0.3f) < 0.045f || std::abs(x - 0.7f) < 0.045f;
             const bool rung = x > 0.3f && x < 0.7f && std::fmod(y + 0.05f, 0.2f) < 0.06f;
             return (rails || rung) && y > 0.12f && y < 0.88f;
         }, wood));
    save("icon_jump_plate", icon(60, [](float x, float y) {
             const bool plate = inBox(x, y, 0.18f, 0.7f, 0.82f, 0.8f);
             const bool arrow = y > 0.2f && y < 0.62f && std::abs(x - 0.5f) < std::min((y - 0.2f) * 0.9f, 0.3f) &&
                                (y < 0.42f || std::abs(x - 0.5f) < 0.08f);
             return plate || arrow;
         }, {0.45f, 0.9f, 0.5f, 1.0f}));
    save("icon_teleporter", icon(60, [](float x, float y) {
             const float r = std::hypot(x - 0.5f, y - 0.5f);
             return std::abs(r - 0.32f) < 0.05f || std::abs(r - 0.16f) < 0.05f;
         }, {0.7f, 0.5f, 1.0f, 1.0f}));
    save("icon_dynamite", icon(60, [](float x, float y) {
             return inBox(x, y, 0.3f, 0.38f, 0.7f, 0.84f) || segmentDistance(x, y, 0.5f, 0.38f, 0.64f, 0.16f) < 0.03f;
         }, {0.9f, 0.25f, 0.2f, 1.0f}));
}

void drawPanels(const ImageSaver& save) {
    // Talk box and banner plates, one pixel a unit (the layouts stretch them three times).
    save("hud_plate", draw(128, 32, roundedRect(128, 32, 5),
                           framed(128, 32, 1.2f, {0.11f, 0.1f, 0.12f, 0.9f}, {0.74f, 0.62f, 0.4f, 1.0f})));
    // The read-more arrow, 6 x 4 units.
    save("hud_readmore", draw(18, 12, [](float x, float y) { return std::abs(x - 9.0f) < (12.0f - y) * 0.75f; },
                              [](float, float) { return Rgba{1.0f, 0.85f, 0.45f, 1.0f}; }));
    // The edge of the experience bar, 86 x 10 units.
    save("hud_exp_frame", draw(258, 30, roundedRect(258, 30, 8),
                               framed(258, 30, 3, {0.05f, 0.05f, 0.07f, 0.8f}, {0.86f, 0.72f, 0.36f, 1.0f})));
}

void drawEffects(const ImageSaver& save) {
    // A four-ray twinkle for pickups, 10 x 10 units, and a gold star for a new level, 16 x 16.
    save("fx_twinkle", draw(30, 30, [](float x, float y) {
             const float dx = std::abs(x - 15.0f), dy = std::abs(y - 15.0f);
             return dx * dy < 10.0f && dx + dy < 15.0f;
         }, [](float x, float y) {
             const float d = std::hypot(x - 15.0f, y - 15.0f) / 15.0f;
             return Rgba{1.0f, 1.0f, 0.8f + 0.2f * (1.0f - d), 1.0f};
         }));
    save("fx_star", draw(48, 48, [](float x, float y) { return star(x, y, 24.0f, 24.0f, 23.0f, 10.0f); },
                         [](float x, float y) {
                             const float d = std::hypot(x - 24.0f, y - 24.0f) / 24.0f;
                             return Rgba{1.0f, 0.85f - 0.3f * d, 0.3f, 1.0f};
                         }));
}

void drawHudImages(const ImageSaver& save) {
    drawBars(save);
    drawBarIcons(save);
    drawGear(save);
    drawPanels(save);
    drawEffects(save);
}

const ImageFamilyRegistration registration("hud", &drawHudImages);

} // namespace
} // namespace zor::art
