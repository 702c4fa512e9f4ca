// The skill script's turns with real Lua: the default mod's skills as its skill.lua and
// skill.xml make them, failures inside the sandbox, and what the commands may change.
#include "data/AttributeRepository.h"
#include "script/ScriptHost.h"
#include "sim/Battle.h"
#include "sim/SkillAreas.h"
#include "sim/SkillUse.h"
#include "support/RecordingLog.h"
#include "world/map/GameMap.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

extern "C" {
#include <lua.h>
}

namespace {

// The default mod as the build writes it beside the programs.
QString defaultMod()
{
    // The build directory comes from the environment, so the test run has to set OV_BUILD_DIR. An
    // unset variable reads as an empty string, the path becomes "/ov", and the definitions cannot
    // be read from the build.
    return qEnvironmentVariable("OV_BUILD_DIR") + QStringLiteral("/ov");
}

// The default mod's skill numbers (skill.xml) and two of its unit types (unit.xml).
enum DefaultSkill {
    // The order is the numbering: EmpBurst is 0 and GravityWell is 5. These values go straight to
    // triggerSkill and defs.skill, so an entry moved or inserted here casts a different skill.
    EmpBurst,
    RepairField,
    CallDrones,
    MissileStorm,
    Shockwave,
    GravityWell,
};
constexpr int kFighter = 4; // durability 140, mass 1; slot 0 a gun, slot 1 a missile nest of 24
constexpr int kDrone = 8;   // durability 60

// Compared as a whole line with the recorded log, so the markup and the punctuation have to match
// what the host logs, character for character.
const QString kFailed = QStringLiteral("<font color=red>执行技能脚本时失败!</font>");

// One call of the effect hook, with the arguments in the order they arrived.
struct Effect {
    int effect;
    CVec3 position, direction;
};
// One call of the bullet hook. In a script's record, `a` arrives as yaw, `b` as pitch, dx/dy/dz as
// `direction` and sx/sy/sz as `carried`; the bullet case further down checks this mapping.
struct Shot {
    int bullet, source, target;
    CVec3 position;
    float yaw, pitch;
    CVec3 carried, direction;
};

// A battle on the default mod's definitions with the skill host on its skill.lua (or on a
// script of the test's own), its effects and bullets recorded.
struct SkillBattle {
    // The order of the members matters: `log` is handed to `defs` and `host` as they are
    // constructed, and destruction runs backwards, so the host goes before the battle, the
    // definitions and the log it was given.
    QTemporaryDir dir;
    RecordingLog log;
    AttributeRepository defs{log, defaultMod()};
    Battle battle{9};
    ScriptHost host{log};
    std::vector<Effect> effects;
    std::vector<Shot> shots;

    // An empty `script` selects the default mod's skill.lua; other text is written to a file of
    // its own and loaded instead. The definitions come from the default mod either way.
    explicit SkillBattle(const QByteArray &script = {})
    {
        EXPECT_TRUE(defs.readUnits());
        EXPECT_TRUE(defs.readPlugs());
        EXPECT_TRUE(defs.readPilots());
        EXPECT_TRUE(defs.readBullets());
        EXPECT_TRUE(defs.readSkills());
        battle.definitions = &defs;
        // Creating a unit depends on what its team may field, so both teams are opened fully here;
        // a test that needs a refusal takes a type away again.
        for (int t = 0; t < 2; ++t) {
            battle.teams[size_t(t)].exists = true;
            battle.teams[size_t(t)].allowAll();
        }
        battle.resizeGrids(2000.0f, 2000.0f);
        // The host gets pointers into this object and the hooks capture `this`, so a SkillBattle
        // has to stay where it was built: a copy would still act on the first one's battle and
        // recordings.
        host.battle = &battle;
        host.random = &battle.random;
        host.hooks.spawnEffect = [this](int e, const CVec3 &p, const CVec3 &d) { effects.push_back({e, p, d}); };
        host.hooks.spawnBullet = [this](int bullet, int source, int target, const CVec3 &p, float yaw, float pitch,
                                        const CVec3 &carried, const CVec3 &direction) {
            shots.push_back({bullet, source, target, p, yaw, pitch, carried, direction});
            // The hook answers with the index of the bullet just recorded: 0 for the first, 1 for
            // the second.
            return int(shots.size()) - 1;
        };
        QString path = defaultMod() + QStringLiteral("/skill.lua");
        if (!script.isEmpty()) {
            path = dir.filePath(QStringLiteral("skill.lua"));
            // The file object ends with this block, which closes it and flushes the text to disk
            // before the host loads the path below.
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(script);
        }
        EXPECT_TRUE(host.load(path)) << host.lastError.toStdString();
        log.lines.clear(); // what reading the definitions reported
    }

    // Returns the unit's index, which scripts see as its `id`. In a fresh battle the first unit
    // made is 0, the next 1, and several tests count on that. A failed creation is reported but
    // does not stop the test.
    int make(int type, int team, float x, float y, float z = 0.0f)
    {
        const int i = battle.createUnit(type, team, x, y, z, 0.0f);
        EXPECT_GE(i, 0);
        return i;
    }
    Unit &unit(int index) { return battle.units[size_t(index)]; }
    SkillArea &area(int index = 0) { return battle.skillAreas.list[size_t(index)]; }
    // Casts from where the source stands at this moment towards the given point, which may lie
    // beyond the skill's range. `target` is -1 when no unit is aimed at; `source` must be a real
    // unit, since its position is read here.
    int cast(int skill, int source, int target, float x, float y, float z = 0.0f)
    {
        const Unit &s = unit(source);
        return triggerSkill(battle, skill, source, target, CVec3(s.x, s.y, s.z), CVec3(x, y, z));
    }
    // The skill work of one tick, as the world runs it after its sweep filled the grid.
    void tick(float dt = 1.0f)
    {
        // The grid is rebuilt from the current positions first, so units made or moved by the test
        // or by a script since the last tick are found where they are now. The host's clock and
        // the cooldowns advance next, and the areas then call back into the script with the units
        // found for them.
        battle.searchGrid.clear();
        battle.forEachUnit([this](int i, const Unit &u) { battle.searchGrid.insert(i, u.x, u.y); });
        host.updateRuntime(dt);
        coolSkills(battle, dt);
        stepSkillAreas(battle, dt, [this](SkillArea &a, const std::vector<int> &units) { host.runSkill(a, units); });
    }
    QString global(const char *name)
    {
        lua_State *L = host.state->state();
        lua_getglobal(L, name);
        // The text is copied into a QString before the pop, because Lua may free a string once it
        // has left the stack. A value that is neither a string nor a number gives an empty string,
        // not "nil".
        const QString out = lua_isnil(L, -1) ? QStringLiteral("nil") : QString::fromUtf8(lua_tostring(L, -1));
        lua_pop(L, 1);
        return out;
    }
};

} // namespace

TEST(DefaultSkills, EmpBurstDrainsAndSlowsTheEnemiesInsideAtItsRange)
{
    SkillBattle s;
    const int caster = s.make(kFighter, 0, 100, 100);
    // The area ends up centred on x = 300 with radius 40: this enemy is 10 from the centre, the
    // next one 45 and so just outside. The friend is 5 away, so its team alone spares it.
    const int inside = s.make(kFighter, 1, 310, 100);
    const int outside = s.make(kFighter, 1, 345, 100);
    const int friendly = s.make(kFighter, 0, 300, 105);
    s.unit(inside).speed = 1.0f;
    s.unit(inside).turnspeed = 0.5f;
    // Cast at 300 away; its range is 200, its radius 40.
    s.cast(EmpBurst, caster, inside, 400, 100);
    s.tick(2.0f);
    s.tick(2.0f);
    // Two turns of 2.0 take 0.8 each: 140 - 1.6 = 138.4. The slowing multiplies by 0.9 a turn, so
    // the speed goes 1, 0.9, 0.81 and the turning 0.5, 0.45, 0.405.
    EXPECT_FLOAT_EQ(s.unit(inside).durability, 140.0f - 2 * 0.8f);
    EXPECT_FLOAT_EQ(s.unit(inside).speed, 0.81f);
    EXPECT_FLOAT_EQ(s.unit(inside).turnspeed, 0.405f);
    for (int other : {outside, friendly, caster})
        EXPECT_EQ(s.unit(other).durability, 140.0f) << other;
    ASSERT_EQ(s.effects.size(), 1u) << "the mark is shown once";
    EXPECT_EQ(s.effects[0].effect, 27);
    // The cast asked for x = 400, 300 from the caster at 100; the point is pulled back along that
    // line to 100 + 200 = 300.
    EXPECT_FLOAT_EQ(s.effects[0].position.x, 300.0f) << "at exactly its range";
    EXPECT_FLOAT_EQ(s.effects[0].position.y, 100.0f);
    EXPECT_FALSE(s.host.failed);
}

TEST(DefaultSkills, RepairFieldMendsFriendsAroundTheCasterUpToTheirDurability)
{
    SkillBattle s;
    const int caster = s.make(kFighter, 0, 100, 100, 5);
    const int hurt = s.make(kFighter, 0, 110, 100, 5);
    const int almost = s.make(kFighter, 0, 90, 110, 5);
    const int enemy = s.make(kFighter, 1, 105, 100, 5);
    // One unit is far below its limit of 140 and one just under it, so the same tick shows the
    // plain gain and the cap. The enemy stands closer to the caster than either, so distance
    // cannot be what leaves it out.
    s.unit(hurt).durability = 100.0f;
    s.unit(almost).durability = 139.9f;
    s.unit(enemy).durability = 100.0f;
    s.cast(RepairField, caster, -1, 180, 100, 5); // range 0: it stays round the caster
    s.tick(4.0f);
    // A tick of 4.0 mends 1 point: 100 becomes 101, while 139.9 would become 140.9 and stops at
    // 140.
    EXPECT_FLOAT_EQ(s.unit(hurt).durability, 101.0f);
    EXPECT_EQ(s.unit(almost).durability, 140.0f);
    EXPECT_EQ(s.unit(caster).durability, 140.0f);
    EXPECT_EQ(s.unit(enemy).durability, 100.0f);
    ASSERT_EQ(s.effects.size(), 1u);
    EXPECT_EQ(s.effects[0].effect, 28);
    // The caster is at height 5, so the mark appears 2 above it, pointing straight up.
    EXPECT_FLOAT_EQ(s.effects[0].position.z, 7.0f);
    EXPECT_FLOAT_EQ(s.effects[0].direction.z, 1.0f);
}

TEST(DefaultSkills, CalledDronesFollowTheCasterAndVanishWhenTheAreaEnds)
{
    SkillBattle s;
    const int enemy = s.make(kFighter, 0, 400, 400);
    // The caster is on team 1 and has a target, so the drones' team and target below can be told
    // from values left at their defaults.
    const int caster = s.make(kFighter, 1, 200, 200);
    s.unit(caster).target = enemy;
    s.cast(CallDrones, caster, -1, 200, 200);
    s.tick(1000.0f);
    std::vector<int> drones;
    s.battle.forEachUnit([&](int i, const Unit &u) {
        if (u.type == kDrone)
            drones.push_back(i);
    });
    ASSERT_EQ(drones.size(), 2u);
    // Both the members and their order have to agree: the area lists its drones in the order they
    // were made, which here is also ascending index. The area uses this list to remove them when
    // it ends.
    EXPECT_EQ(s.area().created, drones);
    // The drones appear 6 to either side of the caster at x = 200. They are compared with a
    // tolerance, and their home is the place where they appear.
    const float xs[] = {194.0f, 206.0f};
    for (size_t k = 0; k < drones.size(); ++k) {
        const Unit &d = s.unit(drones[k]);
        EXPECT_EQ(d.team, 1);
        EXPECT_EQ(d.captain, caster);
        EXPECT_EQ(d.target, enemy);
        EXPECT_TRUE(d.ai);
        EXPECT_NEAR(d.x, xs[k], 1e-4);
        EXPECT_NEAR(d.homeX, xs[k], 1e-4);
        EXPECT_EQ(d.durability, 60.0f);
    }
    EXPECT_EQ(s.effects.size(), 2u);
    // 3000 steps: 2000, 1000, 0, then −1000 with the last call; the next tick ends it.
    for (int i = 0; i < 3; ++i)
        s.tick(1000.0f);
    EXPECT_EQ(s.battle.skillAreas.count(), 1);
    EXPECT_EQ(s.unit(drones[0]).durability, 60.0f);
    s.tick(1000.0f);
    EXPECT_EQ(s.battle.skillAreas.count(), 0);
    // A durability of -1 is how the ended area disposes of its drones; the caster, though it is
    // their captain, is not touched.
    for (int d : drones)
        EXPECT_EQ(s.unit(d).durability, -1.0f);
    EXPECT_GT(s.unit(caster).durability, 0.0f);
}

TEST(DefaultSkills, MissileStormFiresTenRocketsThroughTheBulletHook)
{
    SkillBattle s;
    const int caster = s.make(kFighter, 0, 100, 100);
    const int enemy = s.make(kFighter, 1, 300, 100);
    s.cast(MissileStorm, caster, enemy, 300, 100);
    // Twenty ticks of 12 make 240, enough for the salvo and for the area to end, so the ten shots
    // counted below are the whole of it.
    for (int i = 0; i < 20; ++i)
        s.tick(12.0f);
    EXPECT_EQ(s.battle.skillAreas.count(), 0);
    ASSERT_EQ(s.shots.size(), 10u);
    for (const Shot &shot : s.shots) {
        EXPECT_EQ(shot.bullet, 9);
        EXPECT_EQ(shot.source, caster);
        EXPECT_EQ(shot.target, enemy);
        EXPECT_EQ(shot.position.x, 100.0f);
        EXPECT_EQ(shot.position.z, 3.0f);
        // Yaw 0 faces +y: towards +x is −90, give or take the spread.
        EXPECT_NEAR(shot.yaw, -90.0f, 5.0f);
        EXPECT_LT(shot.pitch, 0.0f);
    }
}

TEST(DefaultSkills, ShockwaveThrowsEnemiesOutwardOnceAndGravityWellPullsThemIn)
{
    SkillBattle s;
    const int caster = s.make(kFighter, 0, 100, 100);
    const int east = s.make(kFighter, 1, 310, 100);
    s.cast(Shockwave, caster, -1, 300, 100);
    s.tick(1.0f);
    s.tick(1.0f);
    // Two ticks have passed, yet the damage of 15 and the push of 0.6 were applied a single time.
    // The unit lies due east of the centre at x = 300, so the push has no y part.
    EXPECT_EQ(s.unit(east).durability, 125.0f);
    EXPECT_FLOAT_EQ(s.unit(east).sx, 0.6f);
    EXPECT_EQ(s.unit(east).sy, 0.0f);
    ASSERT_EQ(s.effects.size(), 1u);
    EXPECT_EQ(s.effects[0].effect, 15);
    EXPECT_EQ(s.effects[0].direction.x, 1.0f);

    // A second battle, so that the speed left by the shockwave does not mix with the pull.
    SkillBattle g;
    const int well = g.make(kFighter, 0, 100, 100);
    const int right = g.make(kFighter, 1, 330, 100);
    const int above = g.make(kFighter, 1, 300, 130);
    g.cast(GravityWell, well, -1, 300, 100);
    g.tick(10.0f);
    // Both units are 30 from the centre at (300, 100), one to the east and one to the north, so
    // they get the same pull of 0.04 along different axes, each towards the centre.
    EXPECT_FLOAT_EQ(g.unit(right).sx, -0.04f);
    EXPECT_FLOAT_EQ(g.unit(above).sy, -0.04f);
    EXPECT_EQ(g.effects.size(), 1u);
    EXPECT_EQ(g.effects[0].effect, 29);
}

TEST(SkillScript, ARunawayCallStopsWithinItsBudgetLogsOnceAndTheBattleGoesOn)
{
    // The script loads without trouble because defining the function does not run the loop; the
    // budget runs out in the first turn that calls it.
    SkillBattle s("outbuffer = { size = 0 }\nfunction empburst() while true do end end\n");
    const int caster = s.make(kFighter, 0, 100, 100);
    s.make(kFighter, 1, 150, 100);
    s.cast(EmpBurst, caster, -1, 150, 100);
    s.tick(100.0f);
    // The failure sticks to the host, not to the area. That is why the second cast below, which
    // would run into the same loop, adds no second line to the log.
    EXPECT_TRUE(s.host.failed);
    EXPECT_TRUE(s.host.lastError.contains("instruction budget exhausted")) << s.host.lastError.toStdString();
    EXPECT_EQ(s.log.lines.count(kFailed), 1);
    // The area lives on without its script and ends; so do the others cast later.
    s.cast(EmpBurst, caster, -1, 150, 100);
    for (int i = 0; i < 4; ++i)
        s.tick(100.0f);
    EXPECT_EQ(s.battle.skillAreas.count(), 0);
    EXPECT_EQ(s.log.lines.count(kFailed), 1);
}

TEST(SkillScript, AnErrorOnTheFirstTurnKeepsTheCommandsQueuedBeforeItAndIsNeverCalledAgain)
{
    // Operation 11 logs a text and operation 1 updates a unit. Both are queued, and `size` is set,
    // before the error is raised, so the buffer is complete when the call breaks off.
    SkillBattle s(R"(
        outbuffer = { size = 0 }
        calls = 0
        function empburst()
            calls = calls + 1
            outbuffer[0] = { operation = 11, text = 'before the error' }
            outbuffer[1] = { operation = 1, id = targetunit.id, durability = 7 }
            outbuffer.size = 2
            error('boom')
        end
    )");
    const int caster = s.make(kFighter, 0, 100, 100);
    const int target = s.make(kFighter, 1, 150, 100);
    s.cast(EmpBurst, caster, target, 150, 100);
    s.tick();
    EXPECT_TRUE(s.host.failed);
    EXPECT_TRUE(s.host.lastError.contains("boom"));
    // The order shows the sequence: the failure is reported as the call returns, and the commands
    // left in the buffer are carried out after that.
    EXPECT_EQ(s.log.lines, (QStringList{kFailed, "before the error"}));
    EXPECT_EQ(s.unit(target).durability, 7.0f);
    // The durability is moved off 7 so that a replay would show. The script's buffer was filled
    // once, and if a later turn carried it out again the unit would drop back to 7.
    s.unit(target).durability = 50.0f;
    s.cast(EmpBurst, caster, target, 150, 100);
    for (int i = 0; i < 3; ++i)
        s.tick();
    EXPECT_EQ(s.global("calls"), "1");
    EXPECT_EQ(s.log.lines.size(), 2);
    EXPECT_EQ(s.unit(target).durability, 50.0f);
}

TEST(SkillScript, TheTurnExportsTheWorldAndReadsBackTheAreasNumbersAndPoints)
{
    // The script sets `map` to nil after reading it, so a turn in which the host does not export
    // it again records "nil". The values assigned at the end test what is read back: good numbers,
    // a text, a NaN and an infinity.
    SkillBattle s(R"(
        outbuffer = { size = 0 }
        maps, records = '', ''
        function empburst()
            maps = maps .. tostring(map and map.width) .. ' '
            if map then
                maps = maps .. map.height .. ' ' .. map.waypoint.size .. ' ' .. map.waypoint[1].radius .. ' '
            end
            map = nil
            local u = sourceunit
            records = string.format('%d %d %d %g %g %s %d %d %d %g %g %g %s|%s %d %d %g %g', u.operation, u.id,
                u.unit, u.x, u.mass, tostring(u.ai), u.bulletcount[0], u.bulletcount[1], u.waypoint.size,
                u.asteroid, u.gap, elapsedtime, u.name, tostring(targetunit), bingounit.size, createdunit.size,
                durability, x2)
            data[0] = data[0] + 1
            data[1] = 'text'
            data[2] = 0 / 0
            data[3] = 2.5
            x2 = x2 + 10
            y2 = 'north'
            z2 = 1 / 0
        end
    )");
    GameMap map(s.log, defaultMod(), s.battle.random);
    // Columns and rows reach the script as width and height. Waypoints are numbered from 0 there,
    // so waypoint[1] is the second one, with radius 6.
    map.columns = 30;
    map.rows = 20;
    map.wayPoints = {WayPoint{1, 2, 3, {}}, WayPoint{4, 5, 6, {}}};
    s.host.map = &map;
    const int caster = s.make(kFighter, 0, 100, 100);
    s.unit(caster).scriptName = QStringLiteral("lead");
    // A count of 11 differs from both an empty magazine and the full 24, so the export has to come
    // from this slot.
    s.unit(caster).plugs[1].bullets = 11;
    s.make(kFighter, 1, 150, 100);
    s.cast(EmpBurst, caster, -1, 150, 100);
    s.tick(2.0f);
    // The part before the bar is the caster's record: operation 1, id 0, type 4, and so on up to
    // elapsed time 2 and its name. After the bar come -1 for no target, one unit inside, none
    // created, the area's durability of 200 and its target x of 150.
    EXPECT_EQ(s.global("records"), "1 0 4 100 1 false 0 11 0 1 0 2 lead|-1 1 0 200 150");
    s.tick(2.0f);
    EXPECT_EQ(s.global("maps"), "30 20 2 6 nil ") << "the map goes out while the runtime is 0";
    const SkillArea &a = s.area();
    // Each turn adds 1 to what the last one stored, so 2 proves that the number goes out to the
    // script and comes back.
    EXPECT_EQ(a.data[0], 2.0f);
    EXPECT_EQ(a.data[1], 0.0f) << "not a number";
    EXPECT_EQ(a.data[2], 0.0f) << "not finite";
    EXPECT_EQ(a.data[3], 2.5f);
    // Two turns add 10 each: 150 becomes 170. A text for y and an infinity for z are ignored, and
    // those coordinates keep what the cast gave them, unlike the bad `data` entries above, which
    // read as 0.
    EXPECT_EQ(a.targetPoint.x, 170.0f);
    EXPECT_EQ(a.targetPoint.y, 100.0f);
    EXPECT_EQ(a.targetPoint.z, 0.0f);
}

// What a command may change, and what a script cannot make it do: each case runs its Lua once,
// in the turn of an area cast by a fighter of team 0 at a fighter of team 1 (`t`, its id).
TEST(SkillScript, CommandsChangeOnlyWhatAUnitCanHold)
{
    // `lua` is pasted into the body of the skill function, where `push` and `t` are in scope.
    // `check` runs after both ticks. `prepare`, if set, runs once the two units exist and before
    // the cast.
    struct Case {
        const char *what;
        const char *lua;
        std::function<void(SkillBattle &s, int caster, int victim)> check;
        std::function<void(SkillBattle &s)> prepare = nullptr;
    };
    const Case cases[] = {
        {"durability above the definition's is stored as the definition's",
         "push{ operation = 1, id = t, durability = 1e9 }",
         [](SkillBattle &s, int, int v) { EXPECT_EQ(s.unit(v).durability, 140.0f); }},
        {"magazines are kept within 0 and the plug's size; an empty slot keeps nothing",
         "push{ operation = 1, id = t, bulletcount = { [0] = 50, [1] = 1000, [2] = 9 } }",
         [](SkillBattle &s, int, int v) {
             // Three slots, three limits: the gun holds 0 although 50 was asked for, the missile
             // nest stops at 24 of 1000, and the empty slot stays at 0.
             EXPECT_EQ(s.unit(v).plugs[0].bullets, 0) << "a gun without magazine";
             EXPECT_EQ(s.unit(v).plugs[1].bullets, 24);
             EXPECT_EQ(s.unit(v).plugs[2].bullets, 0);
         }},
        {"a negative magazine count is 0, absurd ones are capped or passed over",
         "push{ operation = 1, id = t, bulletcount = { [1] = -5 } }"
         "push{ operation = 1, id = t, bulletcount = { [1] = 0 / 0 } }",
         [](SkillBattle &s, int, int v) { EXPECT_EQ(s.unit(v).plugs[1].bullets, 0); }},
        {"values of the wrong type are treated as missing",
         "push{ operation = 1, id = t, durability = '5', x = true, ai = 1, lt = 'yes', name = 7, target = '0',"
         " team = '0', bulletcount = 'full' }",
         [](SkillBattle &s, int, int v) {
             // Lua itself would turn '5' or '0' into a number; the host does not, so the unit
             // keeps the 100 durability and 10 missiles it was given before the cast.
             const Unit &u = s.unit(v);
             EXPECT_EQ(u.durability, 100.0f);
             EXPECT_EQ(u.x, 150.0f);
             EXPECT_FALSE(u.ai);
             EXPECT_FALSE(u.lt);
             EXPECT_EQ(u.scriptName, "");
             EXPECT_EQ(u.target, -1);
             EXPECT_EQ(u.team, 1);
             EXPECT_EQ(u.plugs[1].bullets, 10);
         }},
        {"numbers that are not finite, or too large for a float, are passed over",
         "push{ operation = 1, id = t, x = 0 / 0, y = 1 / 0, z = -1 / 0, durability = -1 / 0, speed = 1e39,"
         " target = 1e300, pilot = 0 / 0, bulletcount = { [1] = 1e300 } }",
         [](SkillBattle &s, int, int v) {
             // 1e39 is finite as a Lua number but above the largest float, about 3.4e38, so it is
             // dropped like a NaN or an infinity.
             const Unit &u = s.unit(v);
             EXPECT_EQ(u.x, 150.0f);
             EXPECT_EQ(u.y, 100.0f);
             EXPECT_EQ(u.z, 0.0f);
             EXPECT_EQ(u.durability, 100.0f);
             EXPECT_EQ(u.speed, 0.0f);
             EXPECT_EQ(u.target, -1);
             EXPECT_EQ(u.pilot, -1);
             EXPECT_EQ(u.plugs[1].bullets, 24) << "a huge count is capped";
         }},
        {"an id that is no active unit updates nobody",
         "for _, id in ipairs({ 999, -1, 1e300, 0 / 0, '1', 511, 2.5e9 }) do"
         "  push{ operation = 1, id = id, durability = 1 } end"
         " push{ operation = 1, durability = 1 }",
         [](SkillBattle &s, int c, int v) {
             // The caster is unit 0 and the victim unit 1. The text '1' must not reach the victim,
             // and a record without an id must not fall back to 0 and hit the caster.
             EXPECT_EQ(s.unit(c).durability, 140.0f);
             EXPECT_EQ(s.unit(v).durability, 100.0f);
         }},
        {"values that no unit can hold change nothing; the skill host leaves leaders and showing alone",
         "push{ operation = 1, id = t, team = 7 } push{ operation = 1, id = t, team = -1 }"
         " push{ operation = 1, id = t, pilot = 99, target = 600, captain = 0, alwaysshow = true, unit = 0 }"
         " push{ operation = 1, id = t, target = 300 }",
         [](SkillBattle &s, int, int v) {
             // Unit 0 exists, so `captain = 0` is refused because an update does not write that
             // field, not because the value is bad. Targets 600 and 300 fail because no active
             // unit has those indexes.
             const Unit &u = s.unit(v);
             EXPECT_EQ(u.team, 1);
             EXPECT_EQ(u.pilot, -1);
             EXPECT_EQ(u.target, -1);
             EXPECT_EQ(u.captain, -1);
             EXPECT_FALSE(u.alwaysshow);
             EXPECT_EQ(u.type, kFighter);
         }},
        {"what it may write is written",
         "push{ operation = 1, id = t, x = 1, y = 2, z = 3, a = 45, lt = true, ai = true, name = 'alpha',"
         " group = 'wing', target = sourceunit.id, team = 0, pilot = 0, exp = 12, durability = -1 }",
         [](SkillBattle &s, int c, int v) {
             const Unit &u = s.unit(v);
             EXPECT_EQ(u.x, 1.0f);
             EXPECT_EQ(u.y, 2.0f);
             EXPECT_EQ(u.z, 3.0f);
             EXPECT_EQ(u.a, 45.0f);
             EXPECT_TRUE(u.lt);
             EXPECT_TRUE(u.ai);
             EXPECT_EQ(u.scriptName, "alpha");
             EXPECT_EQ(u.scriptGroup, "wing");
             EXPECT_EQ(u.target, c);
             EXPECT_EQ(u.team, 0);
             EXPECT_EQ(u.pilot, 0);
             EXPECT_EQ(u.exp, 12.0f);
             // The definition limits durability from above only: -1 is stored as it is, which lets
             // a script destroy a unit.
             EXPECT_EQ(u.durability, -1.0f);
         }},
        {"names longer than 255 bytes are refused",
         "push{ operation = 1, id = t, name = string.rep('n', 256), group = string.rep('g', 255) }",
         [](SkillBattle &s, int, int v) {
             // One record carries both names. The refused one is left empty and does not keep the
             // other, exactly at the limit, from being written.
             EXPECT_EQ(s.unit(v).scriptName, "");
             EXPECT_EQ(s.unit(v).scriptGroup.size(), 255);
         }},
        {"a unit the team may not field, or of no type, or of no team, is not created",
         "push{ operation = 0, unit = 8, team = 1 } push{ operation = 0, unit = 999 }"
         " push{ operation = 0, unit = -3 } push{ operation = 0, unit = 8, team = 9 }",
         [](SkillBattle &s, int, int) {
             // The caster and the victim are still the whole battle. The first record names a
             // valid type and team and fails just because `prepare` forbade drones to team 1.
             EXPECT_EQ(s.battle.unitCount(), 2);
             EXPECT_TRUE(s.area().created.empty());
         },
         [](SkillBattle &s) { s.battle.teams[1].allowed[kDrone] = false; }},
        {"a created unit takes its fields, capped, and joins the area's created units",
         "push{ operation = 0, unit = 8, team = 1, x = 10, y = 20, z = 0 / 0, a = 90, durability = 1e9,"
         " captain = t, alwaysshow = true, ai = true, player = true }",
         [](SkillBattle &s, int, int v) {
             // The new unit takes index 2, after the caster and the victim. These two checks are
             // fatal because the lines below read that unit.
             ASSERT_EQ(s.battle.unitCount(), 3);
             ASSERT_EQ(s.area().created, std::vector<int>{2});
             const Unit &d = s.unit(2);
             EXPECT_EQ(d.type, kDrone);
             EXPECT_EQ(d.team, 1);
             EXPECT_EQ(d.x, 10.0f);
             EXPECT_EQ(d.homeY, 20.0f);
             EXPECT_EQ(d.z, 0.0f);
             EXPECT_EQ(d.a, 90.0f);
             EXPECT_EQ(d.durability, 60.0f);
             // Creation accepts the captain and `alwaysshow`, which an update of an existing unit
             // ignores.
             EXPECT_EQ(d.captain, v);
             EXPECT_TRUE(d.alwaysshow);
             EXPECT_TRUE(d.ai);
             EXPECT_EQ(s.battle.playerUnit, -1) << "a skill makes nobody the player's unit";
         }},
        {"a size far beyond the entries is bounded; one that is not a number holds nothing",
         "outbuffer[0] = { operation = 1, id = t, exp = 5 } outbuffer.size = 1e12",
         [](SkillBattle &s, int, int v) { EXPECT_EQ(s.unit(v).exp, 5.0f); }},
        {"a size that is not a number carries nothing out",
         "outbuffer[0] = { operation = 1, id = t, exp = 5 } outbuffer.size = 0 / 0",
         [](SkillBattle &s, int, int v) { EXPECT_EQ(s.unit(v).exp, 0.0f); }},
        {"the script's metamethods never run while the game reads and writes",
         // The game then reads entries that are missing and globals that are gone, and sets
         // them again in the next turn: through the metamethods, each would never return.
         "push{ operation = 11, text = 'still here' }"
         " local loop = function() while true do end end"
         " setmetatable(outbuffer, { __index = loop, __newindex = loop })"
         " outbuffer.size = 3"
         " setmetatable(_G, { __index = loop, __newindex = loop })"
         " data = nil x2 = nil",
         [](SkillBattle &s, int, int) {
             // `size` claims three entries and one exists, so the host meets two missing ones. The
             // second turn still returns early: `done` was set before the metatable went onto _G,
             // so a plain lookup finds it.
             EXPECT_EQ(s.log.lines.count("still here"), 1);
             EXPECT_FALSE(s.host.failed);
         }},
        {"effects outside the table, other operations and other entries are passed over",
         "push{ operation = 3, effect = -1 } push{ operation = 3, effect = 512 } push{ operation = 9, fx = 1 }"
         " push{ operation = 2 } push{ operation = '3', effect = 1 } push('not a record') push{ effect = 2 }"
         " push{ operation = 3, effect = 7, x = 1, dx = 0 / 0, dy = 2 }",
         [](SkillBattle &s, int, int) {
             // Of all these records just the last gets through. Its dx is not a number and arrives
             // as 0, while x and dy of the same record are kept.
             ASSERT_EQ(s.effects.size(), 1u);
             EXPECT_EQ(s.effects[0].effect, 7);
             EXPECT_EQ(s.effects[0].position.x, 1.0f);
             EXPECT_EQ(s.effects[0].direction.x, 0.0f);
             EXPECT_EQ(s.effects[0].direction.y, 2.0f);
         }},
        {"a bullet takes every field to the hook; missing ones are 0",
         "push{ operation = 16, bullet = 9, source = t, target = -1, x = 1, y = 2, z = 3, a = 4, b = 5,"
         " dx = 6, dy = 7, dz = 8, sx = 9, sy = 10, sz = 11 } push{ operation = 16 }",
         [](SkillBattle &s, int, int v) {
             ASSERT_EQ(s.shots.size(), 2u);
             const Shot &a = s.shots[0];
             EXPECT_EQ(a.bullet, 9);
             EXPECT_EQ(a.source, v);
             EXPECT_EQ(a.target, -1);
             EXPECT_EQ(a.position.z, 3.0f);
             EXPECT_EQ(a.yaw, 4.0f);
             EXPECT_EQ(a.pitch, 5.0f);
             EXPECT_EQ(a.direction.x, 6.0f);
             EXPECT_EQ(a.carried.z, 11.0f);
             // The second record holds nothing but its operation. A missing target becomes 0,
             // which is a real unit's index; a script that means no target has to write -1.
             const Shot &b = s.shots[1];
             EXPECT_EQ(b.bullet, 0);
             EXPECT_EQ(b.source, 0);
             EXPECT_EQ(b.target, 0);
             EXPECT_EQ(b.position.x, 0.0f);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Entries count from 0: `push` writes at index `size` and then raises it. `done` makes the
        // second turn queue nothing, and `push` is a local, so the case that spoils _G cannot
        // affect it.
        const QByteArray script = QByteArray(R"(
            outbuffer = { size = 0 }
            local function push(r)
                outbuffer[outbuffer.size] = r
                outbuffer.size = outbuffer.size + 1
            end
            function empburst()
                if done then return end
                done = true
                local t = targetunit.id
        )") + c.lua + "\nend\n";
        SkillBattle s(script);
        const int caster = s.make(kFighter, 0, 100, 100);
        const int victim = s.make(kFighter, 1, 150, 100);
        // Both values lie below their limits of 140 and 24, so a field left alone, one written and
        // one capped all give different results.
        s.unit(victim).durability = 100.0f;
        s.unit(victim).plugs[1].bullets = 10;
        if (c.prepare)
            c.prepare(s);
        s.cast(EmpBurst, caster, victim, 150, 100);
        // No time passes in either tick, so a change to the unit comes from the script's commands.
        // The second tick would show commands being carried out twice.
        s.tick(0.0f);
        s.tick(0.0f);
        EXPECT_FALSE(s.host.failed) << s.host.lastError.toStdString();
        c.check(s, caster, victim);
    }
}

// The function's name is kept per skill and state: a new name is called from the next turn on,
// and a state loaded again finds its functions as well.
TEST(SkillScript, TheTurnCallsTheFunctionTheSkillNamesAfterARenameAndAReload)
{
    SkillBattle b(R"(
        outbuffer = { size = 0 }
        calls = ''
        function first() calls = calls .. 'f' end
        function second() calls = calls .. 's' end
    )");
    const int caster = b.make(kFighter, 0, 100.0f, 100.0f);
    // A copy, so that the name can change without touching the loaded definitions. The area keeps
    // a pointer to it, so it has to live as long as the battle is ticked.
    SkillDefinition renamed = *b.defs.skill(EmpBurst);
    renamed.fname = QStringLiteral("first");
    renamed.durability = 100.0f;
    ASSERT_EQ(b.cast(EmpBurst, caster, caster, 100.0f, 100.0f), 0);
    b.area().definition = &renamed;
    b.tick();
    b.tick();
    renamed.fname = QStringLiteral("second");
    b.tick();
    // Two turns under the first name and one under the second. The name is looked at in each turn,
    // so the change needs no reload and no new cast.
    EXPECT_EQ(b.global("calls"), "ffs");
    // A loaded host refuses another script, so the old state has to be closed first. The hooks and
    // the battle stay attached, and the area cast before goes on with the new state.
    b.host.close();
    ASSERT_TRUE(b.host.load(b.dir.filePath(QStringLiteral("skill.lua"))));
    b.tick();
    renamed.fname = QStringLiteral("first");
    b.tick();
    // The reload runs the top of the script again, which empties `calls`, so these are just the
    // two turns since. Functions remembered from the closed state would not be valid here.
    EXPECT_EQ(b.global("calls"), "sf");
    // A function that could not be found or called would have left a line in the log.
    EXPECT_TRUE(b.log.lines.isEmpty()) << b.log.lines.join('\n').toStdString();
}
