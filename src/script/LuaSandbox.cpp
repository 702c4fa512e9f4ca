#include "script/LuaSandbox.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

// Once the budget is spent every further instruction fails, so a script cannot catch the
// error with pcall and carry on.
void budgetSpent(lua_State *L, lua_Debug *where)
{
    lua_sethook(L, budgetSpent, LUA_MASKCOUNT, 1);
    lua_getinfo(L, "Sl", where);
    lua_pushfstring(L, "%s:%d: instruction budget exhausted", where->short_src, where->currentline);
    lua_error(L);
}

void openLibrary(lua_State *L, lua_CFunction open, const char *name)
{
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

QString topString(lua_State *L)
{
    const char *text = lua_tostring(L, -1);
    return text ? QString::fromUtf8(text) : QStringLiteral("(error object is not a string)");
}

} // namespace

LuaSandbox::LuaSandbox() : L(lua_newstate(allocate, this))
{
    if (L)
        paceCollector();
}

LuaSandbox::~LuaSandbox()
{
    if (L)
        lua_close(L);
    for (void *&head : m_kept)
        while (head) {
            void *next = *static_cast<void **>(head);
            std::free(head);
            head = next;
        }
}

namespace {

size_t sizeClass(size_t size, size_t classBytes)
{
    return (size + classBytes - 1) / classBytes;
}

} // namespace

void *LuaSandbox::obtain(size_t size)
{
    if (size > kLargestKept)
        return std::malloc(size);
    const size_t c = sizeClass(size, kClassBytes);
    if (void *block = m_kept[c]) {
        m_kept[c] = *static_cast<void **>(block);
        m_keptBytes -= c * kClassBytes;
        return block;
    }
    return std::malloc(c * kClassBytes);
}

void LuaSandbox::release(void *block, size_t size)
{
    if (!block)
        return;
    const size_t c = sizeClass(size, kClassBytes);
    if (size > kLargestKept || m_keptBytes + c * kClassBytes > kMostKeptBytes) {
        std::free(block);
        return;
    }
    *static_cast<void **>(block) = m_kept[c];
    m_kept[c] = block;
    m_keptBytes += c * kClassBytes;
}

void *LuaSandbox::allocate(void *self, void *block, size_t oldSize, size_t newSize)
{
    auto *sandbox = static_cast<LuaSandbox *>(self);
    if (newSize == 0) {
        sandbox->release(block, oldSize);
        sandbox->used -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && sandbox->used - oldSize + newSize > sandbox->limit)
        return nullptr;
    void *moved = nullptr;
    if (!block) {
        moved = sandbox->obtain(newSize);
    } else if (oldSize > kLargestKept && newSize > kLargestKept) {
        moved = std::realloc(block, newSize);
    } else if (oldSize <= kLargestKept && newSize <= kLargestKept
               && sizeClass(oldSize, kClassBytes) == sizeClass(newSize, kClassBytes)) {
        moved = block; // the block's class has room for the new size
    } else {
        moved = sandbox->obtain(newSize);
        if (moved) {
            std::memcpy(moved, block, std::min(oldSize, newSize));
            sandbox->release(block, oldSize);
        }
    }
    if (moved)
        sandbox->used = sandbox->used - oldSize + newSize;
    return moved;
}

void LuaSandbox::openLibraries()
{
    openLibrary(L, luaopen_base, "");
    openLibrary(L, luaopen_string, LUA_STRLIBNAME);
    openLibrary(L, luaopen_table, LUA_TABLIBNAME);
    openLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    openLibrary(L, luaopen_os, LUA_OSLIBNAME);
    // Coroutines are left out as well: each would start with a fresh instruction count. So is
    // newproxy: a finaliser on its userdata would run script code whenever the collector
    // happens to run, also while the game fills tables between calls, outside any budget.
    for (const char *name :
         {"dofile", "loadfile", "load", "loadstring", "require", "module", "coroutine", "newproxy"}) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_getglobal(L, LUA_OSLIBNAME);
    lua_newtable(L);
    for (const char *name : {"time", "clock", "date"}) {
        lua_getfield(L, -2, name);
        lua_setfield(L, -2, name);
    }
    lua_setglobal(L, LUA_OSLIBNAME);
    lua_pop(L, 1);
}

bool LuaSandbox::compile(const QByteArray &source, const QString &chunkName, QString &error)
{
    if (source.startsWith(LUA_SIGNATURE[0])) {
        error = QStringLiteral("precompiled Lua chunks are not accepted; ship the source text");
        return false;
    }
    const QByteArray name = '@' + chunkName.toUtf8();
    if (luaL_loadbuffer(L, source.constData(), size_t(source.size()), name.constData()) != 0) {
        error = topString(L);
        lua_pop(L, 1);
        return false;
    }
    return true;
}

bool LuaSandbox::call(int arguments, int results, QString &error)
{
    lua_sethook(L, budgetSpent, LUA_MASKCOUNT, kInstructionBudget);
    limit = kMemoryLimit;
    const bool ok = lua_pcall(L, arguments, results, 0) == 0;
    limit = kMemoryLimit + kHostHeadroom;
    lua_sethook(L, nullptr, 0, 0);
    if (!ok) {
        error = topString(L);
        lua_pop(L, 1);
    }
    return ok;
}

void LuaSandbox::makeRoomForHost()
{
    if (used > kMemoryLimit)
        lua_gc(L, LUA_GCCOLLECT, 0);
    paceCollector();
}

void LuaSandbox::paceCollector()
{
    // Lua starts a cycle once the heap has grown to `pause` percent of what the last one left.
    // With its default of 200 the records of a few skill turns start the next cycle, and each
    // marks everything the script keeps again; a small heap can wait longer. A heap that grows
    // gets the default back, so that a cycle still begins far below the scripts' limit: the
    // collector is what frees room during a call, Lua 5.1 does not collect when an allocation
    // fails. `used` counts the garbage as well, so the pause is, if anything, too short.
    if (m_scriptPaces)
        return;
    const int pause = int(std::clamp(kPacedHeap * 100 / std::max<size_t>(used, 1), kDefaultPause, kLongestPause));
    // A script that set a pause of its own (collectgarbage("setpause")) keeps it.
    const int previous = lua_gc(L, LUA_GCSETPAUSE, pause);
    if (previous != m_pause) {
        lua_gc(L, LUA_GCSETPAUSE, previous);
        m_pause = previous;
        m_scriptPaces = true;
        return;
    }
    m_pause = pause;
}
