/*
 * Checks path text only, without touching the file system. Paths are split at slashes and compared
 * part by part, so "a/../b" is refused while "a..b" passes.
 */
#include "common/SafePath.h"

#include <QStringList>

bool isSafeRelativeName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') || name.contains(u':')
        || name.contains(QChar(0)))
        return false;
    const QStringList parts = name.split(u'/');
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            return false;
    }
    return true;
}

bool isSafeChosenFile(const QString &path, const QString &extension)
{
    if (path.contains(QChar(0)) || !path.endsWith(extension, Qt::CaseInsensitive))
        return false;
    const QStringList parts = path.split(u'/');
    for (const QString &part : parts)
        if (part == QLatin1String(".."))
            return false;
    // Refuses a bare extension: "dir/.png" ends in a part of four characters, no longer than
    // ".png" itself.
    return parts.last().size() > extension.size();
}
