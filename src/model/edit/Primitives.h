#pragma once

#include "math/CVec3.h"
#include "model/edit/ViewCamera.h"

#include <array>
#include <vector>

// The shapes of the build tools 4 to 7: regular polygon, sphere, cylinder and ring (torus).
// A primitive's vertices are numbered in pending order, p0 first; its surfaces name them by
// those numbers.

enum PrimitiveKind : int {
    PrimitivePolygon = 4,
    PrimitiveSphere = 5,
    PrimitiveCylinder = 6,
    PrimitiveRing = 7
};

struct PrimitiveParams {
    int sides = 3;   // regular polygon (polygonSides)
    int objectX = 3; // vertices around
    int objectY = 3; // rings, circles
    int objectZ = 1; // thickness, in tenths of the radius
};

// The plane a view builds in (through the origin): its two in-plane axes and the depth axis
// (0 x, 1 y, 2 z). User and Top build in (x, y), Front in (z, x), Side in (y, z).
struct ViewPlane {
    int first = 0;
    int second = 1;
    int depth = 2;
};
ViewPlane viewPlaneFor(GLView view);
// Where the ray through a widget point meets the view's plane; false when it runs parallel.
bool viewPlanePoint(const CameraMatrices &m, GLView view, double x, double y, CVec3 *out);

// The parameters below the smallest the tools offer (3) are taken as 3: fewer make no shape.
PrimitiveParams usableParams(const PrimitiveParams &p);
// How many vertices a primitive adds; 0 for a kind that is none of the four.
int primitiveVertexCount(int kind, const PrimitiveParams &p);
// The positions of a primitive centred at c (on the view plane) whose first circle vertex
// points at angle a0, at radius d.
std::vector<CVec3> placePrimitive(int kind, const PrimitiveParams &p, const ViewPlane &plane, const CVec3 &c, float d,
                                  float a0);
// The surfaces a primitive adds on release, facing outwards.
std::vector<std::array<int, 3>> primitiveSurfaces(int kind, const PrimitiveParams &p);
