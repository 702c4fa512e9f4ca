#pragma once

#include <QString>

// Every component that reports progress or failure hands its rich-text line to a sink;
// the game engine is the sink at run time, tests supply their own.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void logMessage(const QString &text) = 0;
};
