#pragma once

#include "script/LuaFields.h"

struct lua_State;

// Every name the skill turn and the unit record look up or set in a script's tables. A key
// pushed as text is hashed and looked up in Lua's string table each time; interned once per
// state and fetched by number from a table on the stack, it costs one array read.
// clang-format off
#define OV_SCRIPT_KEYS(X) \
    X(operation) X(name) X(group) X(id) X(team) X(unit) \
    X(x) X(y) X(z) X(a) X(b) X(c) X(sx) X(sy) X(sz) X(sa) X(sb) \
    X(speed) X(strafespeed) X(turnspeed) X(draft) X(roll) X(turbo) X(damage) X(weariness) X(exp) X(durability) \
    X(lt) X(rt) X(up) X(dn) X(fd) X(bk) X(sl) X(sr) \
    X(target) X(ai) X(pilot) X(captain) X(alwaysshow) X(mass) X(speedx) X(speedy) X(speedz) X(asteroid) X(gap) \
    X(size) X(waypoint) X(bulletcount) \
    X(outbuffer) X(sourceunit) X(targetunit) X(bingounit) X(createdunit) X(x2) X(y2) X(z2) X(data) \
    X(effect) X(dx) X(dy) X(dz) X(text) X(bullet) X(source)
// clang-format on

enum class ScriptKey : int {
#define OV_SCRIPT_KEY_ENUM(key) key,
    OV_SCRIPT_KEYS(OV_SCRIPT_KEY_ENUM)
#undef OV_SCRIPT_KEY_ENUM
    Count
};

// The interned keys, made once per state and kept in the registry, on the stack while a turn
// or an export runs; the slot it takes is removed again when it goes. The entries past the keys
// hold other things made once per state: the unit record's builder and the names of the skill
// functions.
class ScriptKeys {
public:
    explicit ScriptKeys(lua_State *L);
    ~ScriptKeys();
    ScriptKeys(const ScriptKeys &) = delete;
    ScriptKeys &operator=(const ScriptKeys &) = delete;

    // The absolute stack index of the table.
    int index() const { return m_index; }
    LuaKey operator[](ScriptKey key) const { return {m_index, int(key) + 1}; }
    void push(ScriptKey key) const;

    static constexpr int kRecordBuilderEntry = int(ScriptKey::Count) + 1;
    // The name of skill k's function is entry kFunctionNameEntries + k.
    static constexpr int kFunctionNameEntries = kRecordBuilderEntry + 1;

private:
    lua_State *m_L;
    int m_index = 0;
};
