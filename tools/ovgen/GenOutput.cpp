/*
 * Puts generated files under one root directory. png() and copy() first gather their whole content
 * in memory and pass it to bytes(), which makes the folder, writes the file and counts it. A
 * failed check ends in fail(), so nothing after it runs.
 */
#include "ovgen/GenOutput.h"

#include "common/AtomicFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

void GenOutput::fail(const QString &message)
{
    std::fprintf(stderr, "ovgen: %s\n", message.toLocal8Bit().constData());
    std::exit(1);
}

void GenOutput::makeParent(const QString &relative)
{
    const QString dir = QFileInfo(path(relative)).absolutePath();
    if (!QDir().mkpath(dir))
        fail(QStringLiteral("cannot create %1").arg(dir));
}

void GenOutput::bytes(const QString &relative, const QByteArray &data)
{
    makeParent(relative);
    if (!writeFileAtomically(path(relative), data))
        fail(QStringLiteral("cannot write %1").arg(path(relative)));
    // Reached only after a successful write; a path written twice counts twice.
    ++written;
}

void GenOutput::png(const QString &relative, const QImage &image)
{
    // The picture is encoded in memory, so an encoding error leaves the disk untouched.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        fail(QStringLiteral("cannot encode %1").arg(relative));
    bytes(relative, data);
}

void GenOutput::copy(const QString &source, const QString &relative)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(source));
    bytes(relative, file.readAll());
}
