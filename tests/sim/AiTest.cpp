// Standing orders, docking, target searches, routes and the computer pilot on small hand-made
// units read by the real repository.
#include "data/AttributeRepository.h"
#include "sim/Battle.h"
#include "sim/CombatHooks.h"
#include "sim/ComputerCommanders.h"
#include "sim/Orders.h"
#include "sim/Route.h"
#include "sim/Sight.h"
#include "sim/StrengthRatio.h"
#include "sim/TargetSearch.h"
#include "sim/UnitThink.h"
#include "support/RecordingLog.h"
#include "world/map/GameMap.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The values are passed to createUnit as unit types, so they must follow the order of the units in
// kUnits.
enum Type {
    Fighter, // class 0, sight 50, a gun on slot 0
    Cruiser, // class 2, sight 50
    Depot,   // building type 1, radius 10
    Wall,    // building type 0 radius 10 (a dummy "building" that nothing docks in)
    Decoy,   // fake
};

// Slot 0 of the fighter names plug 0, the one entry in kPlugs, which in turn names bullet 0 in
// kBullets. The cruiser has no slot and so stays unarmed, which the strength test relies on.
const char *kUnits = "<units>"
                     "<unit name=\"fighter\" sightrange=\"50\" damagethreshold=\"5\"><slot initplug=\"0\"/></unit>"
                     "<unit name=\"cruiser\" type=\"2\" sightrange=\"50\"/>"
                     "<unit name=\"depot\" buildingtype=\"1\" radius=\"10\"/>"
                     "<unit name=\"wall\" radius=\"10\"/>"
                     "<unit name=\"decoy\" fake=\"1\"/>"
                     "</units>";
const char *kPlugs = "<plugs><plug name=\"gun\" initbullet=\"0\" reloadtime=\"10\" turnrate=\"10\">"
                     "<muzzle y=\"1\"/></plug></plugs>";
const char *kBullets = "<bullets><bullet name=\"shot\" maxspeed=\"4\" initspeed=\"4\" attack=\"10\"/></bullets>";

struct Ai : ::testing::Test {
    QTemporaryDir dir;
    RecordingLog log;
    // Made in SetUp and not with the other members, because the files it reads must first be
    // written into `dir`.
    std::unique_ptr<AttributeRepository> repository;
    Battle battle{3};
    // Takes `log`, `dir` and the battle's random source, so it has to be declared after all three.
    GameMap map{log, dir.path(), battle.random};
    CombatHooks hooks;

    void SetUp() override
    {
        write("unit.xml", kUnits);
        write("plug.xml", kPlugs);
        write("bullet.xml", kBullets);
        write("pilot.xml", "<pilots><pilot/></pilots>");
        repository = std::make_unique<AttributeRepository>(log, dir.path());
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on
        // half-read definitions.
        ASSERT_TRUE(repository->readUnits());
        ASSERT_TRUE(repository->readPlugs());
        ASSERT_TRUE(repository->readBullets());
        ASSERT_TRUE(repository->readPilots());
        battle.definitions = repository.get();
        for (int t = 0; t < 3; ++t) {
            battle.teams[size_t(t)].exists = true;
            battle.teams[size_t(t)].allowAll();
        }
        // Teams 0 and 2 are allies; team 1 is left out and plays the enemy throughout.
        battle.teams[2].alliance = battle.teams[0].alliance = 1;
        // The tests keep their units between 50 and 800 on both axes, inside these grids.
        battle.resizeGrids(1000.0f, 1000.0f);
    }
    void write(const char *name, const char *text)
    {
        // The file is closed, and so flushed, when `f` goes out of scope, before the repository
        // reads it.
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    int make(int type, float x, float y, int team = 0)
    {
        const int i = battle.createUnit(type, team, x, y, 0.0f, 0.0f);
        EXPECT_GE(i, 0);
        // Units are handed to the computer by default, since unitThink passes over the others; a
        // test that wants a manned unit switches this off.
        battle.units[size_t(i)].ai = true;
        return i;
    }
    Unit &unit(int i) { return battle.units[size_t(i)]; }
    // The grids and every team's sight, as the tick's first steps leave them.
    void see()
    {
        // Emptied first, or units that moved since the last call would also be found at their old
        // places.
        battle.searchGrid.clear();
        battle.contactGrid.clear();
        battle.forEachUnit([this](int i, const Unit &u) {
            // The callback gets a const unit, so the write goes through the battle's own array.
            battle.units[size_t(i)].sight.fill(0);
            battle.searchGrid.insert(i, u.x, u.y);
            battle.contactGrid.insert(i, u.x, u.y);
        });
        // Grading waits for a second pass, when all units are in both grids and no old sight is
        // left to be wiped afterwards.
        battle.forEachUnit([this](int i, const Unit &) { gradeSight(battle, i, nullptr, false); });
    }
    // Way-points in a row along x at y = 100, each linked to the next.
    void chain(int count, float spacing = 100.0f)
    {
        // The links run both ways: chain(3) puts points at x = 100, 200 and 300 with neighbours
        // {1}, {2, 0} and {1}. The numbers are positions in map.wayPoints, so the list must be
        // empty before the call.
        for (int i = 0; i < count; ++i) {
            WayPoint w;
            w.x = 100.0f + spacing * float(i);
            w.y = 100.0f;
            w.radius = 10.0f;
            if (i + 1 < count)
                w.neighbours.push_back(i + 1);
            if (i > 0)
                w.neighbours.push_back(i - 1);
            map.wayPoints.push_back(w);
        }
    }
    std::vector<int> route(int i)
    {
        const Unit &u = unit(i);
        // Only the first routeLength entries count; what lies behind them in the array is left
        // over. The closing -1, which stands for home, is part of the result.
        return std::vector<int>(u.route.begin(), u.route.begin() + u.routeLength);
    }
};

TEST_F(Ai, OrdersNeedALivingLeaderOtherThanTheUnit)
{
    const int leader = make(Fighter, 100, 100);
    const int free = make(Fighter, 110, 100);
    const int self = make(Fighter, 120, 100);
    unit(self).captain = self;
    const int orphan = make(Fighter, 130, 100);
    // The leader is made and removed again, so the orphan is left without a living one, unlike
    // `free`, which was given none.
    unit(orphan).captain = make(Fighter, 140, 100);
    battle.removeUnit(unit(orphan).captain);
    for (int i : {free, self, orphan}) {
        // Set beforehand to show that a refused order leaves the target alone, as well as the
        // order itself.
        unit(i).target = leader;
        EXPECT_FALSE(setOrder(battle, i, OrderAssault, OrderScope::Unit)) << i;
        EXPECT_EQ(unit(i).order, 0);
        EXPECT_EQ(unit(i).target, leader);
    }
}

TEST_F(Ai, HoldFixesHomeAndClearsTheTarget)
{
    const int leader = make(Fighter, 100, 100);
    // The fighter stands away from its leader, so a home at (150, 170) can only be its own
    // position.
    const int f = make(Fighter, 150, 170);
    unit(f).captain = leader;
    unit(f).target = leader;
    ASSERT_TRUE(setOrder(battle, f, OrderHold, OrderScope::Unit));
    EXPECT_EQ(unit(f).order, OrderHold);
    EXPECT_EQ(unit(f).target, -1);
    EXPECT_FLOAT_EQ(unit(f).homeX, 150.0f);
    EXPECT_FLOAT_EQ(unit(f).homeY, 170.0f);
}

TEST_F(Ai, ScopesReachTheSameLeadersFollowers)
{
    const int leader = make(Fighter, 100, 100);
    const int other = make(Fighter, 300, 100);
    const int a = make(Fighter, 110, 100), sameType = make(Fighter, 120, 100), cruiser = make(Cruiser, 130, 100);
    const int stranger = make(Fighter, 140, 100), enemy = make(Fighter, 150, 100, 1);
    // The enemy is given the same leader on purpose: it must be left out because of its team,
    // while `stranger` is left out because of its leader.
    for (int i : {a, sameType, cruiser, enemy})
        unit(i).captain = leader;
    unit(stranger).captain = other;
    struct Case {
        OrderScope scope;
        std::vector<int> ordered, untouched;
    };
    const Case cases[] = {
        {OrderScope::Unit, {a}, {sameType, cruiser, stranger, enemy}},
        {OrderScope::SameType, {a, sameType}, {cruiser, stranger, enemy}},
        {OrderScope::AllFollowers, {a, sameType, cruiser}, {stranger, enemy}},
    };
    for (const Case &c : cases) {
        // Cleared before each case, or the orders of a narrower scope would still be there when
        // the next one is checked.
        for (int i : {a, sameType, cruiser, stranger, enemy})
            unit(i).order = 0;
        ASSERT_TRUE(setOrder(battle, a, OrderFollow, c.scope));
        for (int i : c.ordered)
            EXPECT_EQ(unit(i).order, OrderFollow) << int(c.scope) << " unit " << i;
        for (int i : c.untouched)
            EXPECT_EQ(unit(i).order, 0) << int(c.scope) << " unit " << i;
    }
}

TEST_F(Ai, DockingNeedsAFinishedBuildingWithinReach)
{
    const int depot = make(Depot, 100, 100);
    const int wall = make(Wall, 300, 100);
    const int f = make(Fighter, 100, 100);
    struct Case {
        const char *what;
        int building;
        float x;
        float buildTime;
        bool docks;
    };
    // Reach: 2 × 10 (building) + 3 (fighter) = 23 across the ground.
    const Case cases[] = {
        {"within reach", depot, 123.0f, 0.0f, true}, {"too far", depot, 123.5f, 0.0f, false},
        {"unfinished", depot, 110.0f, 5.0f, false},  {"not a building", wall, 305.0f, 0.0f, false},
        {"into itself", f, 100.0f, 0.0f, false},
    };
    for (const Case &c : cases) {
        // Each case starts undocked, and the build time is put back at the end, because the depot
        // is shared by three of them.
        unit(f).dockedIn = -1;
        unit(f).x = c.x;
        unit(c.building).buildTimeLeft = c.buildTime;
        EXPECT_EQ(dock(battle, f, c.building), c.docks) << c.what;
        EXPECT_EQ(unit(f).dockedIn, c.docks ? c.building : -1) << c.what;
        unit(c.building).buildTimeLeft = 0.0f;
    }
    // Building -1 is accepted as "nowhere": the call succeeds and the unit is docked in nothing.
    ASSERT_TRUE(dock(battle, f, -1));
    EXPECT_EQ(unit(f).dockedIn, -1);
}

TEST_F(Ai, SearchesSkipWhatTheyMustAndKeepTheFirstOfATie)
{
    const int me = make(Fighter, 500, 500);
    // The four units from here on stand 5 to 8 away, nearer than the expected target, so taking
    // any one of them by mistake would change the result.
    make(Fighter, 505, 500, 0); // own team
    make(Fighter, 506, 500, 2); // ally
    make(Decoy, 507, 500, 1);   // fake
    const int docked = make(Fighter, 508, 500, 1);
    // The grid is walked column by column, rows upwards: (500, 480) is met before (500, 520),
    // though made later.
    const int tie = make(Fighter, 500, 520, 1);     // 20 away, class 0: score 20
    const int first = make(Fighter, 500, 480, 1);   // the same score, found first
    // Class 2 adds 20 to its distance of 10, so the cruiser loses to a fighter twice as far away.
    const int cruiser = make(Cruiser, 510, 500, 1); // 10 away, but class 2: score 30
    see();
    unit(docked).dockedIn = cruiser; // docked after the grids were built: the search skips it
    // Set to a real plug so that the -1 below proves the search drops the old aim when it picks a
    // new target.
    unit(me).aimedPlug = 0;
    EXPECT_EQ(nearestEnemy(battle, me), first);
    EXPECT_EQ(unit(me).target, first);
    EXPECT_EQ(unit(me).aimedPlug, -1);
    (void)tie;
}

TEST_F(Ai, UnseenUnitsAreNotFound)
{
    const int me = make(Fighter, 500, 500);
    const int enemy = make(Fighter, 520, 500, 1);
    see();
    // The enemy is 20 away, well within the sight range of 50. Wiping the mark of team 0, the
    // searcher's own, leaves sight as the one reason not to find it.
    unit(enemy).sight[0] = 0;
    EXPECT_EQ(nearestEnemy(battle, me), -1);
    EXPECT_EQ(unit(me).target, -1);
}

TEST_F(Ai, RetaliationTurnsOnTheAttacker)
{
    const int me = make(Fighter, 500, 500);
    const int near = make(Fighter, 510, 500, 1);
    // At 60 against 10 for `near`, the attacker would lose a plain search by distance; it is
    // chosen because it aims at this unit.
    const int attacker = make(Fighter, 560, 500, 1);
    unit(attacker).target = me;
    see();
    EXPECT_EQ(retaliateTarget(battle, me), attacker);
    // Nobody aiming at it: the nearest enemy.
    unit(attacker).target = -1;
    EXPECT_EQ(retaliateTarget(battle, me), near);
    // An assisting unit keeps to its leader's target.
    unit(me).target = -1;
    unit(me).order = OrderAssist;
    unit(attacker).target = me;
    EXPECT_EQ(retaliateTarget(battle, me), -1);
    EXPECT_EQ(unit(me).target, -1);
}

TEST_F(Ai, CoverLooksForWhoeverAttacksTheLeader)
{
    const int leader = make(Fighter, 500, 500);
    const int me = make(Fighter, 500, 520);
    const int near = make(Fighter, 500, 530, 1);
    // About 44.7 from the covering unit, against 10 for `near`, so it wins only by aiming at the
    // leader. Once it stops aiming, distance decides again.
    const int attacker = make(Fighter, 540, 500, 1);
    unit(me).captain = leader;
    unit(me).order = OrderCover;
    unit(attacker).target = leader;
    see();
    EXPECT_EQ(nearestEnemy(battle, me), attacker);
    unit(attacker).target = -1;
    EXPECT_EQ(nearestEnemy(battle, me), near);
}

TEST_F(Ai, RoutesRunAlongTheWayPointsToHome)
{
    chain(4);
    const int f = make(Fighter, 100, 100);
    // The unit starts on point 0 and point 3 lies 10 from the goal, so the route is the whole
    // chain and then -1 for the last stretch to home.
    setDestination(battle, &map, f, 400, 110);
    EXPECT_EQ(route(f), (std::vector<int>{0, 1, 2, 3, -1}));
    EXPECT_FLOAT_EQ(unit(f).homeX, 400.0f);
    // Within its arrival radius (half its sight range, 25) nothing is planned.
    const int g = make(Fighter, 300, 300);
    // The goal is about 14.1 away, inside the 25. Home still moves there, although no route is
    // made.
    setDestination(battle, &map, g, 310, 310);
    EXPECT_EQ(unit(g).routeLength, 0);
    EXPECT_FLOAT_EQ(unit(g).homeX, 310.0f);
    // Buildings never travel.
    const int depot = make(Depot, 100, 100);
    setDestination(battle, &map, depot, 400, 100);
    EXPECT_EQ(unit(depot).routeLength, 0);
    // Home stays where the depot was made: the call changes neither route nor home.
    EXPECT_FLOAT_EQ(unit(depot).homeX, 100.0f);
}

TEST_F(Ai, AWayPointNoEdgeReachesLeavesTheRouteEmpty)
{
    chain(3);
    WayPoint island;
    island.x = 800.0f;
    island.y = 800.0f;
    island.radius = 10.0f;
    map.wayPoints.push_back(island);
    const int f = make(Fighter, 100, 100);
    // An old route of one entry is planted so that a length of 0 proves it was cleared and not
    // just never filled.
    unit(f).route[0] = -1;
    unit(f).routeLength = 1;
    setDestination(battle, &map, f, 800, 800);
    EXPECT_EQ(unit(f).routeLength, 0);
}

TEST_F(Ai, FollowingARouteTurnsTowardsTheWayPointAndPopsIt)
{
    chain(2);
    // Facing −x at (100, 300): way-point 0 at (100, 100) lies straight below, a left turn away.
    const int f = make(Fighter, 100, 300);
    // A heading of 90 faces −x, and from there −y is on the left, hence lt and not rt below.
    unit(f).a = 90.0f;
    setDestination(battle, &map, f, 200, 100);
    ASSERT_EQ(route(f), (std::vector<int>{0, 1, -1}));
    followRoute(battle, &map, f);
    EXPECT_TRUE(unit(f).fd);
    EXPECT_TRUE(unit(f).lt);
    EXPECT_FALSE(unit(f).rt);
    // Now 5 from way-point 0, inside its radius of 10: the entry is taken off the front and the
    // rest moves up.
    unit(f).x = 105.0f;
    unit(f).y = 100.0f;
    followRoute(battle, &map, f);
    EXPECT_EQ(route(f), (std::vector<int>{1, -1}));
}

TEST_F(Ai, AWayPointTheUnitCannotComeCloserToIsGivenUp)
{
    chain(2);
    const int f = make(Fighter, 100, 300);
    setDestination(battle, &map, f, 200, 100);
    ASSERT_EQ(route(f), (std::vector<int>{0, 1, -1}));
    // Held where it is (caught on rock): the first entry goes after a while, not at once.
    int steps = 0;
    // followRoute sets the controls but nothing here moves the unit, so its distance stays at 200.
    // The cap of 5000 ends the loop if the entry is never given up.
    while (unit(f).routeLength == 3 && steps < 5000) {
        followRoute(battle, &map, f);
        ++steps;
    }
    EXPECT_GT(steps, 1000);
    EXPECT_EQ(route(f), (std::vector<int>{1, -1}));
    // Coming closer, however slowly, keeps the entry.
    unit(f).x = 200.0f;
    // y runs from 300 down to about 150, so the distance to way-point 1 shrinks from 200 to about
    // 50. That never reaches its radius of 10, so the entry can neither be popped by arrival nor,
    // with progress at every step, be given up.
    for (int i = 0; i < 3000; ++i) {
        unit(f).y = 300.0f - 0.05f * float(i);
        followRoute(battle, &map, f);
    }
    EXPECT_EQ(route(f), (std::vector<int>{1, -1}));
}

TEST_F(Ai, AHomeTheUnitCannotReachIsGivenUpWhereItStopped)
{
    chain(2);
    const int f = make(Fighter, 100, 300);
    unit(f).mode = 0;
    unit(f).ai = true;
    setDestination(battle, &map, f, 200, 100);
    // Held where it is, it gives up the way-points and then home itself; from then on it stays
    // put instead of planning the same unreachable home again and again.
    for (int step = 0; step < 20000 && unit(f).routeLength > 0; ++step) {
        unit(f).x = 100.0f;
        unit(f).y = 300.0f;
        followRoute(battle, &map, f);
    }
    ASSERT_EQ(unit(f).routeLength, 0);
    EXPECT_FLOAT_EQ(unit(f).homeX, 100.0f);
    EXPECT_FLOAT_EQ(unit(f).homeY, 300.0f);
    // Home is now the unit's own position, so thinking finds nowhere to go and must not plan a new
    // route.
    for (int step = 0; step < 50; ++step)
        unitThink(battle, &map, f, 14.0f, hooks);
    EXPECT_EQ(unit(f).routeLength, 0);
}

TEST_F(Ai, AStrategicTargetThatIsGoneIsForgottenAndItsSlotNotChased)
{
    const int enemy = make(Fighter, 300, 300, 1);
    battle.teams[0].strategicUnit = enemy;
    battle.teams[0].strategicX = 300.0f;
    battle.teams[0].strategicY = 300.0f;
    battle.removeUnit(enemy);
    // Removing the unit resets the number but keeps the position. A number left behind would soon
    // name whichever unit takes the slot next.
    EXPECT_EQ(battle.teams[0].strategicUnit, -1);
    EXPECT_FLOAT_EQ(battle.teams[0].strategicX, 300.0f);
    // The next unit made takes the freed slot; it is nobody's target.
    EXPECT_EQ(make(Fighter, 50, 50, 1), enemy);
    EXPECT_EQ(battle.teams[0].strategicUnit, -1);
}

TEST_F(Ai, TheBuildersWorkPassesToTheNextCommanderStillFlying)
{
    const int first = battle.addCommander(1, QStringLiteral("A"));
    const int second = battle.addCommander(1, QStringLiteral("B"));
    battle.teams[1].builderSlot = first;
    battle.commanders[size_t(second)].unit = make(Fighter, 100, 100, 1);
    battle.commanders[size_t(first)].unit = make(Fighter, 200, 100, 1);
    // Both commanders fly, so nothing changes: the work moves only when its holder has no unit,
    // not whenever another could take it.
    passOnBuilders(battle);
    EXPECT_EQ(battle.teams[1].builderSlot, first);
    battle.commanders[size_t(first)].unit = -1; // its capsule was lost
    passOnBuilders(battle);
    EXPECT_EQ(battle.teams[1].builderSlot, second);
}

TEST_F(Ai, ThinkingTurnsOnTheEnemyAndFires)
{
    const int me = make(Fighter, 500, 500);
    const int enemy = make(Fighter, 500, 530, 1);
    see();
    unit(me).mode = 0;
    int fired = 0;
    // Ends at the first shot; the 200 steps are a limit for a unit that never fires. Sight is
    // renewed at each step because unitThink is called here without the rest of the tick.
    for (int step = 0; step < 200 && fired == 0; ++step) {
        see();
        unitThink(battle, &map, me, 7.0f, hooks);
        fired = battle.teams[0].shots;
    }
    EXPECT_EQ(unit(me).target, enemy);
    EXPECT_EQ(unit(me).mode, 1);
    EXPECT_GT(fired, 0);
    EXPECT_FLOAT_EQ(unit(me).weariness, 0.0f);
}

TEST_F(Ai, OnlyFinishedUndockedComputerUnitsThink)
{
    const int me = make(Fighter, 500, 500);
    make(Fighter, 500, 530, 1);
    see();
    // Serves as the witness: a full think brings weariness to 0, as the test above shows, so an
    // untouched 5 means that both calls returned early.
    unit(me).weariness = 5.0f;
    unit(me).ai = false;
    unitThink(battle, &map, me, 7.0f, hooks);
    unit(me).ai = true;
    unit(me).buildTimeLeft = 1.0f;
    unitThink(battle, &map, me, 7.0f, hooks);
    EXPECT_FLOAT_EQ(unit(me).weariness, 5.0f);
    EXPECT_EQ(unit(me).target, -1);
}

TEST_F(Ai, FollowersTakeTheirLeadersTarget)
{
    const int leader = make(Fighter, 500, 500);
    const int enemy = make(Fighter, 500, 540, 1);
    const int other = make(Fighter, 540, 500, 1);
    unit(leader).target = enemy;
    const int assault = make(Fighter, 510, 500);
    const int assist = make(Fighter, 490, 500);
    unit(assault).captain = unit(assist).captain = leader;
    unit(assault).order = OrderAssault;
    unit(assist).order = OrderAssist;
    // Both start on a different enemy, so ending on the leader's target has to be a change made by
    // thinking.
    unit(assault).target = unit(assist).target = other;
    see();
    unitThink(battle, &map, assault, 7.0f, hooks);
    unitThink(battle, &map, assist, 7.0f, hooks);
    EXPECT_EQ(unit(assault).target, enemy);
    // Not attacked and unhurt, the assisting unit joins its leader's fight.
    EXPECT_EQ(unit(assist).target, enemy);
    // A leader that vanished is forgotten.
    battle.removeUnit(leader);
    unitThink(battle, &map, assault, 7.0f, hooks);
    EXPECT_EQ(unit(assault).captain, -1);
}

TEST_F(Ai, StrengthRatioFavoursTheArmedAndIsSymmetric)
{
    const int armed = make(Fighter, 100, 100);
    const int unarmed = make(Cruiser, 200, 100, 1);
    const int twin = make(Fighter, 300, 100, 1);
    // The cruiser carries no plug, so the ratio goes to its upper limit one way and to 0 the
    // other, without a division by zero.
    EXPECT_FLOAT_EQ(unitStrengthRatio(battle, armed, unarmed), kOverwhelming);
    EXPECT_FLOAT_EQ(unitStrengthRatio(battle, unarmed, armed), 0.0f);
    EXPECT_FLOAT_EQ(unitStrengthRatio(battle, armed, twin), 1.0f);
    // A quarter of the durability gives a ratio of 2 and not 4: the result grows with the square
    // root of the advantage.
    unit(twin).durability /= 4.0f;
    EXPECT_FLOAT_EQ(unitStrengthRatio(battle, armed, twin), 2.0f);
    // At a point team A's nearest unit counts as if it stood there; team B's count by their
    // own distance.
    unit(twin).durability *= 4.0f;
    // Near (300, 100) two armed enemies now stand 0 and 10 away and outweigh the single fighter.
    // At (100, 100) they are 200 and 210 away and count for less than it does.
    make(Fighter, 310, 100, 1);
    EXPECT_GT(localStrengthRatio(battle, 0, 1, 100, 100), 1.0f);
    EXPECT_LT(localStrengthRatio(battle, 0, 1, 300, 100), 1.0f);
}

} // namespace

TEST_F(Ai, AHurtFlagshipThatStoppedShortOfItsBaseGoesOnUntilItDocks)
{
    // Reach: 2 × 10 (depot) + 3 (fighter) = 23; the fighter's way home ends within 25 of it.
    struct Case {
        const char *what;
        float x;
    };
    // 124 is the awkward spot: 24 from the depot, one too far to dock, yet within the 25 where an
    // ordinary trip counts as finished.
    const Case cases[] = {{"stopped within its arrival radius", 124.0f}, {"gave its way up far off", 180.0f}};
    for (const Case &c : cases) {
        battle.clearTables();
        // clearTables wipes what SetUp prepared, so the teams are set up again for each case.
        for (int t = 0; t < 3; ++t) {
            battle.teams[size_t(t)].exists = true;
            battle.teams[size_t(t)].allowAll();
        }
        const int depot = make(Depot, 100, 100);
        const int f = make(Fighter, c.x, 100);
        const int slot = battle.addCommander(0, QStringLiteral("A"));
        battle.commanders[size_t(slot)].unit = f;
        battle.commanders[size_t(slot)].base = depot;
        // Hurt enough to want a repair, with points to pay for it. Home is set to where the unit
        // stands, as it is after a way was given up.
        unit(f).durability = 40.0f;
        unit(f).points = 100.0f;
        unit(f).homeX = c.x;
        unit(f).homeY = 100.0f;
        battle.teams[0].buildings[0] = {depot};
        // Waiting where it stopped would never dock: each decision sends it on again.
        int decisions = 0;
        while (unit(f).dockedIn < 0 && decisions < 20) {
            commanderDecision(battle, nullptr, slot);
            ++decisions;
            // Each decision must either dock or leave a route; with neither, the unit would wait
            // for ever, so the test stops at once.
            ASSERT_TRUE(unit(f).dockedIn >= 0 || unit(f).routeLength > 0) << c.what;
            // Flown straight along its way until the way is done.
            for (int step = 0; step < 1000 && unit(f).routeLength > 0; ++step) {
                const float dx = unit(f).homeX - unit(f).x, dy = unit(f).homeY - unit(f).y;
                const float d = std::hypot(dx, dy);
                // Closer than one step the unit stays put, which avoids overshooting home and
                // dividing by a distance of 0.
                if (d > 0.5f) {
                    unit(f).x += dx / d * 0.5f;
                    unit(f).y += dy / d * 0.5f;
                }
                followRoute(battle, nullptr, f);
            }
        }
        EXPECT_EQ(unit(f).dockedIn, depot) << c.what;
        EXPECT_LE(decisions, 3) << c.what;
    }
}

TEST_F(Ai, AHurtFlagshipOfATeamWithoutBasesGoesOnWithItsWork)
{
    chain(3);
    // Way-point 2 of the chain lies at x = 300 and is the one start point, so the roaming goal
    // below is certain.
    map.startPoints = {2};
    const int f = make(Fighter, 100, 300, 1);
    const int slot = battle.addCommander(1, QStringLiteral("A"));
    battle.commanders[size_t(slot)].unit = f;
    unit(f).durability = 40.0f;
    unit(f).points = 100.0f; // it could pay, but there is nowhere to be repaired
    commanderDecision(battle, &map, slot);
    EXPECT_EQ(battle.commanders[size_t(slot)].base, -1);
    EXPECT_TRUE(unit(f).retaliate);
    EXPECT_FLOAT_EQ(unit(f).homeX, 300.0f) << "it roams to a start way-point";
    EXPECT_GT(unit(f).routeLength, 0);
}

TEST_F(Ai, ARepairGivenUpOnTheWayLeavesNoBaseChosen)
{
    chain(3);
    const int depot = make(Depot, 100, 100);
    const int f = make(Fighter, 300, 100);
    const int slot = battle.addCommander(0, QStringLiteral("A"));
    battle.commanders[size_t(slot)].unit = f;
    battle.teams[0].buildings[0] = {depot};
    unit(f).points = 100.0f;
    unit(f).durability = 40.0f;
    commanderDecision(battle, &map, slot);
    ASSERT_EQ(battle.commanders[size_t(slot)].base, depot);
    // While it heads for repair the flagship does not turn on attackers; the flag comes back once
    // the base is dropped.
    EXPECT_FALSE(unit(f).retaliate);
    // Mended on the way, it goes back to its work as before.
    unit(f).durability = 100.0f;
    commanderDecision(battle, &map, slot);
    EXPECT_EQ(battle.commanders[size_t(slot)].base, -1);
    EXPECT_TRUE(unit(f).retaliate);
    // Hurt again far off on another way, it heads for a base at once.
    unit(f).x = 300.0f;
    // This plants a way that leads from the depot, so the next decision has to replace a route
    // still under way and not merely fill an empty one.
    setDestination(battle, &map, f, 300.0f, 400.0f);
    unit(f).durability = 40.0f;
    commanderDecision(battle, &map, slot);
    EXPECT_FLOAT_EQ(unit(f).homeX, 100.0f);
    EXPECT_FLOAT_EQ(unit(f).homeY, 100.0f);
}
