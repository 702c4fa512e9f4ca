#pragma once

#include "model/ModelElements.h"
#include "model/edit/ViewCamera.h"

// The edit axes drawn at the edit-axis point c: three unit axes (x, y, z) and, in edit control,
// three plane handles (the triangles c, c + 0.5 along one axis, c + 0.5 along the next).
// Picking them and following them with the mouse needs only the camera's matrices.

constexpr double kHandlePickPixels = 5.0;

// The unit vector of an axis handle, or the first and second axis of a plane handle.
CVec3 axisVector(int axis); // 0 x, 1 y, 2 z
bool isAxisHandle(GLEditAxis handle);
bool isPlaneHandle(GLEditAxis handle);
// The world axes (0 x, 1 y, 2 z) a handle constrains: one for an axis, two for a plane.
int handleAxes(GLEditAxis handle, int axes[2]);

// The handle under a widget point; AxisNone when there is none. Axis handles win over plane
// handles; among several hits the one nearest to the eye wins.
GLEditAxis pickHandle(const CameraMatrices &m, const CVec3 &eye, const CVec3 &c, double x, double y);

// Where the ray through a widget point meets a handle's constraint through c: the nearest
// point of the axis line, or the point of the handle's plane. False when the ray runs
// parallel to it.
bool constraintPoint(const CameraMatrices &m, GLEditAxis handle, const CVec3 &c, double x, double y, CVec3 *out);
// The ray's point in the plane through c of a plane handle, or, for an axis handle, in the
// plane that contains the axis and faces the eye best.
bool handlePlanePoint(const CameraMatrices &m, GLEditAxis handle, const CVec3 &c, double x, double y, CVec3 *out);

// The new edit-axis point for a constraint point and the grab offset: only the constrained
// coordinates follow, so an axis handle keeps c on its axis.
CVec3 followConstraint(GLEditAxis handle, const CVec3 &c, const CVec3 &point, const CVec3 &grabOffset);

// A point's angle about c in a handle's plane, measured as the document rotates about it.
float planeAngle(GLEditAxis handle, const CVec3 &c, const CVec3 &p);

// Factors of a scale drag from the previous to the current constraint point: along each
// constrained axis the ratio of the offsets from c, 1 elsewhere. An offset of 0 (or one
// too small to divide by) gives 1, so the coordinates stay finite.
CVec3 dragScaleFactors(GLEditAxis handle, const CVec3 &c, const CVec3 &previous, const CVec3 &current);
// Right-drag scale of a plane handle: both in-plane axes by the ratio of the two points'
// distances from c, each negated when the point crossed c along that axis.
CVec3 planeScaleFactors(GLEditAxis handle, const CVec3 &c, const CVec3 &previous, const CVec3 &current);
// Ratio of two widget distances, 1 when the previous one is 0.
float safeRatio(double current, double previous);
