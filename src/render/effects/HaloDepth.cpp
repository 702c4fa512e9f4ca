// GLEW comes before any other OpenGL header, Qt's included.
#include <GL/glew.h>

#include "render/effects/HaloDepth.h"

#include <GL/glu.h>
#include <QOpenGLFramebufferObject>

#include <algorithm>
#include <cmath>

namespace {

// A halo's point may lie this far outside the viewport and still shine into it.
constexpr double kMargin = 100.0;

} // namespace

HaloDepth::HaloDepth() = default;
HaloDepth::~HaloDepth() = default;

void HaloDepth::beginFrame(const double modelView_[16], const double projection_[16], const int viewport_[4])
{
    std::copy(modelView_, modelView_ + 16, modelView);
    std::copy(projection_, projection_ + 16, projection);
    std::copy(viewport_, viewport_ + 4, viewport);
    prepared = false;
}

bool HaloDepth::prepareRead()
{
    if (prepared)
        return readable;
    prepared = true;
    readable = false;
    GLint framebuffer = 0, sampleBuffers = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    drawFramebuffer = unsigned(framebuffer);
    if (sampleBuffers == 0) {
        readable = true;
        return true;
    }
    // The depth of a multisampled frame is copied into a single-sampled buffer of the
    // viewport's size; the samples are read from there.
    const int w = viewport[0] + viewport[2], h = viewport[1] + viewport[3];
    if (!glBlitFramebuffer || w <= 0 || h <= 0)
        return false;
    readable = resolveInto(resolvedCombined, w, h);
    if (!readable && resolveInto(!resolvedCombined, w, h)) {
        readable = true;
        resolvedCombined = !resolvedCombined;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readable ? resolved->handle() : drawFramebuffer);
    return readable;
}

bool HaloDepth::resolveInto(bool combinedDepthStencil, int w, int h)
{
    const auto attachment =
        combinedDepthStencil ? QOpenGLFramebufferObject::CombinedDepthStencil : QOpenGLFramebufferObject::Depth;
    if (!resolved || resolved->width() != w || resolved->height() != h || resolved->attachment() != attachment) {
        resolved = std::make_unique<QOpenGLFramebufferObject>(w, h, attachment);
        if (!resolved->isValid()) {
            resolved.reset();
            glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
            return false;
        }
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved->handle());
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
    return glGetError() == GL_NO_ERROR;
}

void HaloDepth::endFrame()
{
    if (prepared && resolved && readable)
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer);
}

float HaloDepth::visibility(const CVec3 &point, int n)
{
    n = std::clamp(n, 1, 31);
    double wx, wy, wz;
    if (gluProject(point.x, point.y, point.z, modelView, projection, viewport, &wx, &wy, &wz) != GL_TRUE)
        return 0.0f;
    const bool near = wx > viewport[0] - kMargin && wx < viewport[0] + viewport[2] + kMargin
                      && wy > viewport[1] - kMargin && wy < viewport[1] + viewport[3] + kMargin;
    if (!near || !(wz < 1.0) || wz < 0.0)
        return 0.0f;
    // Without a depth to read (a frame that could not be resolved) a halo on screen is seen.
    if (!prepareRead())
        return 1.0f;
    // Only the part of the square inside the viewport is read; samples outside it are not seen.
    const int x0 = int(std::trunc(wx)) - n / 2, y0 = int(std::trunc(wy)) - n / 2;
    const int left = std::max(x0, viewport[0]), bottom = std::max(y0, viewport[1]);
    const int right = std::min(x0 + n, viewport[0] + viewport[2]), top = std::min(y0 + n, viewport[1] + viewport[3]);
    if (right <= left || top <= bottom)
        return 0.0f;
    const int w = right - left, h = top - bottom;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(left, bottom, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, samples.data());
    int count = 0;
    for (int i = 0; i < w * h; ++i)
        count += samples[size_t(i)] >= float(wz);
    return float(count) / float(n * n);
}
