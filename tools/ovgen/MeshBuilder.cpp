/*
 * Builds models from simple solids. The shape methods only list triangles; addTriangles() passes
 * their corners through place(), settles which side faces out and adds them to the model with the
 * current texture, material and tiling, so those must be set before a shape is added. marker()
 * adds invisible triangles and remembers their surface numbers. motion() then writes effect
 * numbers into those surfaces before it adds a motion to the model.
 */
#include "ovgen/MeshBuilder.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Planar texture coordinates on the plane the triangle faces most.
void projectUv(const CVec3 &n, const CVec3 &p, float tiling, float &u, float &v)
{
    // Projecting along the largest part of the normal stretches the texture least. A normal of
    // (0.1, 0.2, 0.9) takes u and v from x and y; on a tie z wins, then x. The coordinates come
    // from the position itself, so neighbouring triangles on one plane join without a seam.
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (az >= ax && az >= ay) {
        u = p.x * tiling;
        v = p.y * tiling;
    } else if (ax >= ay) {
        u = p.y * tiling;
        v = p.z * tiling;
    } else {
        u = p.x * tiling;
        v = p.z * tiling;
    }
}

} // namespace

int MeshBuilder::addMaterial(const char *name, CMyRgba diffuse, CMyRgba emission, float shininess)
{
    model.newMaterial(QString::fromUtf8(name));
    const int index = model.materialCount() - 1;
    // Ambient is 60 percent of diffuse; alpha is taken over unscaled so the transparency stays the
    // same.
    const CMyRgba ambient{diffuse.red * 0.6f, diffuse.green * 0.6f, diffuse.blue * 0.6f, diffuse.alpha};
    model.setMaterial(index, ambient, diffuse, {0.5f, 0.5f, 0.55f, 1.0f}, emission, shininess);
    return index;
}

void MeshBuilder::addTriangles(std::vector<Tri> tris, bool closed)
{
    for (Tri &t : tris) {
        t.a = place(t.a);
        t.b = place(t.b);
        t.c = place(t.c);
    }
    // Mirroring turns every triangle over; a closed part is then set right by its volume,
    // an open one by swapping back.
    float volume = 0.0f;
    // For a closed surface this sum is six times the signed volume, wherever the origin lies:
    // positive when the triangles face outward, negative when they face inward. For an open one it
    // would depend on the position, hence the separate rule below.
    for (const Tri &t : tris)
        volume += t.a.dot(t.b.cross(t.c));
    // One decision turns the whole part, so its triangles must already agree with each other in
    // winding.
    const bool flip = closed ? volume < 0.0f : mirror;
    for (const Tri &t : tris) {
        const CVec3 &b = flip ? t.c : t.b;
        const CVec3 &c = flip ? t.b : t.c;
        const CVec3 n = CVec3::triangleNormal(t.a, b, c);
        if (n.length() < 1e-6f)
            continue; // degenerate (a loft closing to a point): nothing to see, nothing to light
        // Each triangle gets three vertices of its own. The surface counts on their numbers being
        // consecutive, so add nothing between these calls. A degenerate triangle is skipped before
        // this point and leaves no stray vertices.
        const int first = model.addVertex(t.a.x, t.a.y, t.a.z);
        model.addVertex(b.x, b.y, b.z);
        model.addVertex(c.x, c.y, c.z);
        const int s = model.addSurface(first, first + 1, first + 2);
        CMySurface &surface = *model.surfaces[size_t(s)];
        surface.textureNumber = currentTexture;
        surface.material = currentMaterial;
        const CVec3 corners[3] = {t.a, b, c};
        for (int k = 0; k < 3; ++k)
            projectUv(n, corners[k], currentTiling, surface.corner[k].u, surface.corner[k].v);
    }
}

void MeshBuilder::hexahedron(const CVec3 (&p)[8])
{
    // Corners 0 to 3 go round one end and 4 to 7 round the other in the same order, so that k and
    // k + 4 share an edge. The first two faces are the ends, the other four the sides.
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<Tri> tris;
    for (const auto &f : faces) {
        // Each face is turned outward on its own: the body's centre tells which way is out.
        CVec3 centre, faceCentre;
        for (const CVec3 &q : p)
            centre.add(q.scaled(0.125f));
        for (int k = 0; k < 4; ++k)
            faceCentre.add(p[f[k]].scaled(0.25f));
        Tri t1{p[f[0]], p[f[1]], p[f[2]]};
        Tri t2{p[f[0]], p[f[2]], p[f[3]]};
        const CVec3 n = p[f[1]].minus(p[f[0]]).cross(p[f[2]].minus(p[f[0]]));
        // A normal pointing towards the centre means the face is inside out, and both its
        // triangles are turned. This relies on the centre lying inside the body, as it does in a
        // convex one.
        if (n.dot(faceCentre.minus(centre)) < 0.0f) {
            std::swap(t1.b, t1.c);
            std::swap(t2.b, t2.c);
        }
        tris.push_back(t1);
        tris.push_back(t2);
    }
    addTriangles(tris, true);
}

void MeshBuilder::box(CVec3 c, CVec3 h)
{
    // h holds half sizes: (1, 2, 3) gives a box of 2 x 4 x 6.
    taperedBox(c, h, 1.0f, 1.0f);
}

void MeshBuilder::plate(const CVec3 (&outline)[4], float thickness)
{
    // The thickness is split along z, so the outline lies midway through the plate. Its four
    // points must go round the edge in order.
    const CVec3 half(0, 0, thickness * 0.5f);
    CVec3 p[8];
    for (int k = 0; k < 4; ++k) {
        p[k] = outline[k].minus(half);
        p[k + 4] = outline[k].plus(half);
    }
    hexahedron(p);
}

void MeshBuilder::taperedBox(CVec3 c, CVec3 h, float topX, float topY)
{
    const float sx[4] = {-1, 1, 1, -1};
    const float sy[4] = {-1, -1, 1, 1};
    CVec3 p[8];
    for (int k = 0; k < 4; ++k) {
        p[k] = {c.x + sx[k] * h.x, c.y + sy[k] * h.y, c.z - h.z};
        // topX and topY scale the upper end only: with h.x = 2 and topX = 0.5 the top is 1 to
        // either side. With both at 0 the top corners meet in a pyramid's tip, and addTriangles()
        // drops the collapsed triangles.
        p[k + 4] = {c.x + sx[k] * h.x * topX, c.y + sy[k] * h.y * topY, c.z + h.z};
    }
    hexahedron(p);
}

void MeshBuilder::loft(CVec3 origin, const std::vector<Ring> &rings, int sides, float phase, bool alongZ)
{
    auto point = [&](const Ring &r, int k) {
        // With four sides a phase of 0 puts the corners on the axes; an eighth of a turn puts flat
        // sides there.
        const float angle = phase + kTwoPi * float(k) / float(sides);
        const float a = std::cos(angle) * r.rx;
        const float b = std::sin(angle) * r.rz;
        return alongZ ? origin.plus({a, b, r.along}) : origin.plus({a, r.along, b});
    };
    auto axis = [&](const Ring &r) { return alongZ ? origin.plus({0, 0, r.along}) : origin.plus({0, r.along, 0}); };
    std::vector<Tri> tris;
    // Each pair of neighbouring rings is joined by a band of quads, two triangles each. The same
    // order faces outward along z but inward along y, or when the rings run backwards;
    // addTriangles() corrects this from the volume.
    for (size_t i = 0; i + 1 < rings.size(); ++i)
        for (int k = 0; k < sides; ++k) {
            const CVec3 a = point(rings[i], k), b = point(rings[i], k + 1);
            const CVec3 c = point(rings[i + 1], k + 1), d = point(rings[i + 1], k);
            tris.push_back({a, b, c});
            tris.push_back({a, c, d});
        }
    // Fans round the axis close both ends, which the volume test needs. The list of rings must not
    // be empty. An end ring of radius 0 collapses its fan, which is then dropped.
    for (int k = 0; k < sides; ++k) {
        tris.push_back({axis(rings.front()), point(rings.front(), k + 1), point(rings.front(), k)});
        tris.push_back({axis(rings.back()), point(rings.back(), k), point(rings.back(), k + 1)});
    }
    addTriangles(tris, true);
}

void MeshBuilder::loftY(CVec3 origin, const std::vector<Ring> &rings, int sides, float phase)
{
    loft(origin, rings, sides, phase, false);
}

void MeshBuilder::loftZ(CVec3 origin, const std::vector<Ring> &rings, int sides, float phase)
{
    loft(origin, rings, sides, phase, true);
}

void MeshBuilder::ellipsoid(CVec3 centre, CVec3 radii, int rings, int segments, float (*bump)(const CVec3 &, int),
                            int seed)
{
    auto point = [&](int i, int j) {
        const float theta = std::numbers::pi_v<float> * float(i) / float(rings);
        // The modulo gives the last column exactly the angle of the first, so bump gets the same
        // direction there and the seam closes.
        const float phi = kTwoPi * float(j % segments) / float(segments);
        const CVec3 dir(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
        // bump scales the distance from the centre for a direction; without it the surface is
        // smooth.
        const float k = bump ? bump(dir, seed) : 1.0f;
        return centre.plus({dir.x * radii.x * k, dir.y * radii.y * k, dir.z * radii.z * k});
    };
    std::vector<Tri> tris;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            // In the first row a and d are both the pole, so the second triangle collapses and is
            // left out.
            const CVec3 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
            tris.push_back({a, b, c});
            tris.push_back({a, c, d});
        }
    addTriangles(tris, true);
}

void MeshBuilder::ring(CVec3 c, float inner, float outer, float thickness, int segments)
{
    std::vector<Tri> tris;
    auto at = [&](float r, int k, float z) {
        const float a = kTwoPi * float(k) / float(segments);
        return c.plus({std::cos(a) * r, std::sin(a) * r, z});
    };
    const float t = thickness * 0.5f;
    // Each segment adds four walls of two triangles, so 12 segments make 96. The last segment
    // meets the first again, so the ring is closed without end caps.
    for (int k = 0; k < segments; ++k) {
        const CVec3 ob = at(outer, k, -t), ob2 = at(outer, k + 1, -t), ot = at(outer, k, t), ot2 = at(outer, k + 1, t);
        const CVec3 ib = at(inner, k, -t), ib2 = at(inner, k + 1, -t), it = at(inner, k, t), it2 = at(inner, k + 1, t);
        tris.push_back({ob, ob2, ot2}); // outer wall
        tris.push_back({ob, ot2, ot});
        tris.push_back({ib2, ib, it}); // inner wall
        tris.push_back({ib2, it, it2});
        tris.push_back({ot, ot2, it2}); // top
        tris.push_back({ot, it2, it});
        tris.push_back({ob2, ob, ib}); // bottom
        tris.push_back({ob2, ib, ib2});
    }
    addTriangles(tris, true);
}

int MeshBuilder::marker(CVec3 position, CVec3 normal, float size)
{
    // Two directions across the normal span the small triangle; its winding makes the
    // face normal point along `normal`, which effects with a direction follow.
    const CVec3 n = place(normal).normalized();
    // The helper must not be nearly parallel to the normal, or their cross product would shrink
    // towards zero and give no usable direction.
    const CVec3 helper = std::fabs(n.z) < 0.9f ? CVec3(0, 0, 1) : CVec3(1, 0, 0);
    const CVec3 u = helper.cross(n).normalized().scaled(size);
    const CVec3 v = n.cross(u).normalized().scaled(size);
    const CVec3 p = place(position);
    // Corners round the centroid, so the centroid is the marker's point exactly.
    const CVec3 a = p.plus(u);
    // 0.5 and 0.866 are the cosine and sine of 60 degrees, which sets the corners 120 degrees
    // apart. The three offsets cancel out, and each corner is `size` away from the point.
    CVec3 b = p.minus(u.scaled(0.5f)).plus(v.scaled(0.866f));
    CVec3 c = p.minus(u.scaled(0.5f)).minus(v.scaled(0.866f));
    if (CVec3::triangleNormal(a, b, c).dot(n) < 0.0f)
        std::swap(b, c);
    const int first = model.addVertex(a.x, a.y, a.z);
    model.addVertex(b.x, b.y, b.z);
    model.addVertex(c.x, c.y, c.z);
    const int s = model.addSurface(first, first + 1, first + 2);
    CMySurface &surface = *model.surfaces[size_t(s)];
    surface.visible = false;
    surface.textureNumber = 0;
    // motion() resets the surfaces in this list; the returned number is what its callers pass to
    // choose a marker.
    markers.push_back(s);
    return s;
}

void MeshBuilder::motion(const char *name, const std::vector<std::pair<int, int>> &markerNumbers)
{
    // Numbers from an earlier motion are cleared first, so a marker not named in this call ends up
    // with 0.
    for (int s : markers)
        model.surfaces[size_t(s)]->textureNumber = 0;
    // An effect is stored as 200 plus its number: effect 3 becomes texture number 203. The pairs
    // must hold valid surface numbers, since the index is not checked.
    for (const auto &[surface, effect] : markerNumbers)
        model.surfaces[size_t(surface)]->textureNumber = 200 + effect;
    model.newMotion(QString::fromUtf8(name));
}
