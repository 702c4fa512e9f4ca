/*
 * Compiles a Lua script and, on request, runs its top-level chunk in a sandbox to learn which
 * global functions it defines. Both entry points make a fresh sandbox and share compile(), which
 * turns a failure into a line and a message. The running variant records the globals before the
 * script and compares them afterwards, so libraries and the print replacement must be in place
 * before that record is taken.
 */
#include "tools/ovtool/LuaScriptCheck.h"

#include "script/LuaSandbox.h"

#include <QRegularExpression>

extern "C" {
#include <lua.h>
}

namespace {

int ignoreCall(lua_State *)
{
    return 0;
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

bool compile(LuaSandbox &sandbox, const QByteArray &source, const QString &chunkName, LuaScriptCheck &result)
{
    QString error;
    if (!sandbox.compile(source, chunkName, error)) {
        splitMessage(error, result.syntaxLine, result.syntaxError);
        return false;
    }
    result.parsed = true;
    return true;
}

} // namespace

LuaScriptCheck parseLuaScript(const QByteArray &source, const QString &chunkName)
{
    LuaScriptCheck result;
    LuaSandbox sandbox;
    if (!sandbox.state()) {
        result.syntaxError = QStringLiteral("Lua could not start");
        return result;
    }
    compile(sandbox, source, chunkName, result);
    return result;
}

LuaScriptCheck runLuaScriptSandboxed(const QByteArray &source, const QString &chunkName)
{
    LuaScriptCheck result;
    LuaSandbox sandbox;
    lua_State *L = sandbox.state();
    if (!L) {
        result.syntaxError = QStringLiteral("Lua could not start");
        return result;
    }
    sandbox.openLibraries();
    // The checker's output is its report alone.
    lua_pushcfunction(L, ignoreCall);
    // Set after the libraries are opened, so it replaces their print, and before the snapshot, so
    // it does not count as the script's function.
    lua_setglobal(L, "print");

    // What the globals held before the script ran: only functions it added or replaced count
    // as its own.
    lua_newtable(L);
    const int before = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        // lua_next leaves key and value on the stack. The key is copied below the value,
        // lua_rawset consumes that copy and the value, and the original key remains for the next
        // lua_next.
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, before);
    }

    if (!compile(sandbox, source, chunkName, result))
        return result;
    QString error;
    if (sandbox.call(0, 0, error))
        result.ran = true;
    else
        splitMessage(error, result.runLine, result.runError);

    // Reached after a failed run too, so functions defined before the error are still listed.
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        // The key must already be a string: lua_tostring would convert a number key in place and
        // upset lua_next.
        if (lua_type(L, -2) == LUA_TSTRING && lua_isfunction(L, -1)) {
            lua_pushvalue(L, -2);
            lua_rawget(L, before);
            // Compares the earlier value with the present one. A name that was absent earlier
            // yields nil and differs, so added and replaced functions both count.
            if (!lua_rawequal(L, -1, -2))
                result.globalFunctions.insert(QString::fromUtf8(lua_tostring(L, -3)));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    return result;
}
