// draw_atlas_images <output folder> <name>...
// Draws the world's images at three pixels a layout unit, one PNG a name, its file the name
// with "/" turned into "_" and ".png" added. The name chooses the picture: "lighttile…"
// the soft light of a cell, "blobsq…" a soft square beam blob, "bolt…" a lightning bolt,
// "…signpost…" a signpost, "…deep_air…" the dark over air high above a floor, a fringe
// piece by its suffix ("_n", "_w", "_e", "_s", "_ne", "_nw", "_sw", "_se"), the ores'
// inventory icons ("Textures/icons/ore_…"), ore and gem overlays ("…vein…" and other
// "Textures/…") and tiles for the rest. Tiles repeat over their
// neighbours without a seam; each kind has its own look in muted earth and stone colours,
// and the pixel noise comes from the name, so it stays the same.

#include "tools/spriteset_writer/writer/PngWriter.h"

#include "game/presentation/CellLight.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

using zor::spriteset::RgbaImage;

constexpr int Cell = 120;   // a 40-unit tile
constexpr int Fringe = 36;  // how far a fringe piece reaches over its neighbour

struct Rgba {
    float r, g, b, a;
};

std::uint32_t hashName(const std::string& text, std::uint32_t salt = 0) {
    std::uint32_t h = 2166136261u ^ salt;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// A value in [0, 1) from the name and a position.
float noise(const std::string& name, int x, int y) {
    const std::uint32_t h = hashName(name, std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u);
    return float(h & 0xFFFF) / 65536.0f;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

void put(RgbaImage& image, int x, int y, Rgba c) {
    std::uint8_t* pixel = image.at(x, y);
    const float channels[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i) pixel[i] = std::uint8_t(std::lround(std::clamp(channels[i], 0.0f, 1.0f) * 255.0f));
}

RgbaImage paint(int width, int height, const std::function<Rgba(int, int)>& colour) {
    RgbaImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) put(image, x, y, colour(x, y));
    return image;
}

Rgba mix(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba shade(Rgba c, float amount) { return {c.r * amount, c.g * amount, c.b * amount, c.a}; }

int wrap(int value, int period) { return ((value % period) + period) % period; }

// Smooth noise in [0, 1) whose lattice of `cells` steps spans the cell and wraps, so that a tile
// repeated over its neighbours shows no seam.
float tiledNoise(const std::string& name, float x, float y, int cells) {
    const float step = float(Cell) / float(cells);
    const float fx = x / step, fy = y / step;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const float tx = fx - float(x0), ty = fy - float(y0);
    const float sx = tx * tx * (3.0f - 2.0f * tx), sy = ty * ty * (3.0f - 2.0f * ty);
    const auto at = [&](int i, int j) { return noise(name, wrap(i, cells), wrap(j, cells)); };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Coarse lumps with finer grain on top, in [0, 1).
float lumps(const std::string& name, float x, float y) {
    return 0.5f * tiledNoise(name, x, y, 5) + 0.3f * tiledNoise(name + "+", x, y, 10) +
           0.2f * tiledNoise(name + "++", x, y, 24);
}

// The nearest and second nearest of `cells` x `cells` jittered points, wrapping round the cell:
// stones, cobbles and clods whose outlines are where the two distances meet.
struct Stones {
    float nearest;
    float second;
    int id;
};

Stones stones(const std::string& name, float x, float y, int cells) {
    const float step = float(Cell) / float(cells);
    const int cx = int(x / step), cy = int(y / step);
    Stones found{1e9f, 1e9f, 0};
    for (int j = cy - 1; j <= cy + 1; ++j) {
        for (int i = cx - 1; i <= cx + 1; ++i) {
            const int wi = wrap(i, cells), wj = wrap(j, cells);
            const float px = (float(i) + 0.15f + 0.7f * noise(name, wi, wj)) * step;
            const float py = (float(j) + 0.15f + 0.7f * noise(name, wj + 31, wi)) * step;
            const float d = std::hypot(x - px, y - py);
            if (d < found.nearest) {
                found.second = found.nearest;
                found = {d, found.second, wj * cells + wi};
            } else if (d < found.second) {
                found.second = d;
            }
        }
    }
    return found;
}

// Earth: lumps of lighter and darker soil with a few pale pebbles.
Rgba soil(const std::string& name, int x, int y, Rgba light, Rgba dark) {
    Rgba c = mix(dark, light, lumps(name, float(x), float(y)) * 1.3f - 0.15f);
    const Stones pebble = stones(name + "pebble", float(x), float(y), 5);
    if (pebble.nearest < 3.0f + 2.0f * noise(name, pebble.id, 1) && noise(name, pebble.id, 2) < 0.2f) {
        const float lit = pebble.nearest < 2.0f ? 1.08f : 0.92f;
        c = shade(mix(c, Rgba{0.60f, 0.55f, 0.47f, 1.0f}, 0.7f), lit);
    }
    return shade(c, 0.94f + 0.12f * noise(name, x, y));
}

// Blocks of stone parted by dark joints, each block its own shade, lit from above.
Rgba masonry(const std::string& name, int x, int y, int cells, Rgba stone, Rgba joint, float jointWidth) {
    const Stones s = stones(name, float(x), float(y), cells);
    const float gap = s.second - s.nearest;
    if (gap < jointWidth) return joint;
    const Stones above = stones(name, float(x), float(y) - 2.5f, cells);
    const float rim = above.id != s.id ? 1.18f : 1.0f;
    const float tone = 0.82f + 0.3f * noise(name, s.id, 5) + 0.08f * tiledNoise(name + "grain", float(x), float(y), 24);
    return shade(stone, tone * rim);
}

// Rock no tool digs: very dark blocks under a cross-hatch, held by riveted iron bands, so
// that it never passes for the grey and brown stone a pick breaks; never black, which is
// the unlit open dark.
Rgba bedrock(const std::string& name, int x, int y) {
    constexpr int BandTop = 52, BandHeight = 16, RivetSpacing = 30;
    if (y >= BandTop && y < BandTop + BandHeight) {
        const int within = y - BandTop;
        const float rivetX = float(x % RivetSpacing) - float(RivetSpacing) / 2.0f;
        const float rivet = std::hypot(rivetX, float(within) - float(BandHeight) / 2.0f);
        if (rivet < 3.5f) return rivet < 1.8f ? Rgba{0.78f, 0.74f, 0.66f, 1.0f} : Rgba{0.52f, 0.48f, 0.42f, 1.0f};
        if (within == 0 || within == BandHeight - 1) return {0.10f, 0.10f, 0.11f, 1.0f};
        const float lit = within < 4 ? 1.25f : 1.0f;
        return shade({0.46f, 0.34f, 0.26f, 1.0f}, lit * (0.85f + 0.2f * noise(name + "rust", x / 2, y)));
    }
    const Rgba joint{0.10f, 0.10f, 0.12f, 1.0f};
    const bool hatched = wrap(x + y, 12) < 2 || wrap(x - y, 12) < 2;
    return hatched ? joint : masonry(name, x, y, 3, {0.17f, 0.17f, 0.20f, 1.0f}, joint, 3.0f);
}

Rgba tileColour(const std::string& name, int x, int y) {
    const float fx = float(x), fy = float(y);
    if (name == "dirt") return soil(name, x, y, {0.52f, 0.37f, 0.24f, 1.0f}, {0.34f, 0.23f, 0.15f, 1.0f});
    if (name == "dirt_back") {
        // The dug wall behind a tunnel: darker, greyer earth scored by picks along its length.
        const Rgba earth = soil(name, x, y, {0.34f, 0.28f, 0.22f, 1.0f}, {0.22f, 0.18f, 0.14f, 1.0f});
        const float score = tiledNoise(name + "score", fx * 0.25f, fy, 12);
        return score > 0.72f ? shade(earth, 0.72f) : earth;
    }
    if (name == "crumble") {
        const Stones clod = stones(name, fx, fy, 4);
        if (clod.second - clod.nearest < 2.2f) return {0.27f, 0.19f, 0.12f, 1.0f};
        const Rgba c = mix({0.50f, 0.39f, 0.27f, 1.0f}, {0.66f, 0.53f, 0.37f, 1.0f}, lumps(name, fx, fy));
        return shade(c, 0.88f + 0.18f * noise(name, clod.id, 3) + 0.06f * noise(name, x, y));
    }
    if (name == "moss") {
        // The one rock that grows back looks alive: thick cushions over little earth, with
        // pale new shoots on them. Green is its alone; the rock that stays wears none.
        const Rgba earth = soil(name, x, y, {0.42f, 0.31f, 0.20f, 1.0f}, {0.28f, 0.20f, 0.13f, 1.0f});
        const float growth = lumps(name + "growth", fx, fy);
        if (growth < 0.40f) return earth;
        const Rgba cushion = mix({0.22f, 0.36f, 0.13f, 1.0f}, {0.40f, 0.56f, 0.22f, 1.0f}, noise(name, x / 3, y / 3));
        if (growth > 0.55f && noise(name + "shoot", x / 2, y / 2) > 0.97f) return {0.72f, 0.84f, 0.38f, 1.0f};
        return mix(earth, cushion, (growth - 0.40f) * 12.0f);
    }
    if (name == "border_rock") return bedrock(name, x, y);
    if (name == "cave_back")
        return shade(masonry(name, x, y, 4, {0.30f, 0.28f, 0.27f, 1.0f}, {0.12f, 0.11f, 0.10f, 1.0f}, 2.0f), 0.62f);
    if (name == "loose_rock") {
        const Stones cobble = stones(name, fx, fy, 5);
        const float radius = 8.5f + 3.0f * noise(name, cobble.id, 4);
        const Rgba grit = soil(name, x, y, {0.46f, 0.39f, 0.30f, 1.0f}, {0.32f, 0.27f, 0.21f, 1.0f});
        if (cobble.nearest > radius) return grit;
        const Stones lit = stones(name, fx + 2.0f, fy + 2.0f, 5);
        const float light = lit.id == cobble.id && lit.nearest < cobble.nearest ? 1.12f : 0.86f;
        const Rgba stone = mix({0.46f, 0.45f, 0.43f, 1.0f}, {0.60f, 0.57f, 0.52f, 1.0f}, noise(name, cobble.id, 6));
        return cobble.nearest > radius - 1.5f ? shade(stone, 0.6f) : shade(stone, light);
    }
    if (name == "shale") {
        // Thin strata of grey and brown slate, gently waved, with dark partings between.
        const float wave = 3.0f * std::sin(fx / float(Cell) * 6.2832f + 1.3f) +
                           2.0f * tiledNoise(name, fx, 0.0f, 6);
        const float depth = fy + wave;
        const int band = int(std::floor(depth / 15.0f));
        const float within = depth - float(band) * 15.0f;
        if (within < 1.6f) return {0.20f, 0.20f, 0.22f, 1.0f};
        const Rgba tones[] = {{0.42f, 0.42f, 0.45f, 1.0f}, {0.36f, 0.37f, 0.40f, 1.0f}, {0.46f, 0.43f, 0.39f, 1.0f},
                              {0.39f, 0.39f, 0.41f, 1.0f}};
        const Rgba c = tones[wrap(band, 8) % 4];
        return shade(c, (within < 3.5f ? 1.1f : 1.0f) * (0.9f + 0.15f * tiledNoise(name + "grain", fx, fy, 30)));
    }
    if (name == "glimmerstone") {
        // Dark rock shot through with seams of pale glittering crystal.
        const Rgba rock = masonry(name, x, y, 3, {0.25f, 0.26f, 0.31f, 1.0f}, {0.15f, 0.15f, 0.19f, 1.0f}, 2.0f);
        const float seam = std::abs(tiledNoise(name + "seam", fx, fy, 4) - 0.5f);
        if (seam < 0.03f) return mix({0.44f, 0.62f, 0.66f, 1.0f}, {0.78f, 0.88f, 0.86f, 1.0f}, noise(name, x, y));
        if (noise(name + "fleck", x / 2, y / 2) > 0.985f) return {0.80f, 0.90f, 0.88f, 1.0f};
        return rock;
    }
    if (name == "slick_glimmer") {
        // Smooth glassy stone with long diagonal sheens: it gives no grip.
        const float sheen = std::sin((fx + fy) / float(Cell) * 6.2832f * 2.0f + 6.0f * tiledNoise(name, fx, fy, 3));
        const Rgba c = mix({0.36f, 0.46f, 0.49f, 1.0f}, {0.58f, 0.68f, 0.70f, 1.0f}, 0.5f + 0.5f * sheen * sheen * sheen);
        return shade(c, 0.95f + 0.05f * noise(name, x / 4, y / 4));
    }
    if (name == "hatch") {
        // Planks of a trapdoor with an iron band and rivets at their ends.
        const Rgba wood{0.47f, 0.32f, 0.18f, 1.0f};
        const int plank = y / 30, within = y % 30;
        if (within < 2) return {0.18f, 0.12f, 0.07f, 1.0f};
        const bool band = x < 14 || x >= Cell - 14;
        if (band) {
            const float bandMiddle = x < 14 ? 7.0f : float(Cell) - 7.0f;
            const bool rivet = std::hypot(float(x) - bandMiddle, float(within) - 15.0f) < 3.0f;
            return rivet ? Rgba{0.50f, 0.48f, 0.45f, 1.0f} : Rgba{0.24f, 0.24f, 0.26f, 1.0f};
        }
        const float grain = 0.86f + 0.1f * noise(name, x / 10 + plank * 13, y) + 0.06f * noise(name, plank, 0);
        return shade(wood, grain * (within < 5 ? 1.12f : 1.0f));
    }
    // A name without a look of its own: neutral speckled stone.
    return shade({0.40f, 0.38f, 0.36f, 1.0f}, 0.85f + 0.2f * lumps(name, fx, fy));
}

RgbaImage tile(const std::string& name) {
    return paint(Cell, Cell, [&](int x, int y) { return tileColour(name, x, y); });
}

// How a fringe family looks: the rim's colour, how far it reaches into the open and whether
// grass grows from its top.
struct FringeLook {
    Rgba rim;
    Rgba tip;
    float reach;   // pixels past the cell's edge
    bool grass;    // tufts along the top edge
};

FringeLook fringeLook(const std::string& family) {
    if (family == "dirt_edge") return {{0.38f, 0.27f, 0.17f, 1.0f}, {0.26f, 0.18f, 0.11f, 1.0f}, 6.0f, true};
    if (family == "moss_edge") return {{0.32f, 0.42f, 0.20f, 1.0f}, {0.22f, 0.30f, 0.13f, 1.0f}, 8.0f, true};
    // A dry, pale crust on shale's faces: no green, which is the look of the moss that grows back.
    if (family == "shale_crust") return {{0.50f, 0.47f, 0.41f, 1.0f}, {0.30f, 0.28f, 0.25f, 1.0f}, 5.0f, false};
    return {{0.36f, 0.36f, 0.38f, 1.0f}, {0.22f, 0.22f, 0.24f, 1.0f}, 5.0f, false};
}

// A rim of soil or rock along one edge of a cell: `out` is how far a pixel lies past the edge
// (negative inside the cell), `along` its place along the edge. The rim's outline is ragged,
// darker at its very edge, and fades away inside the cell.
Rgba rim(const std::string& name, const FringeLook& look, float along, float out, bool top) {
    const float ragged = look.reach * (0.35f + 0.65f * tiledNoise(name, along, 0.0f, 20));
    if (top && look.grass) {
        const int blade = int(along) / 3;
        const float height = look.reach + 8.0f * noise(name, wrap(blade, Cell / 3), 9);
        if (noise(name, wrap(blade, Cell / 3), 8) < 0.45f && out >= ragged && out < height) {
            const Rgba grass = look.rim.g > look.rim.r ? look.rim : Rgba{0.36f, 0.44f, 0.22f, 1.0f};
            return shade(grass, 0.8f + 0.35f * (out - ragged) / (height - ragged + 0.01f));
        }
    }
    if (out >= ragged) return {0.0f, 0.0f, 0.0f, 0.0f};
    const float fade = std::clamp((out + 14.0f) / 10.0f, 0.0f, 1.0f);
    const Rgba c = out > ragged - 2.0f ? look.tip : shade(look.rim, 0.9f + 0.2f * noise(name, int(along) / 3, int(out + 20) / 3));
    return {c.r, c.g, c.b, fade};
}

// A piece of a fringe family: a strip along an edge, or the rounded fill where two rims meet
// in a hollow corner.
RgbaImage fringe(const std::string& name) {
    const std::string family = name.substr(0, name.rfind('_'));
    const FringeLook look = fringeLook(family);
    const float half = Fringe / 2.0f;
    if (endsWith(name, "_n") || endsWith(name, "_s")) {
        const bool north = endsWith(name, "_n");
        return paint(Cell, Fringe, [&](int x, int y) {
            const float out = north ? half - float(y) : float(y) - half;
            return rim(family + (north ? "n" : "s"), look, float(x), out, north);
        });
    }
    if (endsWith(name, "_w") || endsWith(name, "_e")) {
        const bool west = endsWith(name, "_w");
        return paint(Fringe, Cell, [&](int x, int y) {
            const float out = west ? half - float(x) : float(x) - half;
            return rim(family + (west ? "w" : "e"), look, float(y), out, false);
        });
    }
    // The open quarter of a corner piece: up and right for "_ne", up and left for "_nw",
    // down and left for "_sw", down and right for "_se".
    const bool up = endsWith(name, "_ne") || endsWith(name, "_nw");
    const bool right = endsWith(name, "_ne") || endsWith(name, "_se");
    return paint(Fringe, Fringe, [&](int x, int y) {
        const float u = right ? float(x) - half : half - float(x);
        const float v = up ? half - float(y) : float(y) - half;
        const float radius = look.reach + 2.0f;
        if (u < 0.0f || v < 0.0f || u >= radius || v >= radius) return Rgba{0.0f, 0.0f, 0.0f, 0.0f};
        const float fillet = std::hypot(radius - u, radius - v);
        if (fillet < radius) return Rgba{0.0f, 0.0f, 0.0f, 0.0f};
        return fillet < radius + 1.5f ? look.tip : look.rim;
    });
}

// The colour of a resource by its name.
Rgba mineralColour(const std::string& name) {
    if (contains(name, "copper")) return {0.86f, 0.47f, 0.20f, 1.0f};
    if (contains(name, "glimmer")) return {0.50f, 0.80f, 0.84f, 1.0f};
    if (contains(name, "egg")) return {0.82f, 0.77f, 0.62f, 1.0f};
    if (contains(name, "dirt")) return {0.50f, 0.44f, 0.36f, 1.0f};
    return {0.55f, 0.52f, 0.48f, 1.0f};
}

const Rgba Clear{0.0f, 0.0f, 0.0f, 0.0f};

// Nuggets in a clear cell: lit from the upper left, with a dark rim so they stand out of the
// rock they sit in; eggs are larger and fewer.
RgbaImage nuggets(const std::string& name) {
    const Rgba base = mineralColour(name);
    const bool egg = contains(name, "egg");
    const int cells = egg ? (contains(name, "large") ? 1 : 2) : 4;
    const float step = float(Cell) / float(cells);
    return paint(Cell, Cell, [&](int x, int y) {
        const int cx = int(float(x) / step), cy = int(float(y) / step);
        if (!egg && noise(name, cx, cy + 50) < 0.3f) return Clear;
        const float ox = step * (float(cx) + 0.3f + 0.4f * noise(name, cx, cy));
        const float oy = step * (float(cy) + 0.3f + 0.4f * noise(name, cy, cx + 7));
        const float size = step * (egg ? 0.38f : 0.24f + 0.08f * noise(name, cx, cy + 9));
        const float d = std::hypot((float(x) - ox) / (egg ? 0.8f : 1.0f), float(y) - oy) / size;
        if (d > 1.0f) return Clear;
        if (d > 0.82f) return shade(base, 0.35f);
        const float light = 1.15f - 0.35f * std::hypot((float(x) - ox) / size + 0.4f, (float(y) - oy) / size + 0.4f);
        const bool glint = std::hypot(float(x) - ox + size * 0.35f, float(y) - oy + size * 0.35f) < size * 0.14f;
        return glint ? mix(base, Rgba{1.0f, 1.0f, 0.95f, 1.0f}, 0.7f) : shade(base, light);
    });
}

// Tin in the rock: dull, warm grey blocks with a lit top and left face and a shadowed bottom
// and right one, square where copper is round, and darker and warmer than silver.
RgbaImage tinCrystals(const std::string& name) {
    const Rgba tin{0.56f, 0.51f, 0.42f, 1.0f};
    constexpr int Cells = 4;
    const float step = float(Cell) / float(Cells);
    return paint(Cell, Cell, [&](int x, int y) {
        const int cx = int(float(x) / step), cy = int(float(y) / step);
        if (noise(name, cx, cy + 50) < 0.3f) return Clear;
        const float ox = step * (float(cx) + 0.3f + 0.4f * noise(name, cx, cy));
        const float oy = step * (float(cy) + 0.3f + 0.4f * noise(name, cy, cx + 7));
        const float half = step * (0.2f + 0.07f * noise(name, cx, cy + 9));
        const float dx = float(x) - ox, dy = float(y) - oy;
        const float outside = std::max(std::abs(dx), std::abs(dy)) - half;
        if (outside > 0.0f) return Clear;
        if (outside > -2.0f) return shade(tin, 0.3f);
        // A bevel: the faces towards the upper left catch the light.
        const float bevel = half - 5.0f;
        if (dx < -bevel || dy < -bevel) return shade(tin, 1.25f);
        if (dx > bevel || dy > bevel) return shade(tin, 0.7f);
        return shade(tin, 0.95f + 0.1f * noise(name, x / 3, y / 3));
    });
}

// The distance from a point to the segment from a to b.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float vx = bx - ax, vy = by - ay;
    const float length2 = vx * vx + vy * vy;
    const float t = length2 > 0.0f ? std::clamp(((px - ax) * vx + (py - ay) * vy) / length2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - ax - t * vx, py - ay - t * vy);
}

// Silver in the rock: native silver's thin wires, curling strands of bright bluish white with
// white glints: drawn lines, not lumps, so it reads apart from copper and tin by shape as
// well as by colour.
RgbaImage silverWires(const std::string& name) {
    const Rgba silver{0.84f, 0.91f, 1.0f, 1.0f};
    // One strand a quarter of the cell and one across its middle, so they spread over it.
    constexpr int Strands = 5, Points = 10;
    struct Strand {
        float x[Points], y[Points];
    };
    std::vector<Strand> strands(Strands);
    for (int k = 0; k < Strands; ++k) {
        const float middleX = k == 4 ? 60.0f : 30.0f + 60.0f * float(k % 2);
        const float middleY = k == 4 ? 60.0f : 30.0f + 60.0f * float(k / 2);
        const float startX = middleX + 16.0f * (noise(name, k, 1) - 0.5f);
        const float startY = middleY + 16.0f * (noise(name, k, 2) - 0.5f);
        const float angle = 6.2832f * noise(name, k, 3);
        const float length = 24.0f + 14.0f * noise(name, k, 4);
        const float curl = 2.0f + 3.0f * noise(name, k, 5);
        for (int i = 0; i < Points; ++i) {
            const float t = float(i) / float(Points - 1);
            const float across = curl * std::sin(t * 9.0f + 6.0f * noise(name, k, 6));
            strands[std::size_t(k)].x[i] =
                std::clamp(startX + std::cos(angle) * length * (t - 0.5f) - std::sin(angle) * across, 4.0f, 116.0f);
            strands[std::size_t(k)].y[i] =
                std::clamp(startY + std::sin(angle) * length * (t - 0.5f) + std::cos(angle) * across, 4.0f, 116.0f);
        }
    }
    return paint(Cell, Cell, [&](int x, int y) {
        const float px = float(x) + 0.5f, py = float(y) + 0.5f;
        float nearest = 1e9f;
        for (const Strand& strand : strands)
            for (int i = 0; i + 1 < Points; ++i)
                nearest = std::min(nearest, segmentDistance(px, py, strand.x[i], strand.y[i], strand.x[i + 1],
                                                            strand.y[i + 1]));
        // A four-pointed glint at the head of every other strand.
        for (std::size_t k = 0; k < strands.size(); k += 2) {
            const Strand& strand = strands[k];
            const float gx = std::abs(px - strand.x[0]), gy = std::abs(py - strand.y[0]);
            if ((gx < 1.2f && gy < 6.0f) || (gy < 1.2f && gx < 6.0f) || std::hypot(gx, gy) < 2.5f)
                return Rgba{1.0f, 1.0f, 1.0f, 1.0f};
        }
        if (nearest > 3.6f) return Clear;
        if (nearest > 2.2f) return Rgba{0.10f, 0.12f, 0.20f, 1.0f};
        return mix(silver, Rgba{1.0f, 1.0f, 1.0f, 1.0f}, 1.0f - nearest / 2.2f);
    });
}

// An ore, gem or egg in a clear cell, by what the name holds.
RgbaImage overlay(const std::string& name) {
    if (contains(name, "tin")) return tinCrystals(name);
    if (contains(name, "silver")) return silverWires(name);
    return nuggets(name);
}

// The inventory icon of an ore ("Textures/icons/ore_…"): a lump of dark rock, lit from the
// upper left, set with the ore's own mineral, so each ore reads apart at a glance: copper as
// round orange nuggets with green tarnish on brown rock, tin as pale grey blocky crystals on
// warm grey rock, silver as bright bluish-white wires with a glint on blue-black rock.
RgbaImage oreIcon(const std::string& name) {
    constexpr float Middle = Cell / 2.0f, Radius = Cell * 0.4f;
    const bool copper = contains(name, "copper"), tin = contains(name, "tin");
    const Rgba rock = copper ? Rgba{0.36f, 0.27f, 0.22f, 1.0f} : tin ? Rgba{0.42f, 0.38f, 0.33f, 1.0f}
                                                                     : Rgba{0.13f, 0.14f, 0.22f, 1.0f};
    return paint(Cell, Cell, [&](int x, int y) {
        const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
        const float angle = std::atan2(fy - Middle, fx - Middle);
        // A lumpy outline: the radius wanders round the lump.
        const float edge = Radius * (0.86f + 0.1f * std::sin(3.0f * angle + 0.7f) + 0.06f * std::sin(7.0f * angle));
        const float d = std::hypot(fx - Middle, fy - Middle);
        if (d > edge) return Rgba{0.0f, 0.0f, 0.0f, 0.0f};
        if (d > edge - 4.0f) return shade(rock, 0.45f);
        const float light = 1.1f - 0.45f * ((fx - Middle) + (fy - Middle)) / (2.0f * Radius);
        Rgba c = shade(rock, light * (0.9f + 0.2f * noise(name, x / 6, y / 6)));
        if (copper) {
            const Stones nugget = stones(name, fx, fy, 4);
            if (nugget.nearest < 9.0f + 3.0f * noise(name, nugget.id, 3)) {
                const bool tarnish = noise(name, nugget.id, 4) < 0.3f;
                const Rgba metal = tarnish ? Rgba{0.30f, 0.62f, 0.45f, 1.0f} : Rgba{0.93f, 0.52f, 0.22f, 1.0f};
                c = shade(metal, 1.2f - nugget.nearest / 14.0f);
            }
        } else if (tin) {
            const float step = Cell / 5.0f;
            const int cx = int(fx / step), cy = int(fy / step);
            const float ox = fx - (float(cx) + 0.5f) * step, oy = fy - (float(cy) + 0.5f) * step;
            const float half = step * (0.22f + 0.12f * noise(name, cx, cy));
            if (noise(name, cx, cy + 20) < 0.6f && std::abs(ox) < half && std::abs(oy) < half) {
                const Rgba crystal{0.80f, 0.82f, 0.84f, 1.0f};
                c = shade(crystal, ox + oy < 0.0f ? 1.15f : 0.78f);
            }
        } else {
            const float wire = std::abs(std::sin(fx * 0.11f + 2.2f * std::sin(fy * 0.07f)) * 14.0f);
            if (wire < 2.6f) c = mix(Rgba{0.80f, 0.88f, 1.0f, 1.0f}, Rgba{1.0f, 1.0f, 1.0f, 1.0f}, 1.0f - wire / 2.6f);
            if (std::hypot(fx - Middle + 14.0f, fy - Middle + 12.0f) < 5.0f) c = Rgba{1.0f, 1.0f, 1.0f, 1.0f};
        }
        return c;
    });
}

// The light of one cell, drawn centred on it with the brighter of overlapping lights kept,
// three cells wide, by the fall-off the game judges darkness by.
RgbaImage cellLight() {
    constexpr int Size = 3 * Cell;
    return paint(Size, Size, [&](int x, int y) {
        const float d = std::hypot(x + 0.5f - Size / 2.0f, y + 0.5f - Size / 2.0f);
        return Rgba{1.0f, 1.0f, 1.0f, zor::presentation::cellLightShare(d / Cell)};
    });
}

// White, falling off from the middle to the sides of a square.
RgbaImage squareGlow(int size) {
    return paint(size, size, [&](int x, int y) {
        const float dx = std::abs((x + 0.5f) / size * 2.0f - 1.0f);
        const float dy = std::abs((y + 0.5f) / size * 2.0f - 1.0f);
        const float d = std::max(dx, dy);
        const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        return Rgba{1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a)};
    });
}

// A jagged bright line across the image, its kinks chosen by the name.
RgbaImage bolt(const std::string& name) {
    const int width = 256, height = 32;
    return paint(width, height, [&](int x, int y) {
        const int segment = x / 32;
        const float t = float(x % 32) / 32.0f;
        const float from = 6.0f + 20.0f * noise(name, segment, 0);
        const float to = 6.0f + 20.0f * noise(name, segment + 1, 0);
        const float d = std::abs(float(y) - (from + (to - from) * t));
        const float a = std::clamp(1.0f - d / 4.0f, 0.0f, 1.0f);
        return Rgba{0.8f + 0.2f * a, 0.9f, 1.0f, a};
    });
}

// A post with a board on top.
RgbaImage signpost() {
    const Rgba wood{0.45f, 0.3f, 0.18f, 1.0f};
    return paint(90, 120, [&](int x, int y) {
        const bool board = y >= 10 && y < 46 && x >= 4 && x < 86;
        const bool post = x >= 39 && x < 51 && y >= 46;
        if (!board && !post) return Rgba{0.0f, 0.0f, 0.0f, 0.0f};
        const float grain = 0.85f + 0.15f * noise("signpost", x / 3, y / 9);
        return Rgba{wood.r * grain, wood.g * grain, wood.b * grain, 1.0f};
    });
}

// The dark drawn over the air high above a floor, at its darkest: the backdrop's rock-like
// wall shows through it faintly, as open air in the dark.
RgbaImage deepAir() {
    return paint(12, 12, [](int, int) { return Rgba{0.0f, 0.0f, 0.0f, 0.8f}; });
}

RgbaImage drawNamed(const std::string& name) {
    if (name.rfind("lighttile", 0) == 0) return cellLight();
    if (name.find("deep_air") != std::string::npos) return deepAir();
    if (name.rfind("blobsq", 0) == 0) return squareGlow(64);
    if (name.rfind("bolt", 0) == 0) return bolt(name);
    if (name.find("signpost") != std::string::npos) return signpost();
    for (const char* piece : {"_n", "_w", "_e", "_s", "_ne", "_nw", "_sw", "_se"})
        if (endsWith(name, piece)) return fringe(name);
    if (name.rfind("Textures/icons/ore_", 0) == 0) return oreIcon(name);
    if (name.find("vein") != std::string::npos || name.rfind("Textures/", 0) == 0) return overlay(name);
    return tile(name);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: draw_atlas_images <output folder> <name>...\n";
        return 2;
    }
    try {
        const std::filesystem::path folder(argv[1]);
        std::filesystem::create_directories(folder);
        for (int i = 2; i < argc; ++i) {
            std::string file = argv[i];
            std::replace(file.begin(), file.end(), '/', '_');
            zor::spriteset::writePngFile((folder / (file + ".png")).string(), drawNamed(argv[i]));
        }
    } catch (const std::exception& error) {
        std::cerr << "draw_atlas_images: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
