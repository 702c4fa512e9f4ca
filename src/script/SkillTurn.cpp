// The skill script's turns: its clock once per tick, and one call per skill area.
#include "script/ScriptHost.h"

#include "data/SkillDefinition.h"
#include "script/LuaFields.h"
#include "script/MapGlobal.h"
#include "script/ScriptCommands.h"
#include "script/ScriptKeys.h"
#include "script/UnitRecord.h"
#include "sim/Battle.h"
#include "world/map/GameMap.h"

#include <algorithm>

extern "C" {
#include <lua.h>
}

namespace {

void exportUnitOrNone(lua_State *L, const ScriptKeys &keys, const Battle &battle, const GameMap *map, ScriptKey name,
                      int index)
{
    keys.push(name);
    if (battle.unit(index))
        pushUnitRecord(L, keys, battle, map, index);
    else
        lua_pushnumber(L, -1);
    lua_rawset(L, LUA_GLOBALSINDEX);
}

void exportUnitList(lua_State *L, const ScriptKeys &keys, const Battle &battle, const GameMap *map, ScriptKey name,
                    const std::vector<int> &units)
{
    // The global's name lies below the list until the list is complete.
    keys.push(name);
    // Entry 0 and "size" lie in the hash part, the others in the array part (see pushUnitRecord).
    lua_createtable(L, std::max(int(units.size()) - 1, 0), 2);
    const int list = lua_gettop(L);
    int size = 0;
    for (int index : units)
        if (battle.unit(index)) {
            pushUnitRecord(L, keys, battle, map, index);
            lua_rawseti(L, list, size++);
        }
    writeNumber(L, list, keys[ScriptKey::size], size);
    lua_rawset(L, LUA_GLOBALSINDEX);
}

void exportPoint(lua_State *L, const CVec3 &p, LuaKey x, LuaKey y, LuaKey z)
{
    setGlobalNumber(L, x, double(p.x));
    setGlobalNumber(L, y, double(p.y));
    setGlobalNumber(L, z, double(p.z));
}

// The three globals are fetched first and looked at where they lie, with one pop for all.
void readPoint(lua_State *L, CVec3 &p, LuaKey x, LuaKey y, LuaKey z)
{
    const int base = lua_gettop(L);
    for (const LuaKey &key : {x, y, z}) {
        lua_rawgeti(L, key.table, key.entry);
        lua_rawget(L, LUA_GLOBALSINDEX);
    }
    takeFloatAt(L, base + 1, p.x);
    takeFloatAt(L, base + 2, p.y);
    takeFloatAt(L, base + 3, p.z);
    lua_settop(L, base);
}

// A fresh table each turn: a script may keep last turn's `data`.
void exportData(lua_State *L, const ScriptKeys &keys, const SkillArea &area)
{
    keys.push(ScriptKey::data);
    lua_createtable(L, SkillArea::kDataCount - 1, 1);
    const int table = lua_gettop(L);
    for (int i = 0; i < SkillArea::kDataCount; ++i) {
        lua_pushnumber(L, double(area.data[size_t(i)]));
        lua_rawseti(L, table, i);
    }
    lua_rawset(L, LUA_GLOBALSINDEX);
}

// The keys, the table and its numbers fit in the room made for the turn.
static_assert(SkillArea::kDataCount + 2 <= kScriptStackNeeded);

void readData(lua_State *L, const ScriptKeys &keys, SkillArea &area)
{
    pushGlobal(L, keys[ScriptKey::data]);
    const int table = lua_gettop(L);
    if (lua_type(L, table) == LUA_TTABLE) {
        for (int i = 0; i < SkillArea::kDataCount; ++i)
            lua_rawgeti(L, table, i);
        for (int i = 0; i < SkillArea::kDataCount; ++i)
            takeFloatAt(L, table + 1 + i, area.data[size_t(i)]);
    }
    lua_settop(L, table - 1);
}

} // namespace

void ScriptHost::updateRuntime(float dt)
{
    if (!state)
        return;
    lua_State *L = state->state();
    lua_settop(L, 0);
    state->makeRoomForHost();
    lua_checkstack(L, kScriptStackNeeded);
    // Tested before the clock advances, so the first tick exports the map; once a dt above 0 has
    // been added, later ticks skip it.
    if (runtime == 0.0)
        exportMapGlobal(L, map);
    setGlobalNumber(L, "elapsedtime", double(dt));
    runtime += double(dt);
}

void ScriptHost::pushSkillFunctionName(lua_State *L, const ScriptKeys &keys, const SkillArea &area)
{
    constexpr int kKeptSkills = 1024;
    const auto name = [&] {
        return area.definition ? area.definition->fname.toUtf8() : QByteArray::number(area.skill);
    };
    if (area.skill < 0 || area.skill >= kKeptSkills) {
        const QByteArray once = name();
        lua_pushlstring(L, once.constData(), size_t(once.size()));
        return;
    }
    if (skillFunctions.size() <= size_t(area.skill))
        skillFunctions.resize(size_t(area.skill) + 1);
    SkillFunction &f = skillFunctions[size_t(area.skill)];
    const bool named = area.definition != nullptr;
    if (!f.kept || f.named != named || (named && f.fname != area.definition->fname)) {
        f.kept = true;
        f.named = named;
        f.interned = false;
        f.fname = named ? area.definition->fname : QString();
        f.name = name();
    }
    // A state loaded since the name was kept has no entry yet: a name that is not there is
    // made again.
    const int entry = ScriptKeys::kFunctionNameEntries + area.skill;
    if (f.interned) {
        lua_rawgeti(L, keys.index(), entry);
        if (lua_type(L, -1) == LUA_TSTRING)
            return;
        lua_pop(L, 1);
    }
    lua_pushlstring(L, f.name.constData(), size_t(f.name.size()));
    lua_pushvalue(L, -1);
    lua_rawseti(L, keys.index(), entry);
    f.interned = true;
}

void ScriptHost::runSkill(SkillArea &area, const std::vector<int> &units)
{
    if (!state || !battle)
        return;
    // Units that are gone are forgotten by the area.
    if (!battle->unit(area.source))
        area.source = -1;
    if (!battle->unit(area.target))
        area.target = -1;
    std::erase_if(area.created, [this](int index) { return !battle->unit(index); });
    // A host that failed once is never called again; without a call the turn changes nothing.
    if (failed)
        return;

    lua_State *L = state->state();
    lua_settop(L, 0);
    state->makeRoomForHost();
    lua_checkstack(L, kScriptStackNeeded);
    // The keys stay at the bottom of the stack for the whole turn; the script's frame lies
    // above them and cannot reach them.
    const ScriptKeys keys(L);
    pushGlobal(L, keys[ScriptKey::outbuffer]);
    if (lua_type(L, keys.index() + 1) == LUA_TTABLE)
        writeNumber(L, keys.index() + 1, keys[ScriptKey::size], 0);
    lua_settop(L, keys.index());

    exportUnitOrNone(L, keys, *battle, map, ScriptKey::sourceunit, area.source);
    exportUnitOrNone(L, keys, *battle, map, ScriptKey::targetunit, area.target);
    exportUnitList(L, keys, *battle, map, ScriptKey::bingounit, units);
    exportUnitList(L, keys, *battle, map, ScriptKey::createdunit, area.created);
    exportPoint(L, area.sourcePoint, keys[ScriptKey::x], keys[ScriptKey::y], keys[ScriptKey::z]);
    exportPoint(L, area.targetPoint, keys[ScriptKey::x2], keys[ScriptKey::y2], keys[ScriptKey::z2]);
    setGlobalNumber(L, keys[ScriptKey::durability], double(area.time));
    exportData(L, keys, area);

    // The function is the one the skill's `fname` names (its number when the file names none).
    pushSkillFunctionName(L, keys, area);
    lua_rawget(L, LUA_GLOBALSINDEX);
    QString error;
    if (!state->call(0, 0, error)) {
        failed = true;
        lastError = error;
        logMessage(QStringLiteral("<font color=red>执行技能脚本时失败!</font>"));
    }
    lua_settop(L, keys.index());
    state->makeRoomForHost();

    readData(L, keys, area);
    readPoint(L, area.sourcePoint, keys[ScriptKey::x], keys[ScriptKey::y], keys[ScriptKey::z]);
    readPoint(L, area.targetPoint, keys[ScriptKey::x2], keys[ScriptKey::y2], keys[ScriptKey::z2]);

    executeSkillCommands(L, keys, *this, area);
    lua_settop(L, keys.index());
}
