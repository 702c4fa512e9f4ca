#pragma once

#include "model/CMyModel.h"

#include <QOpenGLFunctions>

#include <vector>

// What a view draws of a document, kept in buffers: three corners a surface (position,
// normal, texture coordinate, colour) and the vertex positions. The buffers are filled again
// only when the document moves on; the sorting into selected, translucent and other surfaces
// is redone every frame, keeping runs of neighbouring surfaces that share material and texture
// so that a whole run is one draw call.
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
    };

    // Fills the buffers when the document changed since the last call (needs the view's
    // context current).
    void update(const CMyModel &model, QOpenGLFunctions &gl);
    // Sorts the surfaces; hidden ones only count in wireframe. Kept while the document's
    // drawn state (documentKey) stays the same.
    void sortSurfaces(const CMyModel &model, bool includeHidden);
    // A digest of everything a frame draws of the document: its revision, the selection,
    // the hidden flags, materials and textures of the surfaces, and the edit-axis point.
    static quint64 documentKey(const CMyModel &model, bool includeHidden);

    // Corner indices of a run's surfaces that may face the eye: the ones clearly turned away
    // are left out, the doubtful ones (nearly edge-on) are kept for OpenGL's own culling to
    // decide, so that the picture is the one culling alone gives.
    struct IndexRun {
        size_t offset = 0; // first index in facingIndices
        GLsizei count = 0;
        int material = -1;
        int texture = 0;
    };
    // eye: the eye (perspective) or a point far behind it along the view direction (ortho).
    void keepFacing(const std::vector<Run> &runs, const CVec3 &eye, const CVec3 &viewDirection, bool ortho,
                    std::vector<IndexRun> &out);
    std::vector<GLuint> facingIndices;
    std::vector<IndexRun> facingNormal, facingSelected, facingTranslucent;

    // Every edge of a run list once, as pairs of corner indices (for lines), in drawing order;
    // an edge two surfaces share is taken from the later one, whose line is the one left on
    // screen when both are drawn.
    void collectEdges(const std::vector<Run> &runs, std::vector<GLuint> &out) const;
    std::vector<GLuint> normalEdges, selectedEdges, translucentEdges;
    // The sort and the edges are kept for this document key.
    quint64 sortedKey = 0;
    bool edgesReady = false;
    // Destroys the buffers (context current).
    void release(QOpenGLFunctions &gl);

    GLuint cornerBuffer = 0;
    GLuint vertexBuffer = 0;
    int vertexCount = 0;
    std::vector<Run> normalRuns, selectedRuns, translucentRuns;
    std::vector<GLuint> selectedVertices;

private:
    static void append(std::vector<Run> &runs, int surface, int material, int texture);

    const CMyModel *source = nullptr;
    quint64 revision = 0;
    int surfaceCount = -1;
    std::vector<Corner> corners;
    std::vector<float> positions;
    // Per surface: the first corner and the (unnormalised) face direction from the positions,
    // for telling its facing, and its vertex numbers, for telling its edges.
    struct Face {
        float point[3];
        float normal[3];
        float normalLength;
    };
    std::vector<Face> faces;
    std::vector<int> surfaceVertices;
};
