#pragma once

#include "ui/Palette.h"

#include <array>
#include <cstddef>

// The flat shapes of panels and widgets on the interface plane (y up), drawn in immediate mode.
struct ShapePoint {
    float x = 0, y = 0;
};

// Up to eight corners, in order around the shape.
struct Shape {
    std::array<ShapePoint, 8> points{};
    int count = 0;
    void add(float x, float y) { points[std::size_t(count++)] = {x, y}; }
};

// A rectangle with its corners cut diagonally; a cut of 0 keeps the corner square. Corners go
// clockwise from the top-left one.
Shape cutRectangle(float left, float top, float right, float bottom, float cutTopLeft, float cutTopRight,
                   float cutBottomRight, float cutBottomLeft);
Shape rectangle(float left, float top, float right, float bottom);

void setColour(const Rgba &colour);
// Whether drawing in a colour leaves the frame as it is: fully transparent while blending. The
// interface skips such shapes (whole panels and buttons of the invisible palette).
bool leavesFrameAsIs(const Rgba &colour);
// Filled in one colour, or shaded from `leftColour` at the leftmost corner to `rightColour` at
// the rightmost one. Convex shapes only.
void fillShape(const Shape &shape, const Rgba &colour);
void fillShapeShaded(const Shape &shape, const Rgba &leftColour, const Rgba &rightColour);
// The closed outline; `dashed` uses the interface's line stipple.
void outlineShape(const Shape &shape, const Rgba &colour, float width, bool dashed);
// A textured rectangle with the whole picture on it. An `opaque` picture in an opaque colour
// replaces what lies below whether blended or not, and is drawn without blending, which costs
// a software renderer much less.
void drawPicture(unsigned texture, float left, float top, float width, float height, const Rgba &colour,
                 bool opaque = false);
