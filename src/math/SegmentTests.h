#pragma once

#include "math/CVec3.h"

// Hit tests of a segment P..Q. Each returns whether it hits and, when it does, the point.
bool segmentHitsTriangle(const CVec3 &p, const CVec3 &q, const CVec3 &v0, const CVec3 &v1, const CVec3 &v2, CVec3 *hit);
bool segmentHitsSphere(const CVec3 &p, const CVec3 &q, const CVec3 &centre, float radius, CVec3 *hit);
// Two segments thickened by a radius (the cylinder test of units that ask for it): the lines
// pass within the radius of each other, at closest points that lie on the segments carried
// on by the radius at either end.
bool segmentHitsSegment(const CVec3 &p1, const CVec3 &q1, const CVec3 &p2, const CVec3 &q2, float radius, CVec3 *hit);
// The same test without its early answer for pairs whose closest points lie surely far beyond
// the segments: the answers are the same, which the tests check.
bool segmentHitsSegmentInFull(const CVec3 &p1, const CVec3 &q1, const CVec3 &p2, const CVec3 &q2, float radius,
                              CVec3 *hit);
