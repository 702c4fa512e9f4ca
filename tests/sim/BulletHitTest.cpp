// Hits and their resolution: S-shots, defences, friendly fire, knock-back, dummies, cylinder
// bodies, bullets shot down, asteroids, the asteroid field, and shots whose units vanished.
#include "CombatFixture.h"

#include "math/Angles.h"
#include "math/CSpatialGrid.h"
#include "math/Random.h"
#include "math/SegmentTests.h"
#include "sim/BulletFlight.h"
#include "sim/BulletHits.h"
#include "sim/MotionConstants.h"
#include "sim/PassBodies.h"
#include "sim/PlugFire.h"
#include "world/map/GameMap.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace combat;

namespace {

// A bullet 4.5 from the unit's centre, flying straight at it from `angle` degrees round from
// its tail (0 from behind, 90 from its left, 180 from the front); the unit faces +y.
int shootAt(Fixture &f, int type, int source, int unit, float angle, float offset = 0.0f)
{
    const Unit &u = f.unit(unit);
    const double a = angle * kGamePi / 180;
    const float x = u.x + float(4.5 * std::sin(a)) + offset * float(std::cos(a));
    const float y = u.y - float(4.5 * std::cos(a)) + offset * float(std::sin(a));
    return f.shoot(type, source, x, y, u.z, angle);
}

} // namespace

TEST(BulletHit, AnSshotInTheTailConeIgnoresDefenceAndAFrontalHitIsNeverOne)
{
    // The target: solid defence 100, S-shot angle 80 (96 with pilot 1). The source's pilot
    // doubles its attack: a slug deals 20 as an S-shot, 20 / 100 otherwise.
    struct Case {
        const char *name;
        int type;
        int pilot;
        float angle;
        bool sshot;
        float damage;
    };
    const Case cases[] = {
        {"from behind", Target, -1, 0, true, 20.0f},
        {"60 off the tail", Target, -1, 60, true, 20.0f},
        {"75 off the tail", Target, -1, 75, true, 20.0f},
        {"85 off the tail", Target, -1, 85, false, 0.2f},
        {"from the side", Target, -1, 90, false, 0.2f},
        {"from the front", Target, -1, 180, false, 0.2f},
        {"95 with the cone widened to 96", Target, 1, 95, true, 20.0f},
        {"100 with the cone widened to 96", Target, 1, 100, false, 0.2f},
        {"a dummy from behind", Dummy, -1, 0, false, 20.0f},
        {"no defence at all (0) counts as none", Weak, -1, 180, false, 20.0f},
    };
    for (const Case &c : cases) {
        Fixture f;
        const int gun = f.make(PairGun, 20, 20);
        f.unit(gun).pilot = 0;
        const int target = f.make(c.type, 100, 100, 0, 0, 2);
        f.unit(target).pilot = c.pilot;
        const int b = shootAt(f, Slug, gun, target, c.angle);
        f.pass();
        EXPECT_EQ(f.bullet(b).life, 0.0f) << c.name;
        const float durability = f.repository->unit(c.type)->durability;
        EXPECT_NEAR(f.unit(target).durability, durability - c.damage, 1e-3) << c.name;
        EXPECT_NEAR(f.unit(target).damage, c.damage, 1e-4) << c.name;
        EXPECT_EQ(f.unit(gun).sshotCount, c.sshot ? 1 : 0) << c.name;
        const Team &team = f.battle.teams[0];
        EXPECT_EQ(team.hits, 1) << c.name;
        EXPECT_EQ(team.sshots, c.sshot ? 1 : 0) << c.name;
        EXPECT_NEAR(team.damageDealt, c.damage, 1e-4) << c.name;
        // The hit shows where it landed, on the target's surface.
        ASSERT_EQ(f.recorded.effects.size(), 1u) << c.name;
        EXPECT_EQ(f.recorded.effects[0].effect, 21);
        EXPECT_NEAR(f.recorded.effects[0].at.minus(CVec3(100, 100, 0)).length(), 3.0f, 1e-3) << c.name;
    }

    // S-shots in a row count up to 16.
    Fixture f;
    const int gun = f.make(PairGun, 20, 20);
    const int target = f.make(Target, 100, 100, 0, 0, 2);
    for (int shot = 0; shot < 18; ++shot) {
        shootAt(f, Slug, gun, target, 0);
        f.pass();
    }
    EXPECT_EQ(f.unit(gun).sshotCount, 16);
}

TEST(BulletHit, HittingAnAllyDealsNothingAndCostsExperienceAndPoints)
{
    // Teams 0 and 1 are allies. A frontal slug with doubled attack: 0.2 against defence 100;
    // the target pays 2 × experience and 3 × points per point of damage.
    struct Case {
        const char *name;
        int team;
        bool friendly;
    };
    for (const Case &c : {Case{"own team", 0, true}, Case{"ally", 1, true}, Case{"enemy", 2, false}}) {
        Fixture f;
        f.battle.teams[0].alliance = 0;
        f.battle.teams[1].alliance = 0;
        const int gun = f.make(PairGun, 20, 20);
        f.unit(gun).pilot = 0;
        f.unit(gun).exp = 1.0f;
        f.unit(gun).points = 1.0f;
        const int target = f.make(Target, 100, 100, 0, 0, c.team);
        shootAt(f, Slug, gun, target, 180);
        f.pass();
        const Unit &g = f.unit(gun);
        const Unit &t = f.unit(target);
        if (c.friendly) {
            EXPECT_EQ(t.durability, 1000.0f) << c.name;
            EXPECT_EQ(t.damage, 0.0f) << c.name;
            EXPECT_NEAR(g.exp, 1.0f - 0.2f * 2 * 0.01f, 1e-6) << c.name;
            EXPECT_NEAR(g.points, 1.0f - 0.2f * 3 * 0.01f, 1e-6) << c.name;
            EXPECT_EQ(f.battle.teams[0].hits, 0) << c.name << ": friendly fire is not counted";
        } else {
            EXPECT_NEAR(t.durability, 999.8f, 1e-4) << c.name;
            EXPECT_NEAR(g.exp, 1.0f + 0.4f, 1e-5) << c.name;
            EXPECT_NEAR(g.points, 1.0f + 0.6f, 1e-5) << c.name;
            EXPECT_EQ(f.battle.teams[0].hits, 1) << c.name;
        }
    }
}

TEST(BulletHit, KnockBackPushesAlongTheShotByItsBlastOverTheMass)
{
    // Kicks (blast 1) on the target (mass 2): Z = 0.5, twice that for an S-shot.
    struct Case {
        const char *name;
        float angle, offset;
        float sx, sy, sa;
    };
    const Case cases[] = {
        // Straight from behind, an S-shot: hit at (100, 97) after a step of 1.5 along +y;
        // k = 1.5, pushed 1 × 1.5 forward, no turn.
        {"tail, centred", 0, 0, 0, 1.5f, 0},
        // From the front, 1 to the right: hit at (101, 102.828) after 1.6716 along -y;
        // h = (1/3, 0.9428), k = 1.575958, Z k = 0.787979, w = (1 - k) × 2.5 = -1.439895;
        // ((-h) × up) · t < 0, so sa -= w Z.
        {"front, 1 to the right", 180, -1, -0.262660f, -0.742914f, 0.719948f},
    };
    for (const Case &c : cases) {
        Fixture f;
        const int gun = f.make(PairGun, 20, 20);
        const int target = f.make(Target, 100, 100, 0, 0, 2);
        shootAt(f, Kick, gun, target, c.angle, c.offset);
        f.pass();
        const Unit &t = f.unit(target);
        EXPECT_NEAR(t.sx, c.sx, 1e-4) << c.name;
        EXPECT_NEAR(t.sy, c.sy, 1e-4) << c.name;
        EXPECT_NEAR(t.sz, 0.0f, 1e-6) << c.name;
        EXPECT_NEAR(t.sa, c.sa, 1e-4) << c.name;
        EXPECT_NEAR(t.sb, 0.0f, 1e-6) << c.name;
    }
}

TEST(BulletHit, BodiesInTheWay)
{
    struct Case {
        const char *name;
        std::function<int(Fixture &)> make; // the unit in the way; its index
        std::function<int(Fixture &, int)> shoot;
        bool hit;
    };
    const auto dummy = [](Fixture &f) { return f.make(Dummy, 100, 100, 0, 0, 0); };
    // The lance lies along y, its body 10 either way, 1 thick.
    const auto lance = [](Fixture &f) { return f.make(Lance, 100, 100, 0, 0, 2); };
    const auto across = [](float y, float z) {
        return [y, z](Fixture &f, int) { return f.shoot(Slug, f.make(PairGun, 20, 20), 99, y, z, -90); };
    };
    const Case cases[] = {
        {"a dummy of the shooter's own team", dummy,
         [](Fixture &f, int u) { return shootAt(f, Slug, f.make(PairGun, 20, 20), u, 0); }, false},
        {"a dummy of another team", dummy,
         [](Fixture &f, int u) { return shootAt(f, Slug, f.make(PairGun, 20, 20, 0, 0, 2), u, 0); }, true},
        {"a dummy, its shooter gone", dummy, [](Fixture &f, int u) { return shootAt(f, Slug, -1, u, 0); }, true},
        {"the lance's axis, 8 ahead", lance, across(108, 0), true},
        {"2 above its centre: 1 thick, not a sphere of 10", lance, across(100, 2), false},
        {"beyond its end, 12 ahead", lance, across(112, 0), false},
        {"the shooter itself", [](Fixture &f) { return f.make(Target, 100, 100, 0, 0, 2); },
         [](Fixture &f, int u) { return shootAt(f, Slug, u, u, 0); }, false},
    };
    for (const Case &c : cases) {
        Fixture f;
        const int u = c.make(f);
        const int b = c.shoot(f, u);
        f.pass();
        EXPECT_EQ(f.bullet(b).life == 0.0f, c.hit) << c.name;
        EXPECT_EQ(f.unit(u).damage > 0.0f, c.hit) << c.name;
    }
}

TEST(BulletHit, ShotsWhoseUnitsVanishedNeitherCrashNorCreditTheSlotsNextUnit)
{
    Fixture f;
    const int gun = f.make(PairGun, 20, 20);
    f.unit(gun).pilot = 0;
    const int target = f.make(Target, 100, 100, 0, 0, 2);
    const int b = shootAt(f, Needle, gun, target, 180);
    f.battle.removeUnit(gun);
    const int newcomer = f.make(PairGun, 30, 30, 0, 0, 2);
    EXPECT_EQ(newcomer, gun) << "the freed slot is taken again";
    EXPECT_EQ(f.bullet(b).source, -1);
    f.pass();
    EXPECT_EQ(f.bullet(b).life, 0.0f);
    EXPECT_NEAR(f.unit(target).durability, 1000.0f - 10.0f / 100.0f, 1e-4) << "attack × 1 without its source";
    EXPECT_EQ(f.unit(newcomer).exp, 0.0f);
    EXPECT_EQ(f.unit(newcomer).points, 0.0f);
    EXPECT_EQ(f.battle.teams[0].hits, 1) << "still its team's hit";
    // The skill comes from the hit point when its source is gone.
    ASSERT_EQ(f.recorded.skills.size(), 1u);
    EXPECT_EQ(f.recorded.skills[0].skill, 7);
    EXPECT_EQ(f.recorded.skills[0].source, -1);
    EXPECT_NEAR(f.recorded.skills[0].from.minus(f.recorded.skills[0].at).length(), 0.0f, 1e-6);

    // A homing bullet whose target goes flies on; the next pass removes what has stopped.
    const int seeker = f.shoot(Seeker, newcomer, 50, 50, 0, 0, 0, target);
    f.bullet(seeker).homing = true;
    f.battle.removeUnit(target);
    f.pass();
    EXPECT_GT(f.bullet(seeker).life, 0.0f);
    EXPECT_EQ(f.bullet(seeker).target, -1);
    EXPECT_EQ(f.battle.bullets.count(), 1) << "the needle is gone";
}

TEST(BulletHit, DestroyableBulletsAreShotDownByOtherSources)
{
    // A seeker (strength 8, radius 1) flies along +y from (100, 100); a bullet crosses its
    // path from the left along +x and meets it at (100, 102) after the seeker's step.
    struct Case {
        const char *name;
        int shooter;
        bool sameSource;
        bool shotDown;
        float strength;
    };
    const Case cases[] = {
        {"a needle (attack 10)", Needle, false, true, -2.0f},
        {"a drift (attack 1)", Drift, false, false, 7.0f},
        {"the seeker's own unit's needle", Needle, true, false, 8.0f},
    };
    for (const Case &c : cases) {
        Fixture f;
        const int a = f.make(PairGun, 20, 20);
        const int b = c.sameSource ? a : f.make(PairGun, 30, 30);
        const int seeker = f.shoot(Seeker, a, 100, 100, 0, 0);
        const int shot = f.shoot(c.shooter, b, 97, 102, 0, -90);
        f.pass();
        EXPECT_EQ(f.bullet(seeker).strength, c.strength) << c.name;
        EXPECT_EQ(f.bullet(seeker).life == 0.0f, c.shotDown) << c.name;
        EXPECT_EQ(f.bullet(shot).life == 0.0f, !c.sameSource) << c.name << ": the shooter stops on what it met";
        if (c.shooter == Needle && !c.sameSource) {
            // The needle's own end: its hit picture (fakebingo), skill and sound where it met.
            ASSERT_EQ(f.recorded.skills.size(), 1u) << c.name;
            EXPECT_EQ(f.recorded.skills[0].skill, 7);
            EXPECT_NEAR(f.recorded.skills[0].at.x, 99.0f, 1e-3) << c.name;
        }
        f.pass();
        EXPECT_EQ(f.battle.bullets.get(seeker) == nullptr, c.shotDown) << c.name << ": removed at the next rebuild";
    }
}

TEST(BulletHit, ABulletIsMetWhereItIsWhenTheOtherComesNotWhereThePassFoundIt)
{
    // Steps of 4: the seeker flies from (100, 100) to (100, 108) on its turn, far beyond its
    // radius and the slug's half step; the slug crosses y = 108 or y = 100 from the left. Which
    // line it meets the seeker on depends only on whose turn came first.
    struct Case {
        const char *name;
        bool slugFirst;
        float slugY;
        bool shotDown;
    };
    const Case cases[] = {
        {"after the seeker's step, where it went", false, 108, true},
        {"after the seeker's step, where it was", false, 100, false},
        {"before the seeker's step, where it is", true, 100, true},
        {"before the seeker's step, where it will be", true, 108, false},
    };
    for (const Case &c : cases) {
        Fixture f;
        const int a = f.make(PairGun, 20, 20);
        const int b = f.make(PairGun, 30, 30);
        int seeker = -1, slug = -1;
        if (c.slugFirst)
            slug = f.shoot(Slug, b, 96, c.slugY, 0, -90);
        seeker = f.shoot(Seeker, a, 100, 100, 0, 0);
        if (!c.slugFirst)
            slug = f.shoot(Slug, b, 96, c.slugY, 0, -90);
        f.pass(4.0f);
        EXPECT_EQ(f.bullet(seeker).life == 0.0f, c.shotDown) << c.name;
        EXPECT_EQ(f.bullet(slug).life == 0.0f, c.shotDown) << c.name;
    }
}

TEST(BulletHit, AsteroidsStopAndWearDownAndTheFieldStopsAtRandom)
{
    Fixture f;
    GameMap map(f.log, f.dir.path(), f.battle.random);
    map.columns = 400;
    map.rows = 400;
    map.cellSize = 1.0f;
    map.terrain.reset(400, 400);
    map.fineGrid.header = GridHeader{10, 10, 40.0f};
    map.coarseGrid.header = GridHeader{1, 1, 400.0f};
    const auto standing = [&](float x, float y, float durability) {
        Asteroid s;
        s.x = x;
        s.y = y;
        s.durability = durability;
        s.fixedIndex = int(map.asteroids.size());
        map.fixedAsteroids.push_back(s);
        s.fixedIndex = int(map.fixedAsteroids.size()) - 1;
        map.asteroids.push_back(s);
        map.chainGrids();
        return s.fixedIndex;
    };
    f.motionHooks.asteroidRadius = [](int) { return 2.0f; };
    int broken = 0;
    f.motionHooks.asteroidDestroyed = [&](const Asteroid &) { ++broken; };
    f.map = &map;

    // An asteroid of 15 at (100, 110): a needle (attack 10) from (100, 104.5) meets it at 108.
    const int rock = standing(100, 110, 15);
    const int first = f.shoot(Needle, -1, 100, 104.5f, 0, 0);
    f.pass();
    EXPECT_EQ(f.bullet(first).life, 0.0f);
    EXPECT_EQ(map.fixedAsteroids[size_t(rock)].durability, 5.0f);
    EXPECT_EQ(map.asteroids[size_t(rock)].durability, 5.0f) << "the drawn asteroid follows";
    ASSERT_EQ(f.recorded.skills.size(), 1u);
    EXPECT_NEAR(f.recorded.skills[0].at.y, 108.0f, 1e-3);
    f.shoot(Needle, -1, 100, 104.5f, 0, 0);
    f.pass();
    EXPECT_EQ(broken, 1) << "broken at 0 or below";
    const int through = f.shoot(Needle, -1, 100, 104.5f, 0, 0);
    f.pass();
    EXPECT_GT(f.bullet(through).life, 0.0f) << "a broken asteroid is out of the way";

    // An unbreakable one stops bullets and stays.
    const int wall = standing(200, 110, 99999.0f);
    f.shoot(Slug, -1, 200, 106.5f, 0, 0);
    f.pass();
    EXPECT_EQ(map.fixedAsteroids[size_t(wall)].durability, 99999.0f);

    // Open space draws nothing; a full field stops a slug (5 % a step) long before its end,
    // showing the hit that its plain expiry (fakebingo 0) would not.
    f.recorded = {};
    const std::uint64_t state = f.battle.random.state();
    const int open = f.shoot(Slug, -1, 20, 300, 0, 0);
    f.pass();
    EXPECT_EQ(f.battle.random.state(), state);
    EXPECT_GT(f.bullet(open).life, 0.0f);
    for (unsigned x = 250; x < 350; ++x)
        for (unsigned y = 100; y < 300; ++y)
            map.setCell(x, y, 0, 1.0f);
    const int slug = f.shoot(Slug, -1, 300, 100, 0, 0);
    int passes = 0;
    while (f.battle.bullets.get(slug) && f.bullet(slug).life > 0.0f && passes < 100) {
        f.pass();
        ++passes;
    }
    EXPECT_LT(passes, 100) << "the slug would fly 100";
    ASSERT_EQ(f.recorded.effects.size(), 1u);
    EXPECT_EQ(f.recorded.effects[0].effect, 21);

    // An asteroid-blind bullet passes the rock.
    const int blind = f.shoot(Ghost, -1, 200, 106.5f, 0, 0);
    f.pass();
    EXPECT_GT(f.bullet(blind).life, 0.0f);
}

TEST(BulletHit, AnExpiredBulletShowsItsHitOnlyWithFakebingo)
{
    Fixture f;
    const int needle = f.shoot(Needle, -1, 100, 100, 0, 0);
    const int slug = f.shoot(Slug, -1, 200, 100, 0, 0);
    f.bullet(needle).life = 1.0f;
    f.bullet(slug).life = 1.0f;
    f.pass();
    EXPECT_EQ(f.bullet(needle).life, 0.0f);
    ASSERT_EQ(f.recorded.effects.size(), 1u) << "the needle's only";
    EXPECT_EQ(f.recorded.effects[0].effect, 13);
    EXPECT_NEAR(f.recorded.effects[0].at.y, 104.0f, 1e-4) << "where it stopped";
    ASSERT_EQ(f.recorded.skills.size(), 1u);
    ASSERT_EQ(f.recorded.sounds.size(), 1u);
    EXPECT_EQ(f.recorded.sounds[0].effect, 14);
}

TEST(BulletHit, AGuidedBulletHomingOnThePlayerRaisesTheLockWarning)
{
    Fixture f;
    const int player = f.make(Target, 100, 300, 0, 0, 0);
    f.battle.playerUnit = player;
    const int other = f.make(Target, 300, 300, 0, 0, 0);
    const int seeker = f.shoot(Seeker, -1, 100, 100, 0, 0, 0, other);
    EXPECT_FALSE(f.pass());
    f.bullet(seeker).homing = true;
    EXPECT_FALSE(f.pass()) << "homing on another unit";
    f.bullet(seeker).target = player;
    EXPECT_TRUE(f.pass());
}

TEST(BulletHit, AModsTyposNeverTurnIntoInfiniteOrNaNState)
{
    Fixture f;
    // A unit of mass 0 is neither kicked by its own gun nor knocked back by hits.
    const int massless = f.make(Massless, 100, 100, 0, 0, 2);
    EXPECT_EQ(plugFire(f.battle, massless, 0, f.hooks), 1);
    const int gun = f.make(PairGun, 20, 20);
    shootAt(f, Kick, gun, massless, 180);
    f.pass();
    const Unit &m = f.unit(massless);
    for (float v : {m.sx, m.sy, m.sz, m.sa, m.sb})
        EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(std::isfinite(m.durability));
    EXPECT_LT(m.durability, 100.0f);
    // A plug without muzzles fires nothing and cycles nowhere.
    EXPECT_EQ(plugFire(f.battle, massless, 1, f.hooks), 0);
    EXPECT_EQ(f.unit(massless).plugs[1].muzzle, 0);

    // Guide 2 and chaos 3 pull at most all the way: the bullet stays a finite heading.
    const int target = f.make(Target, 300, 300, 0, 0, 2);
    const int wild = f.shoot(Wild, -1, 200, 200, 0, 0, 0, target);
    const Bullet &w = f.bullet(wild);
    bulletStep(f.battle, wild, 1.5f, f.hooks);
    EXPECT_TRUE(w.homing);
    // Still at its launch speed, it does not wander yet: it turns straight at the target.
    const CVec3 towards = CVec3(300, 300, 0).minus(w.position()).normalized();
    bulletStep(f.battle, wild, 1.5f, f.hooks);
    EXPECT_GT(forwardVector(w.yaw, w.pitch).dot(towards), 0.9999f);
    for (int step = 0; step < 20; ++step)
        bulletStep(f.battle, wild, 1.5f, f.hooks);
    for (float v : {w.x, w.y, w.z, w.yaw, w.pitch, w.speed})
        EXPECT_TRUE(std::isfinite(v)) << v;
}

TEST(BulletHit, TheGridsFindTheCellsOfTheirOwnRoundingRule)
{
    // Every bullet asks the unit and bullet grids for cells: truncate the coordinate, divide by
    // the cell size, truncate again. Whole sizes take a product and a shift for the division;
    // the cells must be the divided ones everywhere, at every cell's edges and far out.
    for (const float size : {1.0f, 3.0f, 7.0f, 40.0f, 64.0f, 1000.0f, 65536.0f, 2.5f, 0.3f}) {
        CSpatialGrid grid;
        grid.resize(10, 10, size, 1);
        const auto divided = [size](float v) { return int(std::trunc(std::trunc(double(v)) / size)); };
        std::vector<float> coordinates;
        for (float v = -3000.0f; v < 3000.0f; v += 0.37f)
            coordinates.push_back(v);
        for (int k = -50; k <= 50; ++k)
            for (const float off : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f})
                coordinates.push_back(float(k) * size + off);
        for (const float v : {1e9f, -1e9f, 999999936.0f, -999999936.0f, 123456789.0f, 2147483.0f * 100.0f})
            coordinates.push_back(v);
        for (const float v : coordinates)
            ASSERT_EQ(grid.cellIndexOf(v), divided(v)) << "size " << size << " at " << v;
    }
}

TEST(BulletHit, TheBodiesListedNearACellAreHitAsAWalkOverTheCellsHitsThem)
{
    // The pass lists the bodies a short step can meet per cell and asks them from the end of
    // the list. Whatever it is asked, it must hit the unit that the plain walk over the cells
    // within one cell of the step's end hits with the exact tests: the last one found, in the
    // order of the cells and their chains. Crowds of overlapping spheres, lances and dummies
    // of three teams, at the grid's corner and in the middle, shot at from among them along
    // every way, with steps that carry their unit's velocity far beyond the listed length
    // and steps that end outside the grid.
    for (const float dt : {1.0f, 3.0f}) {
        Fixture f;
        Random random(7);
        const auto between = [&random](float low, float high) {
            return low + (high - low) * float(random.below(10001)) / 10000.0f;
        };
        const UnitType types[] = {Target, Lance, Dummy, Weak};
        for (const float corner : {0.0f, 160.0f})
            for (int i = 0; i < 80; ++i) {
                const int u = f.make(types[random.below(4)], corner + between(0, 70), corner + between(0, 70),
                                     between(-8, 8), between(0, 360), random.below(3));
                f.unit(u).b = between(-60, 60);
            }
        std::vector<int> units;
        f.battle.forEachUnit([&units](int i, const Unit &) { units.push_back(i); });
        for (int k = 0; k < 1500; ++k) {
            const Unit &near = f.unit(units[size_t(random.below(int(units.size())))]);
            const int source = random.below(8) == 0 ? -1 : units[size_t(random.below(int(units.size())))];
            const int type = std::array{Slug, Needle, Drift}[size_t(random.below(3))];
            const CVec3 carried =
                random.below(4) == 0 ? CVec3(between(-9, 9), between(-9, 9), between(-3, 3)) : CVec3();
            f.battle.spawnBullet(type, source, -1,
                                 CVec3(near.x + between(-14, 14), near.y + between(-14, 14), near.z + between(-6, 6)),
                                 between(0, 360), between(-40, 40), carried);
        }
        f.battle.contactGrid.clear();
        f.battle.forEachUnit([&f](int i, const Unit &u) { f.battle.contactGrid.insert(i, u.x, u.y); });
        rebuildBulletGrid(f.battle);
        PassBodies bodies;
        bodies.take(f.battle, nullptr, f.motionHooks, dt);

        // The plain walk: every unit within one cell, in the grid's order, with the exact tests.
        const auto walk = [&f](const Bullet &b, const CVec3 &from, CVec3 *point, int *met) {
            int found = -1;
            *met = 0;
            const CSpatialGrid &grid = f.battle.contactGrid;
            grid.forEachInRange(b.x, b.y, grid.cellSize, [&](int i) {
                const Unit &u = f.unit(i);
                const UnitDefinition *d = unitDefinition(f.battle, u);
                const Unit *source = f.battle.unit(b.source);
                if (i == b.source || (d->fake && source && source->team == u.team))
                    return;
                const CVec3 centre(u.x, u.y, u.z);
                const CVec3 half = forwardVector(u.a, u.b).scaled(d->radius);
                CVec3 at;
                if (d->cylinderjudge ? segmentHitsSegment(from, b.position(), centre.minus(half), centre.plus(half),
                                                          d->cylinderradius, &at)
                                     : segmentHitsSphere(from, b.position(), centre, d->radius, &at)) {
                    found = i;
                    *point = at;
                    ++*met;
                }
            });
            return found;
        };
        int hits = 0, crowded = 0, outside = 0, longSteps = 0;
        f.battle.bullets.forEach([&](int index, Bullet &b) {
            const CVec3 from = b.position();
            bulletStep(f.battle, index, dt, f.hooks);
            longSteps += b.position().minus(from).length() > bodies.nearStep;
            outside += b.x < 0.0f || b.y < 0.0f;
            const BulletHit hit = bulletHits(f.battle, nullptr, index, from, bodies, f.motionHooks, f.hooks);
            CVec3 point;
            int met = 0;
            const int expected = walk(b, from, &point, &met);
            ASSERT_EQ(hit.kind == BulletHit::Unit ? hit.unit : -1, expected) << "bullet " << index << " dt " << dt;
            if (expected < 0)
                return;
            ++hits;
            EXPECT_EQ(hit.point.x, point.x);
            EXPECT_EQ(hit.point.y, point.y);
            EXPECT_EQ(hit.point.z, point.z);
            // More than one body met: the order decided.
            crowded += met > 1;
        });
        EXPECT_GT(hits, 100) << dt;
        EXPECT_GT(crowded, 5) << dt;
        EXPECT_GT(outside, 5) << dt;
        EXPECT_GT(longSteps, 20) << dt;
    }
}
