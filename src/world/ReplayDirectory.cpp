#include "world/ReplayDirectory.h"

#include <QDir>
#include <QFile>

QString replayDirectory(const QString &modDirectory)
{
    return QStringLiteral("./") + modDirectory + QStringLiteral("/replay");
}

void pruneReplays(const QString &directory, int keep)
{
    // The names begin with the time they were written, so name order is age order.
    const QDir dir(directory);
    const QStringList names = dir.entryList({QStringLiteral("*.ovr")}, QDir::Files, QDir::Name);
    for (qsizetype i = 0; i + keep < names.size(); ++i)
        QFile::remove(dir.filePath(names[i]));
}
