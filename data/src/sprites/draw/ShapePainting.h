#pragma once
// Figures built from a few round shapes, painted in order over each other and ringed by a
// dark outline, so small characters and creatures keep a readable silhouette on any ground.

#include "data/src/sprites/draw/ImageDrawing.h"

#include <vector>

namespace zor::art {

struct Point {
    float x, y;
};

class ShapePainting {
public:
    // A segment with round ends, `width` across; a circle when both ends meet.
    void stroke(Point from, Point to, float width, Rgba colour);
    void circle(Point centre, float radius, Rgba colour) { stroke(centre, centre, 2.0f * radius, colour); }
    void ellipse(Point centre, float rx, float ry, Rgba colour);

    // Shapes are painted in the order given; `outline` pixels of `edge` ring them all.
    RgbaImage paint(int width, int height, float outline = 2.0f, Rgba edge = {0.08f, 0.06f, 0.05f, 1.0f}) const;

private:
    struct Shape {
        Point a, b;
        float rx, ry;
        bool oval;
        Rgba colour;
    };
    // How far past the shape's edge the point lies, in pixels (negative inside).
    static float overshoot(const Shape& shape, float x, float y);
    std::vector<Shape> m_shapes;
};

Rgba shade(Rgba colour, float amount);

} // namespace zor::art
