#pragma once

#include "app/ovlaunch/DisplaySettings.h"
#include "app/ovlaunch/GameProcess.h"

#include <QList>
#include <QStringList>

#include <functional>

// Display and game stand-ins for tests: a screen of a settable size, an optional list of
// the modes it offers, and a game that "runs" by calling whileRunning. Every call is
// written to events as one line ("mode 800x600", "start ./orvane", "end ./orvane", ...).
class FakeLauncherPlatform : public DisplaySettings, public GameProcess {
public:
    QSize screen{1024, 768};
    QList<QSize> offeredModes; // empty: every mode is offered
    bool gameStarts = true;
    std::function<void()> whileRunning;
    QStringList events;

    QSize primaryScreenSize() override;
    bool applyMode(int width, int height) override;
    bool startAndWait(const QString &program) override;
};
