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
    if (!map || x < 0.0f || y < 0.0f || x >= float(map->columns) * map->cellSize
        || y >= float(map->rows) * map->cellSize)
        return;
    if (const auto cell = map->cellUnder(x, y)) {
        *asteroid = (*cell)[0];
        *gap = (*cell)[1];
    }
}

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
    return index == -1 || battle.unit(index);
}

} // namespace

namespace {

// Every key of a unit record, in the order pushUnitRecord writes them.
template <class Visit>
void forEachRecordKey(Visit visit)
{
    for (const char *key : {"operation", "name", "group", "id", "team", "unit"})
        visit(key);
    for (const FloatField &f : kFloats)
        visit(f.name);
    visit("durability");
    for (const BoolField &f : kControls)
        visit(f.name);
    for (const char *key : {"target", "ai", "pilot", "captain", "alwaysshow", "mass", "speedx", "speedy", "speedz",
                            "asteroid", "gap", "size", "waypoint", "bulletcount"})
        visit(key);
}

// Writes a record's fields in the order of forEachRecordKey, each under its interned key.
class RecordWriter {
public:
    RecordWriter(lua_State *L, int keys, int table) : m_L(L), m_keys(keys), m_table(absoluteIndex(L, table)) {}

    // The value on the top of the stack into the table under the next key.
    void popInto()
    {
        lua_rawgeti(m_L, m_keys, ++m_next);
        lua_insert(m_L, -2);
        lua_rawset(m_L, m_table);
    }
    // Key first, then value: no shuffle of the stack for each of the record's fifty fields.
    void number(double value)
    {
        lua_rawgeti(m_L, m_keys, ++m_next);
        lua_pushnumber(m_L, value);
        lua_rawset(m_L, m_table);
    }
    // A number under the next key into another table, at absolute stack index `table`.
    void numberIn(int table, double value)
    {
        lua_rawgeti(m_L, m_keys, ++m_next);
        lua_pushnumber(m_L, value);
        lua_rawset(m_L, table);
    }
    void boolean(bool value)
    {
        lua_rawgeti(m_L, m_keys, ++m_next);
        lua_pushboolean(m_L, value ? 1 : 0);
        lua_rawset(m_L, m_table);
    }
    void text(const QString &value)
    {
        lua_rawgeti(m_L, m_keys, ++m_next);
        if (value.isEmpty()) {
            lua_pushlstring(m_L, "", 0);
        } else {
            const QByteArray bytes = value.toUtf8();
            lua_pushlstring(m_L, bytes.constData(), size_t(bytes.size()));
        }
        lua_rawset(m_L, m_table);
    }

private:
    lua_State *m_L;
    int m_keys;
    int m_table;
    int m_next = 0;
};

} // namespace

UnitRecordKeys::UnitRecordKeys(lua_State *L) : m_L(L)
{
    // Made once per state and kept in the registry: interning the fifty keys anew for every
    // record was most of the export's work.
    static const char kAnchor[] = "orvane.unitrecordkeys";
    lua_getfield(L, LUA_REGISTRYINDEX, kAnchor);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        int n = 0;
        forEachRecordKey([&](const char *key) {
            lua_pushstring(L, key);
            lua_rawseti(L, -2, ++n);
        });
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kAnchor);
    }
    m_index = lua_gettop(L);
}

UnitRecordKeys::~UnitRecordKeys()
{
    lua_remove(m_L, m_index);
}

void pushUnitRecord(lua_State *L, const Battle &battle, const GameMap *map, int index)
{
    const UnitRecordKeys keys(L);
    pushUnitRecord(L, keys, battle, map, index);
}

void pushUnitRecord(lua_State *L, const UnitRecordKeys &recordKeys, const Battle &battle, const GameMap *map, int index)
{
    const Unit &u = battle.units[size_t(index)];
    const UnitDefinition *def = battle.definitions ? battle.definitions->unit(u.type) : nullptr;
    lua_createtable(L, 0, 56);
    RecordWriter keys(L, recordKeys.index(), -1);
    keys.number(1);
    keys.text(u.scriptName);
    keys.text(u.scriptGroup);
    keys.number(index);
    keys.number(u.team);
    keys.number(u.type);
    for (const FloatField &f : kFloats)
        keys.number(double(u.*f.field));
    keys.number(double(u.durability));
    for (const BoolField &f : kControls)
        keys.boolean(u.*f.field);
    keys.number(u.target);
    keys.boolean(u.ai);
    keys.number(u.pilot);
    keys.number(u.captain);
    keys.boolean(u.alwaysshow);
    keys.number(def ? double(def->mass) : 1.0);
    const CVec3 driven = drivenVelocity(u);
    keys.number(double(driven.x));
    keys.number(double(driven.y));
    keys.number(double(driven.z));
    float asteroid = 1.0f, gap = 0.0f;
    terrainUnder(map, u.x, u.y, &asteroid, &gap);
    keys.number(double(asteroid));
    keys.number(double(gap));
    // The route: way-point indices, -1 for home.
    const int routeLength = std::clamp(u.routeLength, 0, Unit::kRouteCapacity);
    // The lists count from 0, and entry 0 lies in a table's hash part: room is made for it (and for
    // "size") up front, so that filling a list never rebuilds it.
    lua_createtable(L, std::max(routeLength - 1, 0), 2);
    for (int k = 0; k < routeLength; ++k)
        writeNumberAt(L, -1, k, u.route[size_t(k)]);
    keys.numberIn(lua_gettop(L), routeLength);
    keys.popInto();
    lua_createtable(L, Unit::kPlugSlots - 1, 1);
    for (int s = 0; s < Unit::kPlugSlots; ++s) {
        const PlugInstance &p = u.plugs[size_t(s)];
        writeNumberAt(L, -1, s, p.mounted() ? p.bullets : 0);
    }
    keys.popInto();
}

void readUnitRecord(lua_State *L, int record, Battle &battle, int index, const UnitFieldAccess &access)
{
    Unit *unit = battle.unit(index);
    if (!unit)
        return;
    Unit &u = *unit;
    record = absoluteIndex(L, record);
    const UnitDefinition *def = battle.definitions ? battle.definitions->unit(u.type) : nullptr;

    if (const auto team = readInt(L, record, "team"); team && *team >= 0 && *team < Battle::kTeams)
        u.team = *team;
    for (const FloatField &f : kFloats)
        if (const auto v = readFloat(L, record, f.name))
            u.*f.field = *v;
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
    if (const auto v = readInt(L, record, "pilot");
        v && (*v == -1 || (battle.definitions && battle.definitions->pilot(*v))))
        u.pilot = *v;
    if (access.captain)
        if (const auto v = readInt(L, record, "captain"); v && *v != index && unitOrNone(battle, *v))
            u.captain = *v;
    if (access.alwaysshow)
        if (const auto v = readBool(L, record, "alwaysshow"))
            u.alwaysshow = *v;

    pushField(L, record, "bulletcount");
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
