/*
 * Builds the turret models and the shots they fire, each chosen by a kind from 0 to 7. Both
 * builders first add the same set of four materials, tinted by a glow colour for the kind, then
 * draw the shape in a switch while collecting marker numbers. They end with a single motion,
 * "fire" or "flight", that ties those markers to effects, so markers have to be placed before it.
 */
#include "ovgen/Models.h"

// Plugs point along +y from their pivot; their muzzle points are repeated in plug.xml.

namespace {

struct WeaponLook {
    int metal, dark, stripes, glow;
};

// Adds all four materials to every model, including kinds that draw nothing with glow. The second
// glow colour is the first at 90 percent, with alpha kept at 1.
WeaponLook weaponMaterials(MeshBuilder &b, CMyRgba glow)
{
    WeaponLook w;
    w.metal = b.addMaterial("metal", {0.62f, 0.64f, 0.66f, 1}, {0, 0, 0, 1}, 70.0f);
    w.dark = b.addMaterial("dark", {0.22f, 0.22f, 0.24f, 1});
    w.stripes = b.addMaterial("stripes", {0.95f, 0.8f, 0.25f, 1});
    w.glow = b.addMaterial("glow", glow, {glow.red * 0.9f, glow.green * 0.9f, glow.blue * 0.9f, 1});
    return w;
}

// The tube narrows to 80 percent of its radius, and the striped collar is added beyond its end, so
// the whole reaches 1.08 times length. For the twin gun that is 0.2 + 1.08 = 1.28, just short of
// the muzzle at 1.3. A changed length therefore needs a new muzzle position in the caller.
void barrel(MeshBuilder &b, const WeaponLook &w, CVec3 from, float length, float radius)
{
    b.style(WeaponTexture::Metal, w.metal, 1.0f);
    b.loftY(from, {{0, radius, radius}, {length, radius * 0.8f, radius * 0.8f}}, 6);
    b.style(WeaponTexture::Stripes, w.dark, 1.0f);
    b.loftY(from.plus({0, length, 0}),
            {{0, radius * 1.2f, radius * 1.2f}, {length * 0.08f, radius * 1.2f, radius * 1.2f}}, 6);
}

// The round base fills z from -0.3 * size up to 0, and the tapered housing stands on top of it.
void turretBase(MeshBuilder &b, const WeaponLook &w, float size)
{
    b.style(WeaponTexture::Metal, w.dark, 1.0f);
    b.loftZ({0, 0, -0.3f * size}, {{0, size, size}, {0.3f * size, 0.9f * size, 0.9f * size}}, 8);
    b.style(WeaponTexture::Metal, w.metal, 1.0f);
    b.taperedBox({0, 0, 0.25f * size}, {0.6f * size, 0.7f * size, 0.25f * size}, 0.8f, 0.7f);
}

std::vector<std::pair<int, int>> flashes(const std::vector<int> &muzzles)
{
    std::vector<std::pair<int, int>> on;
    for (int s : muzzles)
        on.push_back({s, MarkerEffect::MuzzleFlash});
    return on;
}

} // namespace

// kind indexes the colour table before the switch is reached, so it must be 0 to 7 and the default
// case serves only 7.
void buildPlug(MeshBuilder &b, int kind)
{
    const CMyRgba glows[] = {{1, 0.85f, 0.3f, 1}, {0.3f, 0.9f, 1, 1}, {1, 0.6f, 0.2f, 1}, {1, 1, 1, 1},
                             {1, 0.4f, 0.2f, 1},  {0.4f, 1, 0.5f, 1}, {1, 1, 0.8f, 1},    {0.6f, 0.7f, 1, 1}};
    const WeaponLook w = weaponMaterials(b, glows[kind]);
    std::vector<int> muzzles;
    // Muzzles have to be placed through this helper, since the "fire" motion flashes only the
    // markers collected here.
    auto muzzle = [&](CVec3 p) { muzzles.push_back(b.marker(p, {0, 1, 0}, 0.08f)); };
    switch (kind) {
    case 0: // twin gun
        turretBase(b, w, 0.4f);
        for (float x : {-0.18f, 0.18f}) {
            barrel(b, w, {x, 0.2f, 0.15f}, 1.0f, 0.06f);
            muzzle({x, 1.3f, 0.15f});
        }
        break;
    case 1: // laser
        turretBase(b, w, 0.4f);
        b.style(WeaponTexture::Glow, w.glow, 1.0f);
        b.ellipsoid({0, 0.2f, 0.2f}, {0.22f, 0.3f, 0.22f}, 4, 8);
        barrel(b, w, {0, 0.4f, 0.2f}, 0.7f, 0.05f);
        muzzle({0, 1.2f, 0.2f});
        break;
    case 2: // cannon
        turretBase(b, w, 0.8f);
        barrel(b, w, {0, 0.4f, 0.35f}, 1.75f, 0.14f);
        muzzle({0, 2.3f, 0.35f});
        break;
    case 3: // missile pod
        turretBase(b, w, 0.7f);
        b.style(WeaponTexture::Stripes, w.metal, 0.8f);
        b.box({0, 0.3f, 0.3f}, {0.6f, 0.55f, 0.45f});
        b.style(WeaponTexture::Metal, w.dark, 1.0f);
        for (float x : {-0.3f, 0.3f})
            for (float z : {0.05f, 0.55f}) {
                // The pod's front face is at 0.3 + 0.55 = 0.85, so the four caps at 0.86 show just
                // in front of it and the muzzles at 0.9 clear them.
                b.box({x, 0.86f, z}, {0.14f, 0.02f, 0.14f});
                muzzle({x, 0.9f, z});
            }
        break;
    case 4: // heavy cannon
        turretBase(b, w, 1.6f);
        b.style(WeaponTexture::Stripes, w.metal, 0.5f);
        b.box({0, 0.2f, 0.6f}, {1.0f, 1.1f, 0.5f});
        for (float x : {-0.45f, 0.45f}) {
            barrel(b, w, {x, 1.2f, 0.6f}, 2.7f, 0.22f);
            muzzle({x, 4.2f, 0.6f});
        }
        break;
    case 5: // plasma projector
        turretBase(b, w, 0.8f);
        b.style(WeaponTexture::Glow, w.glow, 1.0f);
        b.ellipsoid({0, 0.6f, 0.4f}, {0.4f, 0.4f, 0.4f}, 5, 10);
        b.style(WeaponTexture::Metal, w.metal, 1.0f);
        b.loftY({0, 0.7f, 0.4f}, {{0, 0.15f, 0.15f}, {0.8f, 0.28f, 0.28f}, {1.0f, 0.2f, 0.2f}}, 8);
        muzzle({0, 1.8f, 0.4f});
        break;
    case 6: // flak
        turretBase(b, w, 0.6f);
        for (float x : {-0.15f, 0.15f})
            for (float z : {0.18f, 0.42f}) {
                barrel(b, w, {x, 0.3f, z}, 1.0f, 0.05f);
                muzzle({x, 1.4f, z});
            }
        break;
    default: // torpedo tube
        turretBase(b, w, 1.4f);
        b.style(WeaponTexture::Stripes, w.metal, 0.5f);
        // Row positions count from the start point: -0.6 + 3.7 puts the rim at 3.1, with the
        // muzzle 0.1 ahead.
        b.loftY({0, -0.6f, 0.5f}, {{0, 0.45f, 0.45f}, {3.6f, 0.45f, 0.45f}, {3.7f, 0.5f, 0.5f}}, 8);
        muzzle({0, 3.2f, 0.5f});
        break;
    }
    b.motion("fire", flashes(muzzles));
}

// kind has the same range as in buildPlug. Shapes extend both ways from the origin along y, with
// the tip towards +y.
void buildBullet(MeshBuilder &b, int kind)
{
    const CMyRgba glows[] = {{1, 0.9f, 0.35f, 1},  {0.3f, 0.9f, 1, 1}, {1, 0.6f, 0.2f, 1}, {1, 0.95f, 0.9f, 1},
                             {1, 0.35f, 0.15f, 1}, {0.4f, 1, 0.5f, 1}, {1, 1, 0.85f, 1},   {0.5f, 0.6f, 1, 1}};
    const WeaponLook w = weaponMaterials(b, glows[kind]);
    std::vector<std::pair<int, int>> effects;
    // This style holds for the kinds that set none of their own; the missile and the default case
    // replace it.
    b.style(WeaponTexture::Glow, w.glow, 1.0f);
    switch (kind) {
    case 0: b.loftY({0, -0.4f, 0}, {{0, 0.03f, 0.03f}, {0.8f, 0.05f, 0.05f}, {0.9f, 0, 0}}, 4); break;
    case 1: b.loftY({0, -1.0f, 0}, {{0, 0, 0}, {0.3f, 0.06f, 0.06f}, {1.7f, 0.06f, 0.06f}, {2.0f, 0, 0}}, 6); break;
    case 2: b.loftY({0, -0.3f, 0}, {{0, 0.08f, 0.08f}, {0.45f, 0.08f, 0.08f}, {0.6f, 0, 0}}, 6); break;
    case 3:
        b.style(WeaponTexture::Missile, w.metal, 1.0f);
        b.loftY({0, -0.6f, 0}, {{0, 0.09f, 0.09f}, {1.0f, 0.09f, 0.09f}, {1.25f, 0, 0}}, 6);
        b.style(WeaponTexture::Stripes, w.dark, 1.0f);
        for (float x : {-0.18f, 0.18f})
            b.box({x, -0.5f, 0}, {0.09f, 0.1f, 0.01f});
        // The trail starts 0.05 behind the tail at -0.6 and points backwards.
        effects.push_back({b.marker({0, -0.65f, 0}, {0, -1, 0}, 0.05f), MarkerEffect::MissileTrail});
        break;
    case 4: b.loftY({0, -0.5f, 0}, {{0, 0.15f, 0.15f}, {0.8f, 0.15f, 0.15f}, {1.05f, 0, 0}}, 8); break;
    case 5: b.ellipsoid({0, 0, 0}, {0.35f, 0.45f, 0.35f}, 5, 8); break;
    case 6: b.ellipsoid({0, 0, 0}, {0.1f, 0.1f, 0.1f}, 3, 6); break;
    default:
        b.style(WeaponTexture::Missile, w.dark, 0.5f);
        b.loftY({0, -1.0f, 0}, {{0, 0.22f, 0.22f}, {1.6f, 0.22f, 0.22f}, {2.0f, 0, 0}}, 8);
        effects.push_back({b.marker({0, -1.1f, 0}, {0, -1, 0}, 0.1f), MarkerEffect::TorpedoGlow});
        break;
    }
    // Kinds without a trail or glow marker still get the motion, with an empty effect list.
    b.motion("flight", effects);
}
