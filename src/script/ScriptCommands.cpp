/*
 * Turns the records a Lua script queued in `outbuffer` into units of the battle, hook calls and
 * log lines. executeSkillCommands walks the buffer and picks a handler by `operation`;
 * forEachCommand makes the same walk but hands the tables to a callback. The create, effect and
 * bullet commands have two forms: the one without keys fixes the record's index, makes a
 * ScriptKeys and passes on to the one with keys.
 */
#include "script/ScriptCommands.h"

#include "data/AttributeRepository.h"
#include "script/LuaFields.h"
#include "script/ScriptHost.h"
#include "script/ScriptKeys.h"
#include "script/UnitRecord.h"
#include "sim/Battle.h"

#include <QtGlobal>

#include <algorithm>
#include <climits>

extern "C" {
#include <lua.h>
}

namespace {

// Scripts write these numbers into `operation`, so they must not be renumbered.
enum Operation {
    CreateUnit = 0,
    UpdateUnit = 1,
    SpawnEffect = 3,
    LogText = 11,
    SpawnBullet = 16,
};

// The three keys choose which triple is read, such as x, y, z or sx, sy, sz; a missing coordinate
// counts as 0.
CVec3 pointOf(lua_State *L, const ScriptKeys &keys, int record, ScriptKey x, ScriptKey y, ScriptKey z)
{
    return {floatOr(L, record, keys[x], 0.0f), floatOr(L, record, keys[y], 0.0f), floatOr(L, record, keys[z], 0.0f)};
}

void createUnit(lua_State *L, const ScriptKeys &keys, int record, Battle &battle, SkillArea &area)
{
    const int index = createUnitCommand(L, keys, record, battle);
    // A failed creation (−1) is not listed, and an index the area already holds is not added
    // twice.
    if (index >= 0 && std::find(area.created.begin(), area.created.end(), index) == area.created.end())
        area.created.push_back(index);
}

void updateUnit(lua_State *L, const ScriptKeys &keys, int record, Battle &battle)
{
    const auto id = readInt(L, record, keys[ScriptKey::id]);
    // `id` is tested first because an empty optional must not be dereferenced; a record without a
    // known unit changes nothing.
    if (id && battle.unit(*id))
        readUnitRecord(L, keys, record, battle, *id, UnitFieldAccess{false, false});
}

} // namespace

int createUnitCommand(lua_State *L, int record, Battle &battle)
{
    // Must come before the keys go on the stack: a relative index such as -1 would then no longer
    // point at the record.
    record = absoluteIndex(L, record);
    const ScriptKeys keys(L);
    return createUnitCommand(L, keys, record, battle);
}

int createUnitCommand(lua_State *L, const ScriptKeys &keys, int record, Battle &battle)
{
    const int index =
        battle.createUnit(intOr(L, record, keys[ScriptKey::unit], 0), intOr(L, record, keys[ScriptKey::team], 0),
                          floatOr(L, record, keys[ScriptKey::x], 0.0f), floatOr(L, record, keys[ScriptKey::y], 0.0f),
                          floatOr(L, record, keys[ScriptKey::z], 0.0f), floatOr(L, record, keys[ScriptKey::a], 0.0f));
    // Leaves before the index is used below, where −1 cast to size_t would lie far outside
    // `units`.
    if (index < 0)
        return -1;
    readUnitRecord(L, keys, record, battle, index, UnitFieldAccess{});
    Unit &u = battle.units[size_t(index)];
    // Home is set after the record's fields are read, so it follows any position they gave the
    // unit.
    u.homeX = u.x;
    u.homeY = u.y;
    u.homeZ = u.z;
    return index;
}

void spawnEffectCommand(lua_State *L, int record, const ScriptHooks &hooks)
{
    record = absoluteIndex(L, record);
    const ScriptKeys keys(L);
    spawnEffectCommand(L, keys, record, hooks);
}

void spawnEffectCommand(lua_State *L, const ScriptKeys &keys, int record, const ScriptHooks &hooks)
{
    const int effect = intOr(L, record, keys[ScriptKey::effect], 0);
    // An empty std::function throws when called, so the hook is tested along with the range.
    if (effect < 0 || effect >= AttributeRepository::GraphicEffectCapacity || !hooks.spawnEffect)
        return;
    hooks.spawnEffect(effect, pointOf(L, keys, record, ScriptKey::x, ScriptKey::y, ScriptKey::z),
                      pointOf(L, keys, record, ScriptKey::dx, ScriptKey::dy, ScriptKey::dz));
}

void spawnBulletCommand(lua_State *L, int record, const ScriptHooks &hooks)
{
    record = absoluteIndex(L, record);
    const ScriptKeys keys(L);
    spawnBulletCommand(L, keys, record, hooks);
}

void spawnBulletCommand(lua_State *L, const ScriptKeys &keys, int record, const ScriptHooks &hooks)
{
    if (!hooks.spawnBullet)
        return;
    // The s triple is the carried velocity and the d triple the direction; the returned bullet
    // index is not used.
    hooks.spawnBullet(intOr(L, record, keys[ScriptKey::bullet], 0), intOr(L, record, keys[ScriptKey::source], 0),
                      intOr(L, record, keys[ScriptKey::target], 0),
                      pointOf(L, keys, record, ScriptKey::x, ScriptKey::y, ScriptKey::z),
                      floatOr(L, record, keys[ScriptKey::a], 0.0f), floatOr(L, record, keys[ScriptKey::b], 0.0f),
                      pointOf(L, keys, record, ScriptKey::sx, ScriptKey::sy, ScriptKey::sz),
                      pointOf(L, keys, record, ScriptKey::dx, ScriptKey::dy, ScriptKey::dz));
}

void forEachCommand(lua_State *L, const std::function<void(int record, int operation)> &each)
{
    pushGlobal(L, "outbuffer");
    if (lua_type(L, -1) != LUA_TTABLE) {
        lua_pop(L, 1);
        return;
    }
    const int buffer = lua_gettop(L);
    const auto size = readNumber(L, buffer, "size");
    // Fixed before the loop, so a callback that changes `size` does not alter this walk. A size of
    // 2.7 gives records 0 and 1, -3 gives none.
    const int count = size ? int(std::clamp(*size, 0.0, double(kMaxCommandsPerTurn))) : 0;
    for (int i = 0; i < count; ++i) {
        pushEntry(L, buffer, i);
        const int record = lua_gettop(L);
        if (lua_type(L, record) == LUA_TTABLE)
            each(record, intOr(L, record, "operation", -1));
        // Drops the record and whatever the callback left above it, so the stack does not grow
        // with the number of records.
        lua_settop(L, buffer);
    }
    lua_settop(L, buffer - 1);
}

void executeSkillCommands(lua_State *L, ScriptHost &host, SkillArea &area)
{
    const ScriptKeys keys(L);
    executeSkillCommands(L, keys, host, area);
}

void executeSkillCommands(lua_State *L, const ScriptKeys &keys, ScriptHost &host, SkillArea &area)
{
    if (!host.battle)
        return;
    pushGlobal(L, keys[ScriptKey::outbuffer]);
    if (lua_type(L, -1) != LUA_TTABLE) {
        lua_pop(L, 1);
        return;
    }
    const int buffer = lua_gettop(L);
    const auto size = readNumber(L, buffer, keys[ScriptKey::size]);
    const int count = size ? int(std::clamp(*size, 0.0, double(kMaxCommandsPerTurn))) : 0;
    for (int i = 0; i < count; ++i) {
        // Raw access, so an `__index` metamethod cannot run script code outside the budgeted call.
        lua_rawgeti(L, buffer, i);
        const int record = lua_gettop(L);
        if (lua_type(L, record) == LUA_TTABLE) {
            // The fallback is −1 because 0 would make a unit from a record without an operation.
            // Records run in order, so an update can reach a unit created earlier in the buffer.
            switch (intOr(L, record, keys[ScriptKey::operation], -1)) {
            case CreateUnit: createUnit(L, keys, record, *host.battle, area); break;
            case UpdateUnit: updateUnit(L, keys, record, *host.battle); break;
            case SpawnEffect: spawnEffectCommand(L, keys, record, host.hooks); break;
            case LogText:
                if (const auto text = readText(L, record, keys[ScriptKey::text], INT_MAX))
                    host.logMessage(*text);
                break;
            case SpawnBullet: spawnBulletCommand(L, keys, record, host.hooks); break;
            default: break;
            }
        }
        lua_settop(L, buffer);
    }
    // Takes the buffer itself off too, leaving the caller's keys in place beneath it.
    lua_settop(L, buffer - 1);
}
