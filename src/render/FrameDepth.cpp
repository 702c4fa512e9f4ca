// GLEW comes before any other OpenGL header, Qt's included.
#include <GL/glew.h>

#include "render/FrameDepth.h"

#include <QOpenGLFramebufferObject>

// Defined here, where QOpenGLFramebufferObject is complete, because the header only declares it
// and unique_ptr needs the full type to delete it.
FrameDepth::FrameDepth() = default;
FrameDepth::~FrameDepth() = default;

void FrameDepth::beginFrame(int width_, int height_)
{
    width = width_;
    height = height_;
    prepared = false;
}

bool FrameDepth::prepare()
{
    // A failure is remembered like a success, so a frame is resolved, or given up, only once.
    if (prepared)
        return readable;
    prepared = true;
    readable = false;
    GLint framebuffer = 0, sampleBuffers = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    frameBuffer = unsigned(framebuffer);
    if (sampleBuffers == 0) {
        readable = true;
        return true;
    }
    if (!glBlitFramebuffer || width <= 0 || height <= 0)
        return false;
    // The format that worked last is tried first; the other is kept only if its copy succeeds.
    readable = resolveInto(resolvedCombined);
    if (!readable && resolveInto(!resolvedCombined)) {
        readable = true;
        resolvedCombined = !resolvedCombined;
    }
    // Stays bound for the reads that follow, until endFrame puts the frame's own buffer back.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readable ? resolved->handle() : frameBuffer);
    return readable;
}

bool FrameDepth::resolveInto(bool combinedDepthStencil)
{
    const auto attachment =
        combinedDepthStencil ? QOpenGLFramebufferObject::CombinedDepthStencil : QOpenGLFramebufferObject::Depth;
    if (!resolved || resolved->width() != width || resolved->height() != height
        || resolved->attachment() != attachment) {
        resolved = std::make_unique<QOpenGLFramebufferObject>(width, height, attachment);
        if (!resolved->isValid()) {
            resolved.reset();
            // Rebinds the frame's buffer even on failure, so drawing continues where it was.
            glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
            return false;
        }
    }
    // Older errors are cleared first, so the check at the end reports only on this copy.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved->handle());
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    return glGetError() == GL_NO_ERROR;
}

bool FrameDepth::read(int x, int y, int w, int h, float *out)
{
    if (w <= 0 || h <= 0 || !prepare())
        return false;
    // Floats are four bytes wide, so this alignment adds no padding between rows.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, out);
    return true;
}

void FrameDepth::endFrame()
{
    if (prepared && readable && resolved)
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer);
    prepared = false;
}
