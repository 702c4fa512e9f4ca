/*
 * Plays both the display and the game in memory, logging mode requests and game starts in one
 * event list so tests can check their order across the two roles.
 */
#include "FakeLauncherPlatform.h"

QSize FakeLauncherPlatform::primaryScreenSize()
{
    return screen;
}

bool FakeLauncherPlatform::applyMode(int width, int height)
{
    const QSize wanted(width, height);
    const QString name = QStringLiteral("mode %1x%2").arg(width).arg(height);
    if (!offeredModes.isEmpty() && !offeredModes.contains(wanted)) {
        events << name + QStringLiteral(" refused");
        return false;
    }
    // Only an accepted mode changes the size reported afterwards; a refusal leaves it alone.
    screen = wanted;
    events << name;
    return true;
}

bool FakeLauncherPlatform::startAndWait(const QString &program)
{
    if (!gameStarts) {
        events << QStringLiteral("start failed ") + program;
        return false;
    }
    events << QStringLiteral("start ") + program;
    if (whileRunning)
        whileRunning();
    events << QStringLiteral("end ") + program;
    return true;
}
