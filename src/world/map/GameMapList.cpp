// What the single-play menu needs before a map is chosen: the list and the preview.
#include "world/map/GameMap.h"

#include "common/ModPaths.h"
#include "common/SafePath.h"
#include "common/TextValues.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>

// Appends to `names` without clearing it, so names the caller already put there are not added
// again. True means at least one directory exists, even if it holds no maps.
bool GameMap::listMaps(QStringList &names) const
{
    // The mod's maps, then the ones the player made for a read-only mod (kept in the player's
    // copy); a name in both is listed once and opens the player's.
    const QStringList directories = ModPaths(modDirectory).readableDirectories(QStringLiteral("map"));
    bool found = false;
    for (auto place = directories.crbegin(); place != directories.crend(); ++place) {
        const QDir dir(*place);
        if (!dir.exists())
            continue;
        found = true;
        const QFileInfoList entries = dir.entryInfoList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::DirsFirst | QDir::Name);
        for (const QFileInfo &entry : entries) {
            const QString name = entry.fileName();
            // The suffix matches in any case but the duplicate check is case-sensitive: "Duel.OVM"
            // gives "Duel", and a "duel.ovm" beside it is listed too.
            if (!entry.isDir() && name.endsWith(QLatin1String(".ovm"), Qt::CaseInsensitive)
                && !names.contains(name.chopped(4)))
                names << name.chopped(4);
        }
    }
    return found;
}

// `path` carries no extension, since the suffixes are added to it here. The result is true even
// without a readable description; `preview.described` tells the two apart.
bool GameMap::mapPreview(const QString &path, MapPreview &preview)
{
    preview = MapPreview();
    QFile file(path + QStringLiteral(".xml"));
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file) || document.documentElement().isNull()) {
        logMessage(QStringLiteral("<font color=red>该地图没有配置文件</font>"));
        return true;
    }
    const QDomElement root = document.documentElement();
    preview.described = true;
    const QString picture = root.attribute(QStringLiteral("menutexture"), QStringLiteral("menubg.png"));
    // The name comes from the map's own description, so it is joined to the path only after this
    // check; otherwise the picture and its path stay empty.
    if (isSafeRelativeName(picture)) {
        preview.picturePath = path + QStringLiteral("-texture/") + picture;
        preview.picture = QImage(preview.picturePath);
    }
    preview.text = QStringLiteral("地图名:") + root.attribute(QStringLiteral("fullname"))
                   + QStringLiteral("/n//0/地图描述:")
                   + root.attribute(QStringLiteral("description"), QStringLiteral("description"));
    preview.scripted = parseUnsigned(root.attribute(QStringLiteral("usescript"), QStringLiteral("0"))) != 0;
    // Counting stops at four: six start points give 4 rows, none gives 0.
    for (QDomElement e = root.firstChildElement(QStringLiteral("startpoint")); !e.isNull() && preview.startRows < 4;
         e = e.nextSiblingElement(QStringLiteral("startpoint")))
        ++preview.startRows;
    // With three start points, a scripted map gets 0 team rows and an unscripted one 3.
    preview.teamRows = preview.scripted ? 0 : preview.startRows;
    return true;
}
