// The map script's turn: the world written into its globals, its `main` called, its commands
// carried out.
#include "script/ScriptHost.h"

#include "script/InterfaceRecords.h"
#include "script/LuaFields.h"
#include "script/MapGlobal.h"
#include "script/ScriptCommands.h"
#include "script/ScriptKeys.h"
#include "script/UnitRecord.h"
#include "sim/Battle.h"
#include "ui/InterfaceManager.h"

extern "C" {
#include <lua.h>
}

namespace {

void pushText(lua_State *L, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    lua_pushlstring(L, bytes.constData(), size_t(bytes.size()));
}

void exportInterfaceSize(lua_State *L, const MapScriptHooks &hooks)
{
    int width = 0, height = 0;
    if (hooks.windowSize)
        hooks.windowSize(&width, &height);
    lua_createtable(L, 0, 2);
    writeNumber(L, -1, "width", width);
    writeNumber(L, -1, "height", height);
    popIntoGlobal(L, "interface");
}

// A grouped unit joins the global of its group: the table of this turn when the global is
// one (its `runtime` is this turn's), otherwise a fresh table that replaces whatever the
// global held. A named unit without a group is the global of its name.
void exportUnits(lua_State *L, const Battle &battle, const GameMap *map, double runtime)
{
    const ScriptKeys keys(L);
    battle.forEachUnit([&](int index, const Unit &u) {
        if (u.scriptGroup.isEmpty()) {
            if (u.scriptName.isEmpty())
                return;
            pushText(L, u.scriptName);
            pushUnitRecord(L, keys, battle, map, index);
            lua_rawset(L, LUA_GLOBALSINDEX);
            return;
        }
        pushText(L, u.scriptGroup);
        lua_pushvalue(L, -1);
        lua_rawget(L, LUA_GLOBALSINDEX);
        int size = 0;
        const bool current = lua_type(L, -1) == LUA_TTABLE && readNumber(L, -1, "runtime") == runtime;
        if (current) {
            size = readInt(L, -1, "size").value_or(0);
            if (size < 0 || size >= Battle::kUnitSlots)
                size = 0;
        } else {
            lua_pop(L, 1);
            lua_createtable(L, 4, 4);
            writeNumber(L, -1, "operation", 2);
            writeText(L, -1, "group", u.scriptGroup);
            lua_pushvalue(L, -2);
            lua_pushvalue(L, -2);
            lua_rawset(L, LUA_GLOBALSINDEX);
        }
        const int group = lua_gettop(L);
        pushUnitRecord(L, keys, battle, map, index);
        popIntoEntry(L, group, size);
        writeNumber(L, group, "size", size + 1);
        writeNumber(L, group, "runtime", runtime);
        lua_pop(L, 2);
    });
}

void exportPanels(lua_State *L, const InterfaceManager &ui)
{
    for (const auto &p : ui.panels) {
        if (!p->scriptExport || p->name.isEmpty())
            continue;
        pushText(L, p->name);
        pushPanelRecord(L, *p);
        lua_rawset(L, LUA_GLOBALSINDEX);
    }
}

void exportCamera(lua_State *L, const MapScriptHooks &hooks)
{
    const ScriptCamera c = hooks.camera ? hooks.camera() : ScriptCamera{};
    lua_createtable(L, 0, 7);
    writeNumber(L, -1, "operation", 9);
    writeNumber(L, -1, "x", double(c.x));
    writeNumber(L, -1, "y", double(c.y));
    writeNumber(L, -1, "z", double(c.z));
    writeNumber(L, -1, "a", double(c.yaw));
    writeNumber(L, -1, "b", double(c.pitch));
    writeNumber(L, -1, "d", double(c.distance));
    popIntoGlobal(L, "camera");
}

// The exports of a turn, run as a protected call: a script that has filled its memory could
// otherwise leave the game's own tables without room, and Lua ends the process on an error
// outside a protected call.
struct TurnExports {
    ScriptHost *host;
    double runtime;
};

int exportTurn(lua_State *L)
{
    const TurnExports &turn = *static_cast<const TurnExports *>(lua_touserdata(L, 1));
    ScriptHost &host = *turn.host;
    lua_settop(L, 0);
    lua_checkstack(L, kScriptStackNeeded);
    if (turn.runtime == 0.0) {
        exportMapGlobal(L, host.map);
        exportInterfaceSize(L, host.mapHooks);
    }
    pushGlobal(L, "outbuffer");
    if (lua_type(L, -1) == LUA_TTABLE)
        writeNumber(L, -1, "size", 0);
    lua_pop(L, 1);
    if (host.battle)
        exportUnits(L, *host.battle, host.map, turn.runtime);
    if (host.ui)
        exportPanels(L, *host.ui);
    exportCamera(L, host.mapHooks);
    setGlobalNumber(L, "runtime", turn.runtime);
    return 0;
}

} // namespace

void ScriptHost::runMap(int elapsed, float dt)
{
    if (!state)
        return;
    // A host that failed is never called again, and without a call nothing else of the turn
    // can be seen: only its clock goes on.
    if (failed) {
        runtime += double(elapsed);
        return;
    }
    lua_State *L = state->state();
    lua_settop(L, 0);
    state->makeRoomForHost();
    setGlobalNumber(L, "elapsedtime", double(dt));
    TurnExports turn{this, runtime};
    QString error;
    bool called = false;
    const bool exported = lua_cpcall(L, exportTurn, &turn) == 0;
    if (!exported) {
        const char *text = lua_tostring(L, -1);
        error = text ? QString::fromUtf8(text) : QStringLiteral("the turn's tables could not be made");
    } else {
        lua_pushliteral(L, "main");
        lua_rawget(L, LUA_GLOBALSINDEX);
        called = state->call(0, 0, error);
    }
    if (!called) {
        failed = true;
        lastError = error;
        logMessage(QStringLiteral("<font color=red>执行地图脚本时失败!</font>"));
        logMessage(QStringLiteral("<font color=red>") + error.toHtmlEscaped() + QStringLiteral("</font>"));
    }
    lua_settop(L, 0);
    state->makeRoomForHost();
    lua_checkstack(L, kScriptStackNeeded);
    // Without this turn's tables `outbuffer` still holds the last turn's commands.
    if (exported)
        executeMapCommands(L, *this);
    lua_settop(L, 0);
    runtime += double(elapsed);
}
