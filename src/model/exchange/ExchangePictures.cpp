// Picture names from source files, and the texture folder written beside an imported model.
#include "model/exchange/ModelExchange.h"

#include "common/SafePath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// Files made on Windows name "IMAGE1.JPG" for "IMAGE1.jpg": where the exact name is not
// there, each part is looked up regardless of case.
QString findIgnoringCase(const QString &folder, const QString &relative)
{
    if (QFileInfo::exists(QDir(folder).filePath(relative)))
        return relative;
    QDir dir(folder);
    QStringList found;
    for (const QString &part : relative.split(u'/', Qt::SkipEmptyParts)) {
        QString match = part;
        for (const QString &entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        found << match;
        dir.setPath(dir.filePath(match));
    }
    return found.join(u'/');
}

} // namespace

bool resolveSourcePicture(const QString &sourceFolder, const QString &name, QString &path, QString &error)
{
    // Tools on Windows write ".\wood.jpg"; the separator is all that differs.
    QString relative = name;
    relative.replace(u'\\', u'/');
    while (relative.startsWith(QLatin1String("./")))
        relative.remove(0, 2);
    if (!isSafeRelativeName(relative)) {
        error = QStringLiteral("picture \"%1\" lies outside the source's folder").arg(name);
        return false;
    }
    const QString folder = QFileInfo(sourceFolder).canonicalFilePath();
    const QFileInfo file(QDir(sourceFolder).filePath(findIgnoringCase(sourceFolder, relative)));
    if (!file.isFile()) {
        error = QStringLiteral("picture \"%1\" is missing").arg(name);
        return false;
    }
    // A link inside the folder may still point out of it.
    const QString real = file.canonicalFilePath();
    if (folder.isEmpty() || !real.startsWith(folder + u'/')) {
        error = QStringLiteral("picture \"%1\" lies outside the source's folder").arg(name);
        return false;
    }
    path = real;
    return true;
}

QString textureFolderOf(const QString &modelPath)
{
    QString base = modelPath;
    if (base.endsWith(QLatin1String(".mdr"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral("-texture");
}
