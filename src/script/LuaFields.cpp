/*
 * Moves numbers, booleans and texts between C++ and Lua tables through raw stack operations. Text
 * keys and LuaKey keys share the same templates, where only the chosen pushKey differs. A reader
 * pushes the field, checks its type, converts it and pops it, so the stack ends at the height it
 * had. The push functions leave one value for the caller, and the popInto functions consume the
 * one on top. Nothing here calls lua_checkstack, so callers need up to two free stack slots.
 */
#include "script/LuaFields.h"

#include <cfloat>
#include <cmath>

extern "C" {
#include <lua.h>
}

int absoluteIndex(lua_State *L, int index)
{
    // With five values on the stack, -1 becomes 5 and -5 becomes 1. Positive indices pass through,
    // as do pseudo-indices such as LUA_GLOBALSINDEX, which lie at or below LUA_REGISTRYINDEX and
    // are not positions on the stack.
    return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
}

std::optional<int> wholeNumber(double value)
{
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined. Both bounds are exact as doubles: 2147483647.9 passes and gives 2147483647, while
    // 2147483648 is refused.
    if (!std::isfinite(value) || value < -2147483648.0 || value >= 2147483648.0)
        return std::nullopt;
    // Rounds towards zero, so -3.7 gives -3.
    return int(std::trunc(value));
}

namespace {

// Inlined into every reader of this file: a number and its flag handed back through memory
// across a call cost more than the look-up itself.
inline std::optional<double> numberIn(lua_State *L, int index)
{
    // lua_type is strict where lua_isnumber would also accept a string such as "12".
    if (lua_type(L, index) != LUA_TNUMBER)
        return std::nullopt;
    const double v = lua_tonumber(L, index);
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<double> numberOnTop(lua_State *L)
{
    return numberIn(L, -1);
}

namespace {

std::optional<float> asFloat(std::optional<double> v)
{
    // Beyond FLT_MAX the cast to float would be undefined, so the size is checked while the value
    // is still a double.
    if (!v || std::fabs(*v) > double(FLT_MAX))
        return std::nullopt;
    return float(*v);
}

} // namespace

void takeFloatAt(lua_State *L, int index, float &target)
{
    if (lua_type(L, index) != LUA_TNUMBER)
        return;
    const double v = lua_tonumber(L, index);
    // The checks of numberIn and asFloat.
    if (std::isfinite(v) && std::fabs(v) <= double(FLT_MAX))
        target = float(v);
}

namespace {

std::optional<int> asInt(std::optional<double> v)
{
    return v ? wholeNumber(*v) : std::nullopt;
}

std::optional<double> popNumber(lua_State *L)
{
    const std::optional<double> v = numberIn(L, -1);
    lua_pop(L, 1);
    return v;
}

} // namespace

namespace {

void pushKey(lua_State *L, const char *key)
{
    lua_pushstring(L, key);
}

void pushKey(lua_State *L, LuaKey key)
{
    // `key.table` has to be absolute, since it is used as it stands whatever lies above. An entry
    // holding nil reads as a missing field, but as a key for lua_rawset it raises a Lua error.
    lua_rawgeti(L, key.table, key.entry);
}

template <class Key>
void pushFieldOf(lua_State *L, int table, Key key)
{
    // Resolved before the key is pushed: with three values on the stack, table -1 becomes 3,
    // whereas afterwards -1 would name the key. lua_rawget then replaces the key with the value, a
    // net push of one.
    table = absoluteIndex(L, table);
    pushKey(L, key);
    lua_rawget(L, table);
}

template <class Key>
std::optional<double> readNumberOf(lua_State *L, int table, Key key)
{
    pushFieldOf(L, table, key);
    return popNumber(L);
}

template <class Key>
std::optional<bool> readBoolOf(lua_State *L, int table, Key key)
{
    pushFieldOf(L, table, key);
    std::optional<bool> v;
    // Lua's truth rules are not applied: nil or 0 gives nothing rather than false or true.
    if (lua_type(L, -1) == LUA_TBOOLEAN)
        v = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return v;
}

template <class Key>
std::optional<QString> readTextOf(lua_State *L, int table, Key key, int maxBytes)
{
    pushFieldOf(L, table, key);
    std::optional<QString> v;
    // The type test also keeps lua_tolstring from turning a number into a string in place.
    if (lua_type(L, -1) == LUA_TSTRING) {
        size_t length = 0;
        const char *bytes = lua_tolstring(L, -1, &length);
        // The bytes belong to Lua, so they are copied into the QString before the pop. The
        // explicit length keeps embedded zero bytes, and a text of exactly `maxBytes` is still
        // accepted.
        if (length <= size_t(maxBytes))
            v = QString::fromUtf8(bytes, qsizetype(length));
    }
    lua_pop(L, 1);
    return v;
}

template <class Key>
void popIntoFieldOf(lua_State *L, int table, Key key)
{
    // A relative `table` is counted with the value already on top, so a table just below it is -2.
    // The key lands above the value, and lua_insert swaps them into the key, value order
    // lua_rawset needs.
    table = absoluteIndex(L, table);
    pushKey(L, key);
    lua_insert(L, -2);
    lua_rawset(L, table);
}

// The key goes first and the value above it, ready for lua_rawset without moving either.
template <class Key>
void writeNumberOf(lua_State *L, int table, Key key, double value)
{
    table = absoluteIndex(L, table);
    pushKey(L, key);
    lua_pushnumber(L, value);
    lua_rawset(L, table);
}

} // namespace

void pushField(lua_State *L, int table, const char *key)
{
    pushFieldOf(L, table, key);
}

void pushField(lua_State *L, int table, LuaKey key)
{
    pushFieldOf(L, table, key);
}

void pushEntry(lua_State *L, int table, int index)
{
    lua_rawgeti(L, absoluteIndex(L, table), index);
}

bool fieldIsTable(lua_State *L, int table, const char *key)
{
    pushField(L, table, key);
    const bool is = lua_type(L, -1) == LUA_TTABLE;
    lua_pop(L, 1);
    return is;
}

std::optional<double> readNumber(lua_State *L, int table, const char *key)
{
    return readNumberOf(L, table, key);
}

std::optional<double> readNumber(lua_State *L, int table, LuaKey key)
{
    return readNumberOf(L, table, key);
}

std::optional<float> readFloat(lua_State *L, int table, const char *key)
{
    return asFloat(readNumberOf(L, table, key));
}

std::optional<float> readFloat(lua_State *L, int table, LuaKey key)
{
    return asFloat(readNumberOf(L, table, key));
}

std::optional<int> readInt(lua_State *L, int table, const char *key)
{
    return asInt(readNumberOf(L, table, key));
}

std::optional<int> readInt(lua_State *L, int table, LuaKey key)
{
    return asInt(readNumberOf(L, table, key));
}

void takeFloat(lua_State *L, int table, LuaKey key, float &target)
{
    pushFieldOf(L, table, key);
    takeFloatAt(L, -1, target);
    lua_pop(L, 1);
}

void takeBool(lua_State *L, int table, LuaKey key, bool &target)
{
    pushFieldOf(L, table, key);
    if (lua_type(L, -1) == LUA_TBOOLEAN)
        target = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
}

std::optional<bool> readBool(lua_State *L, int table, const char *key)
{
    return readBoolOf(L, table, key);
}

std::optional<bool> readBool(lua_State *L, int table, LuaKey key)
{
    return readBoolOf(L, table, key);
}

std::optional<QString> readText(lua_State *L, int table, const char *key, int maxBytes)
{
    return readTextOf(L, table, key, maxBytes);
}

std::optional<QString> readText(lua_State *L, int table, LuaKey key, int maxBytes)
{
    return readTextOf(L, table, key, maxBytes);
}

float floatOr(lua_State *L, int table, const char *key, float fallback)
{
    // The fallback also replaces a value of the wrong type, NaN or one too large for a float.
    const auto v = readFloat(L, table, key);
    return v ? *v : fallback;
}

float floatOr(lua_State *L, int table, LuaKey key, float fallback)
{
    const auto v = readFloat(L, table, key);
    return v ? *v : fallback;
}

int intOr(lua_State *L, int table, const char *key, int fallback)
{
    // A fraction is cut, not replaced: 2.9 gives 2, while 3000000000 exceeds int and gives the
    // fallback.
    const auto v = readInt(L, table, key);
    return v ? *v : fallback;
}

int intOr(lua_State *L, int table, LuaKey key, int fallback)
{
    const auto v = readInt(L, table, key);
    return v ? *v : fallback;
}

std::optional<float> readFloatAt(lua_State *L, int table, int index)
{
    pushEntry(L, table, index);
    return asFloat(popNumber(L));
}

std::optional<int> readIntAt(lua_State *L, int table, int index)
{
    pushEntry(L, table, index);
    return asInt(popNumber(L));
}

void popIntoField(lua_State *L, int table, const char *key)
{
    popIntoFieldOf(L, table, key);
}

void popIntoField(lua_State *L, int table, LuaKey key)
{
    popIntoFieldOf(L, table, key);
}

void popIntoEntry(lua_State *L, int table, int index)
{
    lua_rawseti(L, absoluteIndex(L, table), index);
}

void writeNumber(lua_State *L, int table, const char *key, double value)
{
    writeNumberOf(L, table, key, value);
}

void writeNumber(lua_State *L, int table, LuaKey key, double value)
{
    writeNumberOf(L, table, key, value);
}

void writeBool(lua_State *L, int table, const char *key, bool value)
{
    // Made absolute before the value goes on the stack; popIntoField resolves the index again,
    // which leaves an absolute one unchanged.
    table = absoluteIndex(L, table);
    lua_pushboolean(L, value ? 1 : 0);
    popIntoField(L, table, key);
}

void writeText(lua_State *L, int table, const char *key, const QString &value)
{
    table = absoluteIndex(L, table);
    // The named array keeps the UTF-8 bytes alive until lua_pushlstring has copied them.
    const QByteArray bytes = value.toUtf8();
    lua_pushlstring(L, bytes.constData(), size_t(bytes.size()));
    popIntoField(L, table, key);
}

void writeNumberAt(lua_State *L, int table, int index, double value)
{
    table = absoluteIndex(L, table);
    lua_pushnumber(L, value);
    lua_rawseti(L, table, index);
}

void pushGlobal(lua_State *L, const char *name)
{
    // The globals are reached as an ordinary table through their pseudo-index, so a metatable on
    // them is bypassed.
    pushField(L, LUA_GLOBALSINDEX, name);
}

void pushGlobal(lua_State *L, LuaKey name)
{
    pushField(L, LUA_GLOBALSINDEX, name);
}

void popIntoGlobal(lua_State *L, const char *name)
{
    popIntoField(L, LUA_GLOBALSINDEX, name);
}

void popIntoGlobal(lua_State *L, LuaKey name)
{
    popIntoField(L, LUA_GLOBALSINDEX, name);
}

void setGlobalNumber(lua_State *L, const char *name, double value)
{
    lua_pushnumber(L, value);
    popIntoGlobal(L, name);
}

void setGlobalNumber(lua_State *L, LuaKey name, double value)
{
    // Pushes the key before the value, which spares the lua_insert that the text overload goes
    // through.
    writeNumberOf(L, LUA_GLOBALSINDEX, name, value);
}
