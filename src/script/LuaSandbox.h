#pragma once

#include <array>

#include <QByteArray>
#include <QString>

#include <cstddef>

struct lua_State;

// A Lua 5.1 state for scripts that come with mods, which are outside code: only the base,
// string, table and math libraries and the clock functions of os; nothing that reaches
// files, processes, modules or the debugger; source text only; bounded memory, and a
// bounded number of instructions per call.
//
// The game reads and writes the state between calls (the tables it exports, the commands it
// reads back) with raw table access only, so no script code runs outside a budgeted call.
class LuaSandbox {
public:
    static constexpr size_t kMemoryLimit = size_t(64) << 20;
    // What the game itself may add beyond the scripts' limit between calls. A Lua error
    // outside a protected call ends the process, so the game's own exports must not run out
    // of memory when a script has used up its limit.
    static constexpr size_t kHostHeadroom = size_t(16) << 20;
    static constexpr int kInstructionBudget = 20'000'000;

    LuaSandbox();
    ~LuaSandbox();
    LuaSandbox(const LuaSandbox &) = delete;
    LuaSandbox &operator=(const LuaSandbox &) = delete;

    // nullptr when Lua could not start.
    lua_State *state() const { return L; }

    void openLibraries();
    // Compiles `source` and leaves the chunk on the stack. A precompiled chunk is refused.
    // On failure nothing is left on the stack and `error` holds Lua's "name:line: text".
    bool compile(const QByteArray &source, const QString &chunkName, QString &error);
    // Calls the function below `arguments` values like lua_pcall, with the instruction budget.
    bool call(int arguments, int results, QString &error);
    // Before the game writes into the state: when a script's data and the garbage of earlier
    // exports have filled the scripts' limit, a full collection gives the headroom back (Lua
    // 5.1 does not collect by itself when an allocation fails).
    // The collector's pause is set by the heap's size as well (paceCollector).
    void makeRoomForHost();
    size_t memoryUsed() const { return used; }
    int collectorPause() const { return m_pause; }

private:
    // The longest pause keeps a cycle's start below kPacedHeap; never shorter than Lua's own.
    static constexpr size_t kPacedHeap = size_t(8) << 20;
    static constexpr size_t kDefaultPause = 200;
    static constexpr size_t kLongestPause = 500;
    void paceCollector();
    int m_pause = int(kDefaultPause);
    bool m_scriptPaces = false;

    static void *allocate(void *self, void *block, size_t oldSize, size_t newSize);

    // Small blocks are kept for reuse by size class instead of going back to the C library:
    // every skill turn builds and drops hundreds of tables of the same few sizes. What a block
    // counts against the limit is still the size Lua asked for.
    static constexpr size_t kClassBytes = 16;
    static constexpr size_t kLargestKept = 4096;
    static constexpr size_t kMostKeptBytes = size_t(8) << 20;
    void *obtain(size_t size);
    void release(void *block, size_t size);
    std::array<void *, kLargestKept / kClassBytes + 1> m_kept{};
    size_t m_keptBytes = 0;

    size_t used = 0;
    size_t limit = kMemoryLimit + kHostHeadroom;
    lua_State *L = nullptr;
};
