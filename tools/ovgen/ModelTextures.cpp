/*
 * Computes square pictures pixel by pixel and writes them as numbered PNG files into a model's
 * texture folder. writeTextureSet() picks the set; the three races share raceSet(), where the race
 * number changes the seam grid, the accent bands and the noise seed. Each picture is a small
 * function handed to paint(), mostly a base brightness plus grain. The file numbers must agree
 * with the texture constants in Models.h.
 */
#include "ovgen/GenOutput.h"
#include "ovgen/Models.h"
#include "ovgen/Noise.h"

#include <QPainter>

#include <cmath>
#include <functional>

// Pictures are light and mostly grey: the model's materials give them their colour, so one
// picture serves every part that shares its texture number.

namespace {

constexpr int kSize = 128;

QImage paint(const std::function<QColor(int x, int y)> &pixel)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            image.setPixelColor(x, y, pixel(x, y));
    return image;
}

// QColor wants channels of 0-255. The fraction is dropped, not rounded: 182.6 becomes 182.
int clampByte(float v)
{
    return v < 0 ? 0 : v > 255 ? 255 : int(v);
}

QColor grey(float v)
{
    const int g = clampByte(v);
    return QColor(g, g, g);
}

float grain(int x, int y, uint32_t seed)
{
    // Cells of 16 pixels give a period of 8, so the grain meets itself at the picture's edge. Four
    // octaves keep it within +-0.9375, so a factor of 30 shifts a grey by at most 28.
    return fractalNoise2(float(x) / 16.0f, float(y) / 16.0f, kSize / 16, 4, seed);
}

// Panel seams: distance to the nearest line of a grid, per race a different grid.
float seam(int race, int x, int y)
{
    // Circles of radius 13 in 32-pixel cells, every other column moved down by 16. Pixel (29, 16)
    // is 13 from its centre (16, 16), so its distance to the line is 0.
    if (race == 2) { // scales: rows of circles
        const float cx = float(x % 32) - 16.0f, cy = float((y + (x / 32 % 2) * 16) % 32) - 16.0f;
        return std::fabs(std::sqrt(cx * cx + cy * cy) - 13.0f);
    }
    if (race == 3) { // slanted plates
        const int d = (x + 2 * y) % 48;
        return float(std::min({d, 48 - d, y % 40, 40 - y % 40}));
    }
    return float(std::min({x % 32, 32 - x % 32, y % 16, 16 - y % 16}));
}

void raceSet(GenOutput &out, const QString &folder, int race)
{
    // Noise adds the octave number to its seed, so race 1 uses seeds 100-107 and stays clear of
    // race 2, which starts at 200.
    const uint32_t seed = uint32_t(race) * 100u;
    out.png(folder + QStringLiteral("/0.png"), paint([&](int x, int y) {
                // Straight grids give whole distances, so only 0 passes and the line is one pixel
                // wide; it drops the base grey from 215 to 145.
                const float edge = seam(race, x, y) < 1.0f ? -70.0f : 0.0f;
                return grey(215 + 30 * grain(x, y, seed) + edge);
            }));
    out.png(folder + QStringLiteral("/1.png"), paint([&](int x, int y) {
                // Adding 256 keeps x - y positive; a negative value would upset the division and
                // remainder.
                const bool band = race == 1   ? (y / 8) % 4 == 0
                                  : race == 2 ? ((x + y) / 12) % 3 == 0
                                              : ((x - y + 256) / 10) % 3 == 0;
                return grey((band ? 140 : 235) + 15 * grain(x, y, seed + 1));
            }));
    out.png(folder + QStringLiteral("/2.png"), paint([&](int x, int y) {
                const bool slot = (x % 8 < 5) && (y % 16 > 2);
                return grey((slot ? 90 : 170) + 25 * grain(x, y, seed + 2));
            }));
    out.png(folder + QStringLiteral("/3.png"), paint([&](int x, int y) {
                // Noise is read at the cell's corner (x = 30 reads 24), so a window is lit or dark
                // as a whole.
                const bool window = (x % 12 < 6) && (y % 20 < 7) && grain(x / 12 * 12, y / 20 * 20, seed + 3) > -0.15f;
                return window ? QColor(255, 250, 220) : grey(60 + 20 * grain(x, y, seed + 4));
            }));
    out.png(folder + QStringLiteral("/4.png"), paint([&](int x, int y) {
                const bool light = (x % 16 == 8 || x % 16 == 9) && (y % 24 < 3);
                return light ? QColor(255, 255, 255) : QColor(0, 0, 0);
            }));
}

} // namespace

void writeTextureSet(GenOutput &out, const QString &folder, TextureSet set)
{
    switch (set) {
    case TextureSet::None: return;
    case TextureSet::Rock:
        out.png(folder + QStringLiteral("/0.png"), paint([](int x, int y) {
                    // The absolute value is near 0 where the noise changes sign, which picks out
                    // thin winding lines.
                    const float n = grain(x, y, 900),
                                crater = std::fabs(fractalNoise2(x / 24.0f, y / 24.0f, 5, 2, 901));
                    return QColor(clampByte(165 + 70 * n - (crater < 0.05f ? 50 : 0)), clampByte(155 + 65 * n),
                                  clampByte(145 + 60 * n));
                }));
        out.png(folder + QStringLiteral("/1.png"), paint([](int x, int y) {
                    const float n = grain(x, y, 910);
                    return QColor(clampByte(170 + 60 * n), clampByte(230 + 25 * n), 255);
                }));
        out.png(folder + QStringLiteral("/2.png"), paint([](int x, int y) {
                    return grey(128 + 120 * fractalNoise2(x / 4.0f, y / 4.0f, kSize / 4, 2, 920));
                }));
        return;
    case TextureSet::Weapon:
        // Cells 32 pixels wide and 2 high stretch the noise into streaks along x.
        out.png(folder + QStringLiteral("/0.png"),
                paint([](int x, int y) { return grey(200 + 25 * fractalNoise2(x / 32.0f, y / 2.0f, 4, 3, 930)); }));
        out.png(folder + QStringLiteral("/1.png"),
                paint([](int x, int y) { return grey(((x + y) / 16) % 2 ? 70 : 235); }));
        out.png(folder + QStringLiteral("/2.png"), paint([](int x, int y) {
                    const float dx = x - 64.0f, dy = y - 64.0f;
                    // Brightest at the centre with 255, falling to 182 in the corner (0, 0).
                    return grey(255 - std::sqrt(dx * dx + dy * dy) * 0.8f);
                }));
        out.png(folder + QStringLiteral("/3.png"), paint([](int x, int y) {
                    return y % 64 < 10 ? QColor(220, 40, 30) : grey(235 + 10 * grain(x, y, 940));
                }));
        return;
    case TextureSet::Race1: raceSet(out, folder, 1); return;
    case TextureSet::Race2: raceSet(out, folder, 2); return;
    case TextureSet::Race3: raceSet(out, folder, 3); return;
    }
}
