// What the miner carries between swings: the chosen tool slung across the back, and the
// steam gauntlet's glow at the front hand while a charged punch builds up. Drawn on the
// miner's own 72 x 120 canvas (feet at the bottom centre, facing right), so the sprites lay
// them over the body with the body's origin.

#include "data/src/sprites/draw/ShapePainting.h"

#include <string>

namespace zor::art {
namespace {

constexpr int Width = 72, Height = 120;
const Rgba Wood{0.55f, 0.36f, 0.18f, 1.0f};
const Rgba Steel{0.70f, 0.74f, 0.80f, 1.0f};
const Rgba Brass{0.80f, 0.58f, 0.22f, 1.0f};
const Rgba Strap{0.30f, 0.20f, 0.12f, 1.0f};

// Slung across the back (the left of the canvas), sticking out past the body's outline.
constexpr Point High{22.0f, 42.0f};
constexpr Point Low{14.0f, 90.0f};

RgbaImage carried(const std::function<void(ShapePainting&)>& drawTool) {
    ShapePainting p;
    drawTool(p);
    p.stroke({High.x + 14.0f, High.y + 12.0f}, {Low.x + 14.0f, Low.y - 10.0f}, 3.0f, Strap);
    return p.paint(Width, Height);
}

void drawCarriedTools(const ImageSaver& save) {
    save("char_miner_carry_pickaxe", carried([](ShapePainting& p) {
             p.stroke(Low, High, 4.0f, Wood);
             p.stroke({High.x - 12.0f, High.y + 4.0f}, {High.x + 10.0f, High.y - 5.0f}, 5.0f, Steel);
         }));
    save("char_miner_carry_drill", carried([](ShapePainting& p) {
             p.stroke({Low.x + 2.0f, Low.y - 6.0f}, {High.x - 2.0f, High.y + 10.0f}, 11.0f, Brass);
             p.stroke({High.x - 2.0f, High.y + 10.0f}, High, 4.0f, Steel);
         }));
    save("char_miner_carry_steam_punch", carried([](ShapePainting& p) {
             p.circle({Low.x + 2.0f, Low.y - 14.0f}, 8.0f, {0.62f, 0.62f, 0.68f, 1.0f});
             p.stroke({Low.x + 2.0f, Low.y - 22.0f}, {Low.x + 4.0f, Low.y - 32.0f}, 4.0f, Brass);
         }));
    save("char_miner_carry_ember_sling", carried([](ShapePainting& p) {
             p.stroke(Low, High, 4.0f, Wood);
             p.circle(High, 4.0f, {0.95f, 0.45f, 0.15f, 1.0f});
         }));
}

// Four stages of the charge, each a larger and hotter glow around the gauntlet.
void drawChargeGlow(const ImageSaver& save) {
    const Point hand{43.0f, 75.0f};
    for (int stage = 1; stage <= 4; ++stage) {
        const float heat = float(stage) / 4.0f;
        ShapePainting p;
        p.circle(hand, 7.0f + 2.0f * float(stage), {1.0f, 0.45f + 0.1f * heat, 0.1f, 1.0f});
        p.circle(hand, 6.0f + float(stage), {1.0f, 0.75f + 0.2f * heat, 0.35f + 0.4f * heat, 1.0f});
        for (int puff = 0; puff < stage; ++puff)
            p.circle({hand.x - 6.0f - 5.0f * float(puff), hand.y - 8.0f - 4.0f * float(puff)}, 3.0f,
                     {0.92f, 0.92f, 0.95f, 1.0f});
        save("char_miner_fist_charge_" + std::to_string(stage), p.paint(Width, Height, 1.0f, {0.45f, 0.2f, 0.05f, 1.0f}));
    }
}

void drawWeaponImages(const ImageSaver& save) {
    drawCarriedTools(save);
    drawChargeGlow(save);
}

const ImageFamilyRegistration registration("weapons", &drawWeaponImages);

} // namespace
} // namespace zor::art
