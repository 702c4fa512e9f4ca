#pragma once

struct lua_State;
class ScriptHost;
struct SkillArea;

// At most this many records of `outbuffer` are carried out per turn: a `size` of a billion
// would otherwise hold the frame for as long as it takes to look at every empty index.
constexpr int kMaxCommandsPerTurn = 65536;

// Carries out the records 0 … size − 1 of the global `outbuffer` in index order, as the skill
// script's commands: 0 creates a unit (added to the area's created units), 1 updates the unit
// named by `id`, 3 spawns a graphic effect, 11 writes a text to the log and 16 spawns a bullet.
// Other operations, and entries that are not tables, are passed over.
void executeSkillCommands(lua_State *L, ScriptHost &host, SkillArea &area);
