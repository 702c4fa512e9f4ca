// The editor's save of a whole map.
#include "world/mapedit/MapSave.h"

#include "common/SafePath.h"
#include "world/map/GameMap.h"
#include "world/mapedit/MapEditor.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <memory>
#include <vector>

namespace {

// Written for every halo in place of its own sampleSize, so a value other than 30 held in memory
// does not reach the description.
constexpr int kSavedHaloSampleSize = 30;

// One decimal with a point whatever the system's locale: 32 becomes "32.0" and 7.26 becomes "7.3".
// Finer steps of an angle or radius are lost on saving.
QString number(float value)
{
    return QString::asprintf("%.1f", double(value));
}

// Files are staged first and replaced together: a file that cannot be written stops the
// save before any of the map's files has changed.
class StagedFiles {
public:
    // Writes the bytes to a temporary file beside the target; the target itself stays as it was
    // until commit(). A short write counts as a failure just like a failed open, and the file then
    // never joins the list, so its temporary copy is dropped with it.
    bool stage(const QString &path, const QByteArray &bytes)
    {
        auto file = std::make_unique<QSaveFile>(path);
        if (!file->open(QIODevice::WriteOnly) || file->write(bytes) != bytes.size()) {
            failedPath = path;
            return false;
        }
        files.push_back(std::move(file));
        return true;
    }
    // Replaces the targets in the order they were staged and stops at the first one that fails.
    bool commit()
    {
        for (const auto &file : files)
            if (!file->commit()) {
                failedPath = file->fileName();
                return false;
            }
        return true;
    }

    // The path that stage() or commit() failed on, for the message to the user; meaningful only
    // after one of them returned false.
    QString failedPath;

private:
    // Held by pointer because a QSaveFile can be neither copied nor moved. Destroying one that was
    // not committed discards its temporary file.
    std::vector<std::unique_ptr<QSaveFile>> files;
};

// A picture copied into the texture directory: quietly nothing when the source is missing or
// the target exists already.
bool stageCopy(StagedFiles &staged, const QString &source, const QString &target)
{
    if (source.isEmpty() || QFileInfo::exists(target))
        return true;
    QFile in(source);
    // True here means "nothing to stop the save for": a picture that was moved or deleted since it
    // was chosen is skipped and the map is still written.
    if (!in.open(QIODevice::ReadOnly))
        return true;
    return staged.stage(target, in.readAll());
}

} // namespace

// Streams the XML into a byte array so that the caller can stage it like any other file. The
// writer escapes the texts given as attributes. Halos and mist types carry no number of their own:
// their place in the list becomes the picture's name, so the third halo refers to halo2.png, and
// saveEditedMap must name the copied pictures by the same rule.
QByteArray mapDescriptionBytes(const GameMap &map, const QString &fullName, const QString &description, bool useScript)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartElement(QStringLiteral("map"));
    xml.writeAttribute(QStringLiteral("fullname"), fullName);
    xml.writeAttribute(QStringLiteral("description"), description);
    xml.writeAttribute(QStringLiteral("skytexture"), QStringLiteral("skytexture.png"));
    xml.writeAttribute(QStringLiteral("usescript"), useScript ? QStringLiteral("1") : QStringLiteral("0"));
    for (size_t i = 0; i < map.halos.size(); ++i) {
        const Halo &h = map.halos[i];
        xml.writeStartElement(QStringLiteral("halo"));
        xml.writeAttribute(QStringLiteral("a"), number(h.a));
        xml.writeAttribute(QStringLiteral("b"), number(h.b));
        xml.writeAttribute(QStringLiteral("texture"), QString::asprintf("halo%d.png", int(i)));
        xml.writeAttribute(QStringLiteral("samplesize"), QString::number(kSavedHaloSampleSize));
        xml.writeAttribute(QStringLiteral("radius"), number(h.radius));
        xml.writeEndElement();
    }
    for (size_t i = 0; i < map.mistTypes.size(); ++i) {
        xml.writeStartElement(QStringLiteral("mist"));
        xml.writeAttribute(QStringLiteral("radius"), number(map.mistTypes[i].radius));
        xml.writeAttribute(QStringLiteral("texture"), QString::asprintf("mist%d.png", int(i)));
        xml.writeEndElement();
    }
    for (int model : map.asteroidModels) {
        xml.writeStartElement(QStringLiteral("asteroid"));
        xml.writeAttribute(QStringLiteral("model"), QString::asprintf("%d", model));
        xml.writeEndElement();
    }
    for (unsigned id : map.startPoints) {
        xml.writeStartElement(QStringLiteral("startpoint"));
        xml.writeAttribute(QStringLiteral("id"), QString::asprintf("%d", int(id)));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    // The writer starts its indented output on a new line.
    while (bytes.startsWith('\n'))
        bytes.remove(0, 1);
    return bytes;
}

bool saveEditedMap(GameMap &map, const MapEditor &editor, const MapSaveRequest &request)
{
    // Logs the red line and returns false, so that a failing step can end the save with a single
    // return. The path and the reason are escaped because the log line is HTML.
    auto fail = [&](const QString &what) {
        map.logMessage(QStringLiteral("<font color=red>无法保存地图:") + request.path.toHtmlEscaped()
                       + QStringLiteral(" (") + what.toHtmlEscaped() + QStringLiteral(")</font>"));
        return false;
    };
    // Comes first because the next step cuts four characters, the length of ".ovm", off the path
    // without looking at them.
    if (!isSafeChosenFile(request.path, QStringLiteral(".ovm")))
        return fail(QStringLiteral("路径无效"));
    // For "maps/a.ovm" this gives "maps/a", and from it "maps/a-texture" and "maps/a.xml".
    const QString base = request.path.left(request.path.size() - 4);
    const QString textures = base + QStringLiteral("-texture");
    // Must be asked before mkpath() creates the directory; afterwards a directory made by this
    // save could not be told from one that was there before.
    const bool hadTextures = QFileInfo(textures).isDir();
    if (!QDir().mkpath(textures))
        return fail(textures);

    StagedFiles staged;
    auto stage = [&](const QString &path, const QByteArray &bytes) { return staged.stage(path, bytes); };
    bool ok = stageCopy(staged, editor.skyPicture, textures + QStringLiteral("/skytexture.png"));
    // The new pictures belong to the last halos of the list. With 5 halos and 2 new pictures the
    // base is 3, so the pictures go to halo3.png and halo4.png, the names the description gives
    // those halos. The mist types below follow the same rule.
    const int haloBase = int(map.halos.size()) - int(editor.newHaloPictures.size());
    for (int k = 0; ok && k < editor.newHaloPictures.size(); ++k)
        ok = stageCopy(staged, editor.newHaloPictures[k], textures + QString::asprintf("/halo%d.png", haloBase + k));
    const int mistBase = int(map.mistTypes.size()) - int(editor.newMistPictures.size());
    for (int k = 0; ok && k < editor.newMistPictures.size(); ++k)
        ok = stageCopy(staged, editor.newMistPictures[k], textures + QString::asprintf("/mist%d.png", mistBase + k));
    // Encoded in memory so that it passes through the same staging as the other files. Unlike the
    // copied pictures it replaces an existing minimap.png; a null image leaves that file alone.
    if (ok && !request.minimap.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        request.minimap.save(&buffer, "PNG");
        ok = stage(textures + QStringLiteral("/minimap.png"), png);
    }
    ok = ok
         && stage(base + QStringLiteral(".xml"),
                  mapDescriptionBytes(map, request.fullName, request.description, request.useScript));
    // Staged last, so commit() also replaces the terrain file last.
    ok = ok && stage(request.path, map.terrainBytes(request.cutAsteroids, request.densityFactor));
    // The short circuit keeps commit() from running unless every file was staged.
    if (!ok || !staged.commit()) {
        if (!hadTextures)
            QDir().rmdir(textures); // only when still empty
        return fail(staged.failedPath);
    }
    map.logMessage(QStringLiteral("<font color=white>成功保存地图:") + request.path + QStringLiteral("</font>"));
    return true;
}
