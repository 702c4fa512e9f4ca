#pragma once

#include "math/CVec3.h"

#include <array>
#include <memory>

class QOpenGLFramebufferObject;

// How much of a halo is seen: the depth samples round the projected point that lie no nearer
// than the point itself. A multisampled frame cannot be read directly; its depth is resolved
// once a frame into a buffer of its own.
class HaloDepth {
public:
    HaloDepth();
    ~HaloDepth();
    HaloDepth(const HaloDepth &) = delete;
    HaloDepth &operator=(const HaloDepth &) = delete;

    // A new frame: the matrices and viewport the scene was drawn with; the resolved depth of
    // the last frame is stale from now on.
    void beginFrame(const double modelView[16], const double projection[16], const int viewport[4]);
    // The share of the n × n samples (n at most 31) that see the point; 0 when the point is
    // off screen (more than 100 pixels outside the viewport) or behind the camera.
    float visibility(const CVec3 &point, int n);
    // Reading goes back to the frame's own buffer.
    void endFrame();

private:
    bool prepareRead();
    bool resolveInto(bool combinedDepthStencil, int w, int h);

    double modelView[16] = {};
    double projection[16] = {};
    int viewport[4] = {0, 0, 0, 0};
    bool prepared = false;
    bool readable = false;
    unsigned drawFramebuffer = 0;
    std::unique_ptr<QOpenGLFramebufferObject> resolved;
    // The resolve copies depth only between buffers of one depth format: the frame's (depth
    // with stencil, or depth alone) is found by trying, and kept.
    bool resolvedCombined = true;
    std::array<float, 1000> samples{};
};
