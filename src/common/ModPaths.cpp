/*
 * Decides where the game's files are read and written. The free functions find the mod and data
 * directories; ModPaths then answers for single files. Writing prefers the mod and falls back to
 * the user's own copy when the mod takes no new files, while reading looks at the user's copy
 * first, so readable() finds what writable() sent there. The disk is asked again at each call, so
 * answers can change while the program runs.
 */
#include "common/ModPaths.h"

#include "common/SafePath.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

const QString kOrvane = QStringLiteral("orvane");
const QString kConfigName = QStringLiteral("config.xml");

QString xdgHome(const char *variable, const QString &fallback)
{
    // A relative value is ignored as if unset, so the result does not hang on the working
    // directory.
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + u'/' + fallback;
}

} // namespace

QString xdgDataHome()
{
    return xdgHome("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString xdgConfigHome()
{
    return xdgHome("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString modFilePath(const QString &modDirectory, const QString &relativePath)
{
    if (QDir::isAbsolutePath(modDirectory))
        return modDirectory + u'/' + relativePath;
    return QStringLiteral("./") + modDirectory + u'/' + relativePath;
}

QString findModDirectory(const QString &name, const QStringList &searchRoots)
{
    // A directory reachable as typed wins over the search roots. A name found nowhere comes back
    // unchanged, so the caller still has to check it.
    if (name.isEmpty() || QFileInfo(name).isDir())
        return name;
    // Only a plain name is looked for elsewhere: an absolute path or a climb out names one
    // place, the one the user typed.
    if (!isSafeRelativeName(name))
        return name;
    for (const QString &root : searchRoots) {
        const QString candidate = QDir::cleanPath(root + u'/' + name);
        if (QFileInfo(candidate).isDir())
            return candidate;
    }
    return name;
}

QStringList modSearchRoots(const QString &programDirectory)
{
    // Searched in this order, the user's data first. For a program in /usr/bin the second entry is
    // /usr/share/orvane.
    return {xdgDataHome() + u'/' + kOrvane, QDir::cleanPath(programDirectory + QStringLiteral("/../share/") + kOrvane),
            QDir::cleanPath(programDirectory)};
}

QString findDataDirectory(const QString &name, const QString &programDirectory)
{
    const QString here = QStringLiteral("./") + name;
    if (QFileInfo(here).isDir())
        return here;
    for (const QString &candidate :
         {QDir::cleanPath(programDirectory + u'/' + name),
          QDir::cleanPath(programDirectory + QStringLiteral("/../share/") + kOrvane + u'/' + name)})
        if (QFileInfo(candidate).isDir())
            return candidate;
    return here;
}

ModPaths::ModPaths(const QString &modDirectory_)
    : modDirectory(modDirectory_), dataHome(xdgDataHome()), configHome(xdgConfigHome())
{}

QString ModPaths::modName() const
{
    const QFileInfo info(modDirectory);
    // The canonical path gives a link or "." its real name: "." inside /games/ov2 yields "ov2", so
    // a mod keeps one copy directory however it was named.
    QString name = QFileInfo(info.exists() ? info.canonicalFilePath() : QDir::cleanPath(modDirectory)).fileName();
    // A root directory or a bare climb has no name of its own to keep copies under.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("ov");
    return name;
}

QString ModPaths::inMod(const QString &relative) const
{
    return modFilePath(modDirectory, relative);
}

QString ModPaths::userCopy() const
{
    return dataHome + u'/' + kOrvane + u'/' + modName();
}

QString ModPaths::readable(const QString &relative) const
{
    const QString mine = userCopy() + u'/' + relative;
    if (QFileInfo::exists(mine))
        return mine;
    return inMod(relative);
}

bool ModPaths::modTakesFile(const QString &relative) const
{
    if (!QFileInfo(modDirectory).isDir())
        return true; // no mod at all: the write fails in the mod's name, as it always did
    // The nearest directory on the way to the file that exists is the one that gets the new
    // entries (the rest are made in it).
    QString dir = QFileInfo(inMod(relative)).path();
    // The climb stops here. For "save/a/b.dat" where only "save" exists, it goes from "save/a" to
    // "save". The length check ends it even if the path never equals `top`.
    const QString top = QDir::cleanPath(inMod(QString()));
    while (!QFileInfo(dir).isDir() && QDir::cleanPath(dir) != top && dir.size() > top.size())
        dir = QFileInfo(dir).path();
    if (!QFileInfo(dir).isDir())
        return false;
    // Creating a file is the real test, as permission bits do not reveal a read-only file system.
    // QTemporaryFile removes the probe on return.
    QTemporaryFile probe(dir + QStringLiteral("/.ovwrite-XXXXXX"));
    return probe.open();
}

QString ModPaths::writable(const QString &relative) const
{
    const QString path = modTakesFile(relative) ? inMod(relative) : userCopy() + u'/' + relative;
    const QString parent = QFileInfo(path).path();
    // Without a mod directory no folders are made, so a mistyped mod name does not come into
    // being.
    if (QFileInfo(modDirectory).isDir())
        QDir().mkpath(parent);
    return path;
}

QStringList ModPaths::readableDirectories(const QString &relative) const
{
    const QString mine = userCopy() + u'/' + relative;
    const QString theirs = inMod(relative);
    // Canonical paths are compared so that one directory reached two ways is not listed twice.
    if (QFileInfo(mine).isDir() && QFileInfo(mine).canonicalFilePath() != QFileInfo(theirs).canonicalFilePath())
        return {mine, theirs};
    return {theirs};
}

bool ModPaths::configOutsideMod() const
{
    return !modTakesFile(kConfigName);
}

QString ModPaths::configFile() const
{
    if (!configOutsideMod())
        return inMod(kConfigName);
    return configHome + u'/' + kOrvane + u'/' + modName() + u'/' + kConfigName;
}

QString ModPaths::readableConfigFile() const
{
    // Until the user's own file exists, settings come from the mod's.
    const QString file = configFile();
    if (configOutsideMod() && !QFileInfo::exists(file) && QFileInfo::exists(inMod(kConfigName)))
        return inMod(kConfigName);
    return file;
}
