/*
 * Fetches the state's table of key strings from the registry, or builds it on first use, and
 * leaves it on the Lua stack while the object lives; push then reads key k at entry k + 1.
 */
#include "script/ScriptKeys.h"

#include <iterator>

extern "C" {
#include <lua.h>
}

namespace {

constexpr const char *kKeyNames[] = {
#define OV_SCRIPT_KEY_NAME(key) #key,
    OV_SCRIPT_KEYS(OV_SCRIPT_KEY_NAME)
#undef OV_SCRIPT_KEY_NAME
};
static_assert(std::size(kKeyNames) == size_t(ScriptKey::Count));

} // namespace

ScriptKeys::ScriptKeys(lua_State *L) : m_L(L)
{
    // Found by address, not by name: a name would be hashed and looked up on every turn.
    static const char kAnchor = 0;
    lua_pushlightuserdata(L, const_cast<char *>(&kAnchor));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_type(L, -1) != LUA_TTABLE) {
        lua_pop(L, 1);
        lua_createtable(L, kFunctionNameEntries, 0);
        int n = 0;
        for (const char *key : kKeyNames) {
            lua_pushstring(L, key);
            lua_rawseti(L, -2, ++n);
        }
        lua_pushlightuserdata(L, const_cast<char *>(&kAnchor));
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    m_index = lua_gettop(L);
}

ScriptKeys::~ScriptKeys()
{
    // Removing by index shifts down whatever lies above, so a result pushed since, such as a
    // finished unit record, stays on top.
    lua_remove(m_L, m_index);
}

void ScriptKeys::push(ScriptKey key) const
{
    lua_rawgeti(m_L, m_index, int(key) + 1);
}
