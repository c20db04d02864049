// What lies about to be picked up: ores, shards, eggs, orbs and supplies, about 14 units
// across at three pixels a unit, drawn centred in a 48 x 48 pixel square.

#include "data/src/sprites/draw/ShapePainting.h"

#include <cmath>
#include <iterator>

namespace zor::art {
namespace {

// Every position below is an offset from C, the middle of the 48 px square.
constexpr int Size = 48;
constexpr float C = Size / 2.0f;

// A lump of the rock each ore sits in, as its inventory icon shows it.
void rockLump(ShapePainting& p, Rgba rock) {
    // The rock is drawn first so that the ore shapes added later paint over it. Its body sits 2 px
    // low, and its 1.15 times lighter cap sits up and to the left.
    p.ellipse({C, C + 2.0f}, 17.0f, 13.0f, rock);
    p.ellipse({C - 4.0f, C - 2.0f}, 10.0f, 7.0f, shade(rock, 1.15f));
}

// Copper: round orange nuggets, with a speck of green tarnish, on brown rock.
RgbaImage copperOre() {
    const Rgba copper{0.93f, 0.52f, 0.22f, 1.0f};
    ShapePainting p;
    rockLump(p, {0.36f, 0.27f, 0.22f, 1.0f});
    p.circle({C - 7.0f, C + 3.0f}, 4.5f, copper);
    p.circle({C + 6.0f, C - 3.0f}, 4.0f, copper);
    p.circle({C + 4.0f, C + 8.0f}, 3.5f, copper);
    p.circle({C - 1.0f, C + 9.0f}, 2.0f, {0.30f, 0.62f, 0.45f, 1.0f});
    return p.paint(Size, Size);
}

// Tin: dull warm grey blocks on warm grey rock, square where copper is round.
RgbaImage tinOre() {
    const Rgba tin{0.74f, 0.69f, 0.58f, 1.0f};
    ShapePainting p;
    rockLump(p, {0.38f, 0.35f, 0.31f, 1.0f});
    // Each tin block is three round-ended strokes. A 6 px dark stroke 8 px thick makes a pill
    // about 14 px across, with an 8 px body on it and a 3.5 px highlight raised 1 px.
    for (const Point at : {Point{C - 8.0f, C + 2.0f}, Point{C + 6.0f, C - 4.0f}, Point{C + 3.0f, C + 7.0f}}) {
        p.stroke({at.x - 3.0f, at.y}, {at.x + 3.0f, at.y}, 8.0f, {0.16f, 0.14f, 0.12f, 1.0f});
        p.stroke({at.x - 2.5f, at.y}, {at.x + 2.5f, at.y}, 6.0f, shade(tin, 0.8f));
        p.stroke({at.x - 2.5f, at.y - 1.0f}, {at.x + 1.5f, at.y - 1.0f}, 3.5f, tin);
    }
    return p.paint(Size, Size);
}

// Silver: bright bluish-white wires with a glint on blue-black rock, lines where the others
// are lumps.
RgbaImage silverOre() {
    const Rgba silver{0.84f, 0.91f, 1.0f, 1.0f};
    ShapePainting p;
    rockLump(p, {0.16f, 0.17f, 0.26f, 1.0f});
    const Point wire[] = {{C - 12.0f, C + 5.0f}, {C - 7.0f, C}, {C - 3.0f, C + 4.0f}, {C + 2.0f, C - 2.0f},
                          {C + 7.0f, C + 2.0f}, {C + 11.0f, C - 3.0f}};
    // Pairs each point with the next, so six points give five joined segments.
    for (std::size_t i = 0; i + 1 < std::size(wire); ++i) p.stroke(wire[i], wire[i + 1], 2.0f, silver);
    p.stroke({C - 2.0f, C + 9.0f}, {C + 5.0f, C + 6.0f}, 2.0f, silver);
    p.circle({C - 7.0f, C}, 2.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    return p.paint(Size, Size);
}

RgbaImage shard() {
    const Rgba ice{0.45f, 0.75f, 1.0f, 1.0f};
    ShapePainting p;
    p.stroke({C, C + 16.0f}, {C, C - 16.0f}, 12.0f, ice);
    p.stroke({C - 8.0f, C + 14.0f}, {C - 12.0f, C - 4.0f}, 7.0f, shade(ice, 0.8f));
    p.stroke({C + 2.0f, C + 8.0f}, {C + 2.0f, C - 12.0f}, 4.0f, {0.85f, 0.95f, 1.0f, 1.0f});
    return p.paint(Size, Size);
}

RgbaImage egg(Rgba shell, Rgba spot, float size) {
    ShapePainting p;
    // `size` scales the radii and offsets, and also lifts the centre by 2 * size. At 1.25 the
    // centre is at y 25.5 with ry 17.5, spanning 8 to 43. At 0.8 the centre is at 26.4 with ry
    // 11.2.
    p.ellipse({C, C + 4.0f - 2.0f * size}, 11.0f * size, 14.0f * size, shell);
    p.circle({C - 4.0f * size, C - 2.0f * size}, 2.5f * size, spot);
    p.circle({C + 4.0f * size, C + 5.0f * size}, 2.0f * size, spot);
    p.circle({C - 4.0f * size, C - 8.0f * size}, 2.0f * size, shade(shell, 1.2f));
    return p.paint(Size, Size);
}

RgbaImage orbs(int count) {
    const Rgba orb{0.55f, 0.85f, 1.0f, 1.0f};
    ShapePainting p;
    const Point places[] = {{C, C}, {C - 8.0f, C + 6.0f}, {C + 8.0f, C + 5.0f}};
    for (int i = 0; i < count; ++i) {
        // For a count of 1 the orb uses place 0 and the larger radii, 10 and 4. For 3 each place
        // gets radius 7, matching the two calls below.
        const Point c = places[count == 1 ? 0 : i];
        p.circle(c, count == 1 ? 10.0f : 7.0f, orb);
        p.circle({c.x - 2.0f, c.y - 2.0f}, count == 1 ? 4.0f : 3.0f, {0.95f, 1.0f, 1.0f, 1.0f});
    }
    // Rings the orbs with a 2 px dark blue outline instead of the default near-black edge.
    return p.paint(Size, Size, 2.0f, {0.10f, 0.25f, 0.45f, 1.0f});
}

RgbaImage moss() {
    ShapePainting p;
    const Rgba leaf{0.30f, 0.70f, 0.25f, 1.0f};
    // Five blades fan out: their bases are 3 px apart and their tips 6 px apart. Tips drop by 2 *
    // |i|, so the outer blades are shorter. Since i % 2 is -1 for i = -1, the shades for i = -2 to
    // 2 run 0.8, 0.7, 0.8, 0.9, 0.8.
    for (int i = -2; i <= 2; ++i)
        p.stroke({C + 3.0f * float(i), C + 14.0f}, {C + 6.0f * float(i), C - 4.0f + 2.0f * std::abs(float(i))}, 6.0f,
                 shade(leaf, 0.8f + 0.1f * float(i % 2)));
    // Added after the blades, so the red berry lies on top of them.
    p.circle({C + 2.0f, C - 4.0f}, 5.0f, {0.95f, 0.25f, 0.25f, 1.0f});
    return p.paint(Size, Size);
}

RgbaImage pouch(Rgba body, Rgba tie) {
    ShapePainting p;
    p.ellipse({C, C + 5.0f}, 15.0f, 13.0f, body);
    p.stroke({C - 4.0f, C - 9.0f}, {C + 4.0f, C - 9.0f}, 6.0f, tie);
    p.ellipse({C - 5.0f, C + 2.0f}, 5.0f, 4.0f, shade(body, 1.25f));
    return p.paint(Size, Size);
}

RgbaImage flask() {
    ShapePainting p;
    p.stroke({C, C - 16.0f}, {C, C - 6.0f}, 7.0f, {0.55f, 0.36f, 0.18f, 1.0f});
    p.circle({C, C + 5.0f}, 13.0f, {0.95f, 0.65f, 0.15f, 1.0f});
    p.circle({C - 4.0f, C + 1.0f}, 4.0f, {1.0f, 0.9f, 0.55f, 1.0f});
    return p.paint(Size, Size);
}

RgbaImage crate() {
    const Rgba wood{0.62f, 0.42f, 0.22f, 1.0f};
    ShapePainting p;
    // Two 24 px thick strokes overlap to make one box about 46 px square with rounded corners. The
    // two diagonals drawn after them form the cross.
    p.stroke({C - 11.0f, C - 8.0f}, {C + 11.0f, C - 8.0f}, 24.0f, wood);
    p.stroke({C - 11.0f, C + 8.0f}, {C + 11.0f, C + 8.0f}, 24.0f, wood);
    p.stroke({C - 14.0f, C - 14.0f}, {C + 14.0f, C + 14.0f}, 4.0f, shade(wood, 0.65f));
    p.stroke({C - 14.0f, C + 14.0f}, {C + 14.0f, C - 14.0f}, 4.0f, shade(wood, 0.65f));
    return p.paint(Size, Size);
}

void drawResourceImages(const ImageSaver& save) {
    save("res_ore_00", copperOre());
    save("res_ore_20", tinOre());
    save("res_ore_12", silverOre());
    save("res_glimmer_shard", shard());
    save("res_mire_egg", egg({0.55f, 0.75f, 0.35f, 1.0f}, {0.30f, 0.45f, 0.18f, 1.0f}, 1.0f));
    // The small and large eggs share their colours and differ only in `size`.
    save("res_egg_small", egg({0.92f, 0.88f, 0.78f, 1.0f}, {0.70f, 0.60f, 0.45f, 1.0f}, 0.8f));
    save("res_egg_large", egg({0.92f, 0.88f, 0.78f, 1.0f}, {0.70f, 0.60f, 0.45f, 1.0f}, 1.25f));
    save("res_wisp_orb", orbs(1));
    save("res_orb_cluster", orbs(3));
    save("res_health_moss", moss());
    save("res_water_bladder", pouch({0.25f, 0.55f, 0.95f, 1.0f}, {0.50f, 0.32f, 0.16f, 1.0f}));
    save("res_loot_bag", pouch({0.62f, 0.46f, 0.26f, 1.0f}, {0.90f, 0.75f, 0.25f, 1.0f}));
    save("res_lamp_oil", flask());
    save("res_supply_crate", crate());
}

const ImageFamilyRegistration registration("resources", &drawResourceImages);

} // namespace
} // namespace zor::art
