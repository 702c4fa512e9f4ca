/*
 * Edits the selected part of the model: it moves, turns, scales, copies and deletes vertices and
 * surfaces, and places the edit-axis point. In surface mode the transforms and the copy first
 * derive the vertex selection from the selected surfaces, then work on selected vertices. They end
 * in refreshNormals(), which recomputes face normals only for surfaces with a selected vertex, so
 * the selection must stay set until then. Deletion takes the selected flags as they stand and
 * keeps group members, links and motion keys in step with the lists.
 */
#include "model/CMyModel.h"

#include <cmath>
#include <unordered_set>

void CMyModel::applySelectionRule(GLSelection selection)
{
    if (selection != SelectSurfaces)
        return;
    // Clearing is a separate pass because surfaces share vertices: done surface by surface, it
    // could deselect a corner that a selected neighbour had just marked.
    for (const auto &v : vertices)
        v->selected = false;
    for (const auto &s : surfaces)
        if (s->selected)
            for (CMyVector *v : s->vertex)
                v->selected = true;
}

void CMyModel::centreCoordinate(GLSelection selection)
{
    double sx = 0.0, sy = 0.0, sz = 0.0;
    long long count = 0;
    auto addPoint = [&](const CMyVector &v) {
        sx += v.x;
        sy += v.y;
        sz += v.z;
        ++count;
    };
    // Here a vertex counts once per selected surface that uses it. Two selected triangles with a
    // common edge give six points, so the edge's two vertices weigh double.
    if (selection == SelectSurfaces) {
        for (const auto &s : surfaces)
            if (s->selected)
                for (const CMyVector *v : s->vertex)
                    addPoint(*v);
    } else {
        for (const auto &v : vertices)
            if (v->selected)
                addPoint(*v);
    }
    // With nothing selected the axis point goes to the origin, which also avoids dividing by zero.
    if (count == 0) {
        coordinate.setPosition(CVec3());
        return;
    }
    coordinate.x = static_cast<float>(sx / count);
    coordinate.y = static_cast<float>(sy / count);
    coordinate.z = static_cast<float>(sz / count);
}

void CMyModel::moveAllSelection(CMyVector vector1, GLSelection selection)
{
    applySelectionRule(selection);
    for (const auto &v : vertices) {
        if (!v->selected)
            continue;
        v->x += vector1.x;
        v->y += vector1.y;
        v->z += vector1.z;
    }
    refreshNormals();
}

namespace {

// Turns the pair (a, b) about (ca, cb) by angle, measuring the start angle as atan2(tb, ta).
void turnPair(float &a, float &b, float ca, float cb, float angle)
{
    const float da = a - ca;
    const float db = b - cb;
    const float r = std::sqrt(da * da + db * db);
    // The angle is in radians: (1, 0) turned by pi/2 about (0, 0) has r = 1 and t = 0 and lands on
    // (0, 1). A point on the centre has r = 0 and stays there.
    const float t = std::atan2(db, da);
    a = ca + r * std::cos(t + angle);
    b = cb + r * std::sin(t + angle);
}

} // namespace

void CMyModel::rotateAllSelection(GLEditAxis ax, float angle, GLSelection selection)
{
    applySelectionRule(selection);
    const CMyVector c = coordinate;
    for (const auto &v : vertices) {
        if (!v->selected)
            continue;
        // A plane names the axis perpendicular to it, so AxisYZ turns about x. AxisNone moves
        // nothing.
        switch (ax) {
        case AxisX:
        case AxisYZ: turnPair(v->y, v->z, c.y, c.z, angle); break;
        case AxisY:
        case AxisZX:
            // About y the angle is measured from z towards x.
            turnPair(v->z, v->x, c.z, c.x, angle);
            break;
        case AxisZ:
        case AxisXY: turnPair(v->x, v->y, c.x, c.y, angle); break;
        default: break;
        }
    }
    refreshNormals();
}

void CMyModel::zoomAllSelection(CMyVector vector1, GLSelection selection)
{
    applySelectionRule(selection);
    const CMyVector c = coordinate;
    for (const auto &v : vertices) {
        if (!v->selected)
            continue;
        // Only the distance from the axis point is scaled: x = 5 with centre 2 and factor 2
        // becomes (5 - 2) * 2 + 2 = 8. A factor of 0 flattens the selection onto the centre's
        // plane.
        v->x = (v->x - c.x) * vector1.x + c.x;
        v->y = (v->y - c.y) * vector1.y + c.y;
        v->z = (v->z - c.z) * vector1.z + c.z;
    }
    refreshNormals();
}

void CMyModel::copyAllSelection(GLSelection selection)
{
    applySelectionRule(selection);
    const int oldVertices = vertexCount();
    // The bound is fixed beforehand so that the appended copies, which are selected too, are not
    // copied again. Growing the list leaves `source` valid, since the vertices themselves stay in
    // the pool.
    for (int i = 0; i < oldVertices; ++i) {
        CMyVector *source = vertices[i].get();
        if (!source->selected)
            continue;
        source->selected = false;
        CMyVector *copy = vertices[addVertex(source->x, source->y, source->z)].get();
        copy->selected = true;
        source->link = copy;
    }
    if (selection == SelectSurfaces) {
        const int oldSurfaces = surfaceCount();
        for (int i = 0; i < oldSurfaces; ++i) {
            CMySurface *source = surfaces[i].get();
            if (!source->selected)
                continue;
            source->selected = false;
            // The selection rule selected every vertex of a selected surface, so each has a copy.
            const int n = addSurface(source->vertex[0]->link->index, source->vertex[1]->link->index,
                                     source->vertex[2]->link->index);
            CMySurface &copy = *surfaces[n];
            copy.textureNumber = source->textureNumber;
            copy.material = source->material;
            copy.colour = source->colour;
            for (int c = 0; c < 3; ++c)
                copy.corner[c] = source->corner[c];
            // The selection passes from originals to copies, so a following move shifts only the
            // copies. They join no group.
            copy.selected = true;
        }
    }
    refreshNormals();
}

namespace {

// After removing elements, a key's number drops by the count of removed numbers below it;
// keys of removed elements go. `removedBelow[k]` counts the removed numbers below k.
template <typename Key, typename Number>
void renumberKeys(std::vector<Key> &keys, Number number, const std::vector<char> &removed,
                  const std::vector<int> &removedBelow)
{
    const int count = static_cast<int>(removed.size());
    // Erasing comes first, while keys still hold old numbers, and keeps the order, because the
    // base pose's keys are also looked up by position.
    std::erase_if(keys, [&](const Key &key) {
        const int n = key.*number;
        return n >= 0 && n < count && removed[n];
    });
    for (Key &key : keys) {
        int &n = key.*number;
        // With elements 0 and 2 of four removed, removedBelow is 0, 1, 1, 2, 2: key 3 becomes 1. A
        // number past the end, say 7, drops by the full total to 5.
        if (n >= 0)
            n -= removedBelow[std::min(n, count)];
    }
}

// One flag per element: is it selected (and so about to go)?
template <typename List>
std::vector<char> selectedFlags(const List &list, bool &any)
{
    std::vector<char> flags(list.size(), 0);
    any = false;
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k]->selected)
            flags[k] = any = true;
    return flags;
}

std::vector<int> prefixCounts(const std::vector<char> &removed)
{
    // The extra last entry holds the total number removed.
    std::vector<int> below(removed.size() + 1, 0);
    for (size_t k = 0; k < removed.size(); ++k)
        below[k + 1] = below[k] + (removed[k] ? 1 : 0);
    return below;
}

} // namespace

void CMyModel::removeAllSelection(GLSelection selection)
{
    if (selection != SelectSurfaces) {
        reindexVertices();
        bool any = false;
        const std::vector<char> removed = selectedFlags(vertices, any);
        if (any) {
            // This must run before the vertices are erased, since it reads them through the
            // surfaces' pointers.
            for (const auto &s : surfaces)
                if (s->usesSelectedVertex())
                    s->selected = true;
            const std::vector<int> below = prefixCounts(removed);
            for (const auto &motion : motions)
                for (const auto &frame : motion->frames)
                    renumberKeys(frame->vertexKeys, &CMyVertexKey::vertexNumber, removed, below);
            // Links are transient, but one must never outlive the vertex it names.
            std::unordered_set<const CMyVector *> gone;
            for (const auto &v : vertices)
                if (v->selected)
                    gone.insert(v.get());
            // The pool reuses freed places, so a link left behind could later point at an
            // unrelated vertex.
            for (const auto &v : vertices)
                if (v->link && gone.count(v->link))
                    v->link = nullptr;
        }
        // Surfaces on these vertices are selected above and go in the surface pass below,
        // before anything could reach them.
        std::erase_if(vertices, [](const auto &v) { return v->selected; });
        reindexVertices();
    }

    // Groups hold plain pointers, and the test reads the surface itself, so members must go before
    // the surfaces are destroyed below.
    for (const auto &g : groups)
        std::erase_if(g->members, [](const CMySurface *s) { return s->selected; });

    bool any = false;
    // Taken after the vertex pass, so the flags include surfaces that lost a vertex there.
    const std::vector<char> removed = selectedFlags(surfaces, any);
    if (any) {
        const std::vector<int> below = prefixCounts(removed);
        for (const auto &motion : motions)
            for (const auto &frame : motion->frames)
                renumberKeys(frame->surfaceKeys, &CMySurfaceKey::surfaceNumber, removed, below);
        std::erase_if(surfaces, [](const auto &s) { return s->selected; });
    }
    reindexSurfaces();
}
