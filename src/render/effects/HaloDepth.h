#pragma once

#include "math/CVec3.h"
#include "render/FrameDepth.h"

#include <array>

// How much of a halo is seen: the depth samples round the projected point that lie no nearer
// than the point itself.
class HaloDepth {
public:
    // A new frame: the matrices and viewport the scene was drawn with.
    void beginFrame(const double modelView[16], const double projection[16], const int viewport[4]);
    // The share of the n × n samples (n at most 31) that see the point; 0 when the point is
    // off screen (more than 100 pixels outside the viewport) or behind the camera.
    float visibility(const CVec3 &point, int n);
    void endFrame();

private:
    double modelView[16] = {};
    double projection[16] = {};
    int viewport[4] = {0, 0, 0, 0};
    FrameDepth depth;
    std::array<float, 1000> samples{};
};
