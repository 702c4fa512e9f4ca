/*
 * Builds one nested table on the Lua stack, each inner table popped into the one beneath it, then
 * hands the whole to a global.
 */
#include "script/MapGlobal.h"

#include "script/LuaFields.h"
#include "world/map/GameMap.h"

extern "C" {
#include <lua.h>
}

void exportMapGlobal(lua_State *L, const GameMap *map)
{
    lua_createtable(L, 0, 3);
    writeNumber(L, -1, "width", map ? map->columns : 0);
    writeNumber(L, -1, "height", map ? map->rows : 0);
    const int count = map ? int(map->wayPoints.size()) : 0;
    lua_createtable(L, count, 1);
    for (int i = 0; i < count; ++i) {
        const WayPoint &w = map->wayPoints[size_t(i)];
        lua_createtable(L, 0, 3);
        writeNumber(L, -1, "x", double(w.x));
        writeNumber(L, -1, "y", double(w.y));
        writeNumber(L, -1, "radius", double(w.radius));
        // The list lies just under the record; three way points fill entries 0 to 2.
        popIntoEntry(L, -2, i);
    }
    writeNumber(L, -1, "size", count);
    popIntoField(L, -2, "waypoint");
    popIntoGlobal(L, "map");
}
