// Head-and-shoulders portraits of the people who talk, 48 x 60 units, facing right (the
// talk box mirrors a speaker on the left). The townsfolk wear the skin, hair, cap and coat of
// their figures in the world; the miner wears its helmet with the lamp.

#include "data/src/sprites/draw/PeopleLooks.h"

#include <cmath>
#include <string>

namespace zor::art {
namespace {

struct Look {
    const char* name;
    Rgba skin, hair, coat;
    Rgba cap;     // a cap over the hair, as the figures wear it; alpha 0 for none
    bool helmet;  // a miner's helmet instead of hair on top
    bool beard;
    float hairLength;  // how far the hair falls, 0 to 1
};

bool ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

RgbaImage portrait(const Look& look) {
    constexpr float W = 144.0f, H = 180.0f;
    const auto shoulders = [](float x, float y) { return y > 128.0f && ellipse(x, y, W / 2, 190.0f, 66.0f, 62.0f); };
    const auto head = [](float x, float y) { return ellipse(x, y, W / 2 + 4, 84.0f, 34.0f, 42.0f); };
    const auto neck = [](float x, float y) { return x > 56.0f && x < 90.0f && y > 110.0f && y < 140.0f; };
    const auto hair = [&look](float x, float y) {
        const bool cap = ellipse(x, y, W / 2 + 2, 70.0f, 38.0f, 36.0f) && y < 70.0f;
        const bool fall = x < 52.0f && y > 60.0f && y < 70.0f + 70.0f * look.hairLength && ellipse(x, y, 56.0f, 90.0f, 24.0f, 60.0f);
        return cap || fall;
    };
    const auto helmet = [](float x, float y) {
        return (ellipse(x, y, W / 2 + 2, 64.0f, 40.0f, 30.0f) && y < 62.0f) || (y >= 56.0f && y < 64.0f && x > 28.0f && x < 124.0f);
    };
    const auto lamp = [](float x, float y) { return ellipse(x, y, W / 2 + 8, 46.0f, 8.0f, 7.0f); };
    const auto cap = [&look](float x, float y) {
        return look.cap.a > 0.0f && ellipse(x, y, W / 2 + 2, 52.0f, 40.0f, 18.0f) && y < 60.0f;
    };
    const auto beard = [](float x, float y) { return y > 92.0f && ellipse(x, y, W / 2 + 6, 104.0f, 28.0f, 22.0f); };
    const auto eye = [](float x, float y) { return ellipse(x, y, 88.0f, 80.0f, 3.5f, 4.5f) || ellipse(x, y, 66.0f, 80.0f, 3.5f, 4.5f); };
    const auto mouth = [](float x, float y) { return y > 103.0f && y < 106.0f && x > 70.0f && x < 90.0f; };

    const auto inside = [&](float x, float y) {
        return shoulders(x, y) || head(x, y) || neck(x, y) || hair(x, y) || (look.helmet && helmet(x, y)) || cap(x, y);
    };
    const auto colour = [&](float x, float y) {
        const auto shade = [y](Rgba c, float depth) {
            const float s = 1.0f - depth * y / H;
            return Rgba{c.r * s, c.g * s, c.b * s, 1.0f};
        };
        if (look.helmet && lamp(x, y)) return Rgba{1.0f, 0.93f, 0.6f, 1.0f};
        if (look.helmet && helmet(x, y)) return shade({0.85f, 0.66f, 0.2f, 1.0f}, 0.3f);
        if (cap(x, y)) return shade(look.cap, 0.15f);
        if (!look.helmet && hair(x, y) && !(head(x, y) && y > 66.0f)) return shade(look.hair, 0.2f);
        if (head(x, y)) {
            if (eye(x, y)) return Rgba{0.1f, 0.08f, 0.07f, 1.0f};
            if (look.beard && beard(x, y)) return shade(look.hair, 0.1f);
            if (mouth(x, y)) return Rgba{0.45f, 0.2f, 0.18f, 1.0f};
            // Light from the right, the side the speaker faces.
            const float light = 0.8f + 0.2f * (x - 40.0f) / 70.0f;
            return Rgba{look.skin.r * light, look.skin.g * light, look.skin.b * light, 1.0f};
        }
        if (neck(x, y) && !shoulders(x, y)) return shade(look.skin, 0.4f);
        if (look.hair.a > 0.0f && hair(x, y)) return shade(look.hair, 0.2f);
        return shade(look.coat, 0.2f);
    };
    return draw(static_cast<int>(W), static_cast<int>(H), inside, colour);
}

// How far each one's hair falls below the cap, which the figures are too small to show.
float hairLength(const std::string& name) {
    if (name == "wenna") return 0.9f;
    if (name == "isolde") return 0.6f;
    if (name == "brannoc") return 0.1f;
    return 0.0f;
}

void drawPortraits(const ImageSaver& save) {
    for (const PersonLook& person : Townsfolk) {
        const Look look{person.name, person.skin, person.hair, person.shirt, person.hat, false, person.beard,
                        hairLength(person.name)};
        save(std::string("portrait_") + person.name, portrait(look));
    }
    const Look miner{"miner", {0.88f, 0.7f, 0.56f, 1}, {0.3f, 0.22f, 0.14f, 1}, {0.3f, 0.36f, 0.5f, 1}, {0, 0, 0, 0},
                     true, false, 0.0f};
    save("portrait_miner", portrait(miner));
}

const ImageFamilyRegistration registration("portraits", &drawPortraits);

} // namespace
} // namespace zor::art
