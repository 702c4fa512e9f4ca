#include "script/ScriptHost.h"

#include "common/LogSink.h"

#include <QFile>

ScriptHost::ScriptHost(LogSink &log_, GameWorld *world_) : world(world_), log(log_)
{}

ScriptHost::~ScriptHost() = default;

bool ScriptHost::load(const QString &path)
{
    if (state) {
        lastError = QStringLiteral("a script is already loaded");
        return false;
    }
    failed = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        lastError = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    QByteArray source = file.readAll();
    // As Lua's own file loader does, a first line starting with '#' is skipped; its line
    // break stays so that line numbers do not move.
    if (source.startsWith('#')) {
        const qsizetype end = source.indexOf('\n');
        source = end < 0 ? QByteArray() : source.mid(end);
    }
    auto sandbox = std::make_unique<LuaSandbox>();
    if (!sandbox->state()) {
        lastError = QStringLiteral("Lua could not start");
        return false;
    }
    sandbox->openLibraries();
    if (!sandbox->compile(source, path, lastError) || !sandbox->call(0, 0, lastError))
        return false;
    state = std::move(sandbox);
    lastError.clear();
    return true;
}

void ScriptHost::close()
{
    state.reset();
    textures.clear();
}

void ScriptHost::logMessage(const QString &text)
{
    log.logMessage(text);
}
