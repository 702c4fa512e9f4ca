/*
 * Mirrors or aligns the selected vertices about the model's edit-axis point. Both edits resolve
 * the handle to axis numbers first, so a handle without axes changes nothing, not even the
 * selection. They then settle the vertex selection, move the coordinates and refresh the normals
 * last.
 */
#include "model/edit/EditActions.h"

#include "model/edit/EditHandles.h"

namespace {

float &coordinateOf(CMyVector &v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

} // namespace

void selectSurfaceVertices(CMyModel &model, GLSelection selection)
{
    if (selection != SelectSurfaces)
        return;
    // Deselecting is a separate pass, because surfaces share vertices and a later surface must not
    // undo an earlier one's selection.
    for (const auto &v : model.vertices)
        v->selected = false;
    for (const auto &s : model.surfaces)
        if (s->selected)
            for (CMyVector *v : s->vertex)
                v->selected = true;
}

void mirrorSelection(CMyModel &model, GLEditAxis handle, GLSelection selection)
{
    int axes[2];
    const int n = handleAxes(handle, axes);
    if (n == 0)
        return;
    selectSurfaceVertices(model, selection);
    for (const auto &v : model.vertices) {
        if (!v->selected)
            continue;
        for (int i = 0; i < n; ++i) {
            float &value = coordinateOf(*v, axes[i]);
            // With the axis point at 3, a value of 5 becomes 1.
            value = 2.0f * coordinateOf(model.coordinate, axes[i]) - value;
        }
    }
    // One mirrored axis turns the triangles inside out; two turn them back.
    if (n == 1 && selection == SelectSurfaces)
        model.turnSurface();
    model.refreshNormals();
}

void alignSelection(CMyModel &model, GLEditAxis handle, GLSelection selection)
{
    int axes[2];
    const int n = handleAxes(handle, axes);
    if (n == 0)
        return;
    selectSurfaceVertices(model, selection);
    for (const auto &v : model.vertices) {
        if (!v->selected)
            continue;
        for (int i = 0; i < n; ++i)
            coordinateOf(*v, axes[i]) = coordinateOf(model.coordinate, axes[i]);
    }
    model.refreshNormals();
}
