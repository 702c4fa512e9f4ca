// Loading and closing map and skill scripts, inside the sandbox that mods' scripts get.
#include "script/ScriptHost.h"
#include "math/Random.h"
#include "support/RecordingLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

extern "C" {
#include <lua.h>
}

namespace {

// Writes small Lua chunks to a temporary directory, loads them through a ScriptHost and checks
// what they leave behind. Each test makes its own fixture, passes a path from script() to load()
// and reads results with global(), which needs a loaded state. Between them the tests cover
// repeated loads, failures, the libraries on offer and random draws. The host is declared after
// the log it is given, so it is destroyed first.
struct ScriptFixture {
    QTemporaryDir dir;
    RecordingLog log;
    ScriptHost host{log};

    QString script(const QByteArray &text)
    {
        const QString path = dir.filePath(QStringLiteral("s%1.lua").arg(++count));
        // Leaving the function closes the file, so the text is on disk before load() opens it.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    // A global of the loaded state as text ("nil" when absent).
    QString global(const char *name)
    {
        lua_State *L = host.state->state();
        lua_getglobal(L, name);
        // The text is copied before the pop because the pointer belongs to Lua. A boolean would
        // come out as an empty string, so scripts have to store strings or numbers.
        const QString out = lua_isnil(L, -1) ? QStringLiteral("nil") : QString::fromUtf8(lua_tostring(L, -1));
        lua_pop(L, 1);
        return out;
    }
    int count = 0;
};

TEST(ScriptHost, RunsTheTopLevelChunkOnceAndCloses)
{
    ScriptFixture f;
    const QString path =
        f.script("#!/usr/bin/lua\ncount = (count or 0) + 1\nname = string.upper('ab') .. math.floor(2.5)\n"
                 "clock = type(os.time()) .. type(os.clock()) .. type(os.date('%Y'))\n");
    // Set beforehand, so the check below shows that a successful load clears it.
    f.host.failed = true;
    ASSERT_TRUE(f.host.load(path)) << f.host.lastError.toStdString();
    EXPECT_FALSE(f.host.failed);
    EXPECT_EQ(f.global("count"), "1");
    EXPECT_EQ(f.global("name"), "AB2");
    EXPECT_EQ(f.global("clock"), "numbernumberstring");

    EXPECT_FALSE(f.host.load(path)); // refused while a state exists
    // A second run of the chunk in the same state would have made this 2.
    EXPECT_EQ(f.global("count"), "1");

    f.host.textures.resize(2);
    f.host.close();
    EXPECT_FALSE(f.host.hasState());
    EXPECT_TRUE(f.host.textures.empty());
    ASSERT_TRUE(f.host.load(path));
    EXPECT_EQ(f.global("count"), "1"); // a fresh state
}

TEST(ScriptHost, FailedLoadsLeaveNoState)
{
    // In the pcall case the script catches the error over and over, yet the load must still fail.
    // The memory case keeps 100 strings of about 1 MiB, each with its own ending so that Lua
    // cannot share them.
    const struct {
        const char *what;
        QByteArray text;
        const char *error;
    } cases[] = {
        {"syntax error", "function (", "'<name>' expected"},
        {"run-time error", "error('boom')", "boom"},
        {"precompiled chunk", "\x1bLuaQ\x00\x01\x04\x08", "precompiled"},
        {"endless loop", "while true do end", "instruction budget exhausted"},
        {"budget caught by pcall", "while true do pcall(function() while true do end end) end",
         "instruction budget exhausted"},
        {"memory hog", "local s, t = string.rep('x', 2 ^ 20), {} for i = 1, 100 do t[i] = s .. i end",
         "not enough memory"},
    };
    for (const auto &c : cases) {
        ScriptFixture f;
        EXPECT_FALSE(f.host.load(f.script(c.text))) << c.what;
        EXPECT_FALSE(f.host.hasState()) << c.what;
        EXPECT_TRUE(f.host.lastError.contains(QLatin1String(c.error)))
            << c.what << ": " << f.host.lastError.toStdString();
    }
    ScriptFixture f;
    EXPECT_FALSE(f.host.load(f.dir.filePath("missing.lua")));
}

TEST(ScriptHost, OnlyTheHarmlessLibrariesAreThere)
{
    ScriptFixture f;
    ASSERT_TRUE(f.host.load(f.script(R"(
        local names = {'io', 'debug', 'package', 'require', 'module', 'dofile', 'loadfile', 'load', 'loadstring',
                       'coroutine'}
        present = ''
        for _, n in ipairs(names) do if _G[n] ~= nil then present = present .. n .. ' ' end end
        for _, n in ipairs({'execute', 'remove', 'rename', 'exit', 'getenv', 'tmpname'}) do
            if os[n] ~= nil then present = present .. 'os.' .. n .. ' ' end
        end
        libraries = type(string.format) .. type(table.insert) .. type(math.sin) .. type(pcall)
    )")));
    EXPECT_EQ(f.global("present"), "");
    EXPECT_EQ(f.global("libraries"), "functionfunctionfunctionfunction");
}

TEST(ScriptHost, MathRandomDrawsFromTheGeneratorItIsGiven)
{
    ScriptFixture f;
    Random random(3);
    // The chunk draws while it loads, so the generator has to be in place first.
    f.host.random = &random;
    ASSERT_TRUE(f.host.load(f.script("math.randomseed(99)\n"
                                     "drawn = string.format('%.9f %d %d', math.random(), math.random(6),"
                                     " math.random(-2, 2))\n"
                                     "empty = tostring(pcall(math.random, 3, 1))\n")));
    // The same three draws from a generator of the same seed, as Lua 5.1 scales them.
    Random same(3);
    const auto fraction = [&same] { return double(same.next()) / (Random::kMax + 1.0); };
    // The initialisers run left to right, like the script's calls. Six values from 1 give floor(f
    // * 6) + 1; the five from -2 to 2 give floor(f * 5) - 2.
    const double a = fraction(), b = std::floor(fraction() * 6) + 1, c = std::floor(fraction() * 5) - 2;
    EXPECT_EQ(f.global("drawn"), QString::asprintf("%.9f %d %d", a, int(b), int(c)));
    EXPECT_EQ(f.global("empty"), "false");
    // Equal states after three draws also mean that the refused empty interval drew nothing.
    EXPECT_EQ(random.state(), same.state()) << "reseeding from the script changes nothing";
}

} // namespace

// The collector waits longer while the heap is small, so that the records of many turns share
// one cycle, and as long as Lua's own pause once the heap is large: either way the garbage of
// endless turns is collected and the heap stays within a bound of what the script keeps. A
// script that sets a pause of its own keeps it.
TEST(ScriptHost, TheCollectorWaitsLongerForASmallHeapOnlyAndTheHeapStaysBounded)
{
    for (const int keptMiB : {0, 12}) {
        SCOPED_TRACE(keptMiB);
        ScriptFixture f;
        ASSERT_TRUE(f.host.load(f.script(QByteArrayLiteral(R"(
            kept = {}
            for i = 1, )") + QByteArray::number(keptMiB * 16)
                                         + R"( do kept[i] = string.rep('k', 65536 - 32) .. i end
            function churn()
                for i = 1, 2000 do local t = { i, i + 1, x = i, y = i } end
            end
        )")))
            << f.host.lastError.toStdString();
        LuaSandbox &lua = *f.host.state;
        lua_State *L = lua.state();
        lua.makeRoomForHost();
        EXPECT_EQ(lua.collectorPause(), keptMiB == 0 ? 500 : 200);
        lua_gc(L, LUA_GCCOLLECT, 0);
        const size_t live = lua.memoryUsed();
        size_t peak = 0;
        for (int turn = 0; turn < 400; ++turn) {
            lua.makeRoomForHost();
            lua_getglobal(L, "churn");
            QString error;
            ASSERT_TRUE(lua.call(0, 0, error)) << error.toStdString();
            peak = std::max(peak, lua.memoryUsed());
        }
        // A cycle starts at `pause` percent of what survived the last one and finishes while
        // the script goes on allocating.
        EXPECT_LT(peak, live * size_t(lua.collectorPause()) / 100 * 2 + (size_t(1) << 20));
        EXPECT_GT(peak, live) << "the turns made garbage";
    }
    ScriptFixture f;
    ASSERT_TRUE(f.host.load(f.script("collectgarbage('setpause', 150)")));
    f.host.state->makeRoomForHost();
    f.host.state->makeRoomForHost();
    EXPECT_EQ(f.host.state->collectorPause(), 150);
    lua_State *L = f.host.state->state();
    EXPECT_EQ(lua_gc(L, LUA_GCSETPAUSE, 150), 150);
}
