/*
 * Builds one asteroid mesh per shape number from ellipsoids whose surface is disturbed by noise;
 * the fixed seeds give the same rock on each run. Shapes 0 to 3 are plain rock, and the default
 * adds crystals.
 */
#include "ovgen/Models.h"

#include "ovgen/Noise.h"

namespace {

// Broad bumps plus finer, weaker ones; the shifted seed keeps the two layers from sharing one
// noise pattern.
float lumpy(const CVec3 &d, int seed)
{
    return 1.0f + 0.22f * valueNoise3(d.x * 1.8f, d.y * 1.8f, d.z * 1.8f, uint32_t(seed))
           + 0.08f * valueNoise3(d.x * 5.0f, d.y * 5.0f, d.z * 5.0f, uint32_t(seed) + 7u);
}

float jagged(const CVec3 &d, int seed)
{
    return 1.0f + 0.4f * valueNoise3(d.x * 3.0f, d.y * 3.0f, d.z * 3.0f, uint32_t(seed));
}

} // namespace

// Rocks of several shapes for the maps, and the glowing resource crystal.
void buildAsteroid(MeshBuilder &b, int shape)
{
    const int rock = b.addMaterial("rock", {0.55f, 0.5f, 0.46f, 1}, {0, 0, 0, 1}, 5.0f);
    b.style(RockTexture::Rock, rock, 0.15f);
    switch (shape) {
    case 0: b.ellipsoid({0, 0, 0}, {6, 6, 5.5f}, 8, 12, lumpy, 11); break;
    case 1: b.ellipsoid({0, 0, 0}, {4, 10, 4}, 8, 12, lumpy, 23); break;
    case 2: b.ellipsoid({0, 0, 0}, {7, 5, 2.5f}, 6, 9, jagged, 31); break;
    case 3:
        b.ellipsoid({0, 0, 0}, {4.5f, 4.5f, 4}, 7, 10, lumpy, 41);
        b.ellipsoid({5, 2, 1}, {2.8f, 2.8f, 2.5f}, 6, 8, lumpy, 42);
        b.ellipsoid({-2, -5, -1}, {2.2f, 2.2f, 2.0f}, 6, 8, lumpy, 43);
        break;
    // Catches each number outside 0 to 3. Style stays in force until changed, so the base is built
    // as rock before switching to crystal.
    default: {
        const int crystal = b.addMaterial("crystal", {0.4f, 0.9f, 1.0f, 1}, {0.15f, 0.45f, 0.55f, 1}, 120.0f);
        b.ellipsoid({0, 0, 0}, {3, 3, 2.5f}, 6, 8, lumpy, 51);
        b.style(RockTexture::Crystal, crystal, 0.5f);
        // The last section has zero width, which closes the crystal in a point.
        b.loftZ({0, 0, 1}, {{0, 0.9f, 0.9f}, {4.0f, 0.6f, 0.6f}, {5.5f, 0, 0}}, 6);
        b.loftZ({1.5f, 1, 0.5f}, {{0, 0.6f, 0.6f}, {2.5f, 0.4f, 0.4f}, {3.5f, 0, 0}}, 5);
        b.loftZ({-1.5f, -0.5f, 0.2f}, {{0, 0.5f, 0.5f}, {2.0f, 0.35f, 0.35f}, {3.0f, 0, 0}}, 5);
        break;
    }
    }
    b.motion("still", {});
}
