#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

// What checking a Lua 5.1 script found. Lines are 0 when Lua gave none.
struct LuaScriptCheck {
    bool parsed = false;
    int syntaxLine = 0;
    QString syntaxError;

    bool ran = false; // the top-level chunk finished inside the sandbox
    int runLine = 0;
    QString runError;
    QSet<QString> globalFunctions; // globals holding functions after the top-level chunk
};

// Compiles the script without running any of it.
LuaScriptCheck parseLuaScript(const QByteArray &source, const QString &chunkName);

// Compiles the script and runs its top-level chunk in a sandbox (no files, processes,
// modules or debug access, no compiled chunks, bounded instructions and memory), then lists
// the global functions it defined. A mod's script is outside code: nothing it does may
// reach the checking machine.
LuaScriptCheck runLuaScriptSandboxed(const QByteArray &source, const QString &chunkName);
