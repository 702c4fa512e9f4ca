#pragma once

#include "script/LuaSandbox.h"
#include "script/ScriptHooks.h"

#include <QString>

#include <memory>
#include <vector>

class Battle;
class GameMap;
class GameWorld;
class LogSink;
class Random;
struct SkillArea;

// One Lua state that a map script or the skill script runs in, sandboxed (LuaSandbox).
//
// The turns (runSkill, updateRuntime) and the tables and commands they exchange live in the
// library ov_script_tables: they work on the battle, which the map library below it needs,
// and the map owns a script host of its own.
class ScriptHost {
public:
    explicit ScriptHost(LogSink &log, GameWorld *world = nullptr);
    ~ScriptHost();

    // Refused while a state exists. Runs the file's top-level chunk once; on any error the
    // host is left without a state and `lastError` says why.
    bool load(const QString &path);
    void close();

    bool hasState() const { return state != nullptr; }
    void logMessage(const QString &text);

    // The skill script's clock, once per tick before the skill areas: the global `map` while
    // the runtime is 0, `elapsedtime` = dt, and the runtime grows by dt (steps).
    void updateRuntime(float dt);
    // One turn of the skill script for an area and the units inside it: the globals, the call
    // of the skill's function (named by its `fname`), the area's numbers and points read back
    // and the commands of `outbuffer` carried out. A failing call logs one line and stops the
    // host for good; the commands queued before the failure are still carried out.
    void runSkill(SkillArea &area, const std::vector<int> &units);

    std::unique_ptr<LuaSandbox> state;
    GameWorld *world = nullptr;
    double runtime = 0.0;
    bool failed = false;
    std::vector<unsigned> textures; // loaded by the script, in load order
    QString lastError;
    // The generator that the script's math.random draws from, set before `load`: a script of
    // the battle draws from the battle's, so that a seed repeats its battle. Without one the
    // script gets Lua's own, which draws from the C library.
    Random *random = nullptr;
    // What the turns read and change; without a battle a turn does nothing.
    Battle *battle = nullptr;
    const GameMap *map = nullptr;
    ScriptHooks hooks;

private:
    LogSink &log;
};
