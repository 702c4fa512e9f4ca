#pragma once

#include "common/LogSink.h"

#include <QStringList>

// Keeps every log line, in order, for assertions.
class RecordingLog : public LogSink {
public:
    void logMessage(const QString &text) override { lines << text; }
    QStringList lines;
};
