#pragma once

#include <QString>

// Runs the game as a separate program and returns when it has ended. False means it never
// started (missing, not executable); the caller carries on as if it had run.
class GameProcess {
public:
    virtual ~GameProcess() = default;
    virtual bool startAndWait(const QString &program) = 0;
};
