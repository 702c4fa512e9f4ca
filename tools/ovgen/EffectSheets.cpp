#include "ovgen/GenOutput.h"
#include "ovgen/Noise.h"
#include "ovgen/Pictures.h"

#include <cmath>
#include <functional>

// The sprite sheets "geffect/N.png" that geffect.xml's `texture` numbers name. White or
// nearly white pictures with the shape in the alpha channel: each effect gives its colour.

namespace {

using Shade = std::function<void(float u, float v, float t, float rgba[4])>;

// A sheet of `across` x `down` frames. The game plays a sheet from its last cell back to the
// first, so t (0 at the effect's start, 1 at its end) runs backwards over the cells.
QImage sheet(int cell, int across, int down, const Shade &shade)
{
    QImage image(cell * across, cell * down, QImage::Format_ARGB32);
    const int frames = across * down;
    for (int f = 0; f < frames; ++f) {
        const float t = frames > 1 ? 1.0f - float(f) / float(frames - 1) : 0.0f;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                float c[4] = {1, 1, 1, 0};
                shade((x + 0.5f) / cell * 2 - 1, (y + 0.5f) / cell * 2 - 1, t, c);
                image.setPixelColor((f % across) * cell + x, (f / across) * cell + y, colourOf(c));
            }
    }
    return image;
}

float radius(float u, float v)
{
    return std::sqrt(u * u + v * v);
}

float smooth(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

} // namespace

QColor colourOf(const float c[4])
{
    auto byte = [](float v) { return std::clamp(int(v * 255.0f + 0.5f), 0, 255); };
    return QColor(byte(c[0]), byte(c[1]), byte(c[2]), byte(c[3]));
}

void writeEffectSheets(GenOutput &out)
{
    auto put = [&](int n, const QImage &image) { out.png(QStringLiteral("geffect/%1.png").arg(n), image); };
    // 0 soft glow
    put(0, sheet(64, 1, 1,
                 [](float u, float v, float, float c[4]) { c[3] = std::exp(-radius(u, v) * radius(u, v) * 5.0f); }));
    // 1 explosion: a fireball that swells, yellows to red and breaks up (4 x 4 frames)
    put(1, sheet(64, 4, 4, [](float u, float v, float t, float c[4]) {
            const float r = radius(u, v) / (0.5f + 0.45f * t);
            const float n = 0.5f + 0.5f * fractalNoise2(u * 3 + 5, v * 3 + 5, 64, 3, 77 + uint32_t(t * 4));
            const float body = (1.0f - smooth(0.5f, 1.0f, r + 0.3f * n)) * (1.0f - t * 0.8f);
            c[0] = 1.0f;
            c[1] = std::clamp(1.0f - t * 0.9f - r * 0.3f, 0.2f, 1.0f);
            c[2] = std::clamp(0.7f - t * 1.5f - r * 0.5f, 0.0f, 1.0f);
            c[3] = std::clamp(body * (0.6f + 0.6f * n), 0.0f, 1.0f);
        }));
    // 2 spark: a four-pointed star
    put(2, sheet(64, 1, 1, [](float u, float v, float, float c[4]) {
            const float star = std::exp(-std::fabs(u) * 12) * std::exp(-std::fabs(v) * 2)
                               + std::exp(-std::fabs(v) * 12) * std::exp(-std::fabs(u) * 2);
            c[3] = std::clamp(star + std::exp(-radius(u, v) * 6), 0.0f, 1.0f);
        }));
    // 3 smoke puff
    put(3, sheet(64, 1, 1, [](float u, float v, float, float c[4]) {
            const float n = 0.5f + 0.5f * fractalNoise2(u * 2 + 3, v * 2 + 3, 64, 4, 31);
            c[0] = c[1] = c[2] = 0.75f;
            c[3] = std::clamp((1.0f - smooth(0.3f, 1.0f, radius(u, v))) * n * 1.4f, 0.0f, 1.0f);
        }));
    // 4 shock-wave ring
    put(4, sheet(128, 1, 1, [](float u, float v, float, float c[4]) {
            const float d = radius(u, v) - 0.8f;
            c[3] = std::exp(-d * d * 200.0f) + 0.25f * std::exp(-d * d * 20.0f) * (radius(u, v) < 0.8f);
        }));
    // 5 beam: bright core along the length, soft at both ends
    put(5, sheet(64, 1, 1, [](float u, float v, float, float c[4]) {
            c[3] = std::exp(-v * v * 14.0f) * (1.0f - smooth(0.75f, 1.0f, std::fabs(u)));
            c[2] = 1.0f;
            c[0] = c[1] = 0.7f + 0.3f * std::exp(-v * v * 60.0f);
        }));
    // 6 halo with rays
    put(6, sheet(128, 1, 1, [](float u, float v, float, float c[4]) {
            const float r = radius(u, v), a = std::atan2(v, u);
            const float rays = 0.35f * std::pow(std::fabs(std::cos(a * 6.0f)), 12.0f) * (1 - r);
            c[3] = std::clamp(std::exp(-r * r * 8.0f) + rays + 0.3f * std::exp(-std::pow((r - 0.6f) * 12.0f, 2.0f)),
                              0.0f, 1.0f);
        }));
    // 7 trail: soft band across its width
    put(7, sheet(32, 1, 1, [](float, float v, float, float c[4]) { c[3] = std::exp(-v * v * 6.0f); }));
    // 8 engine flame: a teardrop, hot at its root
    put(8, sheet(64, 1, 1, [](float u, float v, float, float c[4]) {
            const float r = radius(u * 1.6f, (v + 0.3f) * 0.9f);
            c[2] = 1.0f;
            c[0] = c[1] = std::clamp(1.2f - r, 0.4f, 1.0f);
            c[3] = std::clamp(1.0f - r, 0.0f, 1.0f);
        }));
    // 9 electric arcs (2 x 2 frames)
    put(9, sheet(64, 2, 2, [](float u, float v, float t, float c[4]) {
            const float a = std::atan2(v, u), r = radius(u, v);
            const float bolt = std::fabs(std::sin(a * 5.0f + 8.0f * valueNoise2(r * 6, t * 9, 64, 61)));
            c[3] =
                std::clamp(std::exp(-bolt * bolt * 60.0f) * (1 - r) * 1.5f + 0.3f * std::exp(-r * r * 10), 0.0f, 1.0f);
        }));
    // 10 ribbon: even band, bright edges
    put(10, sheet(32, 1, 1, [](float, float v, float, float c[4]) { c[3] = 0.4f + 0.6f * v * v; }));
    // 11 healing sparkle: a soft plus sign
    put(11, sheet(64, 1, 1, [](float u, float v, float, float c[4]) {
            const float plus = std::min(std::max(std::fabs(u) - 0.15f, std::fabs(v) - 0.6f),
                                        std::max(std::fabs(v) - 0.15f, std::fabs(u) - 0.6f));
            c[3] =
                std::clamp(1.0f - smooth(-0.05f, 0.12f, plus), 0.0f, 1.0f) * 0.9f + 0.2f * std::exp(-radius(u, v) * 4);
        }));
}
