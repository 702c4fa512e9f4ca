#pragma once

#include "math/ScreenRay.h"
#include "model/CMyModel.h"

// The texture mapper's edit drags on its flat frame, without OpenGL. The frame lies in the
// x-y plane and the mapper looks straight down on it, so only the x and y axes and the
// yellow xy handle act; the z axis and the two upright plane handles can be grabbed (the
// views' picking) but move nothing. Window points are widget pixels (y down).

// What one drag step needs: the mapper's camera, its view direction (centre - eye), the
// selection mode, the edit mode and the handle taken at the press with its grab offset, and
// the previous and current mouse positions.
struct MapperDragStep {
    CameraMatrices matrices;
    CVec3 look;
    GLSelection selection = SelectVertices;
    int editMode = 0; // 0 move, 1 rotate, 2 scale, 3 mirror, 4 align
    GLEditAxis handle = AxisNone;
    CVec3 grabOffset;
    double previousX = 0.0, previousY = 0.0;
    double x = 0.0, y = 0.0;
};

// Where the ray through a window point meets the handle's move constraint: for the x (y)
// handle the plane through c spanned by that axis and the normalised axis x look; for the
// xy handle the plane z = 0. False for the other handles, or when the ray misses.
bool mapperMovePoint(const CameraMatrices &m, const CVec3 &look, GLEditAxis handle, const CVec3 &c, double x, double y,
                     CVec3 *out);
// The offset from the grabbed point to c that a move keeps (zero when nothing was grabbed).
CVec3 mapperGrabOffset(const CameraMatrices &m, const CVec3 &look, GLEditAxis handle, const CVec3 &c, double x,
                       double y);
// Where the ray through a window point meets the plane through c parallel to x-y.
bool mapperPlanePoint(const CameraMatrices &m, const CVec3 &c, double x, double y, CVec3 *out);
// The turn about c from one point of that plane to the other, in (-pi, pi].
float mapperTurnAngle(const CVec3 &c, const CVec3 &from, const CVec3 &to);

// A left drag step in edit control on the frame (move, rotate or scale; mirror and align
// acted on the press). True when the frame or its coordinate point changed.
bool mapperLeftDrag(CMyModel &frame, const MapperDragStep &step);
// Whether a right drag scales (scale mode with the x, y or xy handle); otherwise it pans.
bool mapperRightDragScales(int editMode, GLEditAxis handle);
// A right drag step that scales: x or y handle uniformly by the ratio of the window distances
// from the projected c, the xy handle by the ratio of the plane distances from c with a sign
// per axis. True when the frame changed.
bool mapperRightDrag(CMyModel &frame, const MapperDragStep &step);
