#include "script/UnitRecord.h"

#include "data/AttributeRepository.h"
#include "script/LuaFields.h"
#include "script/ScriptKeys.h"
#include "sim/Battle.h"
#include "sim/MotionConstants.h"
#include "world/map/GameMap.h"

#include <algorithm>
#include <climits>
#include <iterator>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

// The map's asteroid and gap channels under a point; 1 and 0 outside the map.
void terrainUnder(const GameMap *map, float x, float y, float *asteroid, float *gap)
{
    *asteroid = 1.0f;
    *gap = 0.0f;
    // The far edges count as outside: with 100 columns of size 40, x = 3999 is looked up and x =
    // 4000 keeps the defaults.
    if (!map || x < 0.0f || y < 0.0f || x >= float(map->columns) * map->cellSize
        || y >= float(map->rows) * map->cellSize)
        return;
    // The lookup can still come back empty, and then the defaults set above stand.
    if (const auto cell = map->cellUnder(x, y)) {
        *asteroid = (*cell)[0];
        *gap = (*cell)[1];
    }
}

struct FloatField {
    ScriptKey name;
    float Unit::*field;
};

// The plain float fields, exported and written back alike.
constexpr FloatField kFloats[] = {
    {ScriptKey::x, &Unit::x},
    {ScriptKey::y, &Unit::y},
    {ScriptKey::z, &Unit::z},
    {ScriptKey::a, &Unit::a},
    {ScriptKey::b, &Unit::b},
    {ScriptKey::c, &Unit::c},
    {ScriptKey::sx, &Unit::sx},
    {ScriptKey::sy, &Unit::sy},
    {ScriptKey::sz, &Unit::sz},
    {ScriptKey::sa, &Unit::sa},
    {ScriptKey::sb, &Unit::sb},
    {ScriptKey::speed, &Unit::speed},
    {ScriptKey::strafespeed, &Unit::strafespeed},
    {ScriptKey::turnspeed, &Unit::turnspeed},
    {ScriptKey::draft, &Unit::draft},
    {ScriptKey::roll, &Unit::roll},
    {ScriptKey::turbo, &Unit::turbo},
    {ScriptKey::damage, &Unit::damage},
    {ScriptKey::weariness, &Unit::weariness},
    {ScriptKey::exp, &Unit::exp},
};

struct BoolField {
    ScriptKey name;
    bool Unit::*field;
};

constexpr BoolField kControls[] = {
    {ScriptKey::lt, &Unit::lt}, {ScriptKey::rt, &Unit::rt}, {ScriptKey::up, &Unit::up}, {ScriptKey::dn, &Unit::dn},
    {ScriptKey::fd, &Unit::fd}, {ScriptKey::bk, &Unit::bk}, {ScriptKey::sl, &Unit::sl}, {ScriptKey::sr, &Unit::sr},
};

// A unit index a field may name: −1 for none or an active unit.
bool unitOrNone(const Battle &battle, int index)
{
    // battle.unit gives null for negative, too large and inactive indices alike, so only −1 needs
    // a test of its own.
    return index == -1 || battle.unit(index);
}

} // namespace

namespace {

// The record is made by a Lua function whose body is one table constructor: the table comes
// sized, and each field is set by the virtual machine under a constant key, instead of three
// calls into the C interface per field. The fields are set in the same order, into a table of
// the same size, as one field at a time would: the record's layout, and so the order `pairs`
// walks it in, is what it always was. The route is made before the call and comes in as an
// argument.
constexpr char kBuilderSource[] = R"lua(
return function(name, group, id, team, unit, x, y, z, a, b, c, sx, sy, sz, sa, sb, speed, strafespeed, turnspeed,
                draft, roll, turbo, damage, weariness, exp, durability, lt, rt, up, dn, fd, bk, sl, sr, target, ai,
                pilot, captain, alwaysshow, mass, speedx, speedy, speedz, asteroid, gap, waypoint,
                p0, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11)
    return { operation = 1, name = name or "", group = group or "", id = id, team = team, unit = unit,
             x = x, y = y, z = z, a = a, b = b, c = c, sx = sx, sy = sy, sz = sz, sa = sa, sb = sb,
             speed = speed, strafespeed = strafespeed, turnspeed = turnspeed, draft = draft, roll = roll,
             turbo = turbo, damage = damage, weariness = weariness, exp = exp, durability = durability,
             lt = lt, rt = rt, up = up, dn = dn, fd = fd, bk = bk, sl = sl, sr = sr,
             target = target, ai = ai, pilot = pilot, captain = captain, alwaysshow = alwaysshow, mass = mass,
             speedx = speedx, speedy = speedy, speedz = speedz, asteroid = asteroid, gap = gap,
             waypoint = waypoint, bulletcount = { [0] = p0, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11 } }
end
)lua";

constexpr int kBuilderArguments = 46 + Unit::kPlugSlots;
static_assert(Unit::kPlugSlots == 12, "the builder's bulletcount list names twelve slots");
static_assert(std::size(kFloats) == 20, "the builder names the float fields one by one");
static_assert(std::size(kControls) == 8, "the builder names the control bits one by one");

constexpr int kBuilderEntry = ScriptKeys::kRecordBuilderEntry;

// The builder, compiled once per state and kept beside the keys, where no script reaches it.
void pushBuilder(lua_State *L, const ScriptKeys &keys)
{
    lua_rawgeti(L, keys.index(), kBuilderEntry);
    if (lua_type(L, -1) == LUA_TFUNCTION)
        return;
    lua_pop(L, 1);
    // Our own text: only a failed allocation can stop it, which is fatal outside a call as
    // every other allocation of the game's exports is.
    if (luaL_loadbuffer(L, kBuilderSource, sizeof kBuilderSource - 1, "=unit record") != 0)
        lua_error(L);
    lua_call(L, 0, 1);
    lua_pushvalue(L, -1);
    lua_rawseti(L, keys.index(), kBuilderEntry);
}

// A name or group: nil stands for the empty text, which the builder puts in.
void pushText(lua_State *L, const QString &value)
{
    if (value.isEmpty()) {
        lua_pushnil(L);
        return;
    }
    const QByteArray bytes = value.toUtf8();
    lua_pushlstring(L, bytes.constData(), size_t(bytes.size()));
}

} // namespace

void pushUnitRecord(lua_State *L, const Battle &battle, const GameMap *map, int index)
{
    const ScriptKeys keys(L);
    pushUnitRecord(L, keys, battle, map, index);
}

void pushUnitRecord(lua_State *L, const ScriptKeys &keys, const Battle &battle, const GameMap *map, int index)
{
    const Unit &u = battle.units[size_t(index)];
    const UnitDefinition *def = battle.definitions ? battle.definitions->unit(u.type) : nullptr;
    lua_checkstack(L, kBuilderArguments + 4);
    pushBuilder(L, keys);
    pushText(L, u.scriptName);
    pushText(L, u.scriptGroup);
    lua_pushnumber(L, index);
    lua_pushnumber(L, u.team);
    lua_pushnumber(L, u.type);
    for (const FloatField &f : kFloats)
        lua_pushnumber(L, double(u.*f.field));
    lua_pushnumber(L, double(u.durability));
    for (const BoolField &f : kControls)
        lua_pushboolean(L, u.*f.field ? 1 : 0);
    lua_pushnumber(L, u.target);
    lua_pushboolean(L, u.ai ? 1 : 0);
    lua_pushnumber(L, u.pilot);
    lua_pushnumber(L, u.captain);
    lua_pushboolean(L, u.alwaysshow ? 1 : 0);
    lua_pushnumber(L, def ? double(def->mass) : 1.0);
    const CVec3 driven = drivenVelocity(u);
    lua_pushnumber(L, double(driven.x));
    lua_pushnumber(L, double(driven.y));
    lua_pushnumber(L, double(driven.z));
    float asteroid = 1.0f, gap = 0.0f;
    terrainUnder(map, u.x, u.y, &asteroid, &gap);
    lua_pushnumber(L, double(asteroid));
    lua_pushnumber(L, double(gap));
    // The route: way-point indices, -1 for home. The list counts from 0, and entry 0 lies in
    // the table's hash part: room is made for it (and for "size") up front, so that filling
    // the list never rebuilds it.
    const int routeLength = std::clamp(u.routeLength, 0, Unit::kRouteCapacity);
    lua_createtable(L, std::max(routeLength - 1, 0), 2);
    for (int k = 0; k < routeLength; ++k) {
        lua_pushnumber(L, u.route[size_t(k)]);
        lua_rawseti(L, -2, k);
    }
    keys.push(ScriptKey::size);
    lua_pushnumber(L, routeLength);
    lua_rawset(L, -3);
    for (int s = 0; s < Unit::kPlugSlots; ++s) {
        const PlugInstance &p = u.plugs[size_t(s)];
        lua_pushnumber(L, p.mounted() ? p.bullets : 0);
    }
    lua_call(L, kBuilderArguments, 1);
}

void readUnitRecord(lua_State *L, int record, Battle &battle, int index, const UnitFieldAccess &access)
{
    record = absoluteIndex(L, record);
    const ScriptKeys keys(L);
    readUnitRecord(L, keys, record, battle, index, access);
}

void readUnitRecord(lua_State *L, const ScriptKeys &keys, int record, Battle &battle, int index,
                    const UnitFieldAccess &access)
{
    Unit *unit = battle.unit(index);
    if (!unit)
        return;
    Unit &u = *unit;
    record = absoluteIndex(L, record);
    const UnitDefinition *def = battle.definitions ? battle.definitions->unit(u.type) : nullptr;

    if (const auto team = readInt(L, record, keys[ScriptKey::team]); team && *team >= 0 && *team < Battle::kTeams)
        u.team = *team;
    for (const FloatField &f : kFloats)
        takeFloat(L, record, keys[f.name], u.*f.field);
    if (const auto v = readFloat(L, record, keys[ScriptKey::durability]))
        u.durability = def ? std::min(*v, def->durability) : *v;
    for (const BoolField &f : kControls)
        takeBool(L, record, keys[f.name], u.*f.field);
    if (const auto v = readText(L, record, keys[ScriptKey::name], kMaxScriptNameBytes))
        u.scriptName = *v;
    if (const auto v = readText(L, record, keys[ScriptKey::group], kMaxScriptNameBytes))
        u.scriptGroup = *v;
    if (const auto v = readInt(L, record, keys[ScriptKey::target]); v && unitOrNone(battle, *v))
        u.target = *v;
    if (const auto v = readBool(L, record, keys[ScriptKey::ai]))
        u.ai = *v;
    if (const auto v = readInt(L, record, keys[ScriptKey::pilot]);
        v && (*v == -1 || (battle.definitions && battle.definitions->pilot(*v))))
        u.pilot = *v;
    if (access.captain)
        if (const auto v = readInt(L, record, keys[ScriptKey::captain]); v && *v != index && unitOrNone(battle, *v))
            u.captain = *v;
    if (access.alwaysshow)
        if (const auto v = readBool(L, record, keys[ScriptKey::alwaysshow]))
            u.alwaysshow = *v;

    pushField(L, record, keys[ScriptKey::bulletcount]);
    if (lua_type(L, -1) == LUA_TTABLE && battle.definitions) {
        for (int s = 0; s < Unit::kPlugSlots; ++s) {
            PlugInstance &p = u.plugs[size_t(s)];
            const PlugDefinition *plug = p.mounted() ? battle.definitions->plug(p.plug) : nullptr;
            pushEntry(L, -1, s);
            const auto count = numberOnTop(L);
            lua_pop(L, 1);
            if (plug && count)
                p.bullets = int(std::clamp(*count, 0.0, std::min(double(plug->maxbulletcount), double(INT_MAX))));
        }
    }
    lua_pop(L, 1);
}
