#pragma once

#include "fx/EffectQuad.h"
#include "math/CVec3.h"
#include "render/effects/HaloDepth.h"

#include <array>
#include <vector>

class EffectTable;

// What a frame of effects is drawn with: the effect clock, the pause, the camera and the
// matrices and viewport the scene was drawn with.
struct EffectView {
    float effectTime = 0.0f;
    bool paused = false;
    CVec3 eye, center, up{0, 0, 1};
    double modelView[16] = {};
    double projection[16] = {};
    int viewport[4] = {0, 0, 0, 0};
};

// Step 17 of the frame: the effect table's frame pass, and its quads drawn in their order,
// consecutive quads of one render state and texture in one call.
class EffectRenderer {
public:
    static constexpr int kTextures = 256;

    EffectRenderer(EffectTable &table, const std::array<unsigned, kTextures> &textures);
    void draw(const EffectView &view);
    // The quads of the last frame drawn.
    const std::vector<EffectQuad> &lastQuads() const { return quads; }

private:
    void drawQuads();

    EffectTable &table;
    const std::array<unsigned, kTextures> &textures;
    HaloDepth haloDepth;
    // A corner as the vertex arrays take it: the colour in bytes keeps the arrays small.
    struct PackedVertex {
        float x, y, z, u, v;
        unsigned char rgba[4];
    };

    std::vector<EffectQuad> quads;
    std::vector<PackedVertex> vertices;
};
