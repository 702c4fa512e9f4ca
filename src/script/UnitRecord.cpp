/*
 * Carries one unit between its slot in the battle and the Lua table that scripts work on. The push
 * side builds a fresh table, including values a script can only read, such as mass, driven
 * velocity and the terrain channels. The read side takes back a smaller set and tests each field
 * by itself, so one bad value does not stop the others. The two lists of member pointers serve
 * both directions: an entry added there is exported and becomes writable by scripts at once.
 */
#include "script/UnitRecord.h"

#include "data/AttributeRepository.h"
#include "script/LuaFields.h"
#include "sim/Battle.h"
#include "sim/MotionConstants.h"
#include "world/map/GameMap.h"

#include <algorithm>
#include <climits>

extern "C" {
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

// Ties a script key to a member pointer, so one loop can handle all fields of the type.
struct FloatField {
    const char *name;
    float Unit::*field;
};

// The plain float fields, exported and written back alike.
constexpr FloatField kFloats[] = {
    {"x", &Unit::x},
    {"y", &Unit::y},
    {"z", &Unit::z},
    {"a", &Unit::a},
    {"b", &Unit::b},
    {"c", &Unit::c},
    {"sx", &Unit::sx},
    {"sy", &Unit::sy},
    {"sz", &Unit::sz},
    {"sa", &Unit::sa},
    {"sb", &Unit::sb},
    {"speed", &Unit::speed},
    {"strafespeed", &Unit::strafespeed},
    {"turnspeed", &Unit::turnspeed},
    {"draft", &Unit::draft},
    {"roll", &Unit::roll},
    {"turbo", &Unit::turbo},
    {"damage", &Unit::damage},
    {"weariness", &Unit::weariness},
    {"exp", &Unit::exp},
};

struct BoolField {
    const char *name;
    bool Unit::*field;
};

constexpr BoolField kControls[] = {
    {"lt", &Unit::lt}, {"rt", &Unit::rt}, {"up", &Unit::up}, {"dn", &Unit::dn},
    {"fd", &Unit::fd}, {"bk", &Unit::bk}, {"sl", &Unit::sl}, {"sr", &Unit::sr},
};

// A unit index a field may name: −1 for none or an active unit.
bool unitOrNone(const Battle &battle, int index)
{
    // battle.unit gives null for negative, too large and inactive indices alike, so only −1 needs
    // a test of its own.
    return index == -1 || battle.unit(index);
}

} // namespace

void pushUnitRecord(lua_State *L, const Battle &battle, const GameMap *map, int index)
{
    // Reads the slot directly without an active test, so the caller must pass a valid index.
    const Unit &u = battle.units[size_t(index)];
    const UnitDefinition *def = battle.definitions ? battle.definitions->unit(u.type) : nullptr;
    // The 56 only preallocates room for the named fields; Lua tables grow past such a hint by
    // themselves.
    lua_createtable(L, 0, 56);
    // Kept as an absolute index, because the nested tables pushed further down would make −1 mean
    // something else.
    const int t = lua_gettop(L);
    writeNumber(L, t, "operation", 1);
    writeText(L, t, "name", u.scriptName);
    writeText(L, t, "group", u.scriptGroup);
    writeNumber(L, t, "id", index);
    writeNumber(L, t, "team", u.team);
    writeNumber(L, t, "unit", u.type);
    for (const FloatField &f : kFloats)
        writeNumber(L, t, f.name, double(u.*f.field));
    // Kept out of kFloats because the way back has to cap it.
    writeNumber(L, t, "durability", double(u.durability));
    for (const BoolField &f : kControls)
        writeBool(L, t, f.name, u.*f.field);
    writeNumber(L, t, "target", u.target);
    writeBool(L, t, "ai", u.ai);
    writeNumber(L, t, "pilot", u.pilot);
    writeNumber(L, t, "captain", u.captain);
    writeBool(L, t, "alwaysshow", u.alwaysshow);
    // Mass belongs to the definition, not the unit; 1 stands in when there is no definition.
    writeNumber(L, t, "mass", def ? double(def->mass) : 1.0);
    const CVec3 driven = drivenVelocity(u);
    writeNumber(L, t, "speedx", double(driven.x));
    writeNumber(L, t, "speedy", double(driven.y));
    writeNumber(L, t, "speedz", double(driven.z));
    float asteroid = 1.0f, gap = 0.0f;
    terrainUnder(map, u.x, u.y, &asteroid, &gap);
    writeNumber(L, t, "asteroid", double(asteroid));
    writeNumber(L, t, "gap", double(gap));
    // The route: way-point indices, −1 for home.
    const int routeLength = std::clamp(u.routeLength, 0, Unit::kRouteCapacity);
    // The single hash slot is for "size", which carries the clamped length and so matches the
    // entries written.
    lua_createtable(L, routeLength, 1);
    for (int k = 0; k < routeLength; ++k)
        writeNumberAt(L, -1, k, u.route[size_t(k)]);
    writeNumber(L, -1, "size", routeLength);
    popIntoField(L, t, "waypoint");
    lua_createtable(L, Unit::kPlugSlots, 0);
    for (int s = 0; s < Unit::kPlugSlots; ++s) {
        const PlugInstance &p = u.plugs[size_t(s)];
        // An empty slot is written as 0, not skipped, so an entry's position still tells its plug
        // slot.
        writeNumberAt(L, -1, s, p.mounted() ? p.bullets : 0);
    }
    popIntoField(L, t, "bulletcount");
}

void readUnitRecord(lua_State *L, int record, Battle &battle, int index, const UnitFieldAccess &access)
{
    Unit *unit = battle.unit(index);
    if (!unit)
        return;
    Unit &u = *unit;
    // Values are pushed while reading, so a relative index such as −1 would stop pointing at the
    // record.
    record = absoluteIndex(L, record);
    const UnitDefinition *def = battle.definitions ? battle.definitions->unit(u.type) : nullptr;

    if (const auto team = readInt(L, record, "team"); team && *team >= 0 && *team < Battle::kTeams)
        u.team = *team;
    for (const FloatField &f : kFloats)
        if (const auto v = readFloat(L, record, f.name))
            u.*f.field = *v;
    // With a defined durability of 500, a script's 800 is stored as 500 and its 300 as 300.
    if (const auto v = readFloat(L, record, "durability"))
        u.durability = def ? std::min(*v, def->durability) : *v;
    for (const BoolField &f : kControls)
        if (const auto v = readBool(L, record, f.name))
            u.*f.field = *v;
    if (const auto v = readText(L, record, "name", kMaxScriptNameBytes))
        u.scriptName = *v;
    if (const auto v = readText(L, record, "group", kMaxScriptNameBytes))
        u.scriptGroup = *v;
    if (const auto v = readInt(L, record, "target"); v && unitOrNone(battle, *v))
        u.target = *v;
    if (const auto v = readBool(L, record, "ai"))
        u.ai = *v;
    // Without definitions no pilot can be looked up, so only −1 is accepted.
    if (const auto v = readInt(L, record, "pilot");
        v && (*v == -1 || (battle.definitions && battle.definitions->pilot(*v))))
        u.pilot = *v;
    if (access.captain)
        if (const auto v = readInt(L, record, "captain"); v && *v != index && unitOrNone(battle, *v))
            u.captain = *v;
    if (access.alwaysshow)
        if (const auto v = readBool(L, record, "alwaysshow"))
            u.alwaysshow = *v;

    // Whatever this pushes, table or not, stays on the stack during the loop and is removed by the
    // last pop.
    pushField(L, record, "bulletcount");
    if (lua_type(L, -1) == LUA_TTABLE && battle.definitions) {
        for (int s = 0; s < Unit::kPlugSlots; ++s) {
            PlugInstance &p = u.plugs[size_t(s)];
            const PlugDefinition *plug = p.mounted() ? battle.definitions->plug(p.plug) : nullptr;
            // Pushed and popped for empty slots too, which keeps the table at −1 for the next
            // turn.
            pushEntry(L, -1, s);
            const auto count = numberOnTop(L);
            lua_pop(L, 1);
            // The clamp works on doubles before the conversion, since converting a double outside
            // int's range is undefined. With a maxbulletcount of 20, 35 becomes 20, −3 becomes 0
            // and 7.9 becomes 7.
            if (plug && count)
                p.bullets = int(std::clamp(*count, 0.0, std::min(double(plug->maxbulletcount), double(INT_MAX))));
        }
    }
    lua_pop(L, 1);
}
