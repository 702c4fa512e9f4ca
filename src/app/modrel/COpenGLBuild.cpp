/*
 * Turns mouse input in build mode into geometry. A press adds a vertex, connects picked vertices
 * or starts a primitive, depending on structKind; a drag reshapes the open primitive and a release
 * finishes it. The pending object carries that state from press to release.
 */
#include "app/modrel/COpenGL.h"

#include "model/edit/Primitives.h"
#include "model/edit/ViewPicking.h"

// Needs a model to be set: mousePressEvent returns before calling this when there is none.
void COpenGL::buildPress(int x, int y)
{
    const CameraMatrices m = cameraMatrices();
    if (structKind == 0) {
        CVec3 point;
        // A press that misses the view plane adds nothing.
        if (viewPlanePoint(m, view, x, y, &point)) {
            model->addVertex(point.x, point.y, point.z);
            documentChanged();
        }
        return;
    }
    if (structKind >= 1 && structKind <= 3) {
        const int vertex = pickVertex(*model, m, camera.eye, x, y);
        if (pending.connect(*model, structKind, vertex) == BuildPending::Pick::Wrong)
            emit termOut(QStringLiteral("<font color=red>选中错误的顶点</font>"));
        documentChanged();
        return;
    }
    if (structKind >= PrimitivePolygon && structKind <= PrimitiveRing) {
        CVec3 point;
        if (!viewPlanePoint(m, view, x, y, &point))
            return;
        const PrimitiveParams params{polygonSides, objectX, objectY, objectZ};
        primitiveCentre = point;
        pending.startPrimitive(*model, structKind, params, viewPlaneFor(view), point);
        documentChanged();
    }
}

void COpenGL::buildDrag(int x, int y)
{
    if (!pending.building())
        return;
    CVec3 point;
    if (!viewPlanePoint(cameraMatrices(), view, x, y, &point))
        return;
    pending.shapePrimitive(*model, point);
    documentChanged();
}

void COpenGL::buildRelease()
{
    if (!model || !pending.building())
        return;
    pending.finishPrimitive(*model);
    documentChanged();
}
