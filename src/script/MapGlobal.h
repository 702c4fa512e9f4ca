#pragma once

struct lua_State;
class GameMap;

// The deepest the game's exports nest: a list, a record, its sub-table, a key and a value,
// with room for the commands' look-ups.
constexpr int kScriptStackNeeded = 16;

// The global `map` both hosts get while their runtime is 0: the terrain's `width` and `height`
// in cells and its `waypoint` list ({x, y, radius} from 0, with `size`). Zeros without a map.
void exportMapGlobal(lua_State *L, const GameMap *map);
