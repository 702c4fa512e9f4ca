#pragma once

#include "math/CVec3.h"

#include <QString>

#include <cmath>

#include <memory>
#include <vector>

// The elements of a model document. Elements are owned by the lists of CMyModel and refer
// to each other by pointer (a surface to its vertices, a group to its surfaces), so an
// element stays at one address for its whole life; only its list position changes.

// Values as stored and passed by the views.
enum GLSelection : int {
    SelectVertices = 0,
    SelectSurfaces = 1
};
enum GLEditAxis : int {
    AxisNone = 0,
    AxisX = 1,
    AxisY = 2,
    AxisZ = 3,
    AxisXY = 4,
    AxisYZ = 5,
    AxisZX = 6
};

struct CMyRgba {
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    float alpha = 1.0f;

    bool operator==(const CMyRgba &) const = default;
};

// A vertex; also used as a plain 3-D vector, where only x, y, z count.
struct CMyVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool selected = false;
    int index = 0;
    int smoothCount = 0;
    CVec3 smoothNormal;
    // Transient: the copy made by copyAllSelection, or the texture mapper's vertex.
    CMyVector *link = nullptr;

    CMyVector() = default;
    CMyVector(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    CVec3 position() const { return {x, y, z}; }
    void setPosition(const CVec3 &p)
    {
        x = p.x;
        y = p.y;
        z = p.z;
    }
};

struct CMyCorner {
    CVec3 normal;
    float u = 0.0f;
    float v = 0.0f;
};

// What a model file records of a surface besides its vertices; the defaults are those of a
// surface that was never changed.
struct CMySurfaceValues {
    int textureNumber = 0;
    int material = -1;
    float uv[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}; // u and v of corner 1, 2, 3
    CMyRgba colour;
    bool visible = true;
};

// Laid out in 128 bytes, two cache lines, so that the surfaces of a block share no lines (a
// model file fills hundreds of thousands at once): the first holds what face normals and the
// smoothing sums read, the second the corners that smoothing writes.
struct CMySurface {
    CMyVector *vertex[3] = {nullptr, nullptr, nullptr};
    CVec3 faceNormal;
    CMyRgba colour;
    int index = 0;
    int textureNumber = 0;
    int material = -1;
    CMyCorner corner[3];
    bool selected = false;
    bool visible = true;
    bool smoothed = false;

    CMySurface() = default;
    // Every field given, so that a surface is written once when it is made (the file reader
    // makes hundreds of thousands); the face normal is left zero for the caller to compute.
    CMySurface(CMyVector *v1, CMyVector *v2, CMyVector *v3, int index_, const CMySurfaceValues &values)
        : vertex{v1, v2, v3}, faceNormal(), colour(values.colour), index(index_), textureNumber(values.textureNumber),
          material(values.material), corner{{CVec3(), values.uv[0], values.uv[1]},
                                            {CVec3(), values.uv[2], values.uv[3]},
                                            {CVec3(), values.uv[4], values.uv[5]}},
          selected(false), visible(values.visible), smoothed(false)
    {}

    bool usesSelectedVertex() const { return vertex[0]->selected || vertex[1]->selected || vertex[2]->selected; }
    bool uses(const CMyVector *v) const { return vertex[0] == v || vertex[1] == v || vertex[2] == v; }
    CVec3 centroid() const;
    // Unit normal of (p2 - p1) x (p3 - p1) in single precision; a degenerate triangle,
    // which has no direction, gets the zero vector rather than NaNs. Inline, since loading a
    // model computes one per surface.
    void computeFaceNormal()
    {
        const CVec3 p1 = vertex[0]->position();
        const CVec3 n = vertex[1]->position().minus(p1).cross(vertex[2]->position().minus(p1));
        const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (!(len > 0.0f) || !std::isfinite(len)) {
            faceNormal = CVec3();
            return;
        }
#if defined(__GNUC__) || defined(__clang__)
        // The three divisions side by side, each lane exactly as alone.
        using Four = float __attribute__((vector_size(16)));
        const Four unit = Four{n.x, n.y, n.z, 0.0f} / len;
        faceNormal = CVec3(unit[0], unit[1], unit[2]);
#else
        faceNormal = CVec3(n.x / len, n.y / len, n.z / len);
#endif
    }
};
static_assert(sizeof(void *) != 8 || sizeof(CMySurface) == 128);

struct CMyGroup {
    std::vector<CMySurface *> members;
    QString name;

    // A leading "$" makes the group share vertex normals among its surfaces.
    bool isSmoothing() const { return name.startsWith(QLatin1Char('$')); }
};

struct CMyMaterial {
    CMyRgba ambient{0.2f, 0.2f, 0.2f, 1.0f};
    CMyRgba diffuse{0.8f, 0.8f, 0.8f, 1.0f};
    CMyRgba specular{0.0f, 0.0f, 0.0f, 1.0f};
    CMyRgba emission{0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 0.0f;
    QString name;
};

struct CMyVertexKey {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int vertexNumber = 0;
};

// The colour of a surface is deliberately not part of its key: frames never repaint. Nor are
// the corners' normals, which the normal refresh derives from the pose; a key holds what a
// model file records of a surface and no more, since keys are the bulk of a document with
// motions (a base pose has one per surface).
struct CMySurfaceKey {
    float uv[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}; // u and v of corner 1, 2, 3
    int textureNumber = 0;
    int material = -1;
    int surfaceNumber = 0;
    bool visible = true;

    CMySurfaceKey() = default;
    CMySurfaceKey(const float (&uv_)[6], int texture, int material_, int surface, bool visible_)
        : uv{uv_[0], uv_[1], uv_[2], uv_[3], uv_[4], uv_[5]}, textureNumber(texture), material(material_),
          surfaceNumber(surface), visible(visible_)
    {}
};

struct CMyFrame {
    int position = 0;
    std::vector<CMyVertexKey> vertexKeys;
    std::vector<CMySurfaceKey> surfaceKeys;
};

struct CMyMotion {
    std::vector<std::unique_ptr<CMyFrame>> frames;
    int length = 1;
    QString name;
};
