/*
 * Loads a picture a script asks for by name: a list entry is reserved first, so that failures keep
 * their index, then the name is resolved to a real path inside the texture folder and the file is
 * decoded.
 */
#include "script/ScriptTextures.h"

#include "common/SafePath.h"
#include "script/ScriptHost.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

// The file inside the folder that `name` leads to, after every link; empty when it leads
// elsewhere or nowhere.
QString fileInside(const QString &directory, const QString &name)
{
    if (directory.isEmpty() || !isSafeRelativeName(name))
        return QString();
    const QString folder = QFileInfo(directory).canonicalFilePath();
    const QString file = QFileInfo(QDir(directory).filePath(name)).canonicalFilePath();
    // Both paths are canonical, so links are already followed. The added slash keeps out sibling
    // folders: /maps/ab/x.png begins with /maps/a but not with /maps/a/.
    if (folder.isEmpty() || file.isEmpty() || !file.startsWith(folder + u'/'))
        return QString();
    return file;
}

} // namespace

void loadScriptTexture(ScriptHost &host, const QString &name)
{
    if (int(host.textures.size()) >= ScriptHost::kMaxTextures)
        return;
    ScriptTexture &entry = host.textures.emplace_back();
    const QString file = fileInside(host.textureDirectory, name);
    if (!file.isEmpty()) {
        entry.source = file;
        if (!host.loadsPictures)
            return;
        QImageReader reader(file);
        entry.picture = reader.read();
        if (!entry.picture.isNull())
            return;
    }
    host.logMessage(QStringLiteral("<font color=red>无法载入贴图:") + name.toHtmlEscaped() + QStringLiteral("</font>"));
}
