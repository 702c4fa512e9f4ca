#pragma once

#include "script/LuaSandbox.h"
#include "script/MapScriptHooks.h"
#include "script/ScriptHooks.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

class Battle;
class GameMap;
class GameWorld;
class InterfaceManager;
class LogSink;
class Random;
class ScriptKeys;
struct SkillArea;

// A picture a map script loaded (operation 15). An entry is made for every request, so that
// the script's count of its requests is the index; a refused or failed one holds no picture.
struct ScriptTexture {
    QString source; // the file it came from, empty when refused
    QImage picture;
};

// One Lua state that a map script or the skill script runs in, sandboxed (LuaSandbox).
//
// The turns (runMap, runSkill, updateRuntime) and the tables and commands they exchange live in the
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

    // One turn of the map script (MapTurn.cpp): the globals of the map, the window, the units,
    // the exported panels and the camera; the call of `main`; the commands of `outbuffer`, also
    // after a failing call, which logs two lines (the second with the script's file and line)
    // and stops the host for good. `elapsed` milliseconds advance the runtime; `dt` is the
    // tick's steps (`elapsedtime`).
    void runMap(int elapsed, float dt);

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
    static constexpr int kMaxTextures = 512;
    std::vector<ScriptTexture> textures; // loaded by the script, in load order
    QString lastError;
    // The generator that the script's math.random draws from, set before `load`: a script of
    // the battle draws from the battle's, so that a seed repeats its battle. Without one the
    // script gets Lua's own, which draws from the C library.
    Random *random = nullptr;
    // What the turns read and change; without a battle a turn does nothing.
    Battle *battle = nullptr;
    const GameMap *map = nullptr;
    ScriptHooks hooks;

    // The map host's own reach: the map whose asteroids operation 10 moves, the interface its
    // panels and widgets live in, the folder its pictures come from (the map's "-texture"
    // folder) and what the game offers it. Without `loadsPictures` (the headless runner)
    // operation 15 checks the names but decodes nothing.
    GameMap *terrain = nullptr;
    InterfaceManager *ui = nullptr;
    QString textureDirectory;
    bool loadsPictures = true;
    MapScriptHooks mapHooks;

private:
    // Pushes the name of the function a skill's turns call. Made once per skill rather than
    // once per area and tick, and kept as a Lua string beside the keys (SkillTurn.cpp).
    void pushSkillFunctionName(lua_State *L, const ScriptKeys &keys, const SkillArea &area);
    struct SkillFunction {
        bool kept = false;
        bool named = false;    // from the definition's `fname`, not the skill's number
        bool interned = false; // the state has the name beside its keys
        QString fname;
        QByteArray name;
    };
    std::vector<SkillFunction> skillFunctions;

    LogSink &log;
};
