#pragma once

#include <array>

// One corner of an effect quad: position, texture coordinate and colour.
struct EffectVertex {
    float x = 0, y = 0, z = 0;
    float u = 0, v = 0;
    float r = 1, g = 1, b = 1, a = 1;
};

// A quad the frame pass hands to the renderer, in drawing order. `type` (1 … 6) chooses the
// render state; `texture` is the definition's effect texture number.
struct EffectQuad {
    int type = 0;
    unsigned texture = 0;
    std::array<EffectVertex, 4> corners{};
};
