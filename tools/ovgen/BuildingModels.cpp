/*
 * Assembles building meshes from simple solids: buildBuilding adds the race's materials, hands
 * them to the function for the requested kind and finally ties the collected light markers to an
 * idle motion. The part functions set a style before adding geometry, since the builder applies it
 * to what follows. body and crown choose the solid by race, so one layout serves them all.
 */
#include "ovgen/Models.h"

#include "ovgen/Noise.h"

#include <cmath>
#include <numbers>

namespace {

// One body in the race's own shape language: blocks, domes or pyramids.
void body(MeshBuilder &b, int race, CVec3 centre, CVec3 half)
{
    if (race == 2)
        b.ellipsoid(centre, half, 6, 12);
    else if (race == 3)
        b.taperedBox(centre, half, 0.35f, 0.35f);
    else
        b.box(centre, half);
}

// A small crowning piece: antenna mast, orb or spike.
void crown(MeshBuilder &b, int race, CVec3 at, float size)
{
    if (race == 2)
        b.ellipsoid(at.plus({0, 0, size * 0.5f}), {size * 0.5f, size * 0.5f, size * 0.5f}, 4, 8);
    else if (race == 3)
        b.loftZ(at, {{0, size * 0.35f, size * 0.35f}, {size * 2.0f, 0, 0}}, 4);
    else
        b.loftZ(at, {{0, size * 0.12f, size * 0.12f}, {size * 1.8f, size * 0.08f, size * 0.08f}}, 6);
}

// Keeps the marker's index, because the blinking effect is attached only at the end, in
// buildBuilding.
void beacons(MeshBuilder &b, std::vector<int> &lights, CVec3 at)
{
    lights.push_back(b.marker(at, {0, 0, 1}, 0.3f));
}

void base(MeshBuilder &b, const RaceLook &look, int race, std::vector<int> &lights)
{
    b.style(HullTexture::Dark, look.dark, 0.1f);
    // Eight sides are turned by pi/8, half a segment, so that flat sides instead of corners face
    // the axes; race 2 gets a rounder base of 16.
    b.loftZ({0, 0, -1.5f}, {{0, 13.0f, 13.0f}, {1.5f, 13.5f, 13.5f}, {2.5f, 11.5f, 11.5f}}, race == 2 ? 16 : 8,
            race == 2 ? 0.0f : std::numbers::pi_v<float> / 8.0f);
    b.style(HullTexture::Plates, look.hull, 0.1f);
    body(b, race, {0, 0, 5.0f}, {5.5f, 5.5f, race == 3 ? 5.0f : 4.0f});
    b.style(HullTexture::Windows, look.window, 0.2f);
    body(b, race, {0, 0, 10.0f}, {2.5f, 2.5f, 2.0f});
    b.style(HullTexture::Accent, look.accent, 0.2f);
    crown(b, race, {0, 0, 12.0f}, 2.0f);
    // Sits 0.2 above the crown, which starts at 12 with size 2: a spike is 4 high and ends at 16,
    // a mast is 3.6 high and ends at 15.6.
    beacons(b, lights, {0, 0, race == 3 ? 16.2f : 15.8f});
    for (int k = 0; k < 4; ++k) {
        // Gives 45, 135, 225 and 315 degrees, so the four outposts stand on the diagonals, 9 from
        // the centre.
        const float a = std::numbers::pi_v<float> * (0.25f + 0.5f * float(k));
        const CVec3 at(std::cos(a) * 9.0f, std::sin(a) * 9.0f, 1.0f);
        b.style(HullTexture::Plates, look.hull, 0.2f);
        body(b, race, at.plus({0, 0, 1.5f}), {2.0f, 2.0f, 1.8f});
        b.style(HullTexture::Accent, look.accent, 0.2f);
        crown(b, race, at.plus({0, 0, 3.2f}), 1.0f);
        beacons(b, lights, at.plus({0, 0, 5.4f}));
    }
    if (race == 2) {
        b.style(HullTexture::Accent, look.accent, 0.1f);
        b.ring({0, 0, 7.0f}, 7.0f, 8.0f, 0.6f, 24);
    }
}

void shipyard(MeshBuilder &b, const RaceLook &look, int race, std::vector<int> &lights)
{
    b.style(HullTexture::Dark, look.dark, 0.15f);
    b.box({0, 0, -0.5f}, {6.0f, 9.0f, 0.8f});
    // Runs for -1 and +1 only, giving two mirrored side walls.
    for (int side = -1; side <= 1; side += 2) {
        b.style(HullTexture::Plates, look.hull, 0.2f);
        body(b, race, {side * 4.5f, 0, 3.0f}, {1.0f, 8.5f, 3.0f});
        b.style(HullTexture::Accent, look.accent, 0.2f);
        crown(b, race, {side * 4.5f, 7.0f, 6.0f}, 1.0f);
        beacons(b, lights, {side * 4.5f, 7.0f, 8.2f});
    }
    b.style(HullTexture::Accent, look.accent, 0.2f);
    // Three cross beams at y = -6, 0 and 6. Their half length of 5.5 is the walls' offset of 4.5
    // plus their half width of 1, so they end flush with the outer faces.
    for (int k = -1; k <= 1; ++k)
        b.box({0, k * 6.0f, 6.3f}, {5.5f, 0.4f, 0.3f});
    b.style(HullTexture::Windows, look.window, 0.2f);
    b.box({0, -7.5f, 1.5f}, {3.4f, 1.0f, 1.5f});
}

void refinery(MeshBuilder &b, const RaceLook &look, int race, std::vector<int> &lights)
{
    b.style(HullTexture::Dark, look.dark, 0.15f);
    b.box({0, 0, -0.5f}, {7.0f, 7.0f, 0.7f});
    // Three corners of a square; the fourth, (3.5, 3.5), is left for the dish.
    const CVec3 tanks[] = {{-3.5f, -3.5f, 0}, {3.5f, -3.5f, 0}, {-3.5f, 3.5f, 0}};
    for (const CVec3 &t : tanks) {
        b.style(HullTexture::Plates, look.hull, 0.25f);
        b.loftZ(t, {{0, 2.2f, 2.2f}, {4.0f, 2.2f, 2.2f}, {5.0f, 1.4f, 1.4f}}, 10);
    }
    b.style(HullTexture::Accent, look.accent, 0.25f);
    // Two pipes at height 3 run from the first tank, one to each of the others.
    b.box({0, -3.5f, 3.0f}, {3.5f, 0.3f, 0.3f});
    b.box({-3.5f, 0, 3.0f}, {0.3f, 3.5f, 0.3f});
    // The sensor dish marks the radar station from afar.
    b.style(HullTexture::Plates, look.hull, 0.25f);
    b.loftZ({3.5f, 3.5f, 0}, {{0, 0.5f, 0.5f}, {6.0f, 0.4f, 0.4f}}, 6);
    b.style(HullTexture::Accent, look.accent, 0.25f);
    body(b, race, {3.5f, 3.5f, 7.0f}, {2.8f, 2.8f, 0.5f});
    beacons(b, lights, {3.5f, 3.5f, 8.0f});
}

// Also serves as the sentry, so a change here alters both kinds.
void tower(MeshBuilder &b, const RaceLook &look, int race, std::vector<int> &lights)
{
    b.style(HullTexture::Dark, look.dark, 0.2f);
    b.loftZ({0, 0, -1.0f}, {{0, 3.5f, 3.5f}, {1.0f, 3.0f, 3.0f}, {6.0f, 1.4f, 1.4f}, {7.0f, 2.4f, 2.4f}},
            race == 2 ? 12 : 6);
    b.style(HullTexture::Plates, look.hull, 0.2f);
    body(b, race, {0, 0, 7.0f}, {2.2f, 2.2f, 0.8f});
    b.style(HullTexture::Accent, look.accent, 0.2f);
    crown(b, race, {0, -1.5f, 7.6f}, 0.7f);
    beacons(b, lights, {0, -1.5f, 9.2f});
}

float wreckBump(const CVec3 &d, int seed)
{
    return 1.0f + 0.25f * valueNoise3(d.x * 2.0f, d.y * 2.0f, d.z * 2.0f, uint32_t(seed));
}

void derelict(MeshBuilder &b, const RaceLook &look)
{
    // The fixed seed gives the same wreck on each run. The draws are consumed in order, so an
    // added or moved rnd.range call reshapes the spars after it.
    Random rnd(77);
    b.style(HullTexture::Plates, look.hull, 0.15f);
    b.ellipsoid({0, 0, 0}, {6.0f, 6.0f, 3.0f}, 6, 10, wreckBump, 5);
    // Broken spars at odd angles: a station that something tore open.
    for (int k = 0; k < 6; ++k) {
        // 1.047 is about 60 degrees, which spreads six spars around the hull, each shifted by up
        // to 0.3 radians.
        const float a = float(k) * 1.047f + rnd.range(-0.3f, 0.3f);
        const CVec3 d(std::cos(a), std::sin(a), rnd.range(-0.3f, 0.3f));
        // Starts at 5, inside the hull's radius of 6, so that the spar seems to grow out of it.
        const CVec3 p0 = d.scaled(5.0f), p1 = d.scaled(rnd.range(9.0f, 13.0f));
        // A horizontal vector across the spar. d has a horizontal part of length 1, so the cross
        // product is not zero and can be normalized.
        const CVec3 side = CVec3(0, 0, 1).cross(d).normalized().scaled(0.6f);
        const CVec3 up(0, 0, 0.6f);
        // Four lower corners in ring order, then the four above them in the same order.
        CVec3 spar[8] = {p0.minus(side).minus(up), p1.minus(side).minus(up), p1.plus(side).minus(up),
                         p0.plus(side).minus(up),  p0.minus(side).plus(up),  p1.minus(side).plus(up),
                         p1.plus(side).plus(up),   p0.plus(side).plus(up)};
        b.style(k % 2 ? HullTexture::Dark : HullTexture::Accent, k % 2 ? look.dark : look.accent, 0.2f);
        b.hexahedron(spar);
    }
}

} // namespace

void buildBuilding(MeshBuilder &b, int race, BuildingKind kind)
{
    const RaceLook look = addRaceMaterials(b, race);
    std::vector<int> lights;
    switch (kind) {
    case Base: base(b, look, race, lights); break;
    case Shipyard: shipyard(b, look, race, lights); break;
    case Refinery: refinery(b, look, race, lights); break;
    case Tower: tower(b, look, race, lights); break;
    case Derelict: derelict(b, look); break;
    // The tower in the shapes of race 1, but with the materials of the race passed in.
    case Sentry: tower(b, look, 1, lights); break;
    }
    std::vector<std::pair<int, int>> on;
    // A derelict collects no lights, so its idle motion has no effects.
    for (int s : lights)
        on.push_back({s, MarkerEffect::Beacon});
    b.motion("idle", on);
}
