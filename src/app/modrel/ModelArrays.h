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
    // Sorts the surfaces for one frame; hidden ones only count in wireframe.
    void sortSurfaces(const CMyModel &model, bool includeHidden);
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
};
