#include "TestMod.h"

#include "model/ModelFile.h"

#include <QBuffer>
#include <QDataStream>
#include <QDirIterator>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// A RIFF/WAVE header with no samples: enough for a file that the sound engine can open.
QByteArray silentWav()
{
    QByteArray wav;
    QDataStream s(&wav, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    s << quint32(36);
    s.writeRawData("WAVEfmt ", 8);
    s << quint32(16) << quint16(1) << quint16(1) << quint32(22050) << quint32(44100) << quint16(2) << quint16(16);
    s.writeRawData("data", 4);
    s << quint32(0);
    return wav;
}

QByteArray picture()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A 2 x 2 terrain of the current version with no asteroids and no way-points.
QByteArray emptyTerrain()
{
    QByteArray ovm;
    QDataStream s(&ovm, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_3_3);
    s.setFloatingPointPrecision(QDataStream::SinglePrecision);
    s << qint32(4096) << qint32(2) << qint32(2) << 1.0f << qint32(1) << qint32(1) << 40.0f << qint32(1) << qint32(1)
      << 500.0f;
    s << qint32(3);              // one run over the first three cells; the last is never stored
    s << qint32(0) << qint32(0); // asteroids, way-points
    return ovm;
}

} // namespace

QByteArray triangleModelBytes()
{
    CMyModel model;
    model.addVertex(0, 0, 0);
    model.addVertex(1, 0, 0);
    model.addVertex(0, 1, 0);
    model.addSurface(0, 1, 2);
    return modelFileBytes(model);
}

void makeCleanMod(const TempMod &mod)
{
    const QString fixtures = QStringLiteral(OV_DATA_FIXTURES "/cleanmod");
    QDirIterator it(fixtures, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        mod.write(QDir(fixtures).relativeFilePath(path), fileBytes(path));
    }
    mod.write("model/ship.mdr", triangleModelBytes());
    mod.write("model/depot.mdr", triangleModelBytes());
    mod.write("aeffect/0.wav", silentWav());
    mod.write("aeffect/1.wav", silentWav());
    mod.write("geffect/0.png", picture());
    mod.write("geffect/1.png", picture());
    mod.write("interface/shell.png", picture());
    mod.write("map/alpha.ovm", emptyTerrain());
    // The fonts the default mod ships (fonts-wqy-zenhei), linked rather than copied: a clean mod
    // is made for every planted fault.
    const QString font = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");
    EXPECT_TRUE(QFile::link(font, mod.file("interface/font.ttc"))) << font.toStdString();
    EXPECT_TRUE(QFile::link(font, mod.file("interface/largefont.ttc"))) << font.toStdString();
}
