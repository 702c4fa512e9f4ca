#include "script/ScriptHost.h"

#include "common/LogSink.h"
#include "math/Random.h"

#include <QFile>

#include <cmath>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

// math.random as Lua 5.1 defines it: no argument a fraction in [0, 1), (m) a whole number in
// [1, m], (m, n) one in [m, n]; drawn from the generator in its upvalue.
int drawRandom(lua_State *L)
{
    auto *random = static_cast<Random *>(lua_touserdata(L, lua_upvalueindex(1)));
    const int arguments = lua_gettop(L);
    double lower = 1.0, upper = 1.0;
    if (arguments > 2)
        return luaL_error(L, "wrong number of arguments");
    if (arguments >= 1)
        upper = double(luaL_checkint(L, arguments));
    if (arguments == 2)
        lower = double(luaL_checkint(L, 1));
    if (arguments >= 1)
        luaL_argcheck(L, lower <= upper, arguments, "interval is empty");
    // Only a call that returns draws.
    const double r = double(random->next()) / (double(Random::kMax) + 1.0);
    lua_pushnumber(L, arguments == 0 ? r : std::floor(r * (upper - lower + 1.0)) + lower);
    return 1;
}

// The battle's seed decides; a script cannot reseed it.
int ignoreSeed(lua_State *)
{
    return 0;
}

void drawFrom(lua_State *L, Random *random)
{
    lua_getglobal(L, "math");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_pushlightuserdata(L, random);
    lua_pushcclosure(L, drawRandom, 1);
    lua_setfield(L, -2, "random");
    lua_pushcfunction(L, ignoreSeed);
    lua_setfield(L, -2, "randomseed");
    lua_pop(L, 1);
}

} // namespace

ScriptHost::ScriptHost(LogSink &log_, GameWorld *world_) : world(world_), log(log_)
{}

ScriptHost::~ScriptHost() = default;

bool ScriptHost::load(const QString &path)
{
    if (state) {
        lastError = QStringLiteral("a script is already loaded");
        return false;
    }
    failed = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        lastError = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    QByteArray source = file.readAll();
    // As Lua's own file loader does, a first line starting with '#' is skipped; its line
    // break stays so that line numbers do not move.
    if (source.startsWith('#')) {
        const qsizetype end = source.indexOf('\n');
        source = end < 0 ? QByteArray() : source.mid(end);
    }
    auto sandbox = std::make_unique<LuaSandbox>();
    if (!sandbox->state()) {
        lastError = QStringLiteral("Lua could not start");
        return false;
    }
    sandbox->openLibraries();
    if (random)
        drawFrom(sandbox->state(), random);
    if (!sandbox->compile(source, path, lastError) || !sandbox->call(0, 0, lastError))
        return false;
    state = std::move(sandbox);
    lastError.clear();
    return true;
}

void ScriptHost::close()
{
    state.reset();
    textures.clear();
}

void ScriptHost::logMessage(const QString &text)
{
    log.logMessage(text);
}
