#pragma once

#include <QString>

#include <optional>

struct lua_State;

// A key interned in a table of keys (ScriptKeys): entry `entry` of the table at absolute stack
// index `table`. Every function below that takes a key as text takes one of these as well.
struct LuaKey {
    int table;
    int entry;
};

// The fields of the tables that the game and its scripts exchange. Every access is raw, so
// no metamethod of a script runs while the game reads or writes. A read gives nothing for a
// missing field and for a field of the wrong type alike; a number must be finite (and, read
// as a float or an integer, representable as one), so NaN and infinities count as missing.

// The stack index as an absolute one, so that pushing does not move it.
int absoluteIndex(lua_State *L, int index);

// The whole part of a finite number within the range of int; nothing otherwise.
std::optional<int> wholeNumber(double value);

// The value at the top of the stack as a number (popping nothing).
std::optional<double> numberOnTop(lua_State *L);
// The value at a stack index as a float, the way readFloat takes it, stored into `target`
// only when there is one (a flag and a value handed back through memory stall the load that
// reads them back).
void takeFloatAt(lua_State *L, int index, float &target);
// table[key] as readFloat and readBool take it, stored into `target` only when there is one.
void takeFloat(lua_State *L, int table, LuaKey key, float &target);
void takeBool(lua_State *L, int table, LuaKey key, bool &target);

// Pushes table[key] or table[index] (raw); the caller pops it.
void pushField(lua_State *L, int table, const char *key);
void pushField(lua_State *L, int table, LuaKey key);
void pushEntry(lua_State *L, int table, int index);
bool fieldIsTable(lua_State *L, int table, const char *key);

std::optional<double> readNumber(lua_State *L, int table, const char *key);
std::optional<double> readNumber(lua_State *L, int table, LuaKey key);
std::optional<float> readFloat(lua_State *L, int table, const char *key);
std::optional<float> readFloat(lua_State *L, int table, LuaKey key);
std::optional<int> readInt(lua_State *L, int table, const char *key);
std::optional<int> readInt(lua_State *L, int table, LuaKey key);
std::optional<bool> readBool(lua_State *L, int table, const char *key);
std::optional<bool> readBool(lua_State *L, int table, LuaKey key);
// Strings only (Lua would turn a number into text; here it is of the wrong type). Texts
// longer than `maxBytes` bytes of UTF-8 are refused as well.
std::optional<QString> readText(lua_State *L, int table, const char *key, int maxBytes);
std::optional<QString> readText(lua_State *L, int table, LuaKey key, int maxBytes);
// A field or, when it is missing, the given default.
float floatOr(lua_State *L, int table, const char *key, float fallback);
float floatOr(lua_State *L, int table, LuaKey key, float fallback);
int intOr(lua_State *L, int table, const char *key, int fallback);
int intOr(lua_State *L, int table, LuaKey key, int fallback);
std::optional<float> readFloatAt(lua_State *L, int table, int index);
std::optional<int> readIntAt(lua_State *L, int table, int index);

void writeNumber(lua_State *L, int table, const char *key, double value);
void writeNumber(lua_State *L, int table, LuaKey key, double value);
void writeBool(lua_State *L, int table, const char *key, bool value);
void writeText(lua_State *L, int table, const char *key, const QString &value);
void writeNumberAt(lua_State *L, int table, int index, double value);
// Pops the value at the top of the stack into table[key] / table[index].
void popIntoField(lua_State *L, int table, const char *key);
void popIntoField(lua_State *L, int table, LuaKey key);
void popIntoEntry(lua_State *L, int table, int index);

// The globals, raw as well.
void pushGlobal(lua_State *L, const char *name);
void pushGlobal(lua_State *L, LuaKey name);
void popIntoGlobal(lua_State *L, const char *name);
void popIntoGlobal(lua_State *L, LuaKey name);
void setGlobalNumber(lua_State *L, const char *name, double value);
void setGlobalNumber(lua_State *L, LuaKey name, double value);
