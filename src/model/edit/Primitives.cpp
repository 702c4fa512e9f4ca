/*
 * Computes the vertices and triangles of the polygon, sphere, cylinder and ring primitives, and
 * the view plane they are drawn on. primitiveVertexCount, placePrimitive and primitiveSurfaces
 * form one contract: the count equals the number of positions, and the triangles index those
 * positions in the order they were pushed. Each passes its parameters through usableParams first,
 * so they agree on the same limits. Changing the vertex order in one means changing the others.
 */
#include "model/edit/Primitives.h"

#include "model/edit/VectorAxes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.2832f;
constexpr float kPi = 3.1416f;

// A point at distance r from c in the plane, at angle a, with an absolute depth.
CVec3 planePoint(const ViewPlane &plane, const CVec3 &c, float r, float a, float depth)
{
    CVec3 p = c;
    setAxis(p, plane.first, axisOf(c, plane.first) + r * std::cos(a));
    setAxis(p, plane.second, axisOf(c, plane.second) + r * std::sin(a));
    setAxis(p, plane.depth, depth);
    return p;
}

using Triangles = std::vector<std::array<int, 3>>;

// Quads between the ring starting at `first` and the ring before it, X vertices each.
void ringQuads(Triangles &out, int first, int x)
{
    // With x = 3 and first = 4, the ring 4, 5, 6 is joined to 1, 2, 3: (5, 4, 1), (5, 1, 2), (6,
    // 5, 2), (6, 2, 3), then (4, 6, 3) and (4, 3, 1) close the seam. The earlier ring must lie
    // directly before this one in the list.
    for (int i = 1; i < x; ++i) {
        const int k = first + i;
        out.push_back({k, k - 1, k - x - 1});
        out.push_back({k, k - x - 1, k - x});
        if (i == x - 1) {
            out.push_back({k - x + 1, k, k - x});
            out.push_back({k - x + 1, k - x, k - 2 * x + 1});
        }
    }
}

// The fan of a last pole n around the ring before it.
void lastFan(Triangles &out, int n, int x)
{
    out.push_back({n, n - 1, n - x});
    for (int i = 0; i <= x - 2; ++i)
        out.push_back({n, n - x + i, n - x + i + 1});
}

} // namespace

ViewPlane viewPlaneFor(GLView view)
{
    // Each case is a cyclic shift of 0, 1, 2, so the handedness is the same in every view and one
    // triangle order suits them all.
    switch (view) {
    case ViewFront: return {2, 0, 1};
    case ViewSide: return {1, 2, 0};
    default: return {0, 1, 2};
    }
}

bool viewPlanePoint(const CameraMatrices &m, GLView view, double x, double y, CVec3 *out)
{
    const PickRay ray = rayThrough(m, x, y);
    const int depth = viewPlaneFor(view).depth;
    const float dz = axisOf(ray.direction, depth);
    if (!ray.valid || std::fabs(dz) < 1e-9f)
        return false;
    // Meets the plane where the depth coordinate is 0: origin depth 10 and direction depth -2 give
    // t = 5. The depth is then set to exactly 0 to remove rounding.
    const float t = -axisOf(ray.origin, depth) / dz;
    *out = ray.origin.plus(ray.direction.scaled(t));
    setAxis(*out, depth, 0.0f);
    return std::isfinite(out->x) && std::isfinite(out->y) && std::isfinite(out->z);
}

PrimitiveParams usableParams(const PrimitiveParams &p)
{
    PrimitiveParams r = p;
    // Three is the least that closes a ring, and for objectY it also keeps the divisors y - 1 and
    // y - 2 in placePrimitive above zero.
    r.sides = std::max(3, p.sides);
    r.objectX = std::max(3, p.objectX);
    r.objectY = std::max(3, p.objectY);
    return r;
}

int primitiveVertexCount(int kind, const PrimitiveParams &params)
{
    const PrimitiveParams p = usableParams(params);
    // Computed in 64 bits, as the product can exceed int. The cap is still far above the pending
    // list's size, so a huge primitive is refused rather than wrapping to a small count.
    const long long x = p.objectX, y = p.objectY;
    long long n = 0;
    switch (kind) {
    case PrimitivePolygon: n = p.sides + 1LL; break;
    // Centre, two poles and y - 2 rings of x vertices: x = 8 and y = 5 give 27.
    case PrimitiveSphere: n = (y - 2) * x + 3; break;
    case PrimitiveCylinder: n = (y - 1) * x + 2; break;
    case PrimitiveRing: n = x * y + 1; break;
    default: return 0;
    }
    return n > (1LL << 30) ? (1 << 30) : int(n);
}

std::vector<CVec3> placePrimitive(int kind, const PrimitiveParams &params, const ViewPlane &plane, const CVec3 &c,
                                  float d, float a0)
{
    const PrimitiveParams p = usableParams(params);
    const int x = p.objectX, y = p.objectY;
    const float t = float(p.objectZ) / 10.0f;
    std::vector<CVec3> out;
    out.reserve(size_t(primitiveVertexCount(kind, p)));
    switch (kind) {
    case PrimitivePolygon:
        out.push_back(c);
        for (int k = 1; k <= p.sides; ++k)
            out.push_back(planePoint(plane, c, d, a0 + float(k - 1) * kTwoPi / float(p.sides), axisOf(c, plane.depth)));
        break;
    case PrimitiveSphere:
        out.push_back(c);
        out.push_back(planePoint(plane, c, 0.0f, 0.0f, -d));
        for (int j = 1; j <= y - 2; ++j) {
            // Latitudes are evenly spaced between the poles, without the poles themselves: y = 5
            // gives about -45, 0 and 45 degrees.
            const float phi = float(j) * kPi / float(y - 1) - 1.5708f;
            for (int k = 0; k < x; ++k)
                out.push_back(
                    planePoint(plane, c, d * std::cos(phi), a0 + float(k) * kTwoPi / float(x), d * std::sin(phi)));
        }
        out.push_back(planePoint(plane, c, 0.0f, 0.0f, d));
        break;
    case PrimitiveCylinder: {
        // The height follows the radius: objectZ = 20 makes it twice d. The y - 1 rings run from
        // -h / 2 to h / 2 inclusive.
        const float h = d * t;
        out.push_back(planePoint(plane, c, 0.0f, 0.0f, -h / 2.0f));
        for (int j = 0; j <= y - 2; ++j)
            for (int k = 0; k < x; ++k)
                out.push_back(planePoint(plane, c, d, a0 + float(k) * kTwoPi / float(x),
                                         -h / 2.0f + float(j) * h / float(y - 2)));
        out.push_back(planePoint(plane, c, 0.0f, 0.0f, h / 2.0f));
        break;
    }
    case PrimitiveRing: {
        const float r = d * t;
        out.push_back(c);
        for (int j = 0; j < y; ++j) {
            // The angle around the tube, in y equal steps: y = 4 gives -45, 45, 135 and 225
            // degrees. The tube's radius r is d times objectZ / 10.
            const float b = float(2 * j - 1) * kPi / float(y);
            for (int k = 0; k < x; ++k)
                out.push_back(
                    planePoint(plane, c, d + r * std::cos(b), a0 + float(k) * kTwoPi / float(x), r * std::sin(b)));
        }
        break;
    }
    default: break;
    }
    return out;
}

std::vector<std::array<int, 3>> primitiveSurfaces(int kind, const PrimitiveParams &params)
{
    const PrimitiveParams p = usableParams(params);
    const int x = p.objectX, y = p.objectY;
    Triangles out;
    switch (kind) {
    case PrimitiveSphere: {
        // Vertex 0 is the centre and belongs to no triangle. The first pole is 1 and its ring is 2
        // to x + 1.
        for (int k = 3; k <= x + 1; ++k)
            out.push_back({1, k, k - 1});
        out.push_back({1, 2, x + 1});
        for (int j = 2; j <= y - 2; ++j)
            ringQuads(out, 2 + (j - 1) * x, x);
        // This pole is the last vertex, one less than the vertex count. With y = 3 the loop above
        // does not run and both fans share the single ring.
        lastFan(out, (y - 2) * x + 2, x);
        break;
    }
    case PrimitiveCylinder: {
        for (int k = 2; k <= x; ++k)
            out.push_back({0, k, k - 1});
        out.push_back({0, 1, x});
        // Here the first pole is vertex 0, so ring j starts at 1 + j * x, one lower than on the
        // sphere.
        for (int j = 1; j <= y - 2; ++j)
            ringQuads(out, 1 + j * x, x);
        lastFan(out, (y - 1) * x + 1, x);
        break;
    }
    case PrimitiveRing: {
        for (int j = 1; j < y; ++j)
            ringQuads(out, 1 + j * x, x);
        // The last circle closes the tube onto circle 0.
        const int last = 1 + (y - 1) * x;
        // Same pattern as ringQuads, with circle 0 (vertices 1 to x) as the newer ring. For x = 3
        // and y = 3, last is 7 and the first pair is (2, 1, 7) and (2, 7, 8).
        for (int i = 1; i < x; ++i) {
            const int k = last + i;
            out.push_back({i + 1, i, k - 1});
            out.push_back({i + 1, k - 1, k});
            if (i == x - 1) {
                // The seam pair joins vertex x back to vertex 1; in the same example it is (1, 3,
                // 9) and (1, 9, 7).
                out.push_back({1, x, k});
                out.push_back({1, k, k - x + 1});
            }
        }
        break;
    }
    default: break;
    }
    return out;
}
