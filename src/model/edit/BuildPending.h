#pragma once

#include "model/CMyModel.h"
#include "model/edit/Primitives.h"

// The vertices the build tools collect before they make surfaces: picks of the triangle, quad
// and fan tools, or the vertices of a primitive being dragged out.
constexpr int kPendingSize = 2048;
// A fan ends at this many picks (the entries a tool switch clears).
constexpr int kFanPicks = 256;

class BuildPending {
public:
    BuildPending() { clear(); }

    // Vertex numbers, -1 for an empty entry; the used ones come first.
    int pending[kPendingSize];

    // Empties the first `count` entries.
    void clear(int count = kPendingSize);
    int count() const { return used; }

    enum class Pick {
        Collected,    // kept, waiting for more
        SurfaceAdded, // one or two surfaces made
        Wrong         // nothing or an already pending vertex: the list is emptied
    };
    // A pick of the triangle (1), quad (2) or fan (3) tool; vertex -1 is a miss.
    Pick connect(CMyModel &model, int kind, int vertex);

    // A primitive's vertices, all at c, as pending entries; false (nothing added) when it
    // would need more entries than there are.
    bool startPrimitive(CMyModel &model, int kind, const PrimitiveParams &params, const ViewPlane &plane,
                        const CVec3 &c);
    bool building() const { return primitive != 0; }
    // Places the primitive's vertices for the mouse's point on the view plane.
    void shapePrimitive(CMyModel &model, const CVec3 &point);
    // Adds the primitive's surfaces and empties the list.
    void finishPrimitive(CMyModel &model);

private:
    bool pendingVerticesExist(const CMyModel &model) const;

    int used = 0;
    int primitive = 0;
    PrimitiveParams params;
    ViewPlane plane;
    CVec3 centre;
};
