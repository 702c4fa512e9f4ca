// The contact pass: steering clear of asteroid fields, bouncing off asteroids and units.
#include "MotionFixture.h"

#include "sim/Sight.h"
#include "sim/UnitContact.h"
#include "world/map/GameMap.h"

#include <array>
#include <functional>
#include <vector>

using namespace motion;

namespace {

// A 200 × 200 map of unit cells without asteroids, its standing asteroids in a fine grid of
// 40-unit cells.
struct MapFixture : Fixture {
    GameMap map{log, dir.path(), battle.random};

    MapFixture()
    {
        map.columns = 200;
        map.rows = 200;
        map.cellSize = 1.0f;
        map.terrain.reset(200, 200);
        map.fineGrid.header = GridHeader{5, 5, 40.0f};
        map.coarseGrid.header = GridHeader{1, 1, 500.0f};
        map.chainGrids();
        hooks.asteroidRadius = [](int model) { return model == 0 ? 2.0f : 50.0f; };
    }

    void field(int x0, int y0, int x1, int y1, float density = 0.5f)
    {
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                map.setCell(unsigned(x), unsigned(y), 0, density);
    }

    // An asteroid of density level 0 (both lists, naming each other, as a loaded map has them);
    // its index in the standing list.
    int standing(float x, float y, float z, float durability)
    {
        Asteroid s;
        s.x = x;
        s.y = y;
        s.z = z;
        s.durability = durability;
        s.fixedIndex = int(map.asteroids.size());
        map.fixedAsteroids.push_back(s);
        s.fixedIndex = int(map.fixedAsteroids.size()) - 1;
        map.asteroids.push_back(s);
        map.chainGrids();
        return s.fixedIndex;
    }
};

struct Push {
    float sx = 0, sy = 0, sz = 0, sa = 0, sb = 0;
};

void expectPush(const Unit &u, const Push &p, const char *name)
{
    EXPECT_NEAR(u.sx, p.sx, 1e-5) << name;
    EXPECT_NEAR(u.sy, p.sy, 1e-5) << name;
    EXPECT_NEAR(u.sz, p.sz, 1e-5) << name;
    EXPECT_NEAR(u.sa, p.sa, 1e-5) << name;
    EXPECT_NEAR(u.sb, p.sb, 1e-5) << name;
}

} // namespace

TEST(TerrainAvoidance, UnitsBackOffDenseFrontsAndTurnToTheClearerSide)
{
    // The looks reach 4 × (radius 3 + maxspeed 0.2) = 12.8 from (100, 100), then twice as far.
    struct Case {
        const char *name;
        float x, y, yaw;
        std::function<void(MapFixture &)> fill;
        bool fd, bk, lt, rt, damping;
    };
    const auto open = [](MapFixture &) {};
    const std::vector<Case> cases = {
        {"open space", 100, 100, 0, open, false, false, false, false, false},
        {"a field ahead", 100, 100, 0, [](MapFixture &m) { m.field(90, 105, 110, 130); }, false, true, false, false,
         false},
        {"a field behind", 100, 100, 0, [](MapFixture &m) { m.field(90, 70, 110, 95); }, true, false, false, false,
         false},
        {"a field to the right", 100, 100, 0, [](MapFixture &m) { m.field(105, 90, 130, 110); }, false, false, true,
         false, false},
        {"a field to the left", 100, 100, 0, [](MapFixture &m) { m.field(70, 90, 95, 110); }, false, false, false, true,
         false},
        {"ahead of a unit facing -x", 100, 100, 90, [](MapFixture &m) { m.field(70, 90, 95, 110); }, false, true, false,
         false, false},
        {"facing the map's edge", 100, 195, 0, open, false, true, false, false, false},
        {"inside a field the second look finds the way out", 100, 100, 0,
         [](MapFixture &m) { m.field(80, 80, 120, 135); }, false, true, false, false, true},
        {"a field everywhere", 100, 100, 0, [](MapFixture &m) { m.field(0, 0, 200, 200); }, false, false, false, false,
         true},
    };
    for (const Case &c : cases) {
        MapFixture f;
        c.fill(f);
        const int i = f.make(Flyer, c.x, c.y, 0, c.yaw);
        Unit &u = f.unit(i);
        u.damping = false;
        avoidTerrain(f.battle, i, f.map);
        EXPECT_EQ(u.fd, c.fd) << c.name;
        EXPECT_EQ(u.bk, c.bk) << c.name;
        EXPECT_EQ(u.lt, c.lt) << c.name;
        EXPECT_EQ(u.rt, c.rt) << c.name;
        EXPECT_EQ(u.damping, c.damping) << c.name;
    }

    // A map without terrain leaves everyone alone.
    MapFixture f;
    f.map.columns = f.map.rows = 0;
    f.map.terrain.clear();
    const int i = f.make(Flyer);
    f.unit(i).damping = false;
    avoidTerrain(f.battle, i, f.map);
    EXPECT_FALSE(f.unit(i).bk);
    EXPECT_FALSE(f.unit(i).damping);
}

TEST(AsteroidContact, UnitsBounceOffStandingAsteroidsAndWearDownTheBreakableOnes)
{
    // The unit drives at 0.2 (0.4 for the fast one) along +y from (100, 100, 0); asteroids of
    // model 0 have radius 2.
    struct Case {
        const char *name;
        int type;
        float x, ax, ay, durability;
        Push push;
        float durabilityAfter;
    };
    const Case cases[] = {
        // J = 2|v|(v·n) = 0.08, raised to 1 / mass = 1, cut to |v| = 0.2.
        {"head-on", Flyer, 100, 100, 104, 50, {0, -0.05f, 0, -0.08f, -0.08f}, 49.8f},
        // J = 0.08 raised to 1 / 10; the asteroid loses mass × J.
        {"a heavy unit", Heavy, 100, 100, 104, 50, {0, -0.025f, 0, -0.04f, -0.04f}, 49.0f},
        // J = 2 × 0.4 × 0.4 = 0.32 stands; e = (1 − 0.4) / 2.
        {"a fast heavy unit", Fast, 100, 100, 104, 50, {0, -0.08f, 0, -0.096f, -0.096f}, 46.8f},
        {"on its right it spins the other way", Flyer, 100, 104, 100, 50, {-0.05f, 0, 0, 0.1f, -0.1f}, 49.8f},
        {"across a cell border", Flyer, 41, 38, 100, 50, {0.05f, 0, 0, -0.1f, -0.1f}, 49.8f},
        {"out of reach", Flyer, 100, 100, 106, 50, {}, 50.0f},
        {"unbreakable", Flyer, 100, 100, 104, 99999, {0, -0.05f, 0, -0.08f, -0.08f}, 99999.0f},
        {"already broken", Flyer, 100, 100, 104, 0, {}, 0.0f},
        {"an anchor is not moved", Anchor, 100, 100, 104, 50, {}, 50.0f},
        // The lance collides along its axis, 10 either way of its centre, with radius 1.
        {"beside a lance's axis", Lance, 100, 104, 100, 50, {}, 50.0f},
        {"off a lance's nose", Lance, 100, 100, 112, 50, {0, -0.05f, 0, -0.08f, -0.08f}, 49.8f},
    };
    for (const Case &c : cases) {
        MapFixture f;
        const int a = f.standing(c.ax, c.ay, 0, c.durability);
        const int i = f.make(c.type, c.x, 100);
        Unit &u = f.unit(i);
        u.speed = c.type == Fast ? 0.4f : c.type == Anchor ? 0.0f : 0.2f;
        asteroidContact(f.battle, i, f.map, f.hooks);
        expectPush(u, c.push, c.name);
        EXPECT_NEAR(f.map.fixedAsteroids[size_t(a)].durability, c.durabilityAfter, 1e-4) << c.name;
    }
}

TEST(AsteroidContact, ABrokenAsteroidExplodesOnceAndIsGoneFromTheMap)
{
    MapFixture f;
    std::vector<float> exploded;
    f.hooks.asteroidDestroyed = [&exploded](const Asteroid &s) { exploded.push_back(s.y); };
    const int a = f.standing(100, 104, 0, 3.0f);
    const int i = f.make(Fast);
    f.unit(i).speed = 0.4f;
    asteroidContact(f.battle, i, f.map, f.hooks);
    EXPECT_LE(f.map.fixedAsteroids[size_t(a)].durability, 0.0f);
    EXPECT_LE(f.map.asteroids[0].durability, 0.0f) << "the drawn asteroid breaks with its standing copy";
    EXPECT_EQ(exploded, std::vector<float>{104.0f});

    f.unit(i).sy = 0.0f;
    asteroidContact(f.battle, i, f.map, f.hooks);
    EXPECT_EQ(exploded.size(), 1u);
    EXPECT_EQ(f.unit(i).sy, 0.0f) << "a broken asteroid stops counting";

    // Asteroids of a density level above 0 come and go with the settings; only the standing
    // ones are in the way.
    MapFixture g;
    Asteroid passing;
    passing.x = 100;
    passing.y = 104;
    passing.durability = 50;
    passing.density = 2.0f;
    g.map.asteroids.push_back(passing);
    g.map.chainGrids();
    const int j = g.make(Flyer);
    g.unit(j).speed = 0.2f;
    asteroidContact(g.battle, j, g.map, g.hooks);
    EXPECT_EQ(g.unit(j).sy, 0.0f);
}

TEST(UnitContact, UnitsBounceOffTheUnitsTheyTouch)
{
    // This unit drives along +y from (100, 100, 0) at 0.2 (the fast one at 0.4).
    struct Case {
        const char *name;
        int type;
        float pitch;
        int otherType;
        float ox, oy, oyaw;
        Push push;
    };
    const Case cases[] = {
        // J = |v|(v·r)(m + m') / m = 0.08, raised to 1 / m = 1, cut to |v|.
        {"head-on", Flyer, 0, Flyer, 100, 105, 0, {0, -0.05f, 0, 0, 0}},
        // J = 0.4 × 0.4 × (10 + 10) / 10 = 0.32 stands.
        {"heavy against heavy", Fast, 0, Heavy, 100, 105, 0, {0, -0.08f, 0, 0, 0}},
        {"against an anchor, at most its own speed", Fast, 0, Anchor, 100, 105, 0, {0, -0.1f, 0, 0, 0}},
        // r = (−0.6, 0.8, 0), e = (1 − 0.16) / 2; (r × up) · v > 0 turns it right.
        {"glancing", Flyer, 0, Flyer, 97, 104, 0, {0.03f, -0.04f, 0, -0.084f, 0}},
        // Climbing at 30 degrees into a unit ahead: (r × right) · v < 0 pitches it down.
        {"climbing into it", Flyer, 30, Flyer, 100, 105, 0, {0, -0.05f, 0, 0, -0.0826795f}},
        {"a dummy pushes nothing", Flyer, 0, Dummy, 100, 105, 0, {}},
        {"the same spot", Flyer, 0, Flyer, 100, 100, 0, {}},
        {"out of reach", Flyer, 0, Flyer, 100, 107, 0, {}},
        {"an anchor is not pushed", Anchor, 0, Flyer, 100, 105, 0, {}},
        // Lances collide along their axes (10 either way, radius 1 each).
        {"lances crossing at the tips", Lance, 0, Lance, 100, 111, 90, {0, -0.05f, 0, 0, 0}},
        {"lances crossing beyond the tips", Lance, 0, Lance, 100, 115, 90, {}},
        {"a flyer beside a lance's axis", Lance, 0, Flyer, 104.5f, 100, 0, {}},
        {"a flyer off a lance's nose", Lance, 0, Flyer, 100, 113, 0, {0, -0.05f, 0, 0, 0}},
        {"a lance beside a flyer", Flyer, 0, Lance, 106, 100, 0, {}},
    };
    for (const Case &c : cases) {
        Fixture f;
        const int i = f.make(c.type, 100, 100, 0, 0);
        const int o = f.make(c.otherType, c.ox, c.oy, 0, c.oyaw, 1);
        Unit &u = f.unit(i);
        u.speed = c.type == Fast ? 0.4f : c.type == Anchor ? 0.0f : 0.2f;
        u.b = c.pitch;
        f.unit(o).speed = 0.2f; // its own driving does not matter here
        f.fillGrid();
        unitsContact(f.battle, i);
        expectPush(u, c.push, c.name);
        EXPECT_EQ(f.unit(o).sy, 0.0f) << c.name << ": the other unit gets its push on its own turn";
    }
}

TEST(UnitContact, TheContactStepSteersAndBouncesOffAsteroidsAndUnits)
{
    MapFixture f;
    f.field(90, 105, 110, 130);
    const int a = f.standing(104, 100, 0, 50);
    const int i = f.make(Flyer);
    f.make(Flyer, 100, 105, 0, 0, 1);
    f.unit(i).speed = 0.2f;
    f.fillGrid();
    unitContactStep(f.battle, i, f.map, f.hooks);
    const Unit &u = f.unit(i);
    EXPECT_TRUE(u.bk);
    EXPECT_NEAR(f.map.fixedAsteroids[size_t(a)].durability, 49.8f, 1e-4);
    EXPECT_NEAR(u.sx, -0.05f, 1e-5);
    EXPECT_NEAR(u.sy, -0.05f, 1e-5);
}

// The tick lets the contact steps read the other units from the sight board when the board's
// grid holds what the contact grid holds: the same pushes, in the same order, as walking the
// contact grid, for a crowd of bodies and lances packed tightly enough to touch.
TEST(UnitContact, ACrowdBouncesAlikeFromTheGridAndFromTheBoard)
{
    const auto run = [](bool fromBoard, int *touched) {
        MapFixture f;
        unsigned seed = 99;
        const auto draw = [&] {
            seed = seed * 1103515245u + 12345u;
            return float((seed >> 8) % 2001u) / 1000.0f - 1.0f; // −1 … 1
        };
        const int kinds[] = {Flyer, Lance, Heavy, Fast, Dummy};
        for (int k = 0; k < 60; ++k) {
            const int i =
                f.make(kinds[k % 5], 100 + 40 * draw(), 100 + 40 * draw(), 3 * draw(), 180 + 180 * draw(), k % 2);
            f.unit(i).speed = 0.2f;
        }
        f.fillGrid();
        f.battle.searchGrid.clear();
        f.battle.forEachUnit([&](int i, const Unit &u) { f.battle.searchGrid.insert(i, u.x, u.y); });
        EXPECT_TRUE(f.battle.contactGrid.holdsTheSameAs(f.battle.searchGrid));
        SightTerrain terrain;
        terrain.read(f.battle, &f.map);
        SightBoard board;
        board.read(f.battle, terrain);
        f.battle.forEachUnit(
            [&](int i, const Unit &) { unitContactStep(f.battle, i, f.map, f.hooks, fromBoard ? &board : nullptr); });
        std::vector<std::array<float, 5>> pushes;
        f.battle.forEachUnit([&](int, const Unit &u) {
            pushes.push_back({u.sx, u.sy, u.sz, u.sa, u.sb});
            *touched += u.sx != 0.0f || u.sy != 0.0f ? 1 : 0;
        });
        return pushes;
    };
    int touched = 0;
    EXPECT_EQ(run(true, &touched), run(false, &touched));
    EXPECT_GT(touched, 10) << "the crowd is packed enough to bounce";

    // Filled in another order the grids are not the same, and the board is not to be used.
    MapFixture f;
    f.make(Flyer, 100, 100);
    f.make(Flyer, 101, 100);
    f.fillGrid();
    f.battle.searchGrid.clear();
    f.battle.searchGrid.insert(1, 101, 100);
    f.battle.searchGrid.insert(0, 100, 100);
    EXPECT_FALSE(f.battle.contactGrid.holdsTheSameAs(f.battle.searchGrid));
    f.battle.searchGrid.clear();
    f.battle.searchGrid.insert(0, 100, 100);
    EXPECT_FALSE(f.battle.contactGrid.holdsTheSameAs(f.battle.searchGrid)) << "a unit missing";
}
