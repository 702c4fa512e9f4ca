// The battle tick in the headless world: slow motion, pause, the HUD, sight, building and the
// flagships that the pilot choice brings out.
#include "HeadlessGame.h"

#include "sim/Commanders.h"
#include "sim/Sight.h"

#include <Qt>

#include <array>
#include <cmath>
#include <vector>

namespace {

// A running skirmish on the duel map with the player's flagship out.
struct Flight : Game {
    Flight()
    {
        choose("duel");
        setRows({true, true, false, false});
        // EXPECT and not ASSERT, because the ASSERT macros return from the function with a
        // value-less statement that a constructor does not allow.
        EXPECT_TRUE(startSkirmish());
        world->choosePilot(0);
    }
    // Valid only while the player has a unit. playerUnit is -1 once it is lost, and the cast would
    // turn that into an index far outside the units.
    Unit &player() { return world->battle.units[size_t(world->battle.playerUnit)]; }
    // One full tap of a key. The tick runs between press and update, so it sees the key as newly
    // pressed; the release gets its own update, so the same key can be tapped again at once, as F1
    // is below.
    void press(int key)
    {
        keyboard.press(key);
        world->tick(14, true);
        keyboard.update(14);
        keyboard.release(key);
        keyboard.update(14);
    }
};

// The duel map emptied for sight tests: two teams that may build everything, the left half of
// the map over a gap of 0.4, and the grids sized to the map. `cx`, `cy` is the map's middle.
struct SightField : Game {
    Battle *b = nullptr;
    GameMap *map = nullptr;
    float cx = 0, cy = 0;
    bool start()
    {
        choose("duel");
        setRows({true, true, false, false});
        if (!startSkirmish())
            return false;
        b = &world->battle;
        b->clearTables();
        for (int t = 0; t < 2; ++t) {
            b->teams[size_t(t)].exists = true;
            b->teams[size_t(t)].allowAll();
        }
        map = world->map.get();
        cx = map->columns * map->cellSize / 2;
        cy = map->rows * map->cellSize / 2;
        for (unsigned c = 0; c < map->columns / 2; ++c)
            for (unsigned r = 0; r < map->rows; ++r)
                map->setCell(c, r, 1, 0.4f);
        b->resizeGrids(map->columns * map->cellSize, map->rows * map->cellSize);
        return true;
    }
};

// A fixed sequence of draws in −1 … 1, the same on every machine.
struct Draws {
    unsigned seed;
    float operator()()
    {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) % 2001u) / 1000.0f - 1.0f;
    }
};

} // namespace

TEST(BattleTick, ThePilotChoiceBringsOutEveryFlagshipBesideItsBaseWithItsEscort)
{
    Flight f;
    Battle &b = f.world->battle;
    ASSERT_GE(b.playerUnit, 0);
    const Unit &p = f.player();
    const PilotDefinition *pilot = f.repository->pilot(p.pilot);
    ASSERT_NE(pilot, nullptr);
    EXPECT_EQ(p.type, int(pilot->startunit));
    EXPECT_FALSE(p.ai) << "the human flies it";
    EXPECT_EQ(b.commanders[0].unit, b.playerUnit);
    // On the circle around the start point: twice the base's radius plus its own.
    const Team &team = b.teams[0];
    // The first entry of a race's buildings is its base. With a base radius of 4 and an own radius
    // of 1, for example, the flagship would stand 2 * 4 + 1 = 9 from the start point.
    const float base = f.repository->unit(f.repository->race(team.race)->buildings[0])->radius;
    const float own = f.repository->unit(p.type)->radius;
    EXPECT_NEAR(std::hypot(p.x - team.startX, p.y - team.startY), 2 * base + own, 1e-3);
    int escorts = 0, computerFlagships = 0;
    b.forEachUnit([&](int i, const Unit &u) {
        escorts += u.captain == b.playerUnit;
        // A negative captain means that the unit follows nobody. That and the commander's entry
        // tell the computer's flagship from its escort, which belongs to the same team.
        computerFlagships += u.team == 1 && u.ai && u.captain < 0 && i == b.commanders[1].unit;
    });
    // The pilot's definition lists one soldier for each escort unit.
    EXPECT_EQ(escorts, int(pilot->soldiers.size()));
    EXPECT_EQ(computerFlagships, 1);
    EXPECT_FALSE(f.refs().selectpilotpanel.panel->visible);
    EXPECT_TRUE(f.refs().hud.panel->visible);
}

TEST(BattleTick, SlowMotionTakes21TicksEachWayAndPauseKeepsEverythingButCameraAndInterface)
{
    Flight f;
    Battle &b = f.world->battle;
    b.slowMotion = true;
    // The divisor moves by one per tick between 7 at normal speed and 28 in slow motion, which
    // makes 21 ticks. After 20 of them it stands at 7 + 20 = 27.
    for (int i = 0; i < 20; ++i)
        f.world->tick(14, true);
    EXPECT_EQ(b.timeDivisor, 27);
    f.world->tick(14, true);
    EXPECT_EQ(b.timeDivisor, 28);
    b.slowMotion = false;
    for (int i = 0; i < 21; ++i)
        f.world->tick(14, true);
    EXPECT_EQ(b.timeDivisor, 7);

    ASSERT_TRUE(f.world->pause());
    f.player().fd = true;
    // A copy, not a reference, so that it keeps the state from before the ticks.
    const Unit before = f.player();
    const float cooldown = (b.teams[1].buildCooldown = 100.0f);
    const QString label = f.refs().hud.statuslabel->caption;
    for (int key : {Qt::Key_G, Qt::Key_T, Qt::Key_Delete})
        f.press(key);
    EXPECT_EQ(f.player().x, before.x);
    EXPECT_EQ(f.player().y, before.y);
    EXPECT_EQ(f.refs().hud.statuslabel->caption, label) << "G and T wait for the battle";
    EXPECT_FALSE(f.world->advancedControls);
    EXPECT_EQ(f.world->aimAssist, 0);
    EXPECT_LT(b.teams[1].buildCooldown, cooldown) << "build cooldowns run while paused";
    ASSERT_TRUE(f.world->resume());
    // The same keys now work, which shows that it was the pause that held them back before.
    f.press(Qt::Key_G);
    EXPECT_TRUE(f.world->advancedControls);
    EXPECT_EQ(f.refs().hud.statuslabel->caption, QStringLiteral("/8/高级操作方式"));
    f.press(Qt::Key_T);
    EXPECT_EQ(f.refs().hud.statuslabel->caption, QStringLiteral("AI辅助瞄准/6/50%"));
}

TEST(BattleTick, ForwardMovesAlongTheYawAndTheCameraFollows)
{
    Flight f;
    f.world->advancedControls = true; // the mouse does not steer
    // Alone, so that nothing pushes it.
    Battle &b = f.world->battle;
    for (int i = 0; i < Battle::kUnitSlots; ++i)
        if (i != b.playerUnit)
            b.removeUnit(i);
    const Unit start = f.player();
    f.keyboard.press(Qt::Key_W); // held
    // W is pressed without a release, so it stays down through all 40 ticks while the unit picks
    // up speed and the camera settles.
    for (int i = 0; i < 40; ++i) {
        f.world->tick(14, true);
        f.keyboard.update(14);
    }
    // One more step, measured against the heading it starts from.
    const Unit before = f.player();
    f.world->tick(14, true);
    // A reference into the units, read after the tick, while start and before are copies of
    // earlier states.
    const Unit &now = f.player();
    const double a = before.a * 3.1416 / 180.0;
    const double dx = now.x - before.x, dy = now.y - before.y;
    ASSERT_GT(std::hypot(now.x - start.x, now.y - start.y), 0.5);
    // An ASSERT, because the direction below is divided by this length, which must not be 0.
    ASSERT_GT(std::hypot(dx, dy), 0.0);
    // Yaw 0 faces +y, positive yaw turns towards −x.
    EXPECT_NEAR(dx / std::hypot(dx, dy), -std::sin(a), 0.01);
    // Dividing by the length leaves only the direction, whatever the speed: (0, 1) at yaw 0 and
    // (-1, 0) at 90 degrees.
    EXPECT_NEAR(dy / std::hypot(dx, dy), std::cos(a), 0.01);
    EXPECT_EQ(f.world->camera.mode, 2) << "behind the unit in the advanced scheme";
    EXPECT_FLOAT_EQ(f.world->camera.x, now.x);
}

TEST(BattleTick, TheHudFollowsThePlayerAndLosesItsBarsWithTheUnit)
{
    struct Case {
        int count;
        const char *text;
    };
    // One count from each of the four forms of the text. The samples do not pin down the counts at
    // which one form changes to the next.
    for (const Case &c :
         {Case{16, "/6 ACESHOT!!!"}, Case{9, "/1 S-SHOT:/A 9"}, Case{5, "/1 S-SHOT:/5 5"}, Case{2, "/1 S-SHOT:/0 2"}})
        EXPECT_EQ(sshotText(c.count), QString::fromUtf8(c.text)) << c.count;

    Flight f;
    f.world->tick(14, true);
    Widget *durability = f.refs().hud.durability;
    EXPECT_TRUE(durability->visible);
    // The bar holds the durability itself, not a share of the whole.
    EXPECT_EQ(durability->value, f.player().durability);
    EXPECT_TRUE(f.refs().buildmenu.building->caption.startsWith(QStringLiteral("/u/资源:/6/5")));
    EXPECT_TRUE(f.refs().buildmenu.building->caption.contains(QStringLiteral("F1:")));
    // A negative durability makes the next tick remove the unit. After that player() must not be
    // called any more, since playerUnit is -1.
    f.player().durability = -1;
    f.world->tick(14, true);
    EXPECT_EQ(f.world->battle.playerUnit, -1);
    EXPECT_FALSE(durability->visible) << "gone in the same tick";
    EXPECT_FALSE(f.refs().hud.weariness->visible);
}

// The first F1 selects the building, the second places it. The price is tested at the selection
// already, so a team that is one short gets no selection at all.
TEST(BattleTick, F1TwiceBuildsInFrontAndPaysOnlyWhenItCan)
{
    Flight f;
    Battle &b = f.world->battle;
    const RaceDefinition *race = f.repository->race(b.teams[0].race);
    const int type = race->buildings[0];
    const UnitDefinition *def = f.repository->unit(type);
    b.teams[0].resources = def->resource - 1;
    f.press(Qt::Key_F1);
    EXPECT_EQ(f.world->buildSelection, -1) << "it cannot be paid";
    // Ten more than the price, so that about 10 must be left once it is paid.
    b.teams[0].resources = def->resource + 10;
    f.press(Qt::Key_F1);
    EXPECT_EQ(f.world->buildSelection, type);
    const int before = b.unitCount();
    f.press(Qt::Key_F1);
    EXPECT_EQ(f.world->buildSelection, -1);
    ASSERT_EQ(b.unitCount(), before + 1);
    EXPECT_NEAR(b.teams[0].resources, 10.0f, 1.0f);
    // Exactly the full delay, although a tick has run: the cooldown set in a tick is not yet
    // counted down in it.
    EXPECT_EQ(b.teams[0].buildCooldown, def->builddelay);

    // The new building grows from a quarter of its durability to whole over its build time.
    int built = -1;
    b.forEachUnit([&](int i, const Unit &u) {
        // The team's base is of the same type, so only finished() tells the new building from it.
        if (u.type == type && u.team == 0 && !u.finished())
            built = i;
    });
    ASSERT_GE(built, 0);
    // With a durability of 1000 and a build time of 100, for example, it starts at 250 and gains
    // 7.5 per unit of build time. Two units give 265, and all 100 would give 250 + 750 = 1000.
    EXPECT_NEAR(b.units[size_t(built)].durability,
                def->durability * 0.25f + def->durability / def->buildtime * 0.75f * 2, def->durability * 0.01f);
    // A bare battle without a world or ticks, to call buildUnit directly. It needs the
    // definitions, a team that exists and may build, resources and grids of a known size.
    Battle solo(1);
    // get() hands over a plain pointer and no ownership, so the repository in f must outlive solo.
    // It does, as f is declared first.
    solo.definitions = f.repository.get();
    solo.teams[0].exists = true;
    solo.teams[0].allowAll();
    solo.teams[0].resources = def->resource;
    solo.resizeGrids(1000, 1000);
    EXPECT_GE(buildUnit(solo, type, 0, 500, 500, 0, 0), 0);
    EXPECT_EQ(buildUnit(solo, type, 0, 900, 900, 0, 0), -1) << "the cooldown runs";
    // Cooldown and resources are both restored, so that only the occupied place is left as a
    // reason to refuse.
    solo.teams[0].buildCooldown = 0;
    solo.teams[0].resources = def->resource;
    // No tick runs in this battle to fill the grid, so the building just placed must be entered by
    // hand before the next call can find it in the way.
    solo.contactGrid.clear();
    solo.forEachUnit([&](int i, const Unit &u) { solo.contactGrid.insert(i, u.x, u.y); });
    EXPECT_EQ(buildUnit(solo, type, 0, 501, 500, 0, 0), -1) << "something stands there";
    EXPECT_EQ(solo.teams[0].resources, def->resource) << "a refused building costs nothing";
}

// Two observers grading 1 and 3 leave 3; a gap of 0.5 under both halves the sight range and
// makes the distance count 1.5 times.
TEST(BattleTick, SightTakesTheBestGradeAndGapsHide)
{
    Game g;
    g.choose("duel");
    g.setRows({true, true, false, false});
    ASSERT_TRUE(g.startSkirmish());
    Battle &b = g.world->battle;
    // Removes the bases of the skirmish, so that only the three units created below take part; the
    // teams then have to be set up again.
    b.clearTables();
    for (int t = 0; t < 2; ++t) {
        b.teams[size_t(t)].exists = true;
        b.teams[size_t(t)].allowAll();
    }
    GameMap &map = *g.world->map;
    const float cx = map.columns * map.cellSize / 2, cy = map.rows * map.cellSize / 2;
    // A fighter type with its sight and radar from the default mod.
    const int type = int(g.repository->pilot(0)->startunit);
    const UnitDefinition *def = g.repository->unit(type);
    const float s = def->sightrange;
    const int target = b.createUnit(type, 1, cx, cy, 0, 0);
    const int near = b.createUnit(type, 0, cx + 0.5f * s, cy, 0, 0);
    // Beyond the sight range S but still within 2 S, where a unit is graded lower than 3.
    const int far = b.createUnit(type, 0, cx + 1.9f * s, cy, 0, 0);
    // Grades a single observer. The search grid is rebuilt on each call because the test moves
    // units between calls, and the old sight is cleared because a better earlier grade would
    // otherwise stay.
    auto grade = [&](int observer) {
        b.searchGrid.clear();
        b.forEachUnit([&](int i, const Unit &u) { b.searchGrid.insert(i, u.x, u.y); });
        b.units[size_t(target)].sight.fill(0);
        gradeSight(b, observer, &map, false);
        return b.units[size_t(target)].sight[0];
    };
    // The lambda above has only been defined so far; the grids get the map's size before its first
    // call fills them.
    b.resizeGrids(map.columns * map.cellSize, map.rows * map.cellSize);
    EXPECT_EQ(grade(near), 3);
    const int farGrade = grade(far);
    EXPECT_LT(farGrade, 3);
    // Both observers in one tick: the best grade stays.
    b.units[size_t(target)].sight.fill(0);
    gradeSight(b, far, &map, false);
    gradeSight(b, near, &map, false);
    EXPECT_EQ(b.units[size_t(target)].sight[0], 3);

    // In a gap of 0.5: in sight up to half the range, the distance counted 1.5 times.
    for (unsigned c = 0; c < map.columns; ++c)
        for (unsigned r = 0; r < map.rows; ++r)
            map.setCell(c, r, 1, 0.5f);
    b.units[size_t(near)].x = cx + 0.3f * s; // 0.45 S counted, within 0.5 S
    EXPECT_EQ(grade(near), 3);
    // Only the gap makes the difference: on the open map above, the same unit at 0.5 S was still
    // graded 3.
    b.units[size_t(near)].x = cx + 0.4f * s; // 0.6 S counted
    EXPECT_LT(grade(near), 3);
    EXPECT_EQ(grade(far), 0) << "1.9 S away counts 2.85 S, beyond twice the halved range";
}

// The pass grades each observer right after its contact step has moved it, from a packed board
// that must follow every such move: the same grades as reading the units themselves, for a
// crowd of two teams over open space and a gap, with the exit confirmation open or not.
TEST(BattleTick, SightFromTheBoardMatchesSightFromTheUnitsWhileUnitsMove)
{
    SightField g;
    ASSERT_TRUE(g.start());
    Battle &b = *g.b;
    GameMap &map = *g.map;
    const float cx = g.cx, cy = g.cy;
    const int type = int(g.repository->pilot(0)->startunit);
    const float s = g.repository->unit(type)->sightrange;
    Draws draw{12345};
    std::vector<CVec3> start;
    for (int k = 0; k < 61; ++k) {
        const CVec3 p(cx + 2.5f * s * draw(), cy + 2.5f * s * draw(), 10.0f * draw());
        b.createUnit(type, k % 2, p.x, p.y, 0, 0);
        start.push_back(p);
    }
    for (const bool allInSight : {false, true}) {
        // Each unit moves by up to half its sight range just before it observes.
        const auto run = [&](bool fromBoard) {
            b.searchGrid.clear();
            int k = 0;
            b.forEachUnit([&](int i, const Unit &) {
                Unit &u = b.units[size_t(i)];
                u.x = start[size_t(k)].x;
                u.y = start[size_t(k)].y;
                u.z = start[size_t(k++)].z;
                u.sight.fill(0);
                b.searchGrid.insert(i, u.x, u.y);
            });
            SightTerrain terrain;
            terrain.read(b, &map);
            SightBoard board;
            board.read(b, terrain);
            draw.seed = 777;
            b.forEachUnit([&](int i, const Unit &) {
                Unit &u = b.units[size_t(i)];
                u.x += 0.5f * s * draw();
                u.y += 0.5f * s * draw();
                if (fromBoard) {
                    board.moved(b, i);
                    gradeSight(b, i, terrain, board, allInSight);
                } else {
                    gradeSight(b, i, terrain, allInSight);
                }
            });
            std::vector<std::array<int, Battle::kTeams>> grades;
            b.forEachUnit([&](int, const Unit &u) { grades.push_back(u.sight); });
            return grades;
        };
        const auto fromUnits = run(false), fromBoard = run(true);
        EXPECT_EQ(fromBoard, fromUnits) << "all in sight: " << allInSight;
        int graded = 0, partly = 0;
        for (const auto &g4 : fromUnits)
            for (int v : g4) {
                graded += v > 0 ? 1 : 0;
                partly += v == 1 || v == 2 ? 1 : 0;
            }
        EXPECT_GT(graded, 61) << "the crowd sees itself and much of the other side";
        if (!allInSight) {
            EXPECT_GT(partly, 0) << "some are only radar contacts";
        }
    }
}

// The pass grades many units at once; every grade is the one the rule gives for that observer
// and that unit alone, worked out here one pair at a time: a crowd of two teams spread over
// two and a half sight ranges, half of it over a gap, in runs of every length down the grid's
// columns.
TEST(BattleTick, SightOfACrowdIsTheGradeOfEachPairByTheRule)
{
    SightField g;
    ASSERT_TRUE(g.start());
    Battle &b = *g.b;
    GameMap &map = *g.map;
    const float cx = g.cx, cy = g.cy;
    const int type = int(g.repository->pilot(0)->startunit);
    const UnitDefinition *def = g.repository->unit(type);
    const float s = def->sightrange;
    Draws draw{4242};
    for (int k = 0; k < 97; ++k)
        b.createUnit(type, k % 2, cx + 2.5f * s * draw(), cy + 2.5f * s * draw(), 0, 0);
    b.forEachUnit([&](int i, const Unit &) {
        b.units[size_t(i)].z = 10.0f * draw();
        b.units[size_t(i)].sight.fill(0);
        b.searchGrid.insert(i, b.units[size_t(i)].x, b.units[size_t(i)].y);
    });
    SightTerrain terrain;
    terrain.read(b, &map);
    SightBoard board;
    board.read(b, terrain);
    std::vector<std::array<int, Battle::kTeams>> expected(Battle::kUnitSlots);
    int radarOnly = 0;
    b.forEachUnit([&](int i, const Unit &o) {
        gradeSight(b, i, terrain, board, false);
        const PilotDefinition *op = g.repository->pilot(o.pilot);
        const float sight = def->sightrange + (op ? op->sightrangeadder : 0.0f);
        const float radar = def->radar + (op ? op->radaradder : 0.0f);
        const float cO = terrain.inside[size_t(i)] ? 1.0f - terrain.gap[size_t(i)] : 1.0f;
        b.forEachUnit([&](int j, const Unit &v) {
            const float cV = terrain.inside[size_t(j)] ? 1.0f + terrain.gap[size_t(j)] : 1.0f;
            const float dx = v.x - o.x, dy = v.y - o.y, dz = v.z - o.z;
            const float d = std::sqrt(dx * dx + dy * dy + dz * dz) * cV;
            const PilotDefinition *vp = g.repository->pilot(v.pilot);
            const float stealth = (def->antiradar + (vp ? vp->antiradaradder : 0.0f)) * cV;
            const float q = cO * (2.0f - d / sight) * radar;
            int grade = 0;
            if (d <= cO * sight)
                grade = 3;
            else if (d <= 2.0f * cO * sight && sight > 0.0f)
                grade = q > 2.0f * stealth ? 2 : q > stealth ? 1 : 0;
            radarOnly += grade == 1 || grade == 2 ? 1 : 0;
            int &held = expected[size_t(j)][size_t(o.team)];
            held = std::max(held, grade);
        });
    });
    b.forEachUnit([&](int i, const Unit &u) { EXPECT_EQ(u.sight, expected[size_t(i)]) << "unit " << i; });
    EXPECT_GT(radarOnly, 0) << "some pairs are only radar contacts";
}
