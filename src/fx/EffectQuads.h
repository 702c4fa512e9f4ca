#pragma once

#include "fx/EffectQuad.h"
#include "math/CVec3.h"

#include <vector>

class EffectTable;
struct EffectFrameInput;
struct EffectInstance;

// How an instance looks at this moment of its life.
struct EffectLook {
    float r = 1, g = 1, b = 1, a = 1;
    float size = 1;
    int frame = 0; // animation frame, counting down from `framecount`
};
EffectLook effectLook(const EffectInstance &e);

// Turns instances into the quads of their type, seen from the frame's camera.
class EffectQuadBuilder {
public:
    EffectQuadBuilder(const EffectTable &table, const EffectFrameInput &input);
    // Appends the quad of `e`, or nothing: an unknown type, a halo nobody sees, a ribbon
    // without its next piece, a shape without extent.
    void append(const EffectInstance &e, std::vector<EffectQuad> &quads) const;

private:
    bool rotated(const EffectInstance &e, const EffectLook &look, const CVec3 &axis, const CVec3 &right,
                 const CVec3 &up, EffectQuad &quad) const;
    bool trail(const EffectInstance &e, const EffectLook &look, EffectQuad &quad) const;
    bool beam(const EffectInstance &e, const EffectLook &look, EffectQuad &quad) const;
    bool ribbon(const EffectInstance &e, const EffectLook &look, EffectQuad &quad) const;

    const EffectTable &table;
    const EffectFrameInput &input;
    CVec3 view, right, up; // the camera's viewing direction, right and true up
};
