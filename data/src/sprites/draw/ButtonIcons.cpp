// The button prompts' icons of "Sprites/buttons": one a gamepad input, named after it, and
// the "plus" between two buttons. Each icon is 16 x 16 units; letters are stroked from
// line segments in a unit box.

#include "data/src/sprites/draw/ImageDrawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zor::art {
namespace {

constexpr float Size = 48.0f;  // pixels, three a unit
constexpr float Centre = Size / 2.0f;

struct Point {
    float x, y;
};
using Stroke = std::vector<Point>;  // a polyline in the unit box, y down
using Glyph = std::vector<Stroke>;

Glyph letter(char c) {
    switch (c) {
    case 'A': return {{{0, 1}, {0.5f, 0}, {1, 1}}, {{0.22f, 0.62f}, {0.78f, 0.62f}}};
    case 'B':
        return {{{0, 0}, {0, 1}, {0.7f, 1}, {0.92f, 0.86f}, {0.92f, 0.64f}, {0.7f, 0.5f}, {0, 0.5f}},
                {{0, 0}, {0.64f, 0}, {0.86f, 0.13f}, {0.86f, 0.37f}, {0.64f, 0.5f}}};
    case 'X': return {{{0, 0}, {1, 1}}, {{1, 0}, {0, 1}}};
    case 'Y': return {{{0, 0}, {0.5f, 0.5f}, {1, 0}}, {{0.5f, 0.5f}, {0.5f, 1}}};
    case 'L': return {{{0.1f, 0}, {0.1f, 1}, {0.9f, 1}}};
    case 'R':
        return {{{0, 1}, {0, 0}, {0.7f, 0}, {0.92f, 0.15f}, {0.92f, 0.35f}, {0.7f, 0.5f}, {0, 0.5f}},
                {{0.45f, 0.5f}, {0.95f, 1}}};
    case 'T': return {{{0, 0}, {1, 0}}, {{0.5f, 0}, {0.5f, 1}}};
    default: return {};
    }
}

float segmentDistance(float px, float py, Point a, Point b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = dx * dx + dy * dy;
    const float t = length > 0.0f ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / length, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Whether (x, y) lies on the text drawn in the box (left, top, letter width, height), the
// letters side by side with a gap of a third of their width.
bool onText(const char* text, float x, float y, float left, float top, float width, float height, float pen) {
    for (int i = 0; text[i]; ++i) {
        const float letterLeft = left + float(i) * width * 1.33f;
        for (const Stroke& stroke : letter(text[i]))
            for (std::size_t k = 1; k < stroke.size(); ++k) {
                const Point a{letterLeft + stroke[k - 1].x * width, top + stroke[k - 1].y * height};
                const Point b{letterLeft + stroke[k].x * width, top + stroke[k].y * height};
                if (segmentDistance(x, y, a, b) <= pen) return true;
            }
    }
    return false;
}

// Text centred in the icon, letters 10 x 14 pixels.
bool onCentredText(const char* text, float x, float y) {
    const int count = int(std::char_traits<char>::length(text));
    const float width = count > 1 ? 9.0f : 11.0f;
    const float total = width * (1.0f + 1.33f * float(count - 1));
    return onText(text, x, y, Centre - total / 2.0f, Centre - 8.0f, width, 16.0f, 1.8f);
}

const Rgba Ink{0.97f, 0.95f, 0.88f, 1.0f};
const Rgba Rim{0.10f, 0.09f, 0.08f, 1.0f};

bool inCircle(float x, float y, float radius) { return std::hypot(x - Centre, y - Centre) <= radius; }

// A round face button in its colour with its letter.
RgbaImage faceButton(const char* text, Rgba fill) {
    return draw(int(Size), int(Size), [](float x, float y) { return inCircle(x, y, 23.0f); },
                [=](float x, float y) {
                    if (!inCircle(x, y, 20.5f)) return Rim;
                    if (onCentredText(text, x, y)) return Ink;
                    const float shade = 1.0f - 0.3f * y / Size;
                    return Rgba{fill.r * shade, fill.g * shade, fill.b * shade, 1.0f};
                });
}

const Rgba Slate{0.30f, 0.33f, 0.38f, 1.0f};

// A shoulder button (a wide bar) or trigger (a tall rounded block) with its letters.
RgbaImage shoulderButton(const char* text, bool trigger) {
    const float w = trigger ? 36.0f : 46.0f, h = trigger ? 46.0f : 30.0f;
    const float left = (Size - w) / 2.0f, top = (Size - h) / 2.0f;
    const auto shape = roundedRect(w, h, trigger ? 12.0f : 9.0f);
    const auto face = framed(w, h, 2.5f, Slate, Rim);
    return draw(int(Size), int(Size), [=](float x, float y) { return shape(x - left, y - top); },
                [=](float x, float y) { return onCentredText(text, x, y) ? Ink : face(x - left, y - top); });
}

// A small pill with an arrow pointing left (back) or right (start), or a ring (guide).
RgbaImage menuButton(int kind) {
    const auto shape = roundedRect(46.0f, 28.0f, 14.0f);
    const auto face = framed(46.0f, 28.0f, 2.5f, Slate, Rim);
    return draw(int(Size), int(Size), [=](float x, float y) { return shape(x - 1.0f, y - 10.0f); },
                [=](float x, float y) {
                    const float dx = x - Centre, dy = y - Centre;
                    const bool mark = kind == 0   ? dx >= -8.0f && std::abs(dy) <= (dx + 8.0f) * 0.55f && dx <= 8.0f
                                      : kind == 1 ? dx <= 8.0f && std::abs(dy) <= (8.0f - dx) * 0.55f && dx >= -8.0f
                                                  : std::abs(std::hypot(dx, dy) - 7.0f) <= 2.0f;
                    return mark ? Ink : face(x - 1.0f, y - 10.0f);
                });
}

// The cross of the direction pad with the pressed arm (dx, dy) lit.
RgbaImage directionPad(int dx, int dy) {
    const auto inArm = [](float x, float y) {
        const float u = std::abs(x - Centre), v = std::abs(y - Centre);
        return (u <= 8.0f && v <= 22.0f) || (v <= 8.0f && u <= 22.0f);
    };
    return draw(int(Size), int(Size), inArm, [=](float x, float y) {
        if (!inArm(x + 2.0f, y) || !inArm(x - 2.0f, y) || !inArm(x, y + 2.0f) || !inArm(x, y - 2.0f)) return Rim;
        const float u = (x - Centre) * float(dx) + (y - Centre) * float(dy);
        return u > 9.0f ? Rgba{0.98f, 0.80f, 0.30f, 1.0f} : Slate;
    });
}

// A thumbstick: a ring with its letter, pushed in the direction (dx, dy) when not (0, 0),
// shown by an arrow head outside the letter.
RgbaImage thumbstick(const char* text, int dx, int dy) {
    return draw(int(Size), int(Size), [](float x, float y) { return inCircle(x, y, 23.0f); },
                [=](float x, float y) {
                    if (!inCircle(x, y, 20.5f)) return Rim;
                    const float ax = x - Centre, ay = y - Centre;
                    const float along = ax * float(dx) + ay * float(dy);
                    const float across = std::abs(ax * float(dy) - ay * float(dx));
                    if ((dx || dy) && along >= 12.0f && across <= (19.0f - along) * 1.2f) return Rgba{0.98f, 0.80f, 0.30f, 1.0f};
                    if (onText(text, x, y, Centre - 4.5f, Centre - 6.0f, 9.0f, 12.0f, 1.6f)) return Ink;
                    return inCircle(x, y, 15.0f) ? Rgba{0.22f, 0.24f, 0.28f, 1.0f} : Slate;
                });
}

void drawButtonIcons(const ImageSaver& save) {
    save("pad_a", faceButton("A", {0.30f, 0.62f, 0.28f, 1.0f}));
    save("pad_b", faceButton("B", {0.74f, 0.24f, 0.20f, 1.0f}));
    save("pad_x", faceButton("X", {0.24f, 0.40f, 0.76f, 1.0f}));
    save("pad_y", faceButton("Y", {0.86f, 0.68f, 0.18f, 1.0f}));
    save("pad_back", menuButton(0));
    save("pad_start", menuButton(1));
    save("pad_guide", menuButton(2));
    save("pad_left_shoulder", shoulderButton("LB", false));
    save("pad_right_shoulder", shoulderButton("RB", false));
    save("pad_left_trigger", shoulderButton("LT", true));
    save("pad_right_trigger", shoulderButton("RT", true));
    save("pad_dpad_up", directionPad(0, -1));
    save("pad_dpad_down", directionPad(0, 1));
    save("pad_dpad_left", directionPad(-1, 0));
    save("pad_dpad_right", directionPad(1, 0));
    const char* const sides[] = {"L", "R"};
    const char* const sideNames[] = {"left", "right"};
    for (int side = 0; side < 2; ++side) {
        const std::string stick = std::string("pad_") + sideNames[side] + "_stick";
        save(stick, thumbstick(sides[side], 0, 0));
        save(stick + "_up", thumbstick(sides[side], 0, -1));
        save(stick + "_down", thumbstick(sides[side], 0, 1));
        save(stick + "_left", thumbstick(sides[side], -1, 0));
        save(stick + "_right", thumbstick(sides[side], 1, 0));
    }
    // The plus between two buttons: 8 x 8 units, light with a dark rim.
    const auto inPlus = [](float x, float y) {
        const float u = std::abs(x - 12.0f), v = std::abs(y - 12.0f);
        return (u <= 4.0f && v <= 11.0f) || (v <= 4.0f && u <= 11.0f);
    };
    save("pad_plus", draw(24, 24, inPlus, [&](float x, float y) {
             const bool rim = !inPlus(x + 1.5f, y) || !inPlus(x - 1.5f, y) || !inPlus(x, y + 1.5f) || !inPlus(x, y - 1.5f);
             return rim ? Rim : Ink;
         }));
}

const ImageFamilyRegistration registration("buttons", &drawButtonIcons);

} // namespace
} // namespace zor::art
