// The start-up logos of "Menus/logos": our studio's mark (a lamp-lit peak in a ring over
// crossed picks, the letters "ZOR" below) and the partner's mark for the Japanese release
// (a rising sun over three waves in a ring). Drawn at three pixels a unit.

#include "data/src/sprites/draw/ImageDrawing.h"
#include "data/src/sprites/draw/ShapePainting.h"

#include <cmath>

namespace zor::art {
namespace {

constexpr float Pi = 3.14159265f;
// Colours shared by the studio mark's picks, peak, lamp, ring and letters.
const Rgba Gold{0.93f, 0.76f, 0.36f, 1.0f};
const Rgba Slate{0.30f, 0.34f, 0.42f, 1.0f};
const Rgba Snow{0.94f, 0.95f, 0.98f, 1.0f};
const Rgba Steel{0.72f, 0.75f, 0.80f, 1.0f};
const Rgba Haft{0.55f, 0.36f, 0.18f, 1.0f};
const Rgba Flame{1.0f, 0.84f, 0.42f, 1.0f};

void ring(ShapePainting& painting, Point centre, float radius, float width, Rgba colour) {
    // The ring is 48 chords, each 7.5 degrees, joined end to end.
    constexpr int Segments = 48;
    for (int i = 0; i < Segments; ++i) {
        const float a = 2.0f * Pi * float(i) / Segments;
        const float b = 2.0f * Pi * float(i + 1) / Segments;
        painting.stroke({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)},
                        {centre.x + radius * std::cos(b), centre.y + radius * std::sin(b)}, width, colour);
    }
}

void pick(ShapePainting& painting, Point grip, Point head, Rgba metal) {
    painting.stroke(grip, head, 14.0f, Haft);
    // The head crosses the haft's end.
    const float dx = head.x - grip.x;
    const float dy = head.y - grip.y;
    const float length = std::hypot(dx, dy);
    // across is the haft's unit normal scaled to 46, so it depends only on direction. For grip
    // (130, 270) and head (300, 70) it is about (35.0, 29.8).
    const Point across{-dy / length * 46.0f, dx / length * 46.0f};
    // The head is two strokes out from the haft's end, and both outer ends are shifted 8 along y.
    painting.stroke({head.x - across.x, head.y - across.y + 8.0f}, head, 12.0f, metal);
    painting.stroke(head, {head.x + across.x, head.y + across.y + 8.0f}, 12.0f, metal);
}

// Block letters of strokes, each 60 wide and 78 high from its top-left corner.
void letterZ(ShapePainting& p, float x, float y, Rgba c) {
    p.stroke({x, y}, {x + 60, y}, 14, c);
    p.stroke({x + 60, y}, {x, y + 78}, 14, c);
    p.stroke({x, y + 78}, {x + 60, y + 78}, 14, c);
}
void letterO(ShapePainting& p, float x, float y, Rgba c) {
    constexpr int Segments = 24;
    for (int i = 0; i < Segments; ++i) {
        const float a = 2.0f * Pi * float(i) / Segments;
        const float b = 2.0f * Pi * float(i + 1) / Segments;
        // An ellipse with half-width 30 and half-height 39 fills the same 60 x 78 box as the other
        // letters.
        p.stroke({x + 30 + 30 * std::cos(a), y + 39 + 39 * std::sin(a)},
                 {x + 30 + 30 * std::cos(b), y + 39 + 39 * std::sin(b)}, 14, c);
    }
}
void letterR(ShapePainting& p, float x, float y, Rgba c) {
    p.stroke({x, y}, {x, y + 78}, 14, c);
    p.stroke({x, y}, {x + 40, y}, 14, c);
    p.stroke({x + 40, y}, {x + 56, y + 20}, 14, c);
    p.stroke({x + 56, y + 20}, {x + 40, y + 40}, 14, c);
    p.stroke({x + 40, y + 40}, {x, y + 40}, 14, c);
    // The leg starts 24 along the middle bar rather than at the stem.
    p.stroke({x + 24, y + 40}, {x + 60, y + 78}, 14, c);
}

// 150 x 130 units.
RgbaImage studioMark() {
    ShapePainting p;
    const Point centre{225, 150};
    // A disc of radius 128 about (225, 150) spans y 22 to 278, so the letters at y 300 to 378 stay
    // clear of it.
    p.circle(centre, 128, {0.10f, 0.11f, 0.16f, 1.0f});
    pick(p, {130, 270}, {300, 70}, Steel);
    pick(p, {320, 270}, {150, 70}, Steel);
    // The peak, its snow cap and the lamp at the mine's mouth.
    p.stroke({120, 215}, {225, 80}, 34, Slate);
    p.stroke({225, 80}, {330, 215}, 34, Slate);
    p.stroke({150, 210}, {300, 210}, 40, Slate);
    p.stroke({205, 104}, {225, 80}, 16, Snow);
    p.stroke({225, 80}, {245, 104}, 16, Snow);
    p.circle({225, 196}, 18, {0.05f, 0.05f, 0.07f, 1.0f});
    p.circle({225, 190}, 8, Flame);
    ring(p, centre, 128, 14, Gold);
    // Letters are 60 wide at x 112, 192 and 276, spanning 112 to 336. The group's middle, 224,
    // sits under the ring's centre at 225.
    letterZ(p, 112, 300, Gold);
    letterO(p, 192, 300, Gold);
    letterR(p, 276, 300, Gold);
    // 450 x 390 at 3 is the 150 x 130 units noted above.
    return p.paint(450, 390, 3.0f);
}

// 120 x 120 units.
RgbaImage partnerMark() {
    ShapePainting p;
    const Point centre{180, 180};
    p.circle(centre, 160, {0.97f, 0.95f, 0.90f, 1.0f});
    p.circle({180, 170}, 72, {0.86f, 0.18f, 0.20f, 1.0f});
    const Rgba waves[] = {{0.16f, 0.36f, 0.62f, 1.0f}, {0.20f, 0.44f, 0.72f, 1.0f}, {0.26f, 0.54f, 0.80f, 1.0f}};
    for (int row = 0; row < 3; ++row) {
        // Rows sit at y 200, 230 and 260, each in its own shade of blue.
        const float y = 200.0f + 30.0f * float(row);
        for (int crest = 0; crest < 5; ++crest) {
            // Five crests of two 28-wide strokes each run from x 56 to 336, inside the disc's span
            // of 20 to 340.
            const float x = 56.0f + 56.0f * float(crest);
            p.stroke({x, y + 10}, {x + 28, y - 8}, 16, waves[row]);
            p.stroke({x + 28, y - 8}, {x + 56, y + 10}, 16, waves[row]);
        }
    }
    // The ring has the same radius as the backing disc, so it borders the disc's edge.
    ring(p, centre, 160, 16, {0.16f, 0.20f, 0.30f, 1.0f});
    return p.paint(360, 360, 3.0f);
}

void drawLogoImages(const ImageSaver& save) {
    save("logo_studio", studioMark());
    save("logo_partner", partnerMark());
}

// drawAllImageFamilies calls families in name order, and this family is listed under "logos".
const ImageFamilyRegistration registration("logos", &drawLogoImages);

} // namespace
} // namespace zor::art
