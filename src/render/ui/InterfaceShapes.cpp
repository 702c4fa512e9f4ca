/*
 * Computes the corner points of flat interface shapes and sends them, along with textured
 * rectangles, to OpenGL in immediate mode. The shape builders are plain arithmetic, while the
 * fill, outline and picture functions need a current context. These first ask leavesFrameAsIs
 * whether the work can be skipped, so blending must be set up before they are called. Texturing
 * and line stipple end up off and blending is restored, but the current colour, line width and
 * bound texture stay changed.
 */
#include "render/ui/InterfaceShapes.h"

#include <GL/glew.h>

#include <algorithm>

// A cut corner takes two points and a square one takes one, so four cuts fill all eight places of
// a Shape. With left 0, top 0 and a first cut of 0.05 the outline starts (0, -0.05), (0.05, 0).
// Cuts are not limited here: two that add up to more than their shared side make the outline cross
// itself.
Shape cutRectangle(float left, float top, float right, float bottom, float cutTopLeft, float cutTopRight,
                   float cutBottomRight, float cutBottomLeft)
{
    Shape s;
    if (cutTopLeft > 0) {
        s.add(left, top - cutTopLeft);
        s.add(left + cutTopLeft, top);
    } else {
        s.add(left, top);
    }
    if (cutTopRight > 0) {
        s.add(right - cutTopRight, top);
        s.add(right, top - cutTopRight);
    } else {
        s.add(right, top);
    }
    if (cutBottomRight > 0) {
        s.add(right, bottom + cutBottomRight);
        s.add(right - cutBottomRight, bottom);
    } else {
        s.add(right, bottom);
    }
    if (cutBottomLeft > 0) {
        s.add(left + cutBottomLeft, bottom);
        s.add(left, bottom + cutBottomLeft);
    } else {
        s.add(left, bottom);
    }
    return s;
}

Shape rectangle(float left, float top, float right, float bottom)
{
    return cutRectangle(left, top, right, bottom, 0, 0, 0, 0);
}

void setColour(const Rgba &c)
{
    glColor4f(c.r, c.g, c.b, c.a);
}

bool leavesFrameAsIs(const Rgba &colour)
{
    // With blending off even alpha 0 overwrites the pixels, so the current state is queried at
    // every call.
    return colour.a <= 0 && glIsEnabled(GL_BLEND);
}

void fillShape(const Shape &shape, const Rgba &colour)
{
    if (leavesFrameAsIs(colour))
        return;
    setColour(colour);
    glBegin(GL_POLYGON);
    for (int i = 0; i < shape.count; ++i)
        glVertex2f(shape.points[size_t(i)].x, shape.points[size_t(i)].y);
    glEnd();
}

void fillShapeShaded(const Shape &shape, const Rgba &leftColour, const Rgba &rightColour)
{
    if (leavesFrameAsIs(leftColour) && leavesFrameAsIs(rightColour))
        return;
    float minX = shape.points[0].x, maxX = minX;
    for (int i = 1; i < shape.count; ++i) {
        minX = std::min(minX, shape.points[size_t(i)].x);
        maxX = std::max(maxX, shape.points[size_t(i)].x);
    }
    // Corners that all share one x would divide by zero; a span of 1 gives them t = 0, the left
    // colour.
    const float span = maxX > minX ? maxX - minX : 1.0f;
    glBegin(GL_POLYGON);
    for (int i = 0; i < shape.count; ++i) {
        const ShapePoint &p = shape.points[size_t(i)];
        const float t = (p.x - minX) / span;
        glColor4f(leftColour.r + (rightColour.r - leftColour.r) * t, leftColour.g + (rightColour.g - leftColour.g) * t,
                  leftColour.b + (rightColour.b - leftColour.b) * t, leftColour.a + (rightColour.a - leftColour.a) * t);
        glVertex2f(p.x, p.y);
    }
    glEnd();
}

void outlineShape(const Shape &shape, const Rgba &colour, float width, bool dashed)
{
    if (leavesFrameAsIs(colour))
        return;
    if (dashed)
        glEnable(GL_LINE_STIPPLE);
    glLineWidth(width);
    setColour(colour);
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < shape.count; ++i)
        glVertex2f(shape.points[size_t(i)].x, shape.points[size_t(i)].y);
    glEnd();
    if (dashed)
        glDisable(GL_LINE_STIPPLE);
}

void drawPicture(unsigned texture, float left, float top, float width, float height, const Rgba &colour, bool opaque)
{
    if (!texture || leavesFrameAsIs(colour))
        return;
    // Blending is turned back on only if it was on before. A tint with alpha below 1 still needs
    // it, even for an opaque picture.
    const bool unblended = opaque && colour.a >= 1 && glIsEnabled(GL_BLEND);
    if (unblended)
        glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    setColour(colour);
    // Textures hold the picture's bottom row first: its top edge is t = 1.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(left, top);
    glTexCoord2f(0, 0);
    glVertex2f(left, top - height);
    glTexCoord2f(1, 0);
    glVertex2f(left + width, top - height);
    glTexCoord2f(1, 1);
    glVertex2f(left + width, top);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    if (unblended)
        glEnable(GL_BLEND);
}
