// The map script's commands: the 18 operations of `outbuffer`.
#include "script/ScriptCommands.h"

#include "data/AttributeRepository.h"
#include "script/InterfaceRecords.h"
#include "script/LuaFields.h"
#include "script/ScriptHost.h"
#include "script/ScriptTextures.h"
#include "script/UnitRecord.h"
#include "sim/Battle.h"
#include "sim/Route.h"
#include "ui/InterfaceManager.h"
#include "world/map/GameMap.h"

#include <climits>
#include <vector>

extern "C" {
#include <lua.h>
}

namespace {

// These numbers are what scripts put into a command's `operation` field, so existing values must
// keep their meaning.
enum Operation {
    CreateUnit = 0,
    UpdateUnit = 1,
    UpdateGroup = 2,
    SpawnEffect = 3,
    ExportPanel = 4,
    UpdatePanel = 5,
    UpdateWidget = 6,
    CreatePanel = 7,
    CreateWidget = 8,
    SetCamera = 9,
    MoveAsteroid = 10,
    LogText = 11,
    SetDestination = 12,
    SetRoute = 13,
    Control = 14,
    LoadTexture = 15,
    SpawnBullet = 16,
    PlayMusic = 17,
};

// Missing, of another type and too long all give nothing, so callers treat an overlong name like
// an absent one.
std::optional<QString> nameField(lua_State *L, int record, const char *key)
{
    return readText(L, record, key, kMaxScriptNameBytes);
}

// Acts on `player = true` alone; false or a missing field takes nothing away from the unit. The
// hook is optional.
void playerField(lua_State *L, int record, ScriptHost &host, int unit)
{
    if (readBool(L, record, "player").value_or(false) && host.mapHooks.makePlayer)
        host.mapHooks.makePlayer(unit);
}

void createUnit(lua_State *L, int record, ScriptHost &host)
{
    const int index = createUnitCommand(L, record, *host.battle);
    // A negative index means no unit was made, so there is none to hand to the player hook.
    if (index >= 0)
        playerField(L, record, host, index);
}

// The first active unit with that (non-empty) name, −1 when none.
int unitNamed(const Battle &battle, const QString &name)
{
    int found = -1;
    if (!name.isEmpty())
        battle.forEachUnit([&](int i, const Unit &u) {
            // The walk has no early exit, so the test on `found` is what keeps the first match
            // when several units share a name.
            if (found < 0 && u.scriptName == name)
                found = i;
        });
    return found;
}

// The record's `name` serves to find the unit. Without a match nothing happens; no unit is
// created.
void updateUnit(lua_State *L, int record, ScriptHost &host)
{
    const auto name = nameField(L, record, "name");
    const int index = name ? unitNamed(*host.battle, *name) : -1;
    if (index < 0)
        return;
    readUnitRecord(L, record, *host.battle, index, UnitFieldAccess{});
    playerField(L, record, host, index);
}

// The k-th unit of the group (in the active list's order) takes entry k; a group with more
// units than entries leaves the rest as they are.
void updateGroup(lua_State *L, int record, ScriptHost &host)
{
    const auto group = nameField(L, record, "group");
    if (!group || group->isEmpty())
        return;
    // Members are gathered before any entry is applied, so an entry that alters a unit cannot
    // change who belongs to this update.
    std::vector<int> members;
    host.battle->forEachUnit([&](int i, const Unit &u) {
        if (u.scriptGroup == *group)
            members.push_back(i);
    });
    for (size_t k = 0; k < members.size(); ++k) {
        pushEntry(L, record, int(k));
        // An entry that is not a table still uses up its place: with a table, false and a table,
        // the first and third units are updated and the second is left alone.
        if (lua_type(L, -1) == LUA_TTABLE)
            readUnitRecord(L, -1, *host.battle, members[k], UnitFieldAccess{});
        lua_pop(L, 1);
    }
}

// Units whose non-empty group equals `group` or whose non-empty name equals `unit`.
std::vector<int> addressedUnits(lua_State *L, int record, const Battle &battle)
{
    // A missing field becomes an empty string, which the tests below never match; otherwise it
    // would address all units without a name or group. A unit that matches both fields is listed
    // once.
    const QString group = nameField(L, record, "group").value_or(QString());
    const QString name = nameField(L, record, "unit").value_or(QString());
    std::vector<int> units;
    battle.forEachUnit([&](int i, const Unit &u) {
        if ((!group.isEmpty() && u.scriptGroup == group) || (!name.isEmpty() && u.scriptName == name))
            units.push_back(i);
    });
    return units;
}

void setDestinations(lua_State *L, int record, ScriptHost &host)
{
    // A missing coordinate counts as 0 and not as the unit's present position.
    const float x = floatOr(L, record, "x", 0.0f), y = floatOr(L, record, "y", 0.0f);
    for (int i : addressedUnits(L, record, *host.battle))
        setDestination(*host.battle, host.map, i, x, y);
}

// The listed way-points, then home at (x, y). Entries that name no way-point of the map are
// left out: a route must lead somewhere the units can find.
void setRoutes(lua_State *L, int record, ScriptHost &host)
{
    Battle &battle = *host.battle;
    const float x = floatOr(L, record, "x", 0.0f), y = floatOr(L, record, "y", 0.0f);
    // Without a map there are no way-points, so all listed entries are dropped.
    const int wayPoints = host.map ? int(host.map->wayPoints.size()) : 0;
    std::vector<int> route;
    // Separates a missing list from an empty one: the first sets a route length of 0, the second a
    // route of just the closing −1, with length 1.
    bool listed = false;
    pushField(L, record, "waypoint");
    if (lua_type(L, -1) == LUA_TTABLE) {
        listed = true;
        // One place of the capacity is kept back for the closing −1. On a map with four
        // way-points, the list 2, 9, 3 with size 3 becomes 2, 3, −1. A list without `size` counts
        // as empty.
        const int count = std::clamp(intOr(L, -1, "size", 0), 0, Unit::kRouteCapacity - 1);
        for (int k = 0; k < count; ++k)
            if (const auto p = readIntAt(L, -1, k); p && *p >= 0 && *p < wayPoints)
                route.push_back(*p);
        route.push_back(-1);
    }
    // Pops the list, or whatever stood in its place, so both cases leave the stack as it was.
    lua_pop(L, 1);
    for (int i : addressedUnits(L, record, battle)) {
        Unit &u = battle.units[size_t(i)];
        const UnitDefinition *def = battle.definitions ? battle.definitions->unit(u.type) : nullptr;
        // Units without a known definition and those with a non-zero buildingtype keep their home,
        // route and mode, even when addressed.
        if (!def || def->buildingtype != 0)
            continue;
        u.homeX = x;
        u.homeY = y;
        u.routeLength = listed ? int(route.size()) : 0;
        // Without a list nothing is copied and the old entries stay in the array, but the length
        // of 0 set above makes the route empty.
        std::copy(route.begin(), route.end(), u.route.begin());
        u.mode = 0;
    }
}

void setCamera(lua_State *L, int record, const MapScriptHooks &hooks)
{
    if (!hooks.camera || !hooks.setCamera)
        return;
    // Starts from the present camera so that fields the record lacks keep their values; this is
    // why both hooks are required.
    ScriptCamera c = hooks.camera();
    // A mode outside 0 to 3 is ignored by itself; the other fields of the record still apply.
    if (const auto mode = readInt(L, record, "camera"); mode && *mode >= 0 && *mode <= 3)
        c.mode = *mode;
    c.x = floatOr(L, record, "fx", c.x);
    c.y = floatOr(L, record, "fy", c.y);
    c.z = floatOr(L, record, "fz", c.z);
    c.yaw = floatOr(L, record, "a", c.yaw);
    c.pitch = floatOr(L, record, "b", c.pitch);
    c.distance = floatOr(L, record, "dist", c.distance);
    hooks.setCamera(c);
}

void moveAsteroid(lua_State *L, int record, GameMap &map)
{
    const auto index = readInt(L, record, "model");
    if (!index || *index < 0 || *index >= int(map.asteroids.size()))
        return;
    // Works on a copy that supplies the defaults, then passes the full placement to the map, which
    // makes the actual change. A record with just x thus keeps the other five values.
    Asteroid place = map.asteroids[size_t(*index)];
    place.x = floatOr(L, record, "x", place.x);
    place.y = floatOr(L, record, "y", place.y);
    place.z = floatOr(L, record, "z", place.z);
    place.a = floatOr(L, record, "a", place.a);
    place.b = floatOr(L, record, "b", place.b);
    place.c = floatOr(L, record, "c", place.c);
    map.moveAsteroid(*index, place.x, place.y, place.z, place.a, place.b, place.c);
}

// Needs host.ui to be set, which the dispatcher below checks. Names that match no panel or widget
// are passed over silently.
void interfaceCommand(lua_State *L, int record, int operation, ScriptHost &host)
{
    InterfaceManager &ui = *host.ui;
    switch (operation) {
    case ExportPanel:
        if (const auto name = readText(L, record, "name", kMaxScriptTextBytes))
            if (Panel *p = ui.findPanel(*name))
                p->scriptExport = readBool(L, record, "use").value_or(false);
        break;
    case UpdatePanel:
        if (const auto name = readText(L, record, "name", kMaxScriptTextBytes))
            if (Panel *p = ui.findPanel(*name))
                readPanelRecord(L, record, *p, host.textures);
        break;
    case UpdateWidget: {
        // A widget is addressed by both names, as its own is unique just within its panel.
        const auto panel = readText(L, record, "panel", kMaxScriptTextBytes);
        const auto name = readText(L, record, "name", kMaxScriptTextBytes);
        if (panel && name)
            if (Widget *w = ui.findWidget(*panel, *name))
                readWidgetRecord(L, record, *w, host.textures);
        break;
    }
    // The result is dropped: a refused creation leaves no trace here for the script.
    case CreatePanel: createPanel(L, record, ui, host.textures); break;
    case CreateWidget: createWidget(L, record, ui, host.textures); break;
    default: break;
    }
}

} // namespace

// Runs the handler that belongs to each command's operation. Battle, interface, terrain and
// several hooks are optional in the host; a command whose target is absent is skipped and the
// following ones still run, so the handlers can dereference these pointers without testing them.
void executeMapCommands(lua_State *L, ScriptHost &host)
{
    forEachCommand(L, [&](int record, int operation) {
        switch (operation) {
        case CreateUnit:
            if (host.battle)
                createUnit(L, record, host);
            break;
        case UpdateUnit:
            if (host.battle)
                updateUnit(L, record, host);
            break;
        case UpdateGroup:
            if (host.battle)
                updateGroup(L, record, host);
            break;
        case SpawnEffect: spawnEffectCommand(L, record, host.hooks); break;
        case ExportPanel:
        case UpdatePanel:
        case UpdateWidget:
        case CreatePanel:
        case CreateWidget:
            if (host.ui)
                interfaceCommand(L, record, operation, host);
            break;
        case SetCamera: setCamera(L, record, host.mapHooks); break;
        case MoveAsteroid:
            if (host.terrain)
                moveAsteroid(L, record, *host.terrain);
            break;
        case LogText:
            // Log text is the one text read here with no practical length limit.
            if (const auto text = readText(L, record, "text", INT_MAX))
                host.logMessage(*text);
            break;
        case SetDestination:
            if (host.battle)
                setDestinations(L, record, host);
            break;
        case SetRoute:
            if (host.battle)
                setRoutes(L, record, host);
            break;
        case Control:
            // A missing or unusable number is passed on as 0, so the hook is called in that case
            // too.
            if (host.mapHooks.control)
                host.mapHooks.control(intOr(L, record, "control", 0));
            break;
        case LoadTexture:
            if (const auto name = readText(L, record, "texname", kMaxScriptTextBytes))
                loadScriptTexture(host, *name);
            break;
        case SpawnBullet: spawnBulletCommand(L, record, host.hooks); break;
        case PlayMusic:
            // The file name is required; a missing `loop` plays without looping.
            if (const auto file = readText(L, record, "filename", kMaxScriptTextBytes); file && host.mapHooks.playMusic)
                host.mapHooks.playMusic(*file, readBool(L, record, "loop").value_or(false));
            break;
        // Unknown operation numbers are ignored.
        default: break;
        }
    });
}
