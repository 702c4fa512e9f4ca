/*
 * Collects vertex numbers in a fixed list and turns them into surfaces, either pick by pick
 * through connect or as a whole primitive. A primitive runs through startPrimitive, repeated
 * shapePrimitive calls while dragging, then finishPrimitive; all three share the list, the
 * parameters, the plane and the centre stored at the start. The list holds numbers rather than
 * pointers, so they are checked against the model before reuse.
 */
#include "model/edit/BuildPending.h"

#include <algorithm>
#include <cmath>

void BuildPending::clear(int count)
{
    count = std::clamp(count, 0, kPendingSize);
    std::fill(pending, pending + count, -1);
    // The count is found again by scanning from the front, so clear(0) keeps the picks, while any
    // larger count empties entry 0 and leaves nothing in use.
    used = 0;
    while (used < kPendingSize && pending[used] >= 0)
        ++used;
    if (count > 0)
        primitive = 0;
}

BuildPending::Pick BuildPending::connect(CMyModel &model, int kind, int vertex)
{
    if (vertex < 0 || vertex >= model.vertexCount() || !pendingVerticesExist(model)) {
        clear();
        return Pick::Wrong;
    }
    const bool seen = std::find(pending, pending + used, vertex) != pending + used;
    // Repeating a pick is an error except when it closes a fan. Picks 5, 6, 7, 8 and then 6 give
    // (5, 6, 7), (5, 7, 8) and finally (5, 8, 6).
    if (seen) {
        // A fan closes on its second vertex.
        if (kind == 3 && used >= 3 && vertex == pending[1]) {
            model.addSurface(pending[0], pending[used - 1], pending[1]);
            model.touch();
            clear();
            return Pick::SurfaceAdded;
        }
        clear();
        return Pick::Wrong;
    }
    if (used >= kPendingSize) {
        clear();
        return Pick::Wrong;
    }
    pending[used++] = vertex;
    switch (kind) {
    case 1:
        if (used < 3)
            return Pick::Collected;
        model.addSurface(pending[0], pending[1], pending[2]);
        clear();
        break;
    case 2:
        if (used < 4)
            return Pick::Collected;
        model.addSurface(pending[0], pending[1], pending[2]);
        // Both halves share the diagonal between picks 0 and 2 and run the same way round, so they
        // face the same side.
        model.addSurface(pending[2], pending[3], pending[0]);
        clear();
        break;
    case 3:
        if (used < 3)
            return Pick::Collected;
        model.addSurface(pending[0], pending[used - 2], pending[used - 1]);
        // The list is kept between fan picks, because the next triangle needs the centre and the
        // last rim vertex.
        if (used >= kFanPicks)
            clear();
        break;
    default: clear(); return Pick::Wrong;
    }
    model.touch();
    return Pick::SurfaceAdded;
}

bool BuildPending::startPrimitive(CMyModel &model, int kind, const PrimitiveParams &p, const ViewPlane &viewPlane,
                                  const CVec3 &c)
{
    clear();
    const int n = primitiveVertexCount(kind, p);
    if (n <= 0 || n > kPendingSize)
        return false;
    model.reserveVertices(n);
    // The vertices start out coincident; entry i must stay the i-th position of placePrimitive and
    // index i of primitiveSurfaces.
    for (int i = 0; i < n; ++i)
        pending[i] = model.addVertex(c.x, c.y, c.z);
    used = n;
    primitive = kind;
    params = p;
    plane = viewPlane;
    centre = c;
    model.touch();
    return true;
}

bool BuildPending::pendingVerticesExist(const CMyModel &model) const
{
    // The document may have been emptied or cut down since the picks.
    for (int i = 0; i < used; ++i)
        if (pending[i] < 0 || pending[i] >= model.vertexCount())
            return false;
    return true;
}

void BuildPending::shapePrimitive(CMyModel &model, const CVec3 &point)
{
    if (!primitive || !pendingVerticesExist(model))
        return;
    // Distance and angle are taken from the stored centre, so repeated drags do not accumulate.
    // With first = 2 and second = 0, an offset of (3, 0, 4) gives du 4, dv 3 and d 5.
    const CVec3 offset = point.minus(centre);
    const float du = plane.first == 0 ? offset.x : plane.first == 1 ? offset.y : offset.z;
    const float dv = plane.second == 0 ? offset.x : plane.second == 1 ? offset.y : offset.z;
    const float d = std::sqrt(du * du + dv * dv);
    const float a0 = std::atan2(dv, du);
    const std::vector<CVec3> positions = placePrimitive(primitive, params, plane, centre, d, a0);
    for (int i = 0; i < used && i < int(positions.size()); ++i)
        model.vertices[pending[i]]->setPosition(positions[i]);
    model.touch();
}

void BuildPending::finishPrimitive(CMyModel &model)
{
    if (primitive && pendingVerticesExist(model)) {
        const auto triangles = primitiveSurfaces(primitive, params);
        model.reserveSurfaces(int(triangles.size()));
        for (const auto &t : triangles)
            if (t[0] < used && t[1] < used && t[2] < used)
                model.addSurface(pending[t[0]], pending[t[1]], pending[t[2]]);
        model.touch();
    }
    clear();
}
