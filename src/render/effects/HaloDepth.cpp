#include "render/effects/HaloDepth.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {

// A halo's point may lie this far outside the viewport and still shine into it.
constexpr double kMargin = 100.0;

} // namespace

void HaloDepth::beginFrame(const double modelView_[16], const double projection_[16], const int viewport_[4])
{
    std::copy(modelView_, modelView_ + 16, modelView);
    std::copy(projection_, projection_ + 16, projection);
    std::copy(viewport_, viewport_ + 4, viewport);
    depth.beginFrame(viewport[0] + viewport[2], viewport[1] + viewport[3]);
}

void HaloDepth::endFrame()
{
    depth.endFrame();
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
    // Only the part of the square inside the viewport is read; samples outside it are not seen.
    const int x0 = int(std::trunc(wx)) - n / 2, y0 = int(std::trunc(wy)) - n / 2;
    const int left = std::max(x0, viewport[0]), bottom = std::max(y0, viewport[1]);
    const int right = std::min(x0 + n, viewport[0] + viewport[2]), top = std::min(y0 + n, viewport[1] + viewport[3]);
    if (right <= left || top <= bottom)
        return 0.0f;
    const int w = right - left, h = top - bottom;
    // Without a depth to read (a frame that could not be resolved) a halo on screen is seen.
    if (!depth.read(left, bottom, w, h, samples.data()))
        return 1.0f;
    int count = 0;
    for (int i = 0; i < w * h; ++i)
        count += samples[size_t(i)] >= float(wz);
    return float(count) / float(n * n);
}
