/*
 * Checks the files a mod ships beside its definition tables: the models listed in model.xml, the
 * maps with their descriptions and scripts, and the interface fonts. A bad entry ends only its own
 * checks, so one run lists as many problems as it can. checkModelList also fills modelMotions, one
 * entry per model slot, which checkUnits reads to judge motion numbers, so it has to run before
 * that. XML is reached through parsed, which accepts only files that checkXmlSyntax has already
 * recorded.
 */
#include "tools/ovtool/ModCheck.h"

#include "common/SafePath.h"
#include "common/TextValues.h"
#include "model/ModelFile.h"

#include <QDir>

#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// Slots are numbered 0 to 2047; the element that would become slot 2048 ends the walk with a
// warning.
constexpr int kModelSlots = 2048;

// relative is the path below the mod directory, and which is the word that names the font in the
// message.
struct InterfaceFontFile {
    const char *relative;
    const char *which;
};
const InterfaceFontFile kInterfaceFonts[] = {{"interface/font.ttc", "normal"}, {"interface/largefont.ttc", "large"}};

// FT_Library and FT_Face point to opaque records, so unique_ptr needs these deleters to hand them
// back through FreeType's own calls.
struct LibraryDone {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDone {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// The game opens face 0 of each font with FreeType; a file it cannot open leaves every text
// in that font blank without a word, so the check opens it the same way.
bool freeTypeOpens(const QString &path)
{
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
        return false;
    const std::unique_ptr<FT_LibraryRec_, LibraryDone> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), path.toUtf8().constData(), 0, &rawFace) != 0)
        return false;
    // Declared after library and therefore destroyed first: a face has to be released before the
    // library that made it.
    const std::unique_ptr<FT_FaceRec_, FaceDone> face(rawFace);
    return true;
}

} // namespace

void ModCheck::checkModelList()
{
    const QString list = QStringLiteral("model.xml");
    if (!exists(list)) {
        report.error(list, 0, QStringLiteral("missing: every model would be drawn as the substitute"));
        return;
    }
    QDomDocument document;
    if (!parsed(list, document))
        return;
    rootComesFirst(list, document, false);

    modelCount = 0;
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const int slot = modelCount;
        if (slot == kModelSlots) {
            report.warning(list, e.lineNumber(),
                           QStringLiteral("models beyond the first %1 are ignored").arg(kModelSlots));
            break;
        }
        ++modelCount;
        // Pushed before any check can skip the rest of the loop, so index and slot stay equal. The
        // -1 remains if the model does not load, and checkUnits then skips its motion checks.
        modelMotions.push_back(-1);
        const int line = e.lineNumber();
        const QString who = QStringLiteral("model %1").arg(slot);
        const QString name = e.attribute(QStringLiteral("modelname"), QStringLiteral("modelname"));
        const int extern_ = parseInt(e.attribute(QStringLiteral("externtexture"), QStringLiteral("-1")));
        // Textures can be shared only with a model loaded earlier. For slot 5, the values 0 to 4
        // pass, 5 and 7 get the warning, -1 (the default) passes and -2 is an error.
        if (extern_ >= slot)
            report.warning(
                list, line,
                QStringLiteral("%1 externtexture %2 is loaded after it; it shares no textures").arg(who).arg(extern_));
        else if (extern_ < -1)
            report.error(list, line, QStringLiteral("%1 externtexture %2 is not a model slot").arg(who).arg(extern_));
        checkEffect(list, line, who + QStringLiteral(" explodegeffect"),
                    parseInt(e.attribute(QStringLiteral("explodegeffect"), QStringLiteral("-1"))));

        // Tested before the name is joined into a path, so a name that leaves the model directory
        // is never looked up.
        if (!isSafeRelativeName(name)) {
            report.error(list, line, QStringLiteral("%1 modelname \"%2\" leaves the model directory").arg(who, name));
            continue;
        }
        const QString file = QStringLiteral("model/") + name + QStringLiteral(".mdr");
        if (!exists(file)) {
            report.error(list, line, QStringLiteral("%1: %2 does not exist").arg(who, file));
            continue;
        }
        CMyModel model;
        QString error;
        if (!loadModelFile(dir + u'/' + file, model, ModelReadMode::Game, &error))
            report.error(list, line, QStringLiteral("%1: %2 does not load in the game: %3").arg(who, file, error));
        else
            modelMotions.back() = model.motionCount();
    }
}

void ModCheck::checkMaps()
{
    const QDir maps(dir + QStringLiteral("/map"));
    if (!maps.exists()) {
        report.warning(QStringLiteral("map"), 0, QStringLiteral("no map directory: there is nothing to play"));
        return;
    }
    const QStringList files = maps.entryList(QDir::Files, QDir::Name);
    int mapCount = 0;
    for (const QString &fileName : files) {
        if (!fileName.endsWith(QLatin1String(".ovm"), Qt::CaseInsensitive))
            continue;
        // Counted before the description is looked for, so the warning at the end appears only
        // when there is no .ovm file at all.
        ++mapCount;
        // Drops the four characters of the extension, whatever their case: Arena.OVM gives
        // map/Arena, and the description looked for is map/Arena.xml.
        const QString base = QStringLiteral("map/") + fileName.left(fileName.size() - 4);
        const QString description = base + QStringLiteral(".xml");
        if (!exists(description)) {
            report.error(QStringLiteral("map/") + fileName, 0,
                         QStringLiteral("map has no description %1").arg(description));
            continue;
        }
        QDomDocument document;
        if (!parsed(description, document))
            continue;
        if (!rootComesFirst(description, document, true))
            continue;
        // rootComesFirst has just confirmed that the first child is the root element.
        const QDomElement root = document.firstChild().toElement();
        const QString asteroid = QStringLiteral("asteroid");
        for (QDomElement e = root.firstChildElement(asteroid); !e.isNull(); e = e.nextSiblingElement(asteroid))
            checkModel(description, e.lineNumber(), QStringLiteral("asteroid model"),
                       int(parseUnsigned(e.attribute(QStringLiteral("model"), QStringLiteral("0")))), false);
        if (parseUnsigned(root.attribute(QStringLiteral("usescript"), QStringLiteral("0"))) != 0)
            checkMapScript(base + QStringLiteral(".lua"));
    }
    if (mapCount == 0)
        report.warning(QStringLiteral("map"), 0, QStringLiteral("no map (.ovm file): there is nothing to play"));
}

void ModCheck::checkInterfaceFonts()
{
    for (const InterfaceFontFile &font : kInterfaceFonts) {
        const QString relative = QLatin1String(font.relative);
        const QString blank =
            QStringLiteral("the game would draw every text in the %1 font blank").arg(QLatin1String(font.which));
        if (!exists(relative))
            report.error(relative, 0, QStringLiteral("missing: ") + blank);
        else if (!freeTypeOpens(dir + u'/' + relative))
            report.error(relative, 0, QStringLiteral("not a font FreeType can open: ") + blank);
    }
}
