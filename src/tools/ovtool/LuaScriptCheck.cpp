#include "tools/ovtool/LuaScriptCheck.h"

#include <QRegularExpression>

#include <cstdlib>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

constexpr size_t kMemoryLimit = size_t(64) << 20;
constexpr int kInstructionBudget = 20'000'000;

struct Sandbox {
    size_t used = 0;
    lua_State *state = nullptr;

    Sandbox() { state = lua_newstate(allocate, this); }
    ~Sandbox()
    {
        if (state)
            lua_close(state);
    }

    static void *allocate(void *ud, void *ptr, size_t oldSize, size_t newSize)
    {
        auto *self = static_cast<Sandbox *>(ud);
        if (newSize == 0) {
            std::free(ptr);
            self->used -= oldSize;
            return nullptr;
        }
        if (newSize > oldSize && self->used - oldSize + newSize > kMemoryLimit)
            return nullptr;
        void *moved = std::realloc(ptr, newSize);
        if (moved)
            self->used = self->used - oldSize + newSize;
        return moved;
    }
};

// Once the budget is spent every further instruction fails, so a script cannot catch the
// error with pcall and carry on.
void budgetSpent(lua_State *L, lua_Debug *where)
{
    lua_sethook(L, budgetSpent, LUA_MASKCOUNT, 1);
    lua_getinfo(L, "Sl", where);
    lua_pushfstring(L, "%s:%d: instruction budget exhausted", where->short_src, where->currentline);
    lua_error(L);
}

int ignoreCall(lua_State *)
{
    return 0;
}

void openLibrary(lua_State *L, lua_CFunction open, const char *name)
{
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

void clearGlobal(lua_State *L, const char *name)
{
    lua_pushnil(L);
    lua_setglobal(L, name);
}

// The libraries the game's scripts may use: base, string, table, math and the harmless
// clock functions of os. Nothing that reaches files, processes, modules or the debugger.
void openSandboxLibraries(lua_State *L)
{
    openLibrary(L, luaopen_base, "");
    openLibrary(L, luaopen_string, LUA_STRLIBNAME);
    openLibrary(L, luaopen_table, LUA_TABLIBNAME);
    openLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    openLibrary(L, luaopen_os, LUA_OSLIBNAME);
    for (const char *name : {"dofile", "loadfile", "load", "loadstring", "require", "module", "coroutine"})
        clearGlobal(L, name);
    // Coroutines are left out: each would start with a fresh instruction count.
    lua_pushcfunction(L, ignoreCall);
    lua_setglobal(L, "print");

    lua_getglobal(L, LUA_OSLIBNAME);
    lua_newtable(L);
    for (const char *name : {"time", "clock", "date"}) {
        lua_getfield(L, -2, name);
        lua_setfield(L, -2, name);
    }
    lua_setglobal(L, LUA_OSLIBNAME);
    lua_pop(L, 1);
}

// "name:12: message" -> 12 and "message".
void splitMessage(const QString &text, int &line, QString &message)
{
    static const QRegularExpression located(QStringLiteral("^[^\\n]*?:(\\d+): (.*)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = located.match(text);
    if (m.hasMatch()) {
        line = m.captured(1).toInt();
        message = m.captured(2);
    } else {
        line = 0;
        message = text;
    }
}

QString topString(lua_State *L)
{
    const char *text = lua_tostring(L, -1);
    return text ? QString::fromUtf8(text) : QStringLiteral("(error object is not a string)");
}

bool compile(lua_State *L, const QByteArray &source, const QString &chunkName, LuaScriptCheck &result)
{
    if (source.startsWith(LUA_SIGNATURE[0])) {
        result.syntaxError = QStringLiteral("precompiled Lua chunks are not accepted; ship the source text");
        return false;
    }
    const QByteArray name = '@' + chunkName.toUtf8();
    if (luaL_loadbuffer(L, source.constData(), size_t(source.size()), name.constData()) != 0) {
        splitMessage(topString(L), result.syntaxLine, result.syntaxError);
        lua_pop(L, 1);
        return false;
    }
    result.parsed = true;
    return true;
}

} // namespace

LuaScriptCheck parseLuaScript(const QByteArray &source, const QString &chunkName)
{
    LuaScriptCheck result;
    Sandbox sandbox;
    if (!sandbox.state) {
        result.syntaxError = QStringLiteral("Lua could not start");
        return result;
    }
    compile(sandbox.state, source, chunkName, result);
    return result;
}

LuaScriptCheck runLuaScriptSandboxed(const QByteArray &source, const QString &chunkName)
{
    LuaScriptCheck result;
    Sandbox sandbox;
    lua_State *L = sandbox.state;
    if (!L) {
        result.syntaxError = QStringLiteral("Lua could not start");
        return result;
    }
    openSandboxLibraries(L);

    // What the globals held before the script ran: only functions it added or replaced count
    // as its own.
    lua_newtable(L);
    const int before = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, before);
    }

    if (!compile(L, source, chunkName, result))
        return result;
    lua_sethook(L, budgetSpent, LUA_MASKCOUNT, kInstructionBudget);
    if (lua_pcall(L, 0, 0, 0) != 0) {
        splitMessage(topString(L), result.runLine, result.runError);
        lua_pop(L, 1);
    } else {
        result.ran = true;
    }
    lua_sethook(L, nullptr, 0, 0);

    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_isfunction(L, -1)) {
            lua_pushvalue(L, -2);
            lua_rawget(L, before);
            if (!lua_rawequal(L, -1, -2))
                result.globalFunctions.insert(QString::fromUtf8(lua_tostring(L, -3)));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    return result;
}
