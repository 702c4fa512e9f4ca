#pragma once

#include <memory>

class QOpenGLFramebufferObject;

// The depth of the frame being drawn, read back in small squares (halos, sun sprites). A
// multisampled frame cannot be read as it is: its depth is resolved once a frame, at the
// first read, into a buffer of its own.
class FrameDepth {
public:
    FrameDepth();
    ~FrameDepth();
    FrameDepth(const FrameDepth &) = delete;
    FrameDepth &operator=(const FrameDepth &) = delete;

    // A new frame drawn into a target of `width` x `height` pixels; what was resolved is stale.
    void beginFrame(int width, int height);
    // The depths of the rectangle (inside the target) into `out`, row by row; false when the
    // frame's depth cannot be read.
    bool read(int x, int y, int w, int h, float *out);
    // Reading goes back to the frame's own buffer.
    void endFrame();

private:
    bool prepare();
    bool resolveInto(bool combinedDepthStencil);

    int width = 0, height = 0;
    bool prepared = false;
    bool readable = false;
    unsigned frameBuffer = 0;
    std::unique_ptr<QOpenGLFramebufferObject> resolved;
    // The resolve copies depth only between buffers of one depth format: the frame's (depth
    // with stencil, or depth alone) is found by trying, and kept.
    bool resolvedCombined = true;
};
