#pragma once

#include <QString>

class LogSink;

// All definitions read from the mod's XML files. (Placeholder: only the start-up lines
// until the definition readers land.)
class AttributeRepository {
public:
    AttributeRepository(LogSink &log, const QString &modDirectory);

private:
    LogSink &log;
    QString modDirectory;
};
