#pragma once

#include "app/modrel/FacingEdges.h"
#include "math/CVec3.h"
#include "model/CMyModel.h"

#include <QOpenGLFunctions>

#include <vector>

// What a view draws of a document, kept in buffers: three corners a surface (position,
// normal, texture coordinate, colour) and the vertex positions. The buffers are filled again
// only when the document moves on; the sorting into selected, translucent and other surfaces
// is redone when the selection, hidden flags, materials or textures change, keeping runs of
// neighbouring surfaces that share material and texture so that a whole run is one draw call.
class ModelArrays {
public:
    struct Corner {
        float position[3];
        float normal[3];
        float uv[2];
        float colour[3];
    };
    struct Run {
        int first = 0; // first corner
        int count = 0; // corners
        int material = -1;
        int texture = 0;

        bool operator==(const Run &) const = default;
    };
    // Corner indices of some of a run's surfaces.
    struct IndexRun {
        size_t offset = 0; // first index in faceIndices
        GLsizei count = 0;
        int material = -1;
        int texture = 0;
    };
    // One of the three surface groups a frame draws in turn.
    struct Group {
        std::vector<Run> runs;
        FacingEdges edges;
        bool edgesReady = false;
        // Per frame: the doubtful surfaces, and lines per run.
        std::vector<IndexRun> faces;
        std::vector<std::vector<GLuint>> lines;
    };

    // Fills the buffers when the document changed since the last call (needs the view's
    // context current).
    void update(const CMyModel &model, QOpenGLFunctions &gl);
    // Sorts the surfaces; hidden ones only count in wireframe. Kept while the document's
    // drawn state (documentKey) stays the same.
    void sortSurfaces(const CMyModel &model, bool includeHidden);
    // The same with the document's key already at hand.
    void sortSurfaces(const CMyModel &model, bool includeHidden, quint64 key);
    // A digest of everything a frame draws of the document: its revision, the selection,
    // the hidden flags, materials and textures of the surfaces, and the edit-axis point.
    static quint64 documentKey(const CMyModel &model, bool includeHidden);

    // Tells every surface's facing for this camera (FacingEdges::Facing). Faces within about
    // 0.06 degrees of edge-on are doubtful and left to OpenGL's own culling, so that what is
    // drawn is what culling alone would give. viewDirection: from the eye to the centre.
    void classify(const CVec3 &eye, const CVec3 &viewDirection, bool ortho);
    // Into group.faces: the doubtful surfaces.
    void selectDoubtful(Group &group);
    // Into group.lines: the edges the group's surfaces facing `wanted` draw (every surface,
    // when allFacing); builds the group's edge list on first use after a sort.
    void collectLines(Group &group, FacingEdges::Facing wanted, bool allFacing);
    // Destroys the buffers (context current).
    void release(QOpenGLFunctions &gl);

    GLuint cornerBuffer = 0;
    GLuint vertexBuffer = 0;
    int vertexCount = 0;
    Group normal, selected, translucent;
    std::vector<GLuint> selectedVertices;
    // Shared by the groups' faces; cleared with classify.
    std::vector<GLuint> faceIndices;

private:
    static void append(std::vector<Run> &runs, int surface, int material, int texture);

    const CMyModel *source = nullptr;
    quint64 revision = 0;
    quint64 sortedKey = 0;
    int surfaceCount = -1;
    std::vector<Corner> corners;
    std::vector<float> positions;
    // Per surface: the first corner and the (unnormalised) face direction from the positions,
    // for telling its facing.
    struct Face {
        float point[3];
        float normal[3];
        float normalLength;
    };
    std::vector<Face> faces;
    std::vector<quint8> facing;
    // Per corner: its vertex number, for telling the edges.
    std::vector<int> cornerVertices;
    std::vector<int> connections; // the same, being filled
};
