// The marks of the level scripts' places, so a player finds them: the town's vault tube
// (a riveted iron door around the tube's dark mouth), the mine's save stone (a stone
// pillar under a glowing crystal) and the doors of the ways on out of a level. Three
// pixels a unit.

#include "data/src/sprites/draw/ImageDrawing.h"
#include "data/src/sprites/draw/ShapePainting.h"

#include <algorithm>
#include <cmath>

namespace zor::art {
namespace {

const Rgba Iron{0.26f, 0.27f, 0.30f, 1.0f};
const Rgba Brass{0.80f, 0.60f, 0.25f, 1.0f};
const Rgba Stone{0.46f, 0.45f, 0.48f, 1.0f};
const Rgba Timber{0.30f, 0.21f, 0.13f, 1.0f};
const Rgba Plank{0.50f, 0.35f, 0.20f, 1.0f};

// The vault tube, 40 x 64 units: an arched iron door, its rivets, and the tube's mouth
// behind a brass ring with the vault's blue light deep inside.
RgbaImage vaultTube() {
    const auto arch = [](float x, float y, float inset) {
        const float half = 60 - inset;
        const float dx = (x - 60) / half, dy = (y - 60) / half;
        return y >= 60 ? std::abs(x - 60) <= half && y <= 192 - inset : dx * dx + dy * dy <= 1.0f;
    };
    return draw(120, 192, [arch](float x, float y) { return arch(x, y, 0); },
                [arch](float x, float y) {
                    const float ring = std::hypot(x - 60, y - 84);
                    if (ring <= 30) {
                        const float depth = ring / 30;
                        return Rgba{0.08f + 0.2f * (1 - depth), 0.16f + 0.35f * (1 - depth), 0.3f + 0.6f * (1 - depth),
                                    1.0f};
                    }
                    if (ring <= 38) return shade(Brass, 0.8f + 0.4f * (38 - ring) / 8);
                    const bool rivet = arch(x, y, 4) && !arch(x, y, 14) && std::fmod(y + 200, 24.0f) < 6 &&
                                       std::fmod(x + 200, 24.0f) < 6;
                    if (rivet) return shade(Brass, 0.9f);
                    const float frame = arch(x, y, 10) ? 1.0f : 0.75f;
                    return shade(Iron, frame * (1.05f - 0.25f * y / 192));
                });
}

// The save stone, 20 x 36 units: a crystal glowing over a squared pillar.
RgbaImage saveStone() {
    ShapePainting painting;
    painting.stroke({30, 100}, {30, 50}, 34, Stone);
    painting.stroke({14, 100}, {46, 100}, 14, shade(Stone, 0.8f));
    painting.ellipse({30, 30}, 13, 22, Rgba{0.45f, 0.8f, 1.0f, 1.0f});
    painting.ellipse({27, 24}, 5, 10, Rgba{0.85f, 0.97f, 1.0f, 1.0f});
    return painting.paint(60, 108);
}

// A way on out of a level, 32 x 52 units: a door of planks held by two iron straps, with a
// ring to pull, in a frame of old pit timber; lighter than the rock round it, so that it
// reads as a door in the dark.
RgbaImage wayDoor() {
    constexpr float Width = 96, Height = 156, Beam = 15, Strap = 9;
    constexpr float Leaf = Width - 2 * Beam;
    return draw(int(Width), int(Height), [](float, float) { return true; }, [](float x, float y) {
        const float grain = 0.9f + 0.1f * std::sin(x * 0.9f + std::sin(y * 0.15f) * 3);
        if (x < Beam || x >= Width - Beam || y < Beam) {
            // The frame darkens toward the opening it surrounds.
            const float inner = std::min({std::abs(x - Beam), std::abs(Width - Beam - x), std::abs(y - Beam)});
            const bool opening = y >= Beam - 4 && x >= Beam - 4 && x < Width - Beam + 4;
            return shade(Timber, (opening && inner < 4 ? 0.6f : 1.0f) * (0.9f + 0.1f * std::sin(y * 0.5f + x)));
        }
        const float across = x - Beam;
        const int plank = int(across / (Leaf / 4));
        const float withinPlank = across - float(plank) * (Leaf / 4);
        for (const float strapTop : {40.0f, 112.0f}) {
            if (y < strapTop || y >= strapTop + Strap) continue;
            const bool rivet = std::hypot(withinPlank - Leaf / 8, y - strapTop - Strap / 2) < 2.5f;
            return rivet ? shade(Brass, 0.8f) : shade(Iron, y - strapTop < 2 ? 1.3f : 1.0f);
        }
        const float ring = std::hypot(x - (Width - Beam - 12), y - 84);
        if (ring > 4 && ring < 7) return shade(Iron, 1.4f);
        if (withinPlank < 2) return shade(Plank, 0.45f);
        // Darker toward the foot, where the mine's damp reaches.
        return shade(Plank, grain * (1.05f - 0.2f * y / Height) * (0.9f + 0.04f * float(plank % 2)));
    });
}

void drawScriptMarkerImages(const ImageSaver& save) {
    save("world_vault_tube", vaultTube());
    save("world_save_stone", saveStone());
    save("world_way_door", wayDoor());
}

const ImageFamilyRegistration registration("script_markers", &drawScriptMarkerImages);

} // namespace
} // namespace zor::art
