/*
 * Turns the records a script left in `outbuffer` into calls on the battle, the hooks and the log.
 * forEachCommand walks the queue and passes each table's stack index to a callback, and
 * executeSkillCommands supplies the callback that picks an action by operation number. Most fields
 * a record lacks are replaced by zeros, so an incomplete record does not stop the turn.
 */
#include "script/ScriptCommands.h"

#include "data/AttributeRepository.h"
#include "script/LuaFields.h"
#include "script/ScriptHost.h"
#include "script/UnitRecord.h"
#include "sim/Battle.h"

#include <QtGlobal>

#include <algorithm>
#include <climits>

extern "C" {
#include <lua.h>
}

namespace {

// Scripts write these numbers into `operation`, so renumbering them breaks the scripts.
enum Operation {
    CreateUnit = 0,
    UpdateUnit = 1,
    SpawnEffect = 3,
    LogText = 11,
    SpawnBullet = 16,
};

CVec3 pointOf(lua_State *L, int record, const char *x, const char *y, const char *z)
{
    return {floatOr(L, record, x, 0.0f), floatOr(L, record, y, 0.0f), floatOr(L, record, z, 0.0f)};
}

void createUnit(lua_State *L, int record, Battle &battle, SkillArea &area)
{
    const int index = createUnitCommand(L, record, battle);
    // An index already listed is not added again, since a double entry would show the script one
    // unit twice in `createdunit`.
    if (index >= 0 && std::find(area.created.begin(), area.created.end(), index) == area.created.end())
        area.created.push_back(index);
}

void updateUnit(lua_State *L, int record, Battle &battle)
{
    const auto id = readInt(L, record, "id");
    // `id` has no default: a record without it, or naming a unit the battle lacks, changes
    // nothing.
    if (id && battle.unit(*id))
        readUnitRecord(L, record, battle, *id, UnitFieldAccess{false, false});
}

} // namespace

int createUnitCommand(lua_State *L, int record, Battle &battle)
{
    const int index =
        battle.createUnit(intOr(L, record, "unit", 0), intOr(L, record, "team", 0), floatOr(L, record, "x", 0.0f),
                          floatOr(L, record, "y", 0.0f), floatOr(L, record, "z", 0.0f), floatOr(L, record, "a", 0.0f));
    if (index < 0)
        return -1;
    readUnitRecord(L, record, battle, index, UnitFieldAccess{});
    Unit &u = battle.units[size_t(index)];
    // Home is copied from the unit after its record is read, so the place it ends up at counts.
    u.homeX = u.x;
    u.homeY = u.y;
    u.homeZ = u.z;
    return index;
}

void spawnEffectCommand(lua_State *L, int record, const ScriptHooks &hooks)
{
    const int effect = intOr(L, record, "effect", 0);
    // A missing `effect` counts as effect 0, while a number outside the capacity never reaches the
    // hook.
    if (effect < 0 || effect >= AttributeRepository::GraphicEffectCapacity || !hooks.spawnEffect)
        return;
    hooks.spawnEffect(effect, pointOf(L, record, "x", "y", "z"), pointOf(L, record, "dx", "dy", "dz"));
}

void spawnBulletCommand(lua_State *L, int record, const ScriptHooks &hooks)
{
    if (!hooks.spawnBullet)
        return;
    hooks.spawnBullet(intOr(L, record, "bullet", 0), intOr(L, record, "source", 0), intOr(L, record, "target", 0),
                      pointOf(L, record, "x", "y", "z"), floatOr(L, record, "a", 0.0f), floatOr(L, record, "b", 0.0f),
                      pointOf(L, record, "sx", "sy", "sz"), pointOf(L, record, "dx", "dy", "dz"));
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
    // Clamped as a double before the cast, because converting 1e12 straight to int is undefined. A
    // size of 1e9 gives 65536, −3 gives 0 and 2.7 gives 2.
    const int count = size ? int(std::clamp(*size, 0.0, double(kMaxCommandsPerTurn))) : 0;
    for (int i = 0; i < count; ++i) {
        pushEntry(L, buffer, i);
        const int record = lua_gettop(L);
        if (lua_type(L, record) == LUA_TTABLE)
            each(record, intOr(L, record, "operation", -1));
        // Drops the entry and whatever the callback left above it, so the stack does not grow with
        // the number of records. This needs `buffer` to be an absolute index.
        lua_settop(L, buffer);
    }
    lua_settop(L, buffer - 1);
}

void executeSkillCommands(lua_State *L, ScriptHost &host, SkillArea &area)
{
    if (!host.battle)
        return;
    forEachCommand(L, [&](int record, int operation) {
        switch (operation) {
        case CreateUnit: createUnit(L, record, *host.battle, area); break;
        case UpdateUnit: updateUnit(L, record, *host.battle); break;
        case SpawnEffect: spawnEffectCommand(L, record, host.hooks); break;
        case LogText:
            if (const auto text = readText(L, record, "text", INT_MAX))
                host.logMessage(*text);
            break;
        case SpawnBullet: spawnBulletCommand(L, record, host.hooks); break;
        default: break;
        }
    });
}
