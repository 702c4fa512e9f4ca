#pragma once

struct lua_State;
class Battle;
class GameMap;

// The unit record that scripts see and send back (operation 1), shared by the map and the
// skill script hosts.

// Which of the writable unit fields a command may set: the skill host's update leaves a
// unit's leader and its always-shown flag alone.
struct UnitFieldAccess {
    bool captain = true;
    bool alwaysshow = true;
};

// Names and groups longer than this (bytes of UTF-8) are refused: a script could otherwise
// park its whole memory in every unit of the table.
constexpr int kMaxScriptNameBytes = 255;

class ScriptKeys;

// Pushes the record of unit `index`, which must be active: a fresh table each time, since
// scripts change the records they are given and send them back. `asteroid` and `gap` are the
// map's channels under the unit (1 and 0 outside the map or without one).
void pushUnitRecord(lua_State *L, const Battle &battle, const GameMap *map, int index);
// The same with the keys already on the stack.
void pushUnitRecord(lua_State *L, const ScriptKeys &keys, const Battle &battle, const GameMap *map, int index);

// Writes the writable fields of the record at stack index `record` into unit `index`. A field
// that is missing, of the wrong type or not finite leaves the unit's value. Values that no
// unit can hold change nothing either: a team outside 0–3, a pilot that is not defined, a
// target or leader that is not an active unit (−1 clears them), a leader that is the unit
// itself. `durability` is capped at the definition's, each `bulletcount` entry of a mounted
// plug is kept within 0 and the plug's `maxbulletcount`. `unit` is not written: the type is
// what the unit's definition is looked up by here, and its plugs sit on that type's slots.
void readUnitRecord(lua_State *L, int record, Battle &battle, int index, const UnitFieldAccess &access);
void readUnitRecord(lua_State *L, const ScriptKeys &keys, int record, Battle &battle, int index,
                    const UnitFieldAccess &access);
