// The shop: its panel, the list rows with their highlights, prices, lock and "new" badge,
// the page dots, the scroll bar and the upgrade icons. Large flat pieces are drawn at one
// pixel a unit and scaled up three times by their sprites; small ones at three pixels a unit.

#include "data/src/sprites/draw/ImageDrawing.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace zor::art {
namespace {

constexpr float Pi = 3.14159265f;

bool inCircle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) <= r; }

// Distance from (x, y) to the segment a-b.
float segmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

bool onSegment(float x, float y, float ax, float ay, float bx, float by, float width) {
    return segmentDistance(x, y, ax, ay, bx, by) <= width / 2.0f;
}

Rgba shaded(Rgba c, float y, float height) {
    const float shade = 1.1f - 0.3f * y / height;
    return {c.r * shade, c.g * shade, c.b * shade, c.a};
}

void drawPanelAndRows(const ImageSaver& save) {
    // Shop panel, 300 x 180 units at a pixel a unit, between the talk box and the inventory
    // bar's plate; opaque, as it stands over the bar's money counters, which must not show
    // through it.
    save("shop_panel", draw(300, 180, roundedRect(300, 180, 8),
                            framed(300, 180, 2, {0.13f, 0.15f, 0.19f, 1.0f}, {0.62f, 0.50f, 0.30f, 1.0f})));
    // List rows, 204 x 33 units: the plain row and its selected, refused and owned fills.
    const auto row = [&](const char* name, Rgba fill, Rgba edge) {
        save(name, draw(204, 33, roundedRect(204, 33, 4), framed(204, 33, 1, fill, edge)));
    };
    row("shop_row", {0.20f, 0.23f, 0.28f, 0.95f}, {0.33f, 0.36f, 0.42f, 1.0f});
    row("shop_row_brown", {0.47f, 0.33f, 0.16f, 0.95f}, {0.85f, 0.66f, 0.34f, 1.0f});
    row("shop_row_red", {0.45f, 0.14f, 0.12f, 0.95f}, {0.85f, 0.35f, 0.30f, 1.0f});
    row("shop_row_green", {0.15f, 0.36f, 0.18f, 0.95f}, {0.40f, 0.72f, 0.40f, 1.0f});
    // The frame around a row's icon, 33 x 33 units: a ring only, the icon shows through.
    save("shop_icon_slot", draw(33, 33, [](float x, float y) {
             return roundedRect(33, 33, 4)(x, y) && !(x > 2 && y > 2 && x < 31 && y < 31);
         }, [](float, float) { return Rgba{0.62f, 0.50f, 0.30f, 1.0f}; }));
    // The outline of the selected row, 242 x 35 units.
    save("shop_selection", draw(242, 35, [](float x, float y) {
             return roundedRect(242, 35, 5)(x, y) && !(x > 1.5f && y > 1.5f && x < 240.5f && y < 33.5f);
         }, [](float, float) { return Rgba{1.0f, 0.85f, 0.45f, 1.0f}; }));
    // Scroll bar track 4 x 132 units, and its knob 6 x 16 units.
    save("shop_scroll_track", draw(4, 132, roundedRect(4, 132, 2), [](float, float) {
             return Rgba{0.33f, 0.36f, 0.42f, 0.9f};
         }));
    save("shop_scroll_knob", draw(18, 48, roundedRect(18, 48, 8), [](float, float y) {
             return shaded({0.85f, 0.66f, 0.34f, 1.0f}, y, 48);
         }));
}

void drawSmallPieces(const ImageSaver& save) {
    // Coin and orb, 8 x 8 units.
    save("shop_coin", draw(24, 24, [](float x, float y) { return inCircle(x, y, 12, 12, 11.5f); },
                           [](float x, float y) {
                               const bool rim = !inCircle(x, y, 12, 12, 9.0f);
                               return rim ? Rgba{0.70f, 0.50f, 0.12f, 1.0f} : shaded({1.0f, 0.82f, 0.30f, 1.0f}, y, 24);
                           }));
    save("shop_orb", draw(24, 24, [](float x, float y) { return inCircle(x, y, 12, 12, 11.5f); },
                          [](float x, float y) {
                              const float glint = inCircle(x, y, 8, 8, 3.5f) ? 0.45f : 0.0f;
                              return Rgba{0.35f + glint, 0.55f + glint, 1.0f, 1.0f};
                          }));
    // Padlock, 12 x 14 units.
    save("shop_lock", draw(36, 42, [](float x, float y) {
             const bool shackle = y < 20 && !inCircle(x, y, 18, 16, 7.0f) && inCircle(x, y, 18, 16, 12.0f) && y < 17;
             const bool sides = y >= 14 && y < 20 && ((x > 6 && x < 11) || (x > 25 && x < 30));
             const bool body = y >= 18 && roundedRect(36, 24, 4)(x, y - 18);
             return shackle || sides || body;
         }, [](float x, float y) {
             const bool keyhole = y > 24 && y < 36 && std::fabs(x - 18) < (y < 30 ? 3.0f : 1.5f);
             return keyhole ? Rgba{0.15f, 0.12f, 0.10f, 1.0f} : shaded({0.88f, 0.86f, 0.80f, 1.0f}, y, 42);
         }));
    // "New" badge, 10 x 10 units: an orange star.
    save("shop_new_badge", draw(30, 30, [](float x, float y) {
             const float angle = std::atan2(y - 15, x - 15);
             const float radius = 9.0f + 5.5f * std::cos(5.0f * angle);
             return std::hypot(x - 15, y - 15) <= radius;
         }, [](float, float y) { return shaded({1.0f, 0.55f, 0.12f, 1.0f}, y, 30); }));
    // Page dot, 6 x 6 units.
    save("shop_page_dot", draw(18, 18, [](float x, float y) { return inCircle(x, y, 9, 9, 8.5f); },
                               [](float, float) { return Rgba{1.0f, 0.92f, 0.75f, 1.0f}; }));
    // The hint that new goods wait on a later page: a double chevron, 16 x 12 units.
    save("shop_new_glow", draw(48, 36, [](float x, float y) {
             return onSegment(x, y, 6, 6, 20, 18, 6) || onSegment(x, y, 20, 18, 6, 30, 6) ||
                    onSegment(x, y, 24, 6, 38, 18, 6) || onSegment(x, y, 38, 18, 24, 30, 6);
         }, [](float, float) { return Rgba{1.0f, 0.62f, 0.18f, 1.0f}; }));
}

// Upgrade icons, 27 x 27 units: a symbol on a coloured tile.
struct Icon {
    const char* name;
    Rgba tile;
    std::function<bool(float, float)> symbol;
};

void drawIcons(const ImageSaver& save) {
    const Rgba ink{0.97f, 0.95f, 0.88f, 1.0f};
    const std::vector<Icon> icons = {
        {"item_health", {0.62f, 0.14f, 0.16f, 1.0f},
         [](float x, float y) { return (std::fabs(x - 40.5f) < 8 && std::fabs(y - 40.5f) < 24) ||
                                       (std::fabs(y - 40.5f) < 8 && std::fabs(x - 40.5f) < 24); }},
        {"up_pickaxe", {0.42f, 0.32f, 0.22f, 1.0f},
         [](float x, float y) { return onSegment(x, y, 22, 62, 56, 26, 7) ||
                                       (std::fabs(std::hypot(x - 64, y - 64) - 44) < 4.5f && x + y < 118 && x > 22 && y > 22); }},
        {"up_drill", {0.30f, 0.34f, 0.42f, 1.0f},
         [](float x, float y) { return (x > 14 && x < 40 && std::fabs(y - 40.5f) < 13) ||
                                       (x >= 40 && x < 68 && std::fabs(y - 40.5f) < 13.0f * (68 - x) / 28.0f); }},
        {"up_punch", {0.50f, 0.30f, 0.20f, 1.0f},
         [](float x, float y) { return roundedRect(40, 30, 8)(x - 20, y - 22) || (x > 24 && x < 56 && y > 50 && y < 62); }},
        {"up_armor", {0.28f, 0.38f, 0.30f, 1.0f},
         [](float x, float y) { return y > 16 && y < 66 && std::fabs(x - 40.5f) < (y < 44 ? 24.0f : 24.0f * (66 - y) / 22.0f); }},
        {"up_boots", {0.36f, 0.30f, 0.44f, 1.0f},
         [](float x, float y) { return (x > 28 && x < 46 && y > 14 && y < 58) || roundedRect(46, 14, 5)(x - 22, y - 50); }},
        {"up_charge_jump", {0.20f, 0.40f, 0.48f, 1.0f},
         [](float x, float y) { return (std::fabs(x - 40.5f) < 6 && y > 30 && y < 68) ||
                                       (y > 12 && y <= 34 && std::fabs(x - 40.5f) < (y - 12) * 0.9f); }},
        {"up_double_jump", {0.22f, 0.36f, 0.52f, 1.0f},
         [](float x, float y) { return (y > 14 && y <= 36 && std::fabs(x - 40.5f) < (y - 14) * 0.9f && std::fabs(x - 40.5f) > (y - 14) * 0.9f - 8) ||
                                       (y > 38 && y <= 60 && std::fabs(x - 40.5f) < (y - 38) * 0.9f && std::fabs(x - 40.5f) > (y - 38) * 0.9f - 8); }},
        {"up_light", {0.46f, 0.38f, 0.14f, 1.0f},
         [](float x, float y) {
             const float angle = std::atan2(y - 40.5f, x - 40.5f);
             const float r = std::hypot(x - 40.5f, y - 40.5f);
             return r < 14 || (r > 19 && r < 30 && std::fmod(angle + 2 * Pi + Pi / 8, Pi / 4) < Pi / 10);
         }},
        {"up_pouch", {0.44f, 0.32f, 0.20f, 1.0f},
         [](float x, float y) { return inCircle(x, y, 40.5f, 48, 22) || (std::fabs(x - 40.5f) < 10 && y > 14 && y < 30); }},
        {"up_run", {0.48f, 0.26f, 0.30f, 1.0f},
         [](float x, float y) { return onSegment(x, y, 14, 26, 50, 26, 6) || onSegment(x, y, 8, 40, 44, 40, 6) ||
                                       onSegment(x, y, 14, 54, 50, 54, 6) || inCircle(x, y, 60, 40, 10); }},
        {"up_sling", {0.40f, 0.24f, 0.18f, 1.0f},
         [](float x, float y) { return onSegment(x, y, 40.5f, 70, 40.5f, 42, 7) || onSegment(x, y, 40.5f, 42, 22, 14, 7) ||
                                       onSegment(x, y, 40.5f, 42, 59, 14, 7); }},
        {"up_water", {0.16f, 0.32f, 0.52f, 1.0f},
         [](float x, float y) { return inCircle(x, y, 40.5f, 48, 17) || (y > 12 && y < 48 && std::fabs(x - 40.5f) < (y - 12) * 0.45f); }},
    };
    for (const Icon& icon : icons) {
        save(icon.name, draw(81, 81, roundedRect(81, 81, 10), [&](float x, float y) {
                 if (icon.symbol(x, y)) return ink;
                 const bool edge = x < 3 || y < 3 || x > 78 || y > 78;
                 const Rgba base = edge ? Rgba{icon.tile.r * 0.6f, icon.tile.g * 0.6f, icon.tile.b * 0.6f, 1.0f} : icon.tile;
                 return shaded(base, y, 81);
             }));
    }
}

void drawShopImages(const ImageSaver& save) {
    drawPanelAndRows(save);
    drawSmallPieces(save);
    drawIcons(save);
}

const ImageFamilyRegistration registration("shop", &drawShopImages);

} // namespace
} // namespace zor::art
