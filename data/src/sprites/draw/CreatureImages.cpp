// The creatures and machines of the deep, facing right at three pixels a unit. Each has a
// few poses; the aimed parts (the spitter's mouth, the sentinel's eye) are images of their
// own so the game can turn them.

#include "data/src/sprites/draw/ShapePainting.h"

#include <cmath>
#include <string>

namespace zor::art {
namespace {

const Rgba Mire{0.38f, 0.62f, 0.22f, 1.0f};
const Rgba Gleam{0.72f, 0.35f, 0.80f, 1.0f};
const Rgba Stone{0.46f, 0.44f, 0.50f, 1.0f};
const Rgba Metal{0.55f, 0.58f, 0.62f, 1.0f};
const Rgba Ember{1.0f, 0.35f, 0.15f, 1.0f};
const Rgba Arc{0.55f, 0.85f, 1.0f, 1.0f};
const Rgba Pupil{0.08f, 0.06f, 0.05f, 1.0f};
const Rgba White{0.97f, 0.95f, 0.90f, 1.0f};

// 28 x 16 units, feet on the bottom edge. `step` moves the legs, `bite` opens the jaw.
RgbaImage crawler(int step, float bite, bool dead) {
    ShapePainting p;
    const float ground = 46.0f;
    for (int i = 0; i < 3; ++i) {
        const float x = 24.0f + 16.0f * float(i) + ((i + step) % 2 == 0 ? 3.0f : -3.0f);
        p.stroke({26.0f + 16.0f * float(i), 30.0f}, {x, ground - 2.0f}, 4.0f, shade(Mire, 0.6f));
    }
    p.ellipse({40.0f, dead ? 36.0f : 28.0f}, 30.0f, dead ? 10.0f : 15.0f, Mire);
    p.ellipse({34.0f, dead ? 32.0f : 22.0f}, 18.0f, 6.0f, shade(Mire, 1.3f));
    if (dead) return p.paint(84, 48);
    p.stroke({66.0f, 28.0f + bite * 6.0f}, {80.0f, 32.0f + bite * 8.0f}, 5.0f, shade(Mire, 0.7f));
    p.stroke({60.0f, 18.0f}, {66.0f, 6.0f}, 3.0f, shade(Mire, 0.8f));
    p.circle({66.0f, 6.0f}, 5.0f, White);
    p.circle({68.0f, 6.0f}, 2.5f, Pupil);
    return p.paint(84, 48);
}

// 30 x 22 units: a bulb rooted to the floor; `open` parts its petals.
RgbaImage spitter(float open, bool dead) {
    ShapePainting p;
    p.ellipse({45.0f, 60.0f}, 26.0f, 6.0f, shade(Gleam, 0.5f));
    p.ellipse({45.0f, dead ? 52.0f : 40.0f}, 22.0f, dead ? 10.0f : 22.0f, Gleam);
    for (const float side : {-1.0f, 1.0f})
        p.stroke({45.0f + side * 8.0f, 22.0f}, {45.0f + side * (10.0f + 10.0f * open), 8.0f - 4.0f * open}, 8.0f,
                 shade(Gleam, 1.25f));
    p.circle({45.0f, 36.0f}, 6.0f, {1.0f, 0.85f, 0.40f, 1.0f});
    return p.paint(90, 66);
}

// The spitter's mouth, 12 x 6 units, turning about its left end.
RgbaImage spitterMouth() {
    ShapePainting p;
    p.stroke({5.0f, 9.0f}, {30.0f, 9.0f}, 9.0f, shade(Gleam, 0.8f));
    p.circle({31.0f, 9.0f}, 4.0f, Pupil);
    return p.paint(36, 18);
}

// 20 x 20 units, centred: a crackling ball of light.
RgbaImage wisp(int frame) {
    ShapePainting p;
    for (int i = 0; i < 5; ++i) {
        const float a = 1.2566f * float(i) + 0.6f * float(frame);
        p.stroke({30.0f, 30.0f}, {30.0f + 26.0f * std::cos(a), 30.0f + 26.0f * std::sin(a)}, 3.0f, Arc);
    }
    p.circle({30.0f, 30.0f}, 14.0f, Arc);
    p.circle({27.0f, 27.0f}, 7.0f, White);
    return p.paint(60, 60, 1.5f, {0.10f, 0.25f, 0.50f, 1.0f});
}

// 30 x 30 units, feet on the bottom edge: a stone spire with a burning eye.
RgbaImage spire(bool bright) {
    ShapePainting p;
    p.stroke({45.0f, 84.0f}, {45.0f, 20.0f}, 30.0f, Stone);
    p.stroke({20.0f, 84.0f}, {70.0f, 84.0f}, 10.0f, shade(Stone, 0.7f));
    p.stroke({45.0f, 20.0f}, {45.0f, 6.0f}, 14.0f, shade(Stone, 1.2f));
    p.circle({50.0f, 36.0f}, 8.0f, bright ? Ember : shade(Ember, 0.5f));
    return p.paint(90, 90);
}

// 14 x 14 units, centred: an iron post carrying a warning light.
RgbaImage warden(bool lit) {
    ShapePainting p;
    p.stroke({21.0f, 8.0f}, {21.0f, 34.0f}, 16.0f, Metal);
    p.circle({21.0f, 14.0f}, 6.0f, lit ? Ember : shade(Ember, 0.4f));
    return p.paint(42, 42);
}

// 100 x 100 units, feet on the bottom edge: the vault's stone guardian.
RgbaImage sentinel(Rgba tint, bool broken) {
    ShapePainting p;
    const Rgba body = tint;
    p.stroke({110.0f, 240.0f}, {100.0f, 292.0f}, 40.0f, shade(body, 0.7f));
    p.stroke({190.0f, 240.0f}, {200.0f, 292.0f}, 40.0f, shade(body, 0.7f));
    p.ellipse({150.0f, broken ? 230.0f : 170.0f}, 90.0f, broken ? 50.0f : 85.0f, body);
    p.ellipse({150.0f, broken ? 215.0f : 130.0f}, 60.0f, 30.0f, shade(body, 1.2f));
    if (!broken) {
        p.stroke({60.0f, 150.0f}, {30.0f, 240.0f}, 36.0f, shade(body, 0.85f));
        p.stroke({240.0f, 150.0f}, {270.0f, 240.0f}, 36.0f, shade(body, 0.85f));
    }
    p.circle({150.0f, broken ? 225.0f : 150.0f}, 36.0f, shade(body, 0.5f));
    return p.paint(300, 300, 4.0f);
}

// The sentinel's force field, 112 x 112 units: a pale shell round the body, drawn over it
// while the field stands and gone when it falls.
RgbaImage sentinelField() {
    ShapePainting p;
    p.circle({168.0f, 168.0f}, 160.0f, {0.45f, 0.75f, 1.0f, 0.22f});
    return p.paint(336, 336, 6.0f, {0.62f, 0.86f, 1.0f, 0.85f});
}

// The sentinel's eye, 24 x 24 units, turning about its centre.
RgbaImage sentinelEye(bool lit) {
    ShapePainting p;
    p.circle({36.0f, 36.0f}, 30.0f, White);
    p.circle({50.0f, 36.0f}, 14.0f, lit ? Ember : Stone);
    p.circle({54.0f, 36.0f}, 6.0f, Pupil);
    return p.paint(72, 72, 3.0f);
}

// 34 x 42 units, feet on the bottom edge: a humming coil on a plinth.
RgbaImage generator(bool lit) {
    ShapePainting p;
    p.stroke({16.0f, 112.0f}, {86.0f, 112.0f}, 20.0f, shade(Metal, 0.7f));
    p.stroke({51.0f, 100.0f}, {51.0f, 30.0f}, 26.0f, Metal);
    for (int i = 0; i < 5; ++i) {
        const float y = 40.0f + 14.0f * float(i);
        p.stroke({34.0f, y}, {68.0f, y}, 6.0f, {0.80f, 0.52f, 0.20f, 1.0f});
    }
    p.circle({51.0f, 20.0f}, 14.0f, lit ? Arc : shade(Arc, 0.35f));
    return p.paint(102, 126);
}

void drawCreatureImages(const ImageSaver& save) {
    for (int i = 0; i < 4; ++i) save("foe_crawler_step_" + std::to_string(i), crawler(i, 0.0f, false));
    save("foe_crawler_bite", crawler(0, 1.0f, false));
    save("foe_crawler_dead", crawler(0, 0.0f, true));
    save("foe_spitter_closed", spitter(0.0f, false));
    save("foe_spitter_open", spitter(1.0f, false));
    save("foe_spitter_dead", spitter(0.0f, true));
    save("foe_spitter_mouth", spitterMouth());
    for (int i = 0; i < 4; ++i) save("foe_wisp_" + std::to_string(i), wisp(i));
    save("foe_spire", spire(false));
    save("foe_spire_lit", spire(true));
    save("foe_warden", warden(false));
    save("foe_warden_lit", warden(true));
    // Open, the orb glows amber: the vault's stone is grey, and a grey orb went unseen in
    // the dark once its field had fallen.
    save("foe_sentinel", sentinel({1.0f, 0.72f, 0.34f, 1.0f}, false));
    save("foe_sentinel_shielded", sentinel({0.45f, 0.55f, 0.75f, 1.0f}, false));
    save("foe_sentinel_broken", sentinel(shade(Stone, 0.7f), true));
    save("foe_sentinel_field", sentinelField());
    save("foe_sentinel_eye", sentinelEye(true));
    save("foe_sentinel_eye_dim", sentinelEye(false));
    save("foe_generator", generator(true));
    save("foe_generator_dim", generator(false));
}

const ImageFamilyRegistration registration("creatures", &drawCreatureImages);

} // namespace
} // namespace zor::art
