// ovgen: writes the generated part of the default mod into a mod directory.
// Usage: ovgen MODDIR TERRAINDIR     everything, terrain pictures into TERRAINDIR
//        ovgen --waypoints MODDIR    adds the way-points to the map files ovtool made
//        ovgen --modrel-data DIR     the model editor's texture pictures
//        ovgen --icons DIR           the programs' desktop icons (DIR/hicolor/...)
#include "ovgen/GenOutput.h"
#include "ovgen/Models.h"
#include "ovgen/Pictures.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

// The interface fonts come from Debian's WenQuanYi Zen Hei; the game opens both by name.
void copyFonts(GenOutput &out)
{
    const QString source = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");
    if (!QFileInfo(source).isFile())
        GenOutput::fail(source + QStringLiteral(" is missing: install fonts-wqy-zenhei (tools/setup.sh)"));
    out.copy(source, QStringLiteral("interface/font.ttc"));
    out.copy(source, QStringLiteral("interface/largefont.ttc"));
}

} // namespace

int main(int argc, char **argv)
{
    // Pictures with text need a font database but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "Usage: ovgen MODDIR TERRAINDIR | ovgen --waypoints MODDIR | ovgen --modrel-data DIR | "
                             "ovgen --icons DIR\n");
        return 2;
    }
    if (QByteArray(argv[1]) == "--waypoints") {
        GenOutput out(QString::fromLocal8Bit(argv[2]));
        addWayPoints(out);
        return 0;
    }
    if (QByteArray(argv[1]) == "--modrel-data") {
        GenOutput out(QString::fromLocal8Bit(argv[2]));
        writeModrelTextures(out);
        return 0;
    }
    if (QByteArray(argv[1]) == "--icons") {
        GenOutput out(QString::fromLocal8Bit(argv[2]));
        writeAppIcons(out);
        return 0;
    }
    GenOutput out(QString::fromLocal8Bit(argv[1]));
    writeModels(out);
    writeEffectSheets(out);
    writeInterfacePictures(out);
    writeSounds(out);
    writeMusic(out);
    writeMapPictures(out, QString::fromLocal8Bit(argv[2]));
    copyFonts(out);
    std::printf("ovgen: %d files written into %s\n", out.written, argv[1]);
    return 0;
}
