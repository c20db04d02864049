// Short-lived bits of the world: dust, sparks, shards, crumbs, and the things that fly
// (dynamite, embers, splinters, the sentinel's egg). Each is drawn once, centred; the sprite
// descriptions grow, turn and fade them.

#include "data/src/sprites/draw/ShapePainting.h"

#include <cmath>

namespace zor::art {
namespace {

// Paints the small effect sprites, each on a 48 by 48 ShapePainting centred on C, and saves them
// under fx_ names. Three helpers take a colour: star draws rays, cloud draws puffs and bits draws
// crumbs or shards. Each fixed shape has its own function.
constexpr int Size = 48;
constexpr float C = Size / 2.0f;

RgbaImage star(Rgba colour, int points, float reach) {
    ShapePainting p;
    for (int i = 0; i < points; ++i) {
        // Rays are spaced evenly round the circle: 6 points put one every 60 degrees, starting
        // along +x. Reach is the ray length from the centre, so a reach of 20 ends 4 pixels short
        // of the edge, before counting the stroke width.
        const float a = 6.2831853f * float(i) / float(points);
        p.stroke({C, C}, {C + reach * std::cos(a), C + reach * std::sin(a)}, 4.0f, colour);
    }
    // A near-white core covers the inner ends of the rays.
    p.circle({C, C}, 6.0f, {1.0f, 1.0f, 0.95f, 1.0f});
    return p.paint(Size, Size, 1.0f, shade(colour, 0.4f));
}

RgbaImage cloud(Rgba colour) {
    ShapePainting p;
    p.circle({C - 8.0f, C + 4.0f}, 10.0f, shade(colour, 0.85f));
    p.circle({C + 8.0f, C + 4.0f}, 10.0f, shade(colour, 0.9f));
    // The top circle is the largest and keeps the full colour; the two lower ones are slightly
    // darker.
    p.circle({C, C - 4.0f}, 12.0f, colour);
    return p.paint(Size, Size, 0.0f);
}

RgbaImage bits(Rgba colour, bool sharp) {
    ShapePainting p;
    const Point at[] = {{C - 12.0f, C - 8.0f}, {C + 10.0f, C - 10.0f}, {C - 4.0f, C + 10.0f}, {C + 12.0f, C + 8.0f}, {C, C}};
    // Five fixed spots, the last at the centre; sharp draws a short slanted sliver at each spot,
    // otherwise a round crumb.
    for (const Point q : at) {
        if (sharp)
            p.stroke({q.x - 3.0f, q.y + 4.0f}, {q.x + 3.0f, q.y - 5.0f}, 4.0f, colour);
        else
            p.circle(q, 4.0f, colour);
    }
    return p.paint(Size, Size, 1.5f);
}

RgbaImage dynamite() {
    ShapePainting p;
    p.stroke({C - 12.0f, C + 4.0f}, {C + 10.0f, C + 4.0f}, 12.0f, {0.85f, 0.18f, 0.12f, 1.0f});
    p.stroke({C + 10.0f, C + 2.0f}, {C + 16.0f, C - 8.0f}, 2.5f, {0.30f, 0.25f, 0.20f, 1.0f});
    p.circle({C + 16.0f, C - 9.0f}, 3.5f, {1.0f, 0.85f, 0.30f, 1.0f});
    return p.paint(Size, Size);
}

RgbaImage splinter() {
    ShapePainting p;
    p.stroke({C - 14.0f, C}, {C + 14.0f, C}, 6.0f, {0.55f, 0.80f, 1.0f, 1.0f});
    // The bright streak covers only the right half, so the splinter reads as pointing along +x.
    p.stroke({C + 4.0f, C}, {C + 14.0f, C}, 3.0f, {0.95f, 1.0f, 1.0f, 1.0f});
    return p.paint(Size, Size, 1.5f);
}

RgbaImage sentinelEgg() {
    ShapePainting p;
    p.ellipse({C, C}, 11.0f, 14.0f, {0.55f, 0.58f, 0.62f, 1.0f});
    p.stroke({C - 10.0f, C}, {C + 10.0f, C}, 3.0f, {1.0f, 0.35f, 0.15f, 1.0f});
    return p.paint(Size, Size);
}

void drawEffectImages(const ImageSaver& save) {
    save("fx_spark", star({1.0f, 0.80f, 0.35f, 1.0f}, 6, 16.0f));
    save("fx_twinkle", star({0.85f, 0.92f, 1.0f, 1.0f}, 4, 18.0f));
    save("fx_arc_end", star({0.55f, 0.85f, 1.0f, 1.0f}, 7, 20.0f));
    save("fx_ember", star({1.0f, 0.45f, 0.15f, 1.0f}, 5, 9.0f));
    save("fx_dust_puff", cloud({0.72f, 0.66f, 0.58f, 0.8f}));
    save("fx_crumble_brown", bits({0.50f, 0.34f, 0.20f, 1.0f}, false));
    save("fx_shards_blue", bits({0.50f, 0.78f, 1.0f, 1.0f}, true));
    save("fx_dynamite", dynamite());
    save("fx_splinter", splinter());
    save("fx_sentinel_egg", sentinelEgg());
}

const ImageFamilyRegistration registration("effects", &drawEffectImages);

} // namespace
} // namespace zor::art
