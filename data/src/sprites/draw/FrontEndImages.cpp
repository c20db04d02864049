// The front end's pictures: the desert skies, dunes and mesas of the title and intro
// scenes, the mine headframe, the traveller, the two title logos, the save-slot face and
// the statistics stars.

#include "data/src/sprites/draw/ImageDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zor::art {
namespace {

constexpr float Pi = 3.14159265f;

Rgba mix(const Rgba& a, const Rgba& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A vertical gradient through evenly spaced colours.
std::function<Rgba(float, float)> gradient(float height, std::vector<Rgba> stops) {
    return [height, stops](float, float y) {
        const float at = std::clamp(y / height, 0.0f, 1.0f) * float(stops.size() - 1);
        const std::size_t i = std::min(std::size_t(at), stops.size() - 2);
        return mix(stops[i], stops[i + 1], at - float(i));
    };
}

auto everywhere() {
    return [](float, float) { return true; };
}

// A ridge line: the area below `top(x)`.
std::function<bool(float, float)> below(std::function<float(float)> top) {
    return [top](float x, float y) { return y >= top(x); };
}

// Glyphs as rows of "#" cells; the logos are set from them.
struct Glyph {
    const char* rows[7];
};

float boxDistance(float x, float y, float left, float top, float size) {
    const float dx = std::max({left - x, x - (left + size), 0.0f});
    const float dy = std::max({top - y, y - (top + size), 0.0f});
    return std::sqrt(dx * dx + dy * dy);
}

// Chunky block letters: gold cells with a dark rim, like letters cut in brass plate.
RgbaImage drawLogo(const std::vector<Glyph>& glyphs, int columns, float cell) {
    const float outline = cell * 0.35f;
    const float margin = outline + 2.0f;
    std::vector<std::pair<float, float>> cells;
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < columns; ++column) {
                const char* line = glyphs[g].rows[row];
                if (column < int(std::char_traits<char>::length(line)) && line[column] == '#')
                    cells.emplace_back(margin + (float(g) * float(columns + 1) + float(column)) * cell,
                                       margin + float(row) * cell);
            }
        }
    }
    const int width = int(2.0f * margin + (float(glyphs.size()) * float(columns + 1) - 1.0f) * cell);
    const int height = int(2.0f * margin + 7.0f * cell);
    const auto distance = [cells, cell](float x, float y) {
        float nearest = 1e9f;
        for (const auto& [left, top] : cells) nearest = std::min(nearest, boxDistance(x, y, left, top, cell));
        return nearest;
    };
    const float textTop = margin, textHeight = 7.0f * cell;
    return draw(width, height, [=](float x, float y) { return distance(x, y) <= outline; },
                [=](float x, float y) {
                    if (distance(x, y) > 0.0f) return Rgba{0.16f, 0.08f, 0.03f, 1.0f};
                    const float t = (y - textTop) / textHeight;
                    const Rgba gold = t < 0.45f ? mix(Rgba{1.0f, 0.93f, 0.62f, 1.0f}, Rgba{0.98f, 0.74f, 0.25f, 1.0f}, t / 0.45f)
                                                : mix(Rgba{0.86f, 0.52f, 0.14f, 1.0f}, Rgba{0.62f, 0.30f, 0.08f, 1.0f},
                                                      (t - 0.45f) / 0.55f);
                    return gold;
                });
}

std::function<bool(float, float)> starShape(float size, float inner) {
    return [=](float x, float y) {
        const float cx = size / 2.0f, cy = size / 2.0f + size * 0.04f;
        const float dx = x - cx, dy = y - cy;
        const float radius = std::hypot(dx, dy);
        float angle = std::atan2(dy, dx) + Pi / 2.0f;
        const float sector = 2.0f * Pi / 5.0f;
        angle = std::fmod(angle + 4.0f * Pi, sector) - sector / 2.0f;
        const float outer = size * 0.48f;
        // From a point (angle 0) in to the notch between two points.
        const float t = std::fabs(angle) / (sector / 2.0f);
        return radius <= outer * (1.0f - t) + outer * inner * t;
    };
}

RgbaImage drawStar(Rgba light, Rgba dark) {
    const float size = 54.0f;
    return draw(54, 54, starShape(size, 0.45f), [=](float x, float y) {
        const float shine = std::clamp(1.0f - std::hypot(x - 20.0f, y - 16.0f) / 36.0f, 0.0f, 1.0f);
        return mix(dark, light, shine);
    });
}

// A halo around a plate that leaves `reach` pixels of the image free on every side:
// `colour` at full strength up to the plate's edge, so the ring that shows round the plate
// is bright where it meets it, fading to nothing at the rounded outer edge; its alpha is
// the strength.
RgbaImage drawHalo(int width, int height, float reach, Rgba colour) {
    const float halfWidth = width / 2.0f, halfHeight = height / 2.0f;
    return draw(width, height, roundedRect(static_cast<float>(width), static_cast<float>(height), 40),
                [=](float x, float y) {
                    const float outX = std::fabs(x - halfWidth) - (halfWidth - reach);
                    const float outY = std::fabs(y - halfHeight) - (halfHeight - reach);
                    const float t = std::clamp(std::max(outX, outY) / reach, 0.0f, 1.0f);
                    return Rgba{colour.r, colour.g, colour.b, (1.0f - t) * colour.a};
                });
}

void drawFrontEndImages(const ImageSaver& save) {
    // Skies: tall thin gradients, stretched by the scenes.
    save("fe_sky_night", draw(8, 192, everywhere(),
                              gradient(192, {{0.03f, 0.04f, 0.12f, 1}, {0.10f, 0.09f, 0.26f, 1}, {0.36f, 0.18f, 0.34f, 1},
                                             {0.85f, 0.42f, 0.24f, 1}})));
    save("fe_sky_dawn", draw(8, 192, everywhere(),
                             gradient(192, {{0.14f, 0.20f, 0.42f, 1}, {0.52f, 0.44f, 0.62f, 1}, {0.98f, 0.66f, 0.42f, 1},
                                            {1.0f, 0.86f, 0.56f, 1}})));
    // A low sun with a wide soft halo.
    save("fe_sun", draw(120, 120, everywhere(), [](float x, float y) {
             const float r = std::hypot(x - 60.0f, y - 60.0f);
             if (r < 24.0f) return Rgba{1.0f, 0.92f, 0.66f, 1.0f};
             const float glow = std::clamp(1.0f - (r - 24.0f) / 36.0f, 0.0f, 1.0f);
             return Rgba{1.0f, 0.72f, 0.38f, glow * glow * 0.8f};
         }));
    // Stars scattered by a fixed generator.
    {
        RgbaImage stars(240, 120);
        std::uint32_t seed = 12345u;
        for (int i = 0; i < 90; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const int x = int(seed >> 8) % 240;
            seed = seed * 1664525u + 1013904223u;
            const int y = int(seed >> 8) % 120;
            seed = seed * 1664525u + 1013904223u;
            const std::uint8_t level = std::uint8_t(120 + (seed >> 24) % 136);
            std::uint8_t* pixel = stars.at(x, y);
            pixel[0] = pixel[1] = level;
            pixel[2] = 255;
            pixel[3] = level;
        }
        save("fe_stars", stars);
    }
    // Far mesas: flat-topped tables with steep sides.
    save("fe_mesas", draw(480, 120, below([](float x) {
                              const float u = x / 480.0f;
                              float top = 96.0f;
                              if (u > 0.05f && u < 0.30f) top = 40.0f + 30.0f * std::pow(std::fabs(u - 0.175f) / 0.125f, 6.0f);
                              if (u > 0.52f && u < 0.68f) top = std::min(top, 58.0f + 38.0f * std::pow(std::fabs(u - 0.60f) / 0.08f, 6.0f));
                              if (u > 0.78f && u < 0.98f) top = std::min(top, 30.0f + 66.0f * std::pow(std::fabs(u - 0.88f) / 0.10f, 4.0f));
                              return std::min(top, 96.0f) + 4.0f * std::sin(x * 0.3f) * 0.2f;
                          }),
                          gradient(120, {{0.36f, 0.20f, 0.26f, 1}, {0.22f, 0.13f, 0.20f, 1}})));
    // Dunes, far and near: long soft swells.
    save("fe_dunes_far", draw(480, 96, below([](float x) {
                                  return 36.0f + 14.0f * std::sin(x * 0.013f + 0.6f) + 8.0f * std::sin(x * 0.031f);
                              }),
                              gradient(96, {{0.78f, 0.48f, 0.30f, 1}, {0.50f, 0.28f, 0.20f, 1}})));
    save("fe_dunes_near", draw(480, 108, below([](float x) {
                                   return 30.0f + 18.0f * std::sin(x * 0.010f + 2.0f) + 6.0f * std::sin(x * 0.043f + 1.0f);
                               }),
                               gradient(108, {{0.55f, 0.30f, 0.18f, 1}, {0.24f, 0.12f, 0.09f, 1}})));
    // The mine's headframe: two legs, braces and the winding wheel.
    save("fe_headframe", draw(120, 180,
                              [](float x, float y) {
                                  const auto near = [&](float ax, float ay, float bx, float by, float width) {
                                      const float vx = bx - ax, vy = by - ay;
                                      const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
                                      return std::hypot(x - ax - t * vx, y - ay - t * vy) <= width;
                                  };
                                  const float ring = std::hypot(x - 60.0f, y - 26.0f);
                                  return (ring >= 15.0f && ring <= 20.0f) || near(60, 26, 60, 26, 4) ||
                                         near(22, 178, 56, 30, 4) || near(98, 178, 64, 30, 4) ||
                                         near(30, 140, 90, 140, 3) || near(38, 100, 82, 100, 3) ||
                                         near(46, 64, 74, 64, 3) || near(30, 140, 82, 100, 2.5f) ||
                                         near(90, 140, 38, 100, 2.5f) || near(8, 178, 112, 178, 4) ||
                                         near(60, 26, 116, 178, 1.5f);
                              },
                              [](float, float) { return Rgba{0.09f, 0.06f, 0.10f, 1.0f}; }));
    // Warm light spilling out of the mine mouth.
    save("fe_lamp_glow", draw(96, 96, everywhere(), [](float x, float y) {
             const float glow = std::clamp(1.0f - std::hypot(x - 48.0f, y - 48.0f) / 48.0f, 0.0f, 1.0f);
             return Rgba{1.0f, 0.70f, 0.30f, glow * glow * 0.9f};
         }));
    // A traveller with a pack and a lamp on a pole, seen from the side.
    save("fe_traveller", draw(42, 84,
                              [](float x, float y) {
                                  const bool head = std::hypot(x - 20.0f, y - 12.0f) <= 7.0f;
                                  const bool hat = y >= 3.0f && y <= 8.0f && x >= 10.0f && x <= 30.0f;
                                  const bool body = std::hypot((x - 20.0f) / 9.0f, (y - 38.0f) / 18.0f) <= 1.0f;
                                  const bool pack = x >= 4.0f && x <= 14.0f && y >= 22.0f && y <= 46.0f;
                                  const bool legs = (std::fabs(x - 16.0f - (y - 52.0f) * 0.2f) <= 3.0f ||
                                                     std::fabs(x - 24.0f + (y - 52.0f) * 0.2f) <= 3.0f) &&
                                                    y >= 52.0f && y <= 82.0f;
                                  const bool pole = std::fabs(x - 32.0f - (y - 40.0f) * -0.15f) <= 1.2f && y >= 10.0f && y <= 60.0f;
                                  const bool lamp = std::hypot(x - 36.0f, y - 12.0f) <= 4.0f;
                                  return head || hat || body || pack || legs || pole || lamp;
                              },
                              [](float x, float y) {
                                  if (std::hypot(x - 36.0f, y - 12.0f) <= 4.0f) return Rgba{1.0f, 0.86f, 0.46f, 1.0f};
                                  return Rgba{0.10f, 0.06f, 0.08f, 1.0f};
                              }));
    // Drifting sand: a faint horizontal streak.
    save("fe_dust", draw(120, 12, everywhere(), [](float x, float y) {
             const float across = 1.0f - std::fabs(y - 6.0f) / 6.0f;
             const float along = std::sin(Pi * x / 120.0f);
             return Rgba{1.0f, 0.85f, 0.62f, 0.35f * across * along};
         }));

    const std::vector<Glyph> latin = {
        {{"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},  // M
        {{".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},  // O
        {{"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},  // R
        {{"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},  // R
        {{".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},  // O
        {{"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},  // W
        {{"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},  // D
        {{"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},  // E
        {{"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},  // E
        {{"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},  // P
    };
    save("fe_logo_en", drawLogo(latin, 5, 9.0f));
    const std::vector<Glyph> kana = {
        {{"######", "..#...", "######", "..#...", "..#...", "..#..#", "...###"}},  // mo
        {{"......", "######", "#....#", "#....#", "#....#", "######", "......"}},  // ro
        {{"..#...", "######", "#....#", ".....#", "....#.", "...#..", ".##..."}},  // u
        {{"...#.#", ".###..", "......", "######", "..#...", ".#....", "#....."}},  // de
        {{"......", "......", "....#.", "...#..", "..##..", ".#.#..", "...#.."}},  // small i
        {{"......", "......", "......", "######", "......", "......", "......"}},  // long vowel
        {{"....##", "######", "....##", "....#.", "...#..", "..#...", "##...."}},  // pu
    };
    save("fe_logo_jp", drawLogo(kana, 6, 9.0f));

    // A save slot: a long slate plate with a brass rim (210 x 40 units) and its glow.
    save("fe_slot_face", draw(630, 120, roundedRect(630, 120, 15),
                              framed(630, 120, 5, {0.13f, 0.15f, 0.20f, 0.94f}, {0.62f, 0.50f, 0.30f, 1.0f})));
    save("fe_slot_glow", drawHalo(666, 156, 18.0f, {1.0f, 0.84f, 0.48f, 1.0f}));
    // The main menu's long brass buttons (130 x 22 units) and their halo.
    save("fe_menu_button_face", draw(390, 66, roundedRect(390, 66, 14),
                                     framed(390, 66, 4, {0.74f, 0.52f, 0.20f, 1.0f}, {0.38f, 0.23f, 0.08f, 1.0f})));
    save("fe_menu_button_glow", drawHalo(426, 102, 18.0f, {1.0f, 0.86f, 0.52f, 0.85f}));
    // A wide, dark reading plate for the credits and the statistics.
    save("fe_plate", draw(300, 300, roundedRect(300, 300, 24),
                          framed(300, 300, 5, {0.05f, 0.05f, 0.08f, 0.78f}, {0.55f, 0.45f, 0.28f, 0.9f})));
    save("fe_star_bronze", drawStar({0.98f, 0.72f, 0.48f, 1}, {0.55f, 0.30f, 0.14f, 1}));
    save("fe_star_silver", drawStar({1.0f, 1.0f, 1.0f, 1}, {0.50f, 0.55f, 0.62f, 1}));
    save("fe_star_gold", drawStar({1.0f, 0.97f, 0.62f, 1}, {0.80f, 0.52f, 0.08f, 1}));
}

const ImageFamilyRegistration registration("frontend", &drawFrontEndImages);

} // namespace
} // namespace zor::art
