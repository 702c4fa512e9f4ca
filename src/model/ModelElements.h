#pragma once

#include "math/CVec3.h"

#include <QString>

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

struct CMySurface {
    CMyVector *vertex[3] = {nullptr, nullptr, nullptr};
    CMyCorner corner[3];
    CVec3 faceNormal;
    int index = 0;
    int textureNumber = 0;
    bool selected = false;
    int material = -1;
    bool visible = true;
    CMyRgba colour;
    bool smoothed = false;

    bool usesSelectedVertex() const { return vertex[0]->selected || vertex[1]->selected || vertex[2]->selected; }
    bool uses(const CMyVector *v) const { return vertex[0] == v || vertex[1] == v || vertex[2] == v; }
    CVec3 centroid() const;
    // Unit normal of (p2 - p1) x (p3 - p1) in single precision; a degenerate triangle,
    // which has no direction, gets the zero vector rather than NaNs.
    void computeFaceNormal();
};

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

// The colour of a surface is deliberately not part of its key: frames never repaint.
struct CMySurfaceKey {
    CMyCorner corner[3];
    int textureNumber = 0;
    int material = -1;
    int surfaceNumber = 0;
    bool visible = true;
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
