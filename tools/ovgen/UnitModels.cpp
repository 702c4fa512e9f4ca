/*
 * Builds the ship model for one race and role by driving a MeshBuilder. buildVehicle adds the
 * materials, picks one of three craft functions for the shape and ends by defining six motions.
 * The craft functions work in multiples of a scale s, with +y forward and +x to the right, and
 * note in a shared CraftMarkers the number of each marker they place. lit then pairs those numbers
 * with effects, so the shape has to be finished before the first motion is defined.
 */
#include "ovgen/Models.h"

#include <numbers>

namespace {

constexpr float kQuarterPi = std::numbers::pi_v<float> / 4.0f;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

// Where the effects of a craft sit; the motions switch them on by direction of travel.
struct CraftMarkers {
    // The lists hold numbers returned by MeshBuilder::marker. A list stays empty when the craft
    // has no such marker, as with ribbons on anything but a Fighter.
    std::vector<int> engines, retros, pushLeft, pushRight, ribbons;
};

// The role's numeric value picks the factor, so the table must follow the order of VehicleRole and
// role must lie in 0 to 5.
float roleScale(VehicleRole role)
{
    const float scale[] = {1.0f, 1.35f, 2.1f, 3.0f, 0.6f, 0.45f};
    return scale[role];
}

// Adds a dark block, a glowing plate at its rear face and a marker behind that, all spaced by
// size: at y = -2.3 with size 0.2 the plate is at -2.64 and the marker at -2.7. Inside mirrored it
// runs twice and records two markers.
void engine(MeshBuilder &b, const RaceLook &look, CraftMarkers &m, CVec3 at, float size)
{
    b.style(HullTexture::Dark, look.dark);
    b.box(at, {size, size * 1.6f, size});
    b.style(HullTexture::Windows, look.glow);
    b.box(at.plus({0, -size * 1.7f, 0}), {size * 0.7f, size * 0.12f, size * 0.7f});
    m.engines.push_back(b.marker(at.plus({0, -size * 2.0f, 0}), {0, -1, 0}, size * 0.5f));
}

// Side thrusters and the nose retro: small, shared by every race.
void thrusters(MeshBuilder &b, CraftMarkers &m, float halfWidth, float nose, float s)
{
    m.retros.push_back(b.marker({0, nose, 0}, {0, 1, 0}, 0.15f * s));
    // A thruster fires towards the side it sits on, so the one at +x pushes the craft left. The
    // two sides go into different lists, which a part run through mirrored could not do by itself.
    m.pushLeft.push_back(b.marker({halfWidth, 0, 0}, {1, 0, 0}, 0.15f * s));
    m.pushRight.push_back(b.marker({-halfWidth, 0, 0}, {-1, 0, 0}, 0.15f * s));
}

// Runs part twice, the second time with mirroring on, so anything it does besides drawing, such as
// recording a marker, also happens twice. Calls must not be nested: the inner one would switch
// mirroring off for the rest of the outer part. Shapes on the centre line belong outside, or they
// would be added twice.
void mirrored(MeshBuilder &b, const std::function<void()> &part)
{
    part();
    b.setMirror(true);
    part();
    b.setMirror(false);
}

// Engine markers depend on the role: Fighter and Gunship get the side pair, Frigate and Cruiser a
// second pair for four, Capsule and Drone a central one for three.
void unionCraft(MeshBuilder &b, const RaceLook &look, VehicleRole role, float s, CraftMarkers &m)
{
    b.style(HullTexture::Plates, look.hull);
    // Rows run from tail to nose as y and two radii; zero radii close the hull to a point. The
    // widest radius, 0.6, and the nose at 3.0 are repeated in the thrusters call at the end and
    // have to change together with it.
    b.loftY({0, 0, 0},
            {{-2.4f * s, 0.45f * s, 0.35f * s},
             {-1.0f * s, 0.6f * s, 0.45f * s},
             {1.2f * s, 0.45f * s, 0.35f * s},
             {2.6f * s, 0.12f * s, 0.1f * s},
             {3.0f * s, 0, 0}},
            4, kQuarterPi);
    if (role != Drone) {
        b.style(HullTexture::Windows, look.window);
        b.taperedBox({0, 1.0f * s, 0.4f * s}, {0.22f * s, 0.6f * s, 0.14f * s}, 0.6f, 0.7f);
    }
    mirrored(b, [&] {
        b.style(HullTexture::Accent, look.accent);
        const float span = role == Capsule ? 0.9f : 2.6f;
        b.plate({{0.4f * s, -1.6f * s, 0}, {span * s, -2.0f * s, 0}, {span * s, -1.3f * s, 0}, {0.4f * s, 0.5f * s, 0}},
                0.12f * s);
        if (role != Capsule && role != Drone) {
            b.style(HullTexture::Dark, look.dark);
            b.taperedBox({0.45f * s, -1.9f * s, 0.55f * s}, {0.04f * s, 0.45f * s, 0.3f * s}, 1.0f, 0.4f);
        }
        // The ribbon starts at the middle of the wing tip: halfway between its corners at -2.0 and
        // -1.3 is -1.65.
        if (role == Fighter)
            m.ribbons.push_back(b.marker({span * s, -1.65f * s, 0}, {0, 0, 1}, 0.1f));
    });
    const float gun = role == Gunship ? 1.0f : 0.0f;
    if (gun > 0)
        mirrored(b, [&] {
            b.style(HullTexture::Dark, look.dark);
            b.box({0.7f * s, 0.6f * s, -0.35f * s}, {0.15f * s, 0.9f * s, 0.15f * s});
        });
    if (role == Frigate || role == Cruiser) {
        b.style(HullTexture::Plates, look.hull);
        b.box({0, -0.6f * s, 0}, {1.1f * s, 1.3f * s, 0.35f * s});
        b.style(HullTexture::Windows, look.window);
        b.taperedBox({0, -0.9f * s, 0.6f * s}, {0.35f * s, 0.5f * s, 0.25f * s}, 0.7f, 0.7f);
    }
    if (role == Cruiser)
        mirrored(b, [&] {
            b.style(HullTexture::Accent, look.accent);
            b.box({1.3f * s, 0.2f * s, 0}, {0.25f * s, 1.6f * s, 0.25f * s});
        });
    mirrored(b, [&] { engine(b, look, m, {0.55f * s, -2.3f * s, 0}, 0.2f * s); });
    if (role == Frigate || role == Cruiser)
        mirrored(b, [&] { engine(b, look, m, {1.0f * s, -1.9f * s, 0}, 0.22f * s); });
    if (role == Capsule || role == Drone)
        engine(b, look, m, {0, -2.4f * s, 0}, 0.25f * s);
    thrusters(b, m, 0.6f * s, 3.0f * s, s);
}

// Capsule and Drone have one central engine. The other roles carry side pods instead, giving two
// engine markers, or four on a Cruiser with its extra lower pair.
void jadeCraft(MeshBuilder &b, const RaceLook &look, VehicleRole role, float s, CraftMarkers &m)
{
    b.style(HullTexture::Plates, look.hull);
    b.ellipsoid({0, 0, 0}, {0.9f * s, 2.3f * s, 0.6f * s}, 6, 10);
    b.style(HullTexture::Windows, look.window);
    b.ellipsoid({0, 1.0f * s, 0.35f * s}, {0.35f * s, 0.7f * s, 0.3f * s}, 4, 8);
    if (role != Capsule) {
        b.style(HullTexture::Accent, look.accent);
        b.ring({0, -0.4f * s, 0}, 1.15f * s, 1.55f * s, 0.18f * s, 16);
    }
    const bool big = role == Frigate || role == Cruiser;
    if (big) {
        b.style(HullTexture::Plates, look.hull);
        b.ellipsoid({0, -0.6f * s, 0.5f * s}, {0.7f * s, 1.0f * s, 0.5f * s}, 5, 8);
        b.style(HullTexture::Accent, look.accent);
        b.ring({0, 0.9f * s, 0}, 0.9f * s, 1.2f * s, 0.14f * s, 14);
    }
    if (role == Capsule || role == Drone) {
        engine(b, look, m, {0, -2.3f * s, 0}, 0.25f * s);
    } else {
        mirrored(b, [&] {
            b.style(HullTexture::Dark, look.dark);
            // The pod is centred on the ring's outer radius, 1.55. It reaches 1.1 either way from
            // y = -0.4, so the ribbon at 0.7 is on its front tip and the engine marker at -1.6 is
            // just behind its rear end at -1.5.
            b.ellipsoid({1.55f * s, -0.4f * s, 0}, {0.3f * s, 1.1f * s, 0.3f * s}, 4, 8);
            m.engines.push_back(b.marker({1.55f * s, -1.6f * s, 0}, {0, -1, 0}, 0.12f * s));
            if (role == Fighter)
                m.ribbons.push_back(b.marker({1.55f * s, 0.7f * s, 0}, {0, 0, 1}, 0.1f));
            if (role == Cruiser) {
                b.style(HullTexture::Dark, look.dark);
                b.ellipsoid({0.8f * s, -1.6f * s, -0.4f * s}, {0.25f * s, 0.8f * s, 0.25f * s}, 4, 8);
                m.engines.push_back(b.marker({0.8f * s, -2.5f * s, -0.4f * s}, {0, -1, 0}, 0.12f * s));
            }
        });
        if (role == Gunship) {
            b.style(HullTexture::Dark, look.dark);
            b.ellipsoid({0, 0.3f * s, -0.6f * s}, {0.3f * s, 1.2f * s, 0.25f * s}, 4, 8);
        }
    }
    // 0.9 and 2.3 are the hull ellipsoid's radii along x and y, which puts the thrusters on its
    // surface.
    thrusters(b, m, 0.9f * s, 2.3f * s, s);
}

// Frigate and Cruiser get the same parts here and differ only in scale. Every role has the central
// engine, and those two add a side pair, making three engine markers.
void crimsonCraft(MeshBuilder &b, const RaceLook &look, VehicleRole role, float s, CraftMarkers &m)
{
    b.style(HullTexture::Plates, look.hull);
    b.loftY(
        {0, 0, 0},
        {{-2.2f * s, 0.5f * s, 0.5f * s}, {0, 0.6f * s, 0.6f * s}, {2.0f * s, 0.25f * s, 0.25f * s}, {3.7f * s, 0, 0}},
        3, kHalfPi);
    b.style(HullTexture::Windows, look.window);
    b.taperedBox({0, 0.6f * s, 0.45f * s}, {0.15f * s, 0.5f * s, 0.1f * s}, 0.5f, 0.5f);
    mirrored(b, [&] {
        b.style(HullTexture::Accent, look.accent);
        const float span = role == Capsule ? 1.0f : 2.5f;
        // The wing sweeps forward: its root covers y from -1.6 to -0.2, its tip from 0.1 to 0.9.
        // The spike and the ribbon take their x from span too, so they follow the tip when it
        // moves.
        b.plate({{0.3f * s, -1.6f * s, 0}, {span * s, 0.1f * s, 0}, {span * s, 0.9f * s, 0}, {0.3f * s, -0.2f * s, 0}},
                0.1f * s);
        if (role != Capsule) {
            b.style(HullTexture::Dark, look.dark);
            b.loftY({span * s, 0.2f * s, 0}, {{0, 0.1f * s, 0.1f * s}, {1.4f * s, 0, 0}}, 4);
        }
        if (role == Fighter)
            m.ribbons.push_back(b.marker({span * s, 0.4f * s, 0}, {0, 0, 1}, 0.1f));
        if (role == Cruiser || role == Frigate) {
            b.style(HullTexture::Dark, look.dark);
            b.loftY({0.8f * s, 1.5f * s, -0.1f * s}, {{0, 0.2f * s, 0.2f * s}, {2.6f * s, 0, 0}}, 4);
        }
    });
    if (role != Drone && role != Capsule) {
        b.style(HullTexture::Dark, look.dark);
        b.loftZ({0, -1.2f * s, 0.4f * s}, {{0, 0.12f * s, 0.5f * s}, {1.1f * s, 0, 0}}, 4);
    }
    if (role == Gunship)
        mirrored(b, [&] {
            b.style(HullTexture::Dark, look.dark);
            b.box({0.5f * s, 0.9f * s, -0.45f * s}, {0.12f * s, 0.8f * s, 0.12f * s});
        });
    engine(b, look, m, {0, -2.35f * s, 0}, 0.3f * s);
    if (role == Frigate || role == Cruiser)
        mirrored(b, [&] { engine(b, look, m, {0.7f * s, -1.9f * s, -0.2f * s}, 0.18f * s); });
    thrusters(b, m, 0.6f * s, 3.7f * s, s);
}

// Pairs groups with effects by position, so there must be at least as many effects as groups. An
// empty group adds nothing but still uses up its effect: engines 4 and 5, no ribbons and pushLeft
// 7 with {e, w, t} give (4, e), (5, e), (7, t).
std::vector<std::pair<int, int>> lit(std::initializer_list<const std::vector<int> *> groups,
                                     std::initializer_list<int> effects)
{
    std::vector<std::pair<int, int>> out;
    auto effect = effects.begin();
    for (const std::vector<int> *g : groups) {
        for (int s : *g)
            out.push_back({s, *effect});
        ++effect;
    }
    return out;
}

} // namespace

// Must run before any shape is styled, because the returned look holds the material numbers that
// the craft functions pass to style. Those numbers belong to this builder.
RaceLook addRaceMaterials(MeshBuilder &b, int race)
{
    struct Colours {
        CMyRgba hull, accent, dark, glow;
        int engine;
    };
    const Colours colours[] = {
        {{0.6f, 0.6f, 0.58f, 1},
         {0.9f, 0.75f, 0.2f, 1},
         {0.25f, 0.25f, 0.25f, 1},
         {1.0f, 0.9f, 0.6f, 1},
         MarkerEffect::Thruster},
        {{0.62f, 0.7f, 0.9f, 1},
         {0.92f, 0.94f, 1.0f, 1},
         {0.2f, 0.24f, 0.34f, 1},
         {0.35f, 0.75f, 1.0f, 1},
         MarkerEffect::EngineUnion},
        {{0.32f, 0.78f, 0.55f, 1},
         {0.95f, 0.82f, 0.35f, 1},
         {0.12f, 0.3f, 0.22f, 1},
         {0.45f, 1.0f, 0.6f, 1},
         MarkerEffect::EngineJade},
        {{0.74f, 0.2f, 0.13f, 1},
         {1.0f, 0.58f, 0.12f, 1},
         {0.16f, 0.1f, 0.1f, 1},
         {1.0f, 0.5f, 0.15f, 1},
         MarkerEffect::EngineCrimson},
    };
    // race is a direct index and must be 0 to 3; the rows stand in race order.
    const Colours &c = colours[race];
    RaceLook look;
    look.hull = b.addMaterial("hull", c.hull);
    look.accent = b.addMaterial("accent", c.accent);
    look.dark = b.addMaterial("dark", c.dark, {0, 0, 0, 1}, 60.0f);
    const CMyRgba glow = c.glow;
    look.glow = b.addMaterial("glow", glow, {glow.red * 0.8f, glow.green * 0.8f, glow.blue * 0.8f, 1});
    // The windows keep one grey for all races and take only their second colour from the race, at
    // half the glow: (0.35, 0.75, 1.0) gives (0.175, 0.375, 0.5).
    look.window = b.addMaterial("window", {0.3f, 0.35f, 0.4f, 1},
                                {glow.red * 0.5f, glow.green * 0.5f, glow.blue * 0.5f, 1}, 90.0f);
    look.engineEffect = c.engine;
    return look;
}

// Races 1 and 2 have their own shapes; any other race gets the crimson one, coloured from its own
// row of the table.
void buildVehicle(MeshBuilder &b, int race, VehicleRole role)
{
    const RaceLook look = addRaceMaterials(b, race);
    const float s = roleScale(role);
    CraftMarkers m;
    if (race == 1)
        unionCraft(b, look, role, s, m);
    else if (race == 2)
        jadeCraft(b, look, role, s, m);
    else
        crimsonCraft(b, look, role, s, m);

    // Motion numbers are the unit.xml motion attributes: 0 forward, 1 back, 2 left, 3 right,
    // 4 forward-left, 5 forward-right.
    const int e = look.engineEffect, t = MarkerEffect::Thruster, w = MarkerEffect::WingRibbon;
    // The order of these calls has to match the numbers listed above. The diagonal motions light
    // the forward effects plus one side's thrusters.
    b.motion("forward", lit({&m.engines, &m.ribbons}, {e, w}));
    b.motion("back", lit({&m.retros}, {t}));
    b.motion("left", lit({&m.pushLeft}, {t}));
    b.motion("right", lit({&m.pushRight}, {t}));
    b.motion("forwardleft", lit({&m.engines, &m.ribbons, &m.pushLeft}, {e, w, t}));
    b.motion("forwardright", lit({&m.engines, &m.ribbons, &m.pushRight}, {e, w, t}));
}
