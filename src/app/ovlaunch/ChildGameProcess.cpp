#include "app/ovlaunch/ChildGameProcess.h"

#include <QEventLoop>
#include <QProcess>

bool ChildGameProcess::startAndWait(const QString &program)
{
    QProcess child;
    // Separate pipes nobody reads would stall a chatty game once they fill up.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.setInputChannelMode(QProcess::ForwardedInputChannel);

    QEventLoop loop;
    bool ended = false;
    QObject::connect(&child, &QProcess::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    child.start(program, QStringList());
    if (!child.waitForStarted(-1))
        return false;
    if (!ended && child.state() != QProcess::NotRunning)
        loop.exec();
    // The application may be told to quit while the game runs, which ends every event loop.
    // Leaving now would kill the game with its QProcess, so wait for it without the loop.
    if (!ended)
        child.waitForFinished(-1);
    return true;
}
