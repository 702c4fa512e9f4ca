/*
 * Copies a map's description and the files directly inside its picture directory to another base,
 * leaving existing targets untouched and treating a missing source as success.
 */
#include "world/map/MapCopy.h"

#include "common/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool copyIfMissing(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to) || !QFileInfo(from).isFile())
        return true;
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    return QDir().mkpath(QFileInfo(to).path()) && writeFileAtomically(to, in.readAll());
}

} // namespace

bool copyMapCompanions(const QString &fromBase, const QString &toBase)
{
    if (QFileInfo(fromBase).absoluteFilePath() == QFileInfo(toBase).absoluteFilePath())
        return true;
    bool ok = copyIfMissing(fromBase + QStringLiteral(".xml"), toBase + QStringLiteral(".xml"));
    const QString textures = QStringLiteral("-texture");
    const QDir pictures(fromBase + textures);
    // The copy stands left of `&&` so that one failure still lets the remaining pictures be tried;
    // a missing directory lists nothing.
    for (const QString &name : pictures.entryList(QDir::Files))
        ok = copyIfMissing(pictures.filePath(name), toBase + textures + u'/' + name) && ok;
    return ok;
}
