// The world's environment pieces: the buildings the player places (lamp, ladder, jump
// plate, teleporter), the podium and powder barrel, the cracks over a damaged tile, the
// town's lamp post and the quest sign over a townsperson. Three pixels a unit.

#include "data/src/sprites/draw/ImageDrawing.h"

#include <algorithm>
#include <cmath>

namespace zor::art {
namespace {

const Rgba Iron{0.22f, 0.22f, 0.25f, 1.0f};
const Rgba Timber{0.48f, 0.32f, 0.18f, 1.0f};
const Rgba DarkTimber{0.30f, 0.19f, 0.10f, 1.0f};
const Rgba Brass{0.80f, 0.60f, 0.25f, 1.0f};
const Rgba Glow{1.0f, 0.88f, 0.55f, 1.0f};

bool box(float x, float y, float left, float top, float right, float bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

Rgba shaded(Rgba c, float amount) { return {c.r * amount, c.g * amount, c.b * amount, c.a}; }

// A deterministic hash of a lattice point in 0..1, for grain and cracks.
float hash(int x, int y) {
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Hanging miner's lamp, 16 x 32 units: a hook on a post, a cage with the flame.
RgbaImage lamp() {
    const auto inside = [](float x, float y) {
        return box(x, y, 21, 0, 27, 96) || box(x, y, 6, 30, 42, 36) || box(x, y, 10, 36, 38, 72);
    };
    return draw(48, 96, inside, [](float x, float y) {
        if (box(x, y, 14, 40, 34, 68)) {
            const float d = std::hypot((x - 24) / 10, (y - 54) / 14);
            return d < 1.0f ? Rgba{1.0f, 0.95f - 0.3f * d, 0.6f - 0.4f * d, 1.0f} : Glow;
        }
        if (box(x, y, 6, 30, 42, 36) || box(x, y, 10, 36, 38, 72)) return Brass;
        return shaded(Iron, 1.0f - 0.2f * y / 96);
    });
}

// One ladder section, 20 x 40 units, rails and three rungs; the ladder repeats it.
RgbaImage ladder() {
    const auto inside = [](float x, float y) {
        const bool rail = x < 8 || x > 52;
        const float rung = std::fmod(y, 40.0f);
        return rail || (rung >= 16 && rung <= 24);
    };
    return draw(60, 120, inside, [](float x, float y) {
        const float grain = 0.85f + 0.15f * hash(int(x) / 3, int(y) / 9);
        return shaded(x < 8 || x > 52 ? DarkTimber : Timber, grain);
    });
}

// Spring plate, 32 x 8 units: a brass plate on a coiled spring over an iron base.
RgbaImage jumpPlate() {
    const auto inside = [](float x, float y) {
        return box(x, y, 0, 0, 96, 6) || box(x, y, 12, 6, 84, 18) || box(x, y, 4, 18, 92, 24);
    };
    return draw(96, 24, inside, [](float x, float y) {
        if (y <= 6) return shaded(Brass, 1.0f - 0.3f * y / 6);
        if (y <= 18) return std::fmod(x, 8.0f) < 4.0f ? Rgba{0.62f, 0.62f, 0.66f, 1.0f} : Iron;
        return Iron;
    });
}

// Teleporter, 32 x 48 units: an arch of dark stone round a pale blue glow.
RgbaImage teleporter() {
    const auto arch = [](float x, float y) {
        const float dx = (x - 48) / 48, dy = (y - 48) / 48;
        return y >= 48 ? std::abs(x - 48) <= 48 : dx * dx + dy * dy <= 1.0f;
    };
    return draw(96, 144, arch, [](float x, float y) {
        const float dx = (x - 48) / 34, dy = (y - 56) / 34;
        const bool opening = (y >= 56 ? std::abs(x - 48) <= 34 : dx * dx + dy * dy <= 1.0f) && y < 132;
        if (opening) {
            const float centre = std::max(0.0f, 1.0f - std::abs(x - 48) / 34);
            return Rgba{0.35f + 0.4f * centre, 0.6f + 0.35f * centre, 0.95f, 1.0f};
        }
        const float stone = 0.8f + 0.2f * hash(int(x) / 12, int(y) / 8);
        return shaded({0.32f, 0.30f, 0.34f, 1.0f}, stone);
    });
}

// Podium, 32 x 24 units: a stepped stone block.
RgbaImage podium() {
    const auto inside = [](float x, float y) { return box(x, y, 0, 0, 96, 12) || box(x, y, 8, 12, 88, 72); };
    return draw(96, 72, inside, [](float x, float y) {
        const float edge = y < 3 || box(x, y, 8, 12, 11, 72) || box(x, y, 85, 12, 88, 72) ? 1.2f : 1.0f;
        return shaded({0.55f, 0.52f, 0.48f, 1.0f}, edge * (0.9f + 0.1f * hash(int(x) / 6, int(y) / 6)));
    });
}

// Powder barrel, 24 x 28 units: staves, iron hoops and a red powder mark.
RgbaImage powderBarrel() {
    const auto inside = [](float x, float y) {
        const float bulge = 6.0f * std::sin(3.14159f * y / 84);
        return x >= 8 - bulge && x <= 64 + bulge;
    };
    return draw(72, 84, inside, [](float x, float y) {
        if (box(x, y, 0, 10, 72, 15) || box(x, y, 0, 69, 72, 74)) return Iron;
        if (std::hypot(x - 36, y - 42) < 9) return Rgba{0.75f, 0.12f, 0.08f, 1.0f};
        return shaded(std::fmod(x, 12.0f) < 1.5f ? DarkTimber : Timber, 1.0f - 0.25f * std::abs(x - 36) / 36);
    });
}

float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Cracks over a damaged tile, 40 x 40 units: dark jagged lines from near the centre.
RgbaImage cracks() {
    struct Line {
        float ax, ay, bx, by;
    };
    const Line lines[] = {{60, 60, 30, 38}, {30, 38, 12, 30}, {60, 60, 88, 42}, {88, 42, 108, 20},
                          {60, 60, 72, 90}, {72, 90, 64, 112}, {60, 60, 36, 80}, {88, 42, 100, 64}};
    const auto onCrack = [lines](float x, float y) {
        for (const Line& l : lines)
            if (segmentDistance(x, y, l.ax, l.ay, l.bx, l.by) <= 2.2f) return true;
        return false;
    };
    return draw(120, 120, onCrack, [](float, float) { return Rgba{0.08f, 0.06f, 0.05f, 0.85f}; });
}

// The town's lamp post, 12 x 56 units: an iron post with a glass lantern on top.
RgbaImage lampPost() {
    const auto inside = [](float x, float y) {
        return box(x, y, 15, 30, 21, 168) || box(x, y, 6, 156, 30, 168) || box(x, y, 4, 4, 32, 34);
    };
    return draw(36, 168, inside, [](float x, float y) {
        if (box(x, y, 9, 9, 27, 29)) return Glow;
        return shaded(Iron, 1.0f - 0.15f * y / 168);
    });
}

// The quest sign, 12 x 20 units: a gold exclamation mark with a dark rim.
RgbaImage questSign() {
    const auto mark = [](float x, float y) {
        const bool bar = y >= 4 && y <= 40 && std::abs(x - 18) <= 7.0f - 3.0f * (y - 4) / 36;
        return bar || std::hypot(x - 18, y - 51) <= 6.0f;
    };
    const auto inside = [mark](float x, float y) {
        return mark(x, y) || mark(x + 2, y) || mark(x - 2, y) || mark(x, y + 2) || mark(x, y - 2);
    };
    return draw(36, 60, inside, [mark](float x, float y) {
        return mark(x, y) ? Rgba{1.0f, 0.82f - 0.25f * y / 60, 0.2f, 1.0f} : Rgba{0.15f, 0.09f, 0.03f, 1.0f};
    });
}

void drawWorldImages(const ImageSaver& save) {
    save("world_lamp", lamp());
    save("world_ladder", ladder());
    save("world_jump_plate", jumpPlate());
    save("world_teleporter", teleporter());
    save("world_podium", podium());
    save("world_powder_barrel", powderBarrel());
    save("world_cracks", cracks());
    save("world_lamp_post", lampPost());
    save("world_quest_sign", questSign());
}

const ImageFamilyRegistration registration("world", &drawWorldImages);

} // namespace
} // namespace zor::art
