// The inventory bar and its small map: the bar's plate, the slot frames (locked, empty,
// used), the stack fill and single-item mark, the discard mark, the map's backing, the
// map markers (destination cursor and arrow, door, player, tier line, the tools' hit
// icons) and the map icons of the actors. Three pixels a unit.

#include "data/src/sprites/draw/ImageDrawing.h"

#include <algorithm>
#include <cmath>

namespace zor::art {
namespace {

std::function<bool(float, float)> everywhere() {
    return [](float, float) { return true; };
}

std::function<Rgba(float, float)> flat(Rgba colour) {
    return [=](float, float) { return colour; };
}

// A shape inside a square of `size` pixels, given in 0..1 coordinates, in one colour
// with a dark outline one sample wide so it reads on the map's pale ground.
RgbaImage mark(int size, const std::function<bool(float, float)>& shape, Rgba colour) {
    const float s = static_cast<float>(size);
    const float edge = 1.2f / s;
    return draw(size, size, everywhere(), [=](float x, float y) {
        const float u = x / s, v = y / s;
        if (shape(u, v)) return colour;
        for (const float du : {-edge, 0.0f, edge}) {
            for (const float dv : {-edge, 0.0f, edge}) {
                if (shape(u + du, v + dv)) return Rgba{0.08f, 0.06f, 0.05f, 1.0f};
            }
        }
        return Rgba{0.0f, 0.0f, 0.0f, 0.0f};
    });
}

bool inBox(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }

bool nearSegment(float x, float y, float ax, float ay, float bx, float by, float width) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width;
}

void drawBar(const ImageSaver& save) {
    // The plate under the slots, 66 x 12 units, stretched by the layout.
    save("inv_panel", draw(198, 36, roundedRect(198, 36, 8),
                           framed(198, 36, 3, {0.10f, 0.08f, 0.07f, 0.78f}, {0.55f, 0.45f, 0.30f, 0.95f})));
    // Slot frames, 24 x 24 units, stretched by the layout.
    save("inv_slot_empty", draw(72, 72, roundedRect(72, 72, 9),
                                framed(72, 72, 4, {0.16f, 0.13f, 0.11f, 0.85f}, {0.62f, 0.52f, 0.36f, 1.0f})));
    save("inv_slot_used", draw(72, 72, roundedRect(72, 72, 9),
                               framed(72, 72, 4, {0.30f, 0.24f, 0.17f, 0.9f}, {0.86f, 0.72f, 0.42f, 1.0f})));
    const auto lockedFrame = framed(72, 72, 4, {0.07f, 0.06f, 0.06f, 0.7f}, {0.30f, 0.27f, 0.24f, 0.9f});
    save("inv_slot_locked", draw(72, 72, roundedRect(72, 72, 9), [=](float x, float y) {
             // A padlock in the middle: a shackle over a body.
             const float d = std::hypot(x - 36.0f, y - 31.0f);
             const bool shackle = y < 33.0f && d > 6.0f && d < 10.0f;
             const bool body = inBox(x, y, 25.0f, 32.0f, 47.0f, 49.0f);
             if (shackle || body) return Rgba{0.42f, 0.38f, 0.34f, 1.0f};
             return lockedFrame(x, y);
         }));
    // The selection ring round a slot, 26 x 26 units.
    save("inv_slot_select", draw(78, 78, everywhere(), [](float x, float y) {
             const float dx = std::max(std::abs(x - 39.0f) - 29.0f, 0.0f);
             const float dy = std::max(std::abs(y - 39.0f) - 29.0f, 0.0f);
             const float d = std::hypot(dx, dy);
             return Rgba{1.0f, 0.86f, 0.45f, d > 4.0f && d < 9.0f ? 1.0f : 0.0f};
         }));
    // The stack fill, 18 x 2 units, white for the layout to tint, and its groove.
    save("inv_fill", draw(54, 6, everywhere(), flat({1.0f, 1.0f, 1.0f, 1.0f})));
    save("inv_fill_back", draw(54, 6, everywhere(), flat({0.05f, 0.04f, 0.04f, 0.8f})));
    // The mark of a single item, 3 x 3 units.
    save("inv_single", draw(9, 9, [](float x, float y) { return std::hypot(x - 4.5f, y - 4.5f) <= 4.2f; },
                            flat({1.0f, 0.86f, 0.45f, 1.0f})));
    // Beside the cash and the orbs, 5 x 5 units.
    save("inv_coin", mark(15, [](float u, float v) { return std::hypot(u - 0.5f, v - 0.5f) < 0.36f; },
                          {1.0f, 0.8f, 0.25f, 1.0f}));
    save("inv_orb", mark(15, [](float u, float v) { return std::hypot(u - 0.5f, v - 0.5f) < 0.36f; },
                         {0.45f, 0.8f, 1.0f, 1.0f}));
    // Beside the haul's worth, 7 x 7 units: a tied sack.
    save("inv_haul", mark(21, [](float u, float v) {
             return std::hypot(u - 0.5f, (v - 0.64f) * 1.15f) < 0.3f || inBox(u, v, 0.4f, 0.16f, 0.6f, 0.36f);
         }, {0.78f, 0.6f, 0.36f, 1.0f}));
    // The discard mark, 10 x 10 units: a bin.
    save("inv_discard", mark(30, [](float u, float v) {
             const bool lid = inBox(u, v, 0.2f, 0.18f, 0.8f, 0.26f) || inBox(u, v, 0.42f, 0.1f, 0.58f, 0.18f);
             const bool bin = inBox(u, v, 0.27f, 0.3f, 0.73f, 0.88f) &&
                              !(inBox(u, v, 0.36f, 0.38f, 0.42f, 0.8f) || inBox(u, v, 0.58f, 0.38f, 0.64f, 0.8f));
             return lid || bin;
         }, {0.92f, 0.4f, 0.3f, 1.0f}));
    // Under the map, 20 x 29 units, stretched three times.
    save("map_back", draw(60, 87, roundedRect(60, 87, 6),
                          framed(60, 87, 2, {0.05f, 0.04f, 0.05f, 0.7f}, {0.55f, 0.45f, 0.30f, 0.9f})));
}

void drawMapMarkers(const ImageSaver& save) {
    // Destination: a ring at the place, 8 x 8 units, and an arrow pointing along +x.
    save("map_cursor", mark(24, [](float u, float v) {
             const float d = std::hypot(u - 0.5f, v - 0.5f);
             return (d > 0.26f && d < 0.42f) || d < 0.1f;
         }, {1.0f, 0.3f, 0.2f, 1.0f}));
    save("map_arrow", mark(24, [](float u, float v) {
             return u > 0.12f && u < 0.9f && std::abs(v - 0.5f) < (0.9f - u) * 0.55f;
         }, {1.0f, 0.3f, 0.2f, 1.0f}));
    // A door, 4 x 5 units.
    save("map_door", draw(12, 15, everywhere(), [](float x, float y) {
             const bool arch = inBox(x, y, 1.0f, 3.0f, 11.0f, 15.0f) || std::hypot(x - 6.0f, y - 4.0f) <= 5.0f;
             const bool inner = inBox(x, y, 3.0f, 5.0f, 9.0f, 15.0f) || std::hypot(x - 6.0f, y - 5.0f) <= 3.0f;
             if (!arch) return Rgba{0.0f, 0.0f, 0.0f, 0.0f};
             return inner ? Rgba{0.35f, 0.2f, 0.1f, 1.0f} : Rgba{0.1f, 0.07f, 0.05f, 1.0f};
         }));
    // The player, 5 x 5 units, facing right.
    save("map_player", mark(15, [](float u, float v) {
             return std::hypot(u - 0.42f, v - 0.5f) < 0.3f || (u > 0.5f && u < 0.92f && std::abs(v - 0.5f) < (0.92f - u) * 0.7f);
         }, {0.3f, 0.85f, 1.0f, 1.0f}));
    // One dash of a tier line, 4 x 1 units.
    save("map_tileborder", draw(12, 3, everywhere(), [](float x, float) {
             return Rgba{0.95f, 0.55f, 0.2f, x < 8.0f ? 0.95f : 0.0f};
         }));
    // The tools beside a tier's hit count, 5 x 5 units.
    save("map_hits_axe", mark(15, [](float u, float v) {
             return nearSegment(u, v, 0.2f, 0.85f, 0.75f, 0.3f, 0.07f) || (std::hypot(u - 0.7f, v - 0.3f) < 0.28f && u + v < 1.05f && v < 0.4f);
         }, {0.85f, 0.85f, 0.9f, 1.0f}));
    save("map_hits_drill", mark(15, [](float u, float v) {
             return inBox(u, v, 0.1f, 0.35f, 0.45f, 0.65f) || (u >= 0.45f && u < 0.92f && std::abs(v - 0.5f) < (0.92f - u) * 0.4f);
         }, {0.85f, 0.85f, 0.9f, 1.0f}));
    save("map_hits_punch", mark(15, [](float u, float v) {
             return inBox(u, v, 0.22f, 0.3f, 0.78f, 0.75f) || std::hypot(u - 0.5f, v - 0.3f) < 0.22f;
         }, {0.85f, 0.85f, 0.9f, 1.0f}));
}

void drawMapIcons(const ImageSaver& save) {
    // 4 x 4 units each.
    save("map_enemy", mark(12, [](float u, float v) { return std::hypot(u - 0.5f, v - 0.5f) < 0.32f; },
                           {0.95f, 0.2f, 0.2f, 1.0f}));
    save("map_lamp", mark(12, [](float u, float v) {
             return std::hypot(u - 0.5f, v - 0.45f) < 0.25f || inBox(u, v, 0.4f, 0.65f, 0.6f, 0.85f);
         }, {1.0f, 0.85f, 0.3f, 1.0f}));
    save("map_ladder", mark(12, [](float u, float v) {
             const bool rails = std::abs(u - 0.28f) < 0.07f || std::abs(u - 0.72f) < 0.07f;
             const bool rungs = u > 0.28f && u < 0.72f && std::fmod(v, 0.33f) < 0.09f;
             return v > 0.1f && v < 0.9f && (rails || rungs);
         }, {0.8f, 0.6f, 0.35f, 1.0f}));
    save("map_teleporter", mark(12, [](float u, float v) {
             const float d = std::hypot(u - 0.5f, v - 0.5f);
             return (d > 0.2f && d < 0.36f) || d < 0.08f;
         }, {0.6f, 0.4f, 1.0f, 1.0f}));
}

void drawInventory(const ImageSaver& save) {
    drawBar(save);
    drawMapMarkers(save);
    drawMapIcons(save);
}

const ImageFamilyRegistration registration("inventory", &drawInventory);

} // namespace
} // namespace zor::art
