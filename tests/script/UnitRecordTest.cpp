// The unit record as scripts get it: made by a Lua constructor, it must hold what a record made
// one field at a time through the C interface holds, walked by `pairs` in the same order, and
// be a table of its own every time.
#include "script/UnitRecord.h"
#include "data/AttributeRepository.h"
#include "script/LuaSandbox.h"
#include "script/ScriptKeys.h"
#include "sim/Battle.h"
#include "sim/MotionConstants.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

extern "C" {
#include <lua.h>
}

namespace {

// With OV_BUILD_DIR unset the path shrinks to /ov, so the fixture depends on the variable to find
// its data.
QString defaultMod()
{
    return qEnvironmentVariable("OV_BUILD_DIR") + QStringLiteral("/ov");
}

constexpr int kFighter = 4; // two mounted plugs, the second with a magazine

// The record one field at a time, in the order and into a table of the size the game has
// always used: what a script saw before the record was built by a constructor.
void pushReferenceRecord(lua_State *L, const Battle &battle, int index)
{
    const Unit &u = battle.units[size_t(index)];
    const UnitDefinition *def = battle.definitions->unit(u.type);
    // Key and value go above the table, which is then at -3; lua_rawset pops both and leaves the
    // table on top for the next call.
    const auto number = [&](const char *key, double v) {
        lua_pushstring(L, key);
        lua_pushnumber(L, v);
        lua_rawset(L, -3);
    };
    const auto boolean = [&](const char *key, bool v) {
        lua_pushstring(L, key);
        lua_pushboolean(L, v ? 1 : 0);
        lua_rawset(L, -3);
    };
    // The length is counted in bytes after the conversion to UTF-8. A null QString becomes an
    // empty string, not nil, so its key still takes a place in the table.
    const auto text = [&](const char *key, const QString &v) {
        const QByteArray bytes = v.toUtf8();
        lua_pushstring(L, key);
        lua_pushlstring(L, bytes.constData(), size_t(bytes.size()));
        lua_rawset(L, -3);
    };
    // Where keys collide, the order `pairs` walks depends on table size and insertion order, so
    // both matter here. The 48 keys stored below fit in the 56 asked for, and no rehash reorders
    // them.
    lua_createtable(L, 0, 56);
    number("operation", 1);
    text("name", u.scriptName);
    text("group", u.scriptGroup);
    number("id", index);
    number("team", u.team);
    number("unit", u.type);
    const std::pair<const char *, float> floats[] = {
        {"x", u.x},
        {"y", u.y},
        {"z", u.z},
        {"a", u.a},
        {"b", u.b},
        {"c", u.c},
        {"sx", u.sx},
        {"sy", u.sy},
        {"sz", u.sz},
        {"sa", u.sa},
        {"sb", u.sb},
        {"speed", u.speed},
        {"strafespeed", u.strafespeed},
        {"turnspeed", u.turnspeed},
        {"draft", u.draft},
        {"roll", u.roll},
        {"turbo", u.turbo},
        {"damage", u.damage},
        {"weariness", u.weariness},
        {"exp", u.exp},
        {"durability", u.durability},
    };
    // Widening a float to double is exact, so 0.1f reaches Lua with its float error intact and can
    // be compared bit for bit.
    for (const auto &[key, v] : floats)
        number(key, double(v));
    const std::pair<const char *, bool> controls[] = {{"lt", u.lt}, {"rt", u.rt}, {"up", u.up}, {"dn", u.dn},
                                                      {"fd", u.fd}, {"bk", u.bk}, {"sl", u.sl}, {"sr", u.sr}};
    for (const auto &[key, v] : controls)
        boolean(key, v);
    number("target", u.target);
    boolean("ai", u.ai);
    number("pilot", u.pilot);
    number("captain", u.captain);
    boolean("alwaysshow", u.alwaysshow);
    number("mass", double(def->mass));
    // These three come from drivenVelocity, apart from the raw sx, sy and sz stored above.
    const CVec3 driven = drivenVelocity(u);
    number("speedx", double(driven.x));
    number("speedy", double(driven.y));
    number("speedz", double(driven.z));
    number("asteroid", 1.0);
    number("gap", 0.0);
    lua_pushstring(L, "waypoint");
    // Lua's array part starts at 1, so entry 0 goes to the hash part beside "size": two hash slots
    // and routeLength - 1 array slots. The max keeps an empty route from asking for -1.
    lua_createtable(L, std::max(u.routeLength - 1, 0), 2);
    for (int k = 0; k < u.routeLength; ++k) {
        lua_pushnumber(L, u.route[size_t(k)]);
        lua_rawseti(L, -2, k);
    }
    // The count includes the closing -1: the route 1, 4, -1 has size 3.
    number("size", u.routeLength);
    lua_rawset(L, -3);
    lua_pushstring(L, "bulletcount");
    // Slots are numbered from 0 here too, but there is no "size", so one hash slot is enough.
    lua_createtable(L, Unit::kPlugSlots - 1, 1);
    for (int s = 0; s < Unit::kPlugSlots; ++s) {
        lua_pushnumber(L, u.plugs[size_t(s)].mounted() ? u.plugs[size_t(s)].bullets : 0);
        lua_rawseti(L, -2, s);
    }
    lua_rawset(L, -3);
}

std::string describe(lua_State *L, int index)
{
    // Numbers are read with lua_tonumber because lua_tostring would turn a number key into a
    // string in place and upset lua_next. Six decimals are printed, so two numbers that differ
    // slightly may look alike in a message.
    switch (lua_type(L, index)) {
    case LUA_TNUMBER: return std::to_string(lua_tonumber(L, index));
    case LUA_TBOOLEAN: return lua_toboolean(L, index) ? "true" : "false";
    case LUA_TSTRING: return '"' + std::string(lua_tostring(L, index)) + '"';
    default: return lua_typename(L, lua_type(L, index));
    }
}

// Walks the two tables at `a` and `b` side by side as `pairs` would, nested tables included:
// the same keys in the same order with the same values. Returns the first difference.
std::string differenceOf(lua_State *L, int a, int b, const std::string &path)
{
    // A nil key starts each walk. `a` and `b` must be absolute stack indices, since the pushes
    // here would shift relative ones.
    lua_pushnil(L);
    lua_pushnil(L);
    const int keyA = lua_gettop(L) - 1, keyB = lua_gettop(L);
    for (int step = 0;; ++step) {
        // lua_next pops the key it is given, so it gets a copy and keyA keeps its slot. At the end
        // of a table it pushes nothing, which is why the fixed offsets are used only after both
        // walks have gone on.
        lua_pushvalue(L, keyA);
        const bool moreA = lua_next(L, a) != 0;
        lua_pushvalue(L, keyB);
        const bool moreB = lua_next(L, b) != 0;
        if (!moreA || !moreB) {
            lua_settop(L, keyA - 1);
            return moreA == moreB ? std::string()
                                  : path + ": one table has more entries after step " + std::to_string(step);
        }
        // Stack: keyA keyB [kA vA] [kB vB].
        const int kA = keyA + 2, vA = keyA + 3, kB = keyA + 4, vB = keyA + 5;
        const std::string where = path + "." + describe(L, kA);
        if (!lua_rawequal(L, kA, kB))
            return where + ": walked before " + describe(L, kB) + " at step " + std::to_string(step);
        if (lua_type(L, vA) != lua_type(L, vB))
            return where + ": " + describe(L, vA) + " against " + describe(L, vB);
        if (lua_type(L, vA) == LUA_TTABLE) {
            // Equal inner tables leave the stack as it was, so this walk can go on. After a
            // difference the leftovers stay for the test's lua_settop to clear.
            const std::string inner = differenceOf(L, vA, vB, where);
            if (!inner.empty())
                return inner;
        } else if (!lua_rawequal(L, vA, vB)) {
            return where + ": " + describe(L, vA) + " against " + describe(L, vB);
        }
        // The order follows the stack: drop vB, move kB into its slot, then the same for vA and
        // kA. Only the two keys remain for the next step.
        lua_pop(L, 1);
        lua_replace(L, keyB);
        lua_pop(L, 1);
        lua_replace(L, keyA);
    }
}

struct RecordFixture {
    RecordingLog log;
    // Built with `log`, so it has to be declared after it: members are initialised in declaration
    // order.
    AttributeRepository defs{log, defaultMod()};
    Battle battle{3};
    LuaSandbox lua;

    RecordFixture()
    {
        // Googletest's ASSERT macros cannot be used in a constructor, so a failed read is recorded
        // and the test runs on.
        EXPECT_TRUE(defs.readUnits());
        EXPECT_TRUE(defs.readPlugs());
        EXPECT_TRUE(defs.readPilots());
        EXPECT_TRUE(defs.readBullets());
        battle.definitions = &defs;
        for (int t = 0; t < 2; ++t) {
            battle.teams[size_t(t)].exists = true;
            battle.teams[size_t(t)].allowAll();
        }
        lua.openLibraries();
    }
};

} // namespace

TEST(UnitRecord, TheBuiltRecordHoldsWhatAFieldByFieldRecordHoldsInTheSameOrder)
{
    RecordFixture f;
    lua_State *L = f.lua.state();
    const int plain = f.battle.createUnit(kFighter, 0, 10.0f, 20.0f, 3.0f, 45.0f);
    const int leader = f.battle.createUnit(kFighter, 1, -5.0f, 7.5f, 0.0f, 0.0f);
    ASSERT_GE(plain, 0);
    ASSERT_GE(leader, 0);
    Unit &u = f.battle.units[size_t(plain)];
    ASSERT_TRUE(u.plugs[0].mounted() && u.plugs[1].mounted()) << "the fighter's plugs";
    struct Case {
        const char *what;
        QString name, group;
        int routeLength;
    };
    // The lengths cover an empty list, one with entry 0 alone, one that uses the array part, and
    // the longest possible.
    const Case cases[] = {
        {"no name, no route", {}, {}, 0},
        {"a name of more than one byte a character, one way-point", QStringLiteral("飞行员 one"), {}, 1},
        {"a group and a route", QStringLiteral("leader"), QStringLiteral("wing"), 3},
        {"a full route", {}, QStringLiteral("wing"), Unit::kRouteCapacity},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        u.scriptName = c.name;
        u.scriptGroup = c.group;
        u.routeLength = c.routeLength;
        // The last entry is -1 and the others are 3k + 1, so length 3 gives 1, 4, -1 and length 1
        // just -1.
        for (int k = 0; k < c.routeLength; ++k)
            u.route[size_t(k)] = k == c.routeLength - 1 ? -1 : 3 * k + 1;
        u.sx = 0.25f;
        u.sb = -1.5f;
        u.speed = 2.0f;
        u.strafespeed = -0.5f;
        u.turnspeed = 1.0e-3f;
        u.lt = u.fd = u.sr = true;
        u.ai = true;
        // False in the first two cases and true in the last two, so both values get compared.
        u.alwaysshow = c.routeLength > 1;
        u.target = leader;
        u.captain = leader;
        u.pilot = 0;
        u.exp = 12.5f;
        u.weariness = 0.1f;
        u.damage = 3.0f;
        u.plugs[1].bullets = 17 + c.routeLength;
        u.plugs[5].plug = -1;
        u.plugs[5].bullets = 99; // an empty slot shows 0 whatever it still counts

        // The reference goes first, so a message of the form "x against y" names the expected
        // value before the built one.
        pushReferenceRecord(L, f.battle, plain);
        pushUnitRecord(L, f.battle, nullptr, plain);
        EXPECT_EQ(differenceOf(L, lua_gettop(L) - 1, lua_gettop(L), "record"), "");
        lua_settop(L, 0);
    }
}

TEST(UnitRecord, EveryRecordIsATableOfItsOwnAndTheBuilderIsNoGlobal)
{
    RecordFixture f;
    lua_State *L = f.lua.state();
    const int index = f.battle.createUnit(kFighter, 0, 1.0f, 2.0f, 0.0f, 0.0f);
    ASSERT_GE(index, 0);
    f.battle.units[size_t(index)].routeLength = 1;
    {
        // The scope ends the life of `keys` before the records are addressed: they then move down
        // from 2 and 3 to 1 and 2.
        const ScriptKeys keys(L);
        pushUnitRecord(L, keys, f.battle, nullptr, index);
        pushUnitRecord(L, keys, f.battle, nullptr, index);
        ASSERT_EQ(lua_gettop(L), 3) << "the keys and two records";
    }
    ASSERT_EQ(lua_gettop(L), 2) << "the keys' slot is gone again";
    EXPECT_FALSE(lua_rawequal(L, 1, 2));
    for (const char *list : {"waypoint", "bulletcount"}) {
        lua_getfield(L, 1, list);
        lua_getfield(L, 2, list);
        EXPECT_EQ(lua_type(L, -1), LUA_TTABLE) << list;
        EXPECT_FALSE(lua_rawequal(L, -1, -2)) << list;
        lua_pop(L, 2);
    }
    // Only what the libraries put there: the builder lives beside the keys in the registry.
    int functions = 0;
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        // The key's type is tested before lua_tostring touches it, which would convert a number
        // key in place and break the walk.
        if (lua_type(L, -1) == LUA_TFUNCTION && lua_type(L, -2) == LUA_TSTRING) {
            const std::string name = lua_tostring(L, -2);
            // lua_tocfunction gives null for a function written in Lua, which is how a leaked
            // builder would show.
            EXPECT_EQ(lua_tocfunction(L, -1) != nullptr, true) << name << " is a Lua function among the globals";
            ++functions;
        }
        lua_pop(L, 1);
    }
    // Without this an empty walk would pass unnoticed.
    EXPECT_GT(functions, 0);
}
