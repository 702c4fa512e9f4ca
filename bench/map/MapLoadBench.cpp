// How much loading a 2048 × 2048 terrain file costs next to merely reading its bytes into
// memory: the reader alone, and the whole map load (description, asteroids, mist clouds,
// both grids). The terrain is generated from a picture of asteroid bands, with over ten thousand asteroids.
#include "common/LogSink.h"
#include "math/Random.h"
#include "world/map/GameMap.h"
#include "world/map/TerrainFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "bench/BenchTiming.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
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
    // Rounds alternate the measurements so that a busy machine affects them alike.
    double plain = 1e30, reader = 1e30, load = 1e30;
    for (int round = 0; round < 3; ++round) {
        plain = std::min(plain, plainRead());
        reader = std::min(reader, parse());
        load = std::min(load, fullLoad());
    }
    std::printf("file: %.2f MB\n", megabytes);
    std::printf("plain read into memory:  %8.2f ms\n", plain * 1e3);
    std::printf("terrain reader (memory): %8.2f ms  ratio %.2f to the plain read\n", reader * 1e3, reader / plain);
    std::printf("whole map load:          %8.2f ms  ratio %.2f to the plain read\n", load * 1e3, load / plain);
    return 0;
}
