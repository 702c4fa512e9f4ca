// How much loading a 2048 × 2048 terrain file costs next to merely reading its bytes into
// memory and next to allocating and zeroing the terrain grid the map keeps: the reader alone,
// the whole map load (description, asteroids, mist clouds, both grids), and the first load in
// a fresh process, where every page of the grid is new to the process. The terrain is
// generated from a picture of asteroid bands, with over ten thousand asteroids.
#include "common/LogSink.h"
#include "math/Random.h"
#include "world/map/GameMap.h"
#include "world/map/TerrainFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "bench/BenchTiming.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

class QuietLog : public LogSink {
public:
    void logMessage(const QString &) override {}
};

// Bands of asteroid field and mist with empty space between them, as real maps have.
QImage terrainPicture(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const double v = std::sin(x * 0.01) * std::cos(y * 0.013) + std::sin((x + y) * 0.004);
            const int blue = v > 0.6 ? std::min(254, int(v * 120)) : 0;
            const int red = v < -0.8 ? int(-v * 100) : 0;
            line[x] = qRgb(red, (x * 7 + y) % 97 == 0 ? 200 : 0, blue);
        }
    }
    return image;
}

// The bytes the map keeps for its terrain grid.
size_t gridBytes(const GameMap &map)
{
    return map.terrain.storageBytes();
}

// Run as a child: one load of the map in this fresh process, its time printed in milliseconds.
int firstLoad(const QString &mod, const QString &path)
{
    QuietLog log;
    Random random(1);
    GameMap map(log, mod, random);
    QElapsedTimer t;
    t.start();
    if (!map.load(path, false))
        return 1;
    std::printf("%.3f\n", t.nsecsElapsed() / 1e6);
    return 0;
}

// The median of `runs` first loads, each in a new process; a negative value when a child fails.
double medianFirstLoad(const QString &mod, const QString &path, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first-load"), mod, path});
        if (!child.waitForFinished(60000) || child.exitCode() != 0)
            return -1.0;
        times.push_back(child.readAllStandardOutput().trimmed().toDouble());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--first-load")
        return firstLoad(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    keepFreedMemory();
    const int side = argc > 1 ? std::max(2, std::atoi(argv[1])) : 2048;
    const int runs = 3;

    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("map"));
    const QString picture = dir.filePath(QStringLiteral("map/bench.png"));
    const QString path = dir.filePath(QStringLiteral("map/bench.ovm"));
    QuietLog log;
    Random random(1);
    GameMap map(log, dir.path(), random);
    {
        if (!terrainPicture(side).save(picture)) {
            std::fprintf(stderr, "map_load_bench: cannot write %s\n", qPrintable(picture));
            return 1;
        }
        random.reseed(1);
        map.newFromPicture(picture, false);
        if (!map.saveTerrainFile(path, false, 0.0f)) {
            std::fprintf(stderr, "map_load_bench: cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("terrain: %d x %d cells, %zu asteroids\n", side, side, map.asteroids.size());
    }
    const double megabytes = QFile(path).size() / 1e6;

    QByteArray bytes;
    auto plainRead = [&] {
        return best(runs, [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            bytes = f.readAll();
            if (bytes.isEmpty())
                std::abort();
        });
    };
    auto parse = [&] {
        return best(runs, [&] {
            TerrainFile t;
            if (!readTerrainFile(bytes, t))
                std::abort();
        });
    };
    auto fullLoad = [&] {
        return best(runs, [&] {
            if (!map.load(path, false))
                std::abort();
        });
    };
    // What a grid of this size costs before a single cell is read: the grid as the map keeps
    // it, and the same cells as three floats each, the form the map once kept them in.
    const size_t grid = gridBytes(map);
    const size_t floatGrid = size_t(side) * size_t(side) * kTerrainChannels * sizeof(float);
    auto allocateAndZero = [&](size_t bytes) {
        return best(runs, [&] {
            // Written out rather than left to calloc, which may hand over untouched pages.
            const std::unique_ptr<char[]> cells(new char[bytes]);
            std::memset(cells.get(), 0, bytes);
            if (cells[bytes / 2] != 0)
                std::abort();
        });
    };
    // Rounds alternate the measurements so that a busy machine affects them alike.
    double plain = 1e30, zero = 1e30, zeroFloats = 1e30, reader = 1e30, load = 1e30;
    for (int round = 0; round < 3; ++round) {
        plain = std::min(plain, plainRead());
        zero = std::min(zero, allocateAndZero(grid));
        zeroFloats = std::min(zeroFloats, allocateAndZero(floatGrid));
        reader = std::min(reader, parse());
        load = std::min(load, fullLoad());
    }
    const double first = medianFirstLoad(dir.path(), path, 3);
    std::printf("file: %.2f MB, terrain grid: %.2f MB (as floats: %.2f MB)\n", megabytes, grid / 1e6, floatGrid / 1e6);
    std::printf("plain read into memory:  %8.2f ms\n", plain * 1e3);
    std::printf("allocate and zero grid:  %8.2f ms\n", zero * 1e3);
    std::printf("  the same as floats:    %8.2f ms\n", zeroFloats * 1e3);
    std::printf("terrain reader (memory): %8.2f ms  ratio %.2f to the plain read\n", reader * 1e3, reader / plain);
    std::printf("whole map load:          %8.2f ms  ratio %.2f to the plain read, %.2f to allocate and zero, "
                "%.2f to the same as floats\n",
                load * 1e3, load / plain, load / zero, load / zeroFloats);
    std::printf("first load, new process: %8.2f ms  (median of 3 processes)\n", first);
    std::printf("goal: whole map load at most 3 times allocate and zero of the grid as floats: %s\n",
                load <= 3 * zeroFloats ? "met" : "NOT met");
    std::printf("goal: first load in a new process under 60 ms: %s\n", first >= 0 && first < 60 ? "met" : "NOT met");
    return 0;
}
