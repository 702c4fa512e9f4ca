#pragma once

#include <functional>

class Battle;
struct lua_State;
class ScriptHost;
class ScriptKeys;
struct ScriptHooks;
struct SkillArea;

// At most this many records of `outbuffer` are carried out per turn: a `size` of a billion
// would otherwise hold the frame for as long as it takes to look at every empty index.
constexpr int kMaxCommandsPerTurn = 65536;

// Carries out the records 0 … size − 1 of the global `outbuffer` in index order, as the skill
// script's commands: 0 creates a unit (added to the area's created units), 1 updates the unit
// named by `id`, 3 spawns a graphic effect, 11 writes a text to the log and 16 spawns a bullet.
// Other operations, and entries that are not tables, are passed over.
void executeSkillCommands(lua_State *L, ScriptHost &host, SkillArea &area);
// The same with the keys already on the stack.
void executeSkillCommands(lua_State *L, const ScriptKeys &keys, ScriptHost &host, SkillArea &area);

// Calls `each` with the stack index of every record 0 … size − 1 of `outbuffer` that is a
// table, in index order, and its `operation` (−1 when it has none); the stack is put back
// after each.
void forEachCommand(lua_State *L, const std::function<void(int record, int operation)> &each);

// Operation 0 (a unit of the record's type, team and place, its other fields read as an
// update, at home where it stands): the new unit, or −1 when none could be made. The same in
// both hosts.
int createUnitCommand(lua_State *L, int record, Battle &battle);
int createUnitCommand(lua_State *L, const ScriptKeys &keys, int record, Battle &battle);
// Operation 3 (graphic effect) and operation 16 (bullet), the same in both hosts.
void spawnEffectCommand(lua_State *L, int record, const ScriptHooks &hooks);
void spawnEffectCommand(lua_State *L, const ScriptKeys &keys, int record, const ScriptHooks &hooks);
void spawnBulletCommand(lua_State *L, int record, const ScriptHooks &hooks);
void spawnBulletCommand(lua_State *L, const ScriptKeys &keys, int record, const ScriptHooks &hooks);

// Carries out `outbuffer` as the map script's commands: all 18 operations (MapCommands.cpp).
void executeMapCommands(lua_State *L, ScriptHost &host);
