/*
 * Finds the vertices or surfaces under a click or inside a dragged rectangle and records them in
 * their selected flags. Vertices and rectangles are tested in widget pixels through a Projector,
 * while a click on a surface casts a ray against the triangles in world space. completeSelection
 * picks one of the four searches and then marks its hits; these are indexes into the model's
 * lists, so the lists must not change in between.
 */
#include "model/edit/ViewPicking.h"

#include "model/edit/Projector.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Rect {
    double left, top, right, bottom;
    bool contains(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// A drag may start at any corner, and contains needs sorted edges: (50, 40) to (10, 90) gives left
// 10, top 40, right 50, bottom 90.
Rect rectBetween(double x0, double y0, double x1, double y1)
{
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// Möller–Trumbore; the ray parameter of the hit, or a negative value.
float rayTriangle(const PickRay &ray, const CVec3 &a, const CVec3 &b, const CVec3 &c)
{
    const CVec3 e1 = b.minus(a), e2 = c.minus(a);
    const CVec3 p = ray.direction.cross(e2);
    const float det = e1.dot(p);
    // The determinant vanishes when the ray runs parallel to the triangle or the triangle has no
    // area. Its sign is not tested, so surfaces are hit from behind as well.
    if (std::fabs(det) < 1e-12f)
        return -1.0f;
    const float inv = 1.0f / det;
    const CVec3 t = ray.origin.minus(a);
    // u and v are the weights of b and c at the hit; the point is inside when neither is negative
    // and their sum is at most 1.
    const float u = t.dot(p) * inv;
    if (u < 0.0f || u > 1.0f)
        return -1.0f;
    const CVec3 q = t.cross(e1);
    const float v = ray.direction.dot(q) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return -1.0f;
    // Measured in lengths of ray.direction, which is not normalised.
    return e2.dot(q) * inv;
}

} // namespace

int pickVertex(const CMyModel &model, const CameraMatrices &m, const CVec3 &eye, double x, double y, double radius)
{
    const Projector projector(m);
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    const double r2 = radius * radius;
    for (int i = 0; i < model.vertexCount(); ++i) {
        const CMyVector &v = *model.vertices[i];
        double sx = 0.0, sy = 0.0;
        if (!projector.toWidget(v.x, v.y, v.z, &sx, &sy))
            continue;
        if ((sx - x) * (sx - x) + (sy - y) * (sy - y) > r2)
            continue;
        // Among vertices within the radius, depth decides and not closeness to the pointer: one 7
        // pixels off wins over one exactly under it if it is nearer to the eye. On a tie the lower
        // index stays.
        const float d = v.position().minus(eye).length();
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

int pickSurface(const CMyModel &model, const CameraMatrices &m, double x, double y)
{
    const PickRay ray = rayThrough(m, x, y);
    if (!ray.valid)
        return -1;
    int best = -1;
    float bestT = std::numeric_limits<float>::max();
    for (int i = 0; i < model.surfaceCount(); ++i) {
        const CMySurface &s = *model.surfaces[i];
        const float t = rayTriangle(ray, s.vertex[0]->position(), s.vertex[1]->position(), s.vertex[2]->position());
        // The ray runs from the near plane (t = 0) to the far plane (t = 1).
        if (t >= 0.0f && t <= 1.0f && t < bestT) {
            bestT = t;
            best = i;
        }
    }
    return best;
}

std::vector<int> verticesInRectangle(const CMyModel &model, const CameraMatrices &m, double x0, double y0, double x1,
                                     double y1)
{
    const Projector projector(m);
    const Rect r = rectBetween(x0, y0, x1, y1);
    std::vector<int> hits;
    // The search ends once the limit is reached, so the lowest indexes are kept.
    for (int i = 0; i < model.vertexCount() && int(hits.size()) < kMaxSelectionHits; ++i) {
        const CMyVector &v = *model.vertices[i];
        double sx = 0.0, sy = 0.0;
        if (projector.toWidget(v.x, v.y, v.z, &sx, &sy) && r.contains(sx, sy))
            hits.push_back(i);
    }
    return hits;
}

std::vector<int> surfacesInRectangle(const CMyModel &model, const CameraMatrices &m, double x0, double y0, double x1,
                                     double y1)
{
    const Projector projector(m);
    const Rect r = rectBetween(x0, y0, x1, y1);
    std::vector<int> hits;
    for (int i = 0; i < model.surfaceCount() && int(hits.size()) < kMaxSelectionHits; ++i) {
        const CMySurface &s = *model.surfaces[i];
        bool inside = true;
        for (const CMyVector *v : s.vertex) {
            double sx = 0.0, sy = 0.0;
            // One corner outside, or one that cannot be projected, rejects the surface, even if
            // its middle fills the rectangle.
            if (!projector.toWidget(v->x, v->y, v->z, &sx, &sy) || !r.contains(sx, sy)) {
                inside = false;
                break;
            }
        }
        if (inside)
            hits.push_back(i);
    }
    return hits;
}

void completeSelection(CMyModel &model, GLSelection selection, const CameraMatrices &m, const CVec3 &eye, int x0,
                       int y0, int x1, int y1, bool toggle)
{
    // A move of 0 or 1 pixel on both axes is a click, and the release point is then the one
    // searched.
    const bool click = std::abs(x1 - x0) < kClickPixels && std::abs(y1 - y0) < kClickPixels;
    std::vector<int> hits;
    if (selection == SelectSurfaces) {
        if (click) {
            const int s = pickSurface(model, m, x1, y1);
            if (s >= 0)
                hits.push_back(s);
        } else {
            hits = surfacesInRectangle(model, m, x0, y0, x1, y1);
        }
        // Clearing has to come before marking, or it would wipe the hits. A click on nothing
        // therefore deselects everything of this kind; the other kind keeps its flags.
        if (!toggle)
            for (const auto &s : model.surfaces)
                s->selected = false;
        for (int i : hits)
            model.surfaces[i]->selected = toggle ? !model.surfaces[i]->selected : true;
    } else {
        if (click) {
            const int v = pickVertex(model, m, eye, x1, y1);
            if (v >= 0)
                hits.push_back(v);
        } else {
            hits = verticesInRectangle(model, m, x0, y0, x1, y1);
        }
        if (!toggle)
            for (const auto &v : model.vertices)
                v->selected = false;
        for (int i : hits)
            model.vertices[i]->selected = toggle ? !model.vertices[i]->selected : true;
    }
    // Comes after the flags are final, and runs even when nothing was hit.
    model.centreCoordinate(selection);
}
