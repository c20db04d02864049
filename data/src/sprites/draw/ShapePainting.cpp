/*
 * Records strokes and ellipses as Shape entries and then renders them through draw. A pixel counts
 * as inside when any shape's overshoot is within `outline`. It takes the colour of the last-added
 * shape that covers it, or `edge` in the outline band. overshoot returns a signed distance in
 * pixels for both kinds of shape, so one test serves strokes, circles and ellipses.
 */
#include "data/src/sprites/draw/ShapePainting.h"

#include <algorithm>
#include <cmath>

namespace zor::art {

void ShapePainting::stroke(Point from, Point to, float width, Rgba colour) {
    m_shapes.push_back({from, to, width / 2.0f, width / 2.0f, false, colour});
}

void ShapePainting::ellipse(Point centre, float rx, float ry, Rgba colour) {
    m_shapes.push_back({centre, centre, rx, ry, true, colour});
}

float ShapePainting::overshoot(const Shape& shape, float x, float y) {
    if (shape.oval) {
        const float dx = (x - shape.a.x) / shape.rx, dy = (y - shape.a.y) / shape.ry;
        // The ellipse distance is only approximate: the normalised radius past 1 is scaled by the
        // smaller radius. For rx 17 and ry 13, a point 26 px right of the centre gives (26/17 - 1)
        // * 13 ≈ 6.9, where the true gap is 9.
        return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(shape.rx, shape.ry);
    }
    const float vx = shape.b.x - shape.a.x, vy = shape.b.y - shape.a.y;
    const float length2 = vx * vx + vy * vy;
    // A circle stores both ends at one point, so length2 is 0; t is then fixed at 0 to avoid
    // dividing by zero.
    const float t = length2 > 0.0f ? std::clamp(((x - shape.a.x) * vx + (y - shape.a.y) * vy) / length2, 0.0f, 1.0f)
                                   : 0.0f;
    return std::hypot(x - shape.a.x - t * vx, y - shape.a.y - t * vy) - shape.rx;
}

RgbaImage ShapePainting::paint(int width, int height, float outline, Rgba edge) const {
    const auto inside = [this, outline](float x, float y) {
        return std::any_of(m_shapes.begin(), m_shapes.end(),
                           [&](const Shape& s) { return overshoot(s, x, y) <= outline; });
    };
    return draw(width, height, inside, [this, edge](float x, float y) {
        // Walks the shapes from last to first, so later shapes cover earlier ones.
        for (auto s = m_shapes.rbegin(); s != m_shapes.rend(); ++s)
            if (overshoot(*s, x, y) <= 0.0f) return s->colour;
        return edge;
    });
}

Rgba shade(Rgba colour, float amount) {
    return {colour.r * amount, colour.g * amount, colour.b * amount, colour.a};
}

} // namespace zor::art
