/*
 * Gives smooth noise that depends only on position and seed, with no stored state. lattice() fixes
 * a value for each whole grid point, and the noise functions blend the values around a position.
 */
#include "ovgen/Noise.h"

#include <cmath>

namespace {

float lattice(int x, int y, int z, uint32_t seed)
{
    // Unsigned arithmetic lets the products overflow harmlessly, also for negative coordinates.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(z) * 2246822519u + seed * 3266489917u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFF) / 32767.5f - 1.0f;
}

float fade(float t)
{
    // The slope is 0 at both ends, so neighbouring cells join without a crease.
    return t * t * (3.0f - 2.0f * t);
}

float mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

int wrap(int v, int period)
{
    // Keeps negatives in range: -1 with period 8 gives 7.
    return ((v % period) + period) % period;
}

} // namespace

float valueNoise2(float x, float y, int period, uint32_t seed)
{
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = fade(x - float(x0)), fy = fade(y - float(y0));
    const int xa = wrap(x0, period), xb = wrap(x0 + 1, period), ya = wrap(y0, period), yb = wrap(y0 + 1, period);
    return mix(mix(lattice(xa, ya, 0, seed), lattice(xb, ya, 0, seed), fx),
               mix(lattice(xa, yb, 0, seed), lattice(xb, yb, 0, seed), fx), fy);
}

float fractalNoise2(float x, float y, int period, int octaves, uint32_t seed)
{
    float sum = 0.0f, amplitude = 0.5f;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * valueNoise2(x, y, period, seed + uint32_t(o));
        x *= 2.0f;
        y *= 2.0f;
        // The period doubles with the coordinates, so every octave repeats over the same distance.
        period *= 2;
        amplitude *= 0.5f;
    }
    return sum;
}

float valueNoise3(float x, float y, float z, uint32_t seed)
{
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y)), z0 = int(std::floor(z));
    const float fx = fade(x - float(x0)), fy = fade(y - float(y0)), fz = fade(z - float(z0));
    // Blends the four corners of one z layer.
    auto plane = [&](int zz) {
        return mix(mix(lattice(x0, y0, zz, seed), lattice(x0 + 1, y0, zz, seed), fx),
                   mix(lattice(x0, y0 + 1, zz, seed), lattice(x0 + 1, y0 + 1, zz, seed), fx), fy);
    };
    return mix(plane(z0), plane(z0 + 1), fz);
}
