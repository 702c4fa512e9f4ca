#pragma once

#include "math/CVec3.h"
#include "model/CMyModel.h"

#include <functional>
#include <vector>

// Builds a model document from closed primitives. Every primitive is collected first and
// turned outward as a whole (by the sign of its volume), so a shape function never has to
// get its winding right: the game culls back faces and draws them as outlines, and an
// inside-out part would vanish or show as wire.
class MeshBuilder {
public:
    explicit MeshBuilder(CMyModel &model) : model(model) {}

    // What the next surfaces get: texture number, material index, texture repeat per unit.
    void style(int texture, int material, float tiling = 0.25f)
    {
        currentTexture = texture;
        currentMaterial = material;
        currentTiling = tiling;
    }
    // Mirrors every following point in x (for the other side of a symmetric craft).
    void setMirror(bool on) { mirror = on; }

    int addMaterial(const char *name, CMyRgba diffuse, CMyRgba emission = {0, 0, 0, 1}, float shininess = 20.0f);

    // Eight corners: bottom face (z low) 0-3 then top face 4-7, each ring going round.
    void hexahedron(const CVec3 (&p)[8]);
    void box(CVec3 centre, CVec3 half);
    // A thin plate (wing, blade, fin) over a four-point outline in the xy plane at height z.
    void plate(const CVec3 (&outline)[4], float thickness);
    // A box whose top face is scaled by `top` in x and y about the centre line (wedges, pyramids).
    void taperedBox(CVec3 centre, CVec3 half, float topX, float topY);
    // Rings of `sides` points round an axis; each ring is (position along the axis, radius x, radius z).
    struct Ring {
        float along;
        float rx;
        float rz;
    };
    // A closed body lofted along +y from `origin` (noses and tails close to a point when a ring's radius is 0).
    void loftY(CVec3 origin, const std::vector<Ring> &rings, int sides, float phase = 0.0f);
    // The same along z (towers, tanks, barrels standing up).
    void loftZ(CVec3 origin, const std::vector<Ring> &rings, int sides, float phase = 0.0f);
    // Ellipsoid; `bump`, when given, scales the radius per direction (asteroids).
    // Faceted on purpose: every triangle has its own corners, which reads well at play distance.
    void ellipsoid(CVec3 centre, CVec3 radii, int rings, int segments, float (*bump)(const CVec3 &, int) = nullptr,
                   int seed = 0);
    // A flat ring (torus of square section) in the xy plane.
    void ring(CVec3 centre, float inner, float outer, float thickness, int segments);

    // A hidden triangle facing `normal` at `position`: the game takes it as marker point
    // (texture number - 200). The returned surface number lets a motion switch it on or off.
    int marker(CVec3 position, CVec3 normal, float size = 0.2f);
    // Gives each marker its texture number for one motion and records the motion.
    void motion(const char *name, const std::vector<std::pair<int, int>> &markerNumbers);

    int surfaceCount() const { return model.surfaceCount(); }

private:
    struct Tri {
        CVec3 a, b, c;
    };
    void addTriangles(std::vector<Tri> tris, bool closed);
    void loft(CVec3 origin, const std::vector<Ring> &rings, int sides, float phase, bool alongZ);
    CVec3 place(CVec3 p) const { return mirror ? CVec3(-p.x, p.y, p.z) : p; }

    CMyModel &model;
    int currentTexture = 0;
    int currentMaterial = -1;
    float currentTiling = 0.25f;
    bool mirror = false;
    std::vector<int> markers;
};
