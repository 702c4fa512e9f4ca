#include "math/SegmentTests.h"

#include <cmath>

namespace {

// Solves a*s + b*t = e, c*s + d*t = f in the first coordinate plane (x-y, y-z, z-x) whose
// determinant is not zero. The columns are the two direction vectors, the right side r.
bool solveInPlanes(const CVec3 &col1, const CVec3 &col2, const CVec3 &r, double *s, double *t)
{
    const float c1[3] = {col1.x, col1.y, col1.z};
    const float c2[3] = {col2.x, col2.y, col2.z};
    const float rv[3] = {r.x, r.y, r.z};
    static const int planes[3][2] = {{0, 1}, {1, 2}, {2, 0}};
    // A flat shape can collapse to a line in one projection: a triangle with constant y has
    // determinant zero in x-y and y-z and is solved in z-x. The third coordinate goes unchecked,
    // so r must lie in the plane of the two columns.
    for (const auto &pl : planes) {
        const int i = pl[0], j = pl[1];
        const double det = double(c1[i]) * c2[j] - double(c2[i]) * c1[j];
        if (det != 0.0) {
            *s = (double(rv[i]) * c2[j] - double(c2[i]) * rv[j]) / det;
            *t = (double(c1[i]) * rv[j] - double(rv[i]) * c1[j]) / det;
            return true;
        }
    }
    return false;
}

} // namespace

bool segmentHitsTriangle(const CVec3 &p, const CVec3 &q, const CVec3 &v0, const CVec3 &v1, const CVec3 &v2, CVec3 *hit)
{
    const CVec3 n = CVec3::triangleNormal(v0, v1, v2);
    const double dp = n.dot(p.minus(v0));
    const double dq = n.dot(q.minus(v0));
    // Equal signs put both ends on the same side of the plane; an end exactly on it gives zero and
    // goes on.
    if (dp * dq > 0.0)
        return false;
    const CVec3 d = q.minus(p);
    const double denom = n.dot(d);
    CVec3 x = p;
    // A zero denominator means the segment runs along the plane or the triangle has no area; x
    // then stays at p.
    if (denom != 0.0) {
        const double t = n.dot(v0.minus(p)) / denom;
        x = p.plus(d.scaled(static_cast<float>(t)));
    }
    // Barycentric coordinates of x against the two edges from v0.
    double u = 0.0, v = 0.0;
    if (!solveInPlanes(v1.minus(v0), v2.minus(v0), x.minus(v0), &u, &v))
        return false;
    // Edges count as hits: u = v = 0.5 is the middle of the edge from v1 to v2.
    if (u < 0.0 || v < 0.0 || u + v > 1.0)
        return false;
    if (hit)
        *hit = x;
    return true;
}

bool segmentHitsSphere(const CVec3 &p, const CVec3 &q, const CVec3 &centre, float radius, CVec3 *hit)
{
    const CVec3 d = q.minus(p);
    const CVec3 w = centre.minus(p);
    const float dlen = d.length();
    if (dlen == 0.0f) {
        if (w.length() <= radius) {
            if (hit)
                *hit = p;
            return true;
        }
        return false;
    }
    // The cross product's length over the segment's is the distance of the centre from the endless
    // line.
    const double h = d.cross(w).length() / dlen;
    if (h > radius)
        return false;
    const CVec3 dir = d.scaled(1.0f / dlen);
    const CVec3 foot = p.plus(dir.scaled(dir.dot(w)));
    // Steps back from the foot by half the chord: radius 5 and distance 3 give 4. The test on h
    // keeps the root's argument from going negative.
    const CVec3 entry = foot.minus(dir.scaled(static_cast<float>(std::sqrt(double(radius) * radius - h * h))));
    const bool pInside = w.length() <= radius;
    const bool qInside = centre.minus(q).length() <= radius;
    // The vectors from the two ends to a point on the line oppose each other only when that point
    // is between them.
    const bool between = entry.minus(p).dot(entry.minus(q)) < 0.0f;
    if (!(pInside || qInside || between))
        return false;
    if (hit)
        *hit = entry;
    return true;
}

namespace {

// Whether the closest points of the two lines (from p1 along d1 and from p1 + w along d2) lie
// surely beyond the segments widened by the radius, where segmentHitsSegmentInFull turns the
// pair away however near the lines pass. Most pairs that reach the test fail there, and this
// finds it with products alone: no root, no quotient.
//
// The parameters are those of the closest points, s = ((w × d2) · n) / |n|² and t = ((w × d1) ·
// n) / |n|² with n = d1 × d2, in doubles, where every product of two floats is exact. The full
// test solves for them in the first coordinate plane whose determinant (for the x-y plane
// n.z) is not zero, from a right side rounded in floats: with n.z² above a hundredth of
// |d1|² |d2|² its points lie within about 2e-4 |w| of these, and the slack below is ten times
// that. Pairs nearer to parallel in that plane, lengths too small or too large for the floats
// to keep those bounds, and anything that is no number, are left to the full test.
bool surelyBeyondReach(const CVec3 &d1, const CVec3 &d2, const CVec3 &w, float radius)
{
    const double ax = d1.x, ay = d1.y, az = d1.z, bx = d2.x, by = d2.y, bz = d2.z;
    const double wx = w.x, wy = w.y, wz = w.z;
    const double a = ax * ax + ay * ay + az * az, c = bx * bx + by * by + bz * bz;
    const double ww = wx * wx + wy * wy + wz * wz;
    if (!(a >= 1e-12 && a <= 1e20 && c >= 1e-12 && c <= 1e20 && ww <= 1e20))
        return false;
    const double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    if (!(nz * nz > 0.01 * a * c))
        return false;
    const double n2 = nx * nx + ny * ny + nz * nz;
    const double s = (wy * bz - wz * by) * nx + (wz * bx - wx * bz) * ny + (wx * by - wy * bx) * nz;
    const double t = (wy * az - wz * ay) * nx + (wz * ax - wx * az) * ny + (wx * ay - wy * ax) * nz;
    // How far beyond either end a closest point may lie, with the slack, all times |n|². The
    // sums of the coordinates' sizes stand for the lengths, which they never undercut.
    const double sizes = std::fabs(wx) + std::fabs(wy) + std::fabs(wz) + std::fabs(ax) + std::fabs(ay) + std::fabs(az)
                         + std::fabs(bx) + std::fabs(by) + std::fabs(bz);
    const double reach = (std::fabs(double(radius)) * 1.001 + 2e-3 * sizes + 1e-4) * n2;
    const double far = reach * reach;
    // Beyond the start when the parameter is below 0, beyond the end when it is above 1 (n2
    // for the quotient's 1), by the part of the segment's length squared.
    const auto beyond = [&](double p, double length2) {
        return p < 0.0 ? p * p * length2 > far : p > n2 && (p - n2) * (p - n2) * length2 > far;
    };
    return beyond(s, a) || beyond(t, c);
}

} // namespace

bool segmentHitsSegment(const CVec3 &p1, const CVec3 &q1, const CVec3 &p2, const CVec3 &q2, float radius, CVec3 *hit)
{
    if (surelyBeyondReach(q1.minus(p1), q2.minus(p2), p2.minus(p1), radius))
        return false;
    return segmentHitsSegmentInFull(p1, q1, p2, q2, radius, hit);
}

bool segmentHitsSegmentInFull(const CVec3 &p1, const CVec3 &q1, const CVec3 &p2, const CVec3 &q2, float radius,
                              CVec3 *hit)
{
    const CVec3 d1 = q1.minus(p1);
    const CVec3 d2 = q2.minus(p2);
    const CVec3 n = d1.cross(d2);
    const float nlen = n.length();
    const CVec3 w = p2.minus(p1);
    double distance;
    if (nlen == 0.0f) {
        // Parallel lines: the distance of p2 from the first line.
        const float l1 = d1.length();
        if (l1 == 0.0f)
            return false;
        distance = w.cross(d1).length() / l1;
    } else {
        distance = std::fabs(w.dot(n)) / nlen;
    }
    if (distance >= radius)
        return false;
    // Closest points: p1 + s*d1 and p2 + t*d2, with the gap along n removed first.
    CVec3 rhs = w;
    if (nlen != 0.0f) {
        const CVec3 nn = n.scaled(1.0f / nlen);
        rhs = w.minus(nn.scaled(w.dot(nn)));
    }
    double s = 0.0, t = 0.0;
    if (!solveInPlanes(d1, d2.negated(), rhs, &s, &t))
        return false;
    const double l1 = d1.length(), l2 = d2.length();
    if (l1 == 0.0 || l2 == 0.0)
        return false;
    if (s < -radius / l1 || s > 1.0 + radius / l1 || t < -radius / l2 || t > 1.0 + radius / l2)
        return false;
    if (hit)
        *hit = p1.plus(d1.scaled(static_cast<float>(s)));
    return true;
}
