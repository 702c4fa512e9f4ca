#pragma once

#include "script/LuaSandbox.h"

#include <QString>

#include <memory>
#include <vector>

class GameWorld;
class LogSink;

// One Lua state that a map script or the skill script runs in, sandboxed (LuaSandbox).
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

    std::unique_ptr<LuaSandbox> state;
    GameWorld *world = nullptr;
    double runtime = 0.0;
    bool failed = false;
    std::vector<unsigned> textures; // loaded by the script, in load order
    QString lastError;

private:
    LogSink &log;
};
