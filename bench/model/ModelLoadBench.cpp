// How much a full model load (read, parse, build the document, normal refresh) costs next
// to merely reading the file's bytes into memory. The model is a generated grid of at
// least 200,000 triangles with several motions, written to a temporary file first.
#include "model/ModelFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "bench/BenchTiming.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

void buildGrid(CMyModel &model, int side, int motions)
{
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            model.addVertex(float(x), float(y), std::sin(x * 0.1f) * std::cos(y * 0.1f));
    for (int y = 0; y + 1 < side; ++y) {
        for (int x = 0; x + 1 < side; ++x) {
            const int a = y * side + x;
            model.addSurface(a, a + 1, a + side + 1);
            model.addSurface(a, a + side + 1, a + side);
        }
    }
    // Half the surfaces smooth-shaded, a few materials and marker surfaces.
    for (int i = 0; i < model.surfaceCount(); ++i) {
        CMySurface &s = *model.surfaces[i];
        s.selected = i < model.surfaceCount() / 2;
        s.material = i % 3;
        s.textureNumber = i % 17;
        if (i % 5000 == 0) {
            s.textureNumber = 200 + i / 5000 % 50;
            s.visible = false;
        }
    }
    for (int m = 0; m < 3; ++m)
        model.newMaterial(QStringLiteral("material %1").arg(m));
    model.newGroup(QStringLiteral("$hull"));
    for (const auto &s : model.surfaces)
        s->selected = false;
    for (int m = 0; m < motions; ++m) {
        model.newMotion(QStringLiteral("motion %1").arg(m));
        model.setMotionLength(m, 30);
        for (int f = 1; f <= 3; ++f) {
            // Each frame lifts a band of the grid.
            for (int k = 0; k < model.vertexCount(); k += 20)
                model.vertices[k]->z += float(f);
            model.newFrame(m, f * 10);
        }
        model.applyFrame(m, 0);
    }
}

// The bytes of the document a load builds: elements and their handles, group members and
// keys. Reading the file and writing that much memory is as fast as any load can be.
size_t documentBytes(const CMyModel &model)
{
    size_t n = model.vertices.size() * (sizeof(CMyVector) + sizeof(model.vertices[0]))
               + model.surfaces.size() * (sizeof(CMySurface) + sizeof(model.surfaces[0]));
    for (const auto &g : model.groups)
        n += g->members.size() * sizeof(CMySurface *);
    for (const auto &motion : model.motions)
        for (const auto &f : motion->frames)
            n += f->vertexKeys.size() * sizeof(CMyVertexKey) + f->surfaceKeys.size() * sizeof(CMySurfaceKey);
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    keepFreedMemory();
    // "--repeat editor|game N" loads N times and prints nothing else, for a profiler.
    const bool repeat = argc > 3 && std::strcmp(argv[1], "--repeat") == 0;
    const int wanted = argc > 1 && !repeat ? std::max(2, std::atoi(argv[1])) : 200000;
    const int side = int(std::ceil(std::sqrt(wanted / 2.0))) + 1;
    const int motions = 4;
    const int runs = 3;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.mdr"));
    {
        CMyModel model;
        buildGrid(model, side, motions);
        if (!saveModelFile(path, model)) {
            std::fprintf(stderr, "model_load_bench: cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("model: %d vertices, %d surfaces, %d motions of 4 frames\n", model.vertexCount(),
                    model.surfaceCount(), model.motionCount());
    }
    const double megabytes = QFile(path).size() / 1e6;
    if (repeat) {
        const bool game = std::strcmp(argv[2], "game") == 0;
        for (int i = std::max(1, std::atoi(argv[3])); i > 0; --i) {
            CMyModel model;
            ModelMarkerTable markers;
            if (game ? !loadGameModel(path, model, markers) : !loadModelFile(path, model, ModelReadMode::Editor))
                return 1;
        }
        return 0;
    }

    auto plainRead = [&] {
        return best(runs, [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            const QByteArray bytes = f.readAll();
            if (bytes.isEmpty())
                std::abort();
        });
    };
    // Documents are destroyed outside the timed part.
    std::vector<std::unique_ptr<CMyModel>> keep;
    // The game load is what the game's loader does: its reading rules and the marker points.
    auto timedLoad = [&](ModelReadMode mode) {
        const double t = best(runs, [&] {
            keep.push_back(std::make_unique<CMyModel>());
            if (mode == ModelReadMode::Game) {
                ModelMarkerTable markers;
                if (!loadGameModel(path, *keep.back(), markers) || markers.empty())
                    std::abort();
            } else if (!loadModelFile(path, *keep.back(), mode)) {
                std::abort();
            }
        });
        keep.clear();
        return t;
    };
    // Rounds alternate the three measurements so that a busy machine affects them alike.
    double plain = 1e30, editor = 1e30, game = 1e30;
    for (int round = 0; round < 3; ++round) {
        plain = std::min(plain, plainRead());
        game = std::min(game, timedLoad(ModelReadMode::Game));
        editor = std::min(editor, timedLoad(ModelReadMode::Editor));
    }

    std::printf("file: %.1f MB\n", megabytes);
    std::printf("plain read:              %8.2f ms  %8.0f MB/s\n", plain * 1e3, megabytes / plain);
    std::printf("editor load:             %8.2f ms  %8.0f MB/s  ratio %.2f\n", editor * 1e3, megabytes / editor,
                editor / plain);
    std::printf("game load + markers:     %8.2f ms  %8.0f MB/s  ratio %.2f\n", game * 1e3, megabytes / game,
                game / plain);
    {
        QByteArray bytes;
        readModelFileBytes(path, bytes);
        const double parse = best(runs, [&] {
            keep.push_back(std::make_unique<CMyModel>());
            if (!readModel(bytes, *keep.back(), ModelReadMode::Editor, true).ok)
                std::abort();
        });
        keep.clear();
        QByteArray again(bytes.size(), 0);
        const double warm = best(runs, [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            f.read(again.data(), again.size());
        });
        std::printf("parse from memory:       %8.2f ms\nread into warm buffer:   %8.2f ms\n", parse * 1e3, warm * 1e3);

        CMyModel model;
        readModel(bytes, model, ModelReadMode::Editor, true);
        const size_t document = documentBytes(model);
        const double fill = best(runs, [&] {
            // Written out rather than left to calloc, which may hand over untouched pages.
            const std::unique_ptr<char[]> memory(new char[document]);
            std::memset(memory.get(), 0, document);
            if (memory[document / 2] != 0)
                std::abort();
        });
        std::printf("document: %.1f MB; writing that much: %.2f ms, with the plain read: ratio %.2f\n", document / 1e6,
                    fill * 1e3, (plain + fill) / plain);
    }
    std::printf("goal: editor load at most 2 times the plain read: %s\n", editor <= 2 * plain ? "met" : "NOT met");
    std::printf("goal: game load with markers at most 3 times the plain read: %s\n",
                game <= 3 * plain ? "met" : "NOT met");
    return 0;
}
