#include "world/ReplayDirectory.h"

#include "common/ModPaths.h"

#include <QDir>
#include <QFile>

QString replayDirectory(const QString &modDirectory)
{
    // Inside the mod while it takes files, else in the player's copy of it.
    QString dir = ModPaths(modDirectory).writable(QStringLiteral("replay/"));
    while (dir.endsWith(u'/'))
        dir.chop(1);
    return dir;
}

void pruneReplays(const QString &directory, int keep)
{
    // The names begin with the time they were written, so name order is age order.
    const QDir dir(directory);
    const QStringList names = dir.entryList({QStringLiteral("*.ovr")}, QDir::Files, QDir::Name);
    for (qsizetype i = 0; i + keep < names.size(); ++i)
        QFile::remove(dir.filePath(names[i]));
}
