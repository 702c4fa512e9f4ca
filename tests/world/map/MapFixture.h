/*
 * Gives a map test its own temporary mod directory, a GameMap working in it and helpers that write
 * files, pictures and terrain there. A test puts its files in place first, then calls the map with
 * full paths from path() and reads the outcome from the map or from the recorded log lines. The
 * map shares log and random with the test, which can therefore reseed between builds. The
 * directory is deleted with the fixture.
 */
#pragma once

#include "math/Random.h"
#include "support/RecordingLog.h"
#include "world/map/GameMap.h"
#include "world/map/TerrainFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// A mod directory with an empty "map" folder, a default sky and a map that logs into `log`.
struct MapFixture {
    // Member order matters: map is built from log, dir and random, and members are constructed
    // from top to bottom, so it must stay last.
    QTemporaryDir dir;
    RecordingLog log;
    Random random{7};
    GameMap map{log, dir.path(), random};

    MapFixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("map"));
        picture(QStringLiteral("map/defaultsky.png"), 4, 2, [](int, int) { return qRgb(1, 2, 3); });
    }

    QString path(const QString &relative) const { return dir.filePath(relative); }

    // Creates the parent folders first, since QFile does not. A failed ASSERT leaves this helper
    // only; the calling test runs on.
    void write(const QString &relative, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile f(path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    void picture(const QString &relative, int width, int height, const std::function<QRgb(int, int)> &pixel) const
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, pixel(x, y));
        // The suffix picks the image format; png is lossless, so pixel values come back exact.
        ASSERT_TRUE(image.save(path(relative)));
    }

    // A terrain file "map/NAME.ovm" of columns × rows cells of size 1, every cell set to
    // `value` in all three channels.
    void terrain(const QString &name, int columns, int rows, float value, const std::vector<Asteroid> &asteroids = {},
                 const std::vector<WayPoint> &wayPoints = {}) const
    {
        const std::vector<float> cells(size_t(columns) * rows * 3, value);
        write(QStringLiteral("map/") + name + QStringLiteral(".ovm"),
              terrainFileBytes(GridHeader{columns, rows, 1.0f}, GridHeader{1, 1, 40.0f}, GridHeader{1, 1, 500.0f},
                               TerrainGrid::fromValues(unsigned(columns), unsigned(rows), cells), asteroids,
                               wayPoints));
    }

    QStringList linesSince(int first) const { return log.lines.mid(first); }
};

inline Asteroid rockAt(float x, float y, float density, int model = 0)
{
    Asteroid s;
    s.x = x;
    s.y = y;
    s.density = density;
    s.model = model;
    return s;
}
