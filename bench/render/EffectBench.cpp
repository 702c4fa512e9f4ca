// Whole frames of the game's window with its effect table full of live instances, next to the
// empty frame: 10 000 billboards, then 2 000 trail segments, at 1280 x 1024. Each frame is the
// window's full frame with a read-back; the effects live long enough to stay for the run.
#include "app/orvane/COvGraphic.h"
#include "app/orvane/GameEngine.h"
#include "bench/render/BenchSupport.h"
#include "data/GraphicEffectDefinition.h"
#include "fx/EffectTable.h"
#include "math/Random.h"
#include "render/effects/EffectRenderer.h"
#include "ui/InterfaceManager.h"
#include "world/GameWorld.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <GL/glew.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

double framesPerSecond(COvGraphic &window, int frames)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < frames; ++i)
        window.grabFramebuffer();
    return frames * 1000.0 / std::max<qint64>(1, timer.elapsed());
}

// A soft round spot, as the effect sprites are.
void writeSpot(const QString &path)
{
    QImage spot(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
            const int a = int(255 * std::max(0.0f, 1.0f - d));
            spot.setPixelColor(x, y, QColor(255, 255, 255, a));
        }
    spot.save(path, "PNG");
}

} // namespace

int main(int argc, char **argv)
{
    useGameSurfaceFormat();
    QApplication app(argc, argv);
    const int billboards = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int segments = argc > 2 ? std::atoi(argv[2]) : 2000;
    const int frames = 30;

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    writeRockMod(4, 6);
    QDir().mkpath("ov/geffect");
    writeSpot("ov/geffect/0.png");

    GameEngine engine(&app, nullptr, QStringLiteral("ov"));
    COvGraphic &window = *engine.graphic;
    window.startFullScreen = false;
    window.resize(1280, 1024);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "effect_bench: the window was never shown\n");
        return 1;
    }
    window.makeCurrent();
    window.loadEffectTextures();
    engine.gameWorld->configmenu->findWidget("bloom")->checked = false;
    window.setCamera(0, 0, 0, 0.7854f, 0.5f, 80.0f);

    // A sprite and a trail, both living far longer than the run.
    std::array<GraphicEffectDefinition, 2> defs{};
    defs[0].type = 3;
    defs[0].radius = 0.8f;
    defs[0].durability = 1000000;
    defs[0].a = 0.6f;
    defs[1].type = 2;
    defs[1].radius = 0.3f;
    defs[1].durability = 1000000;
    EffectTable &table = *window.effects;
    table.definitions = [&](int n) { return n >= 0 && n < 2 ? &defs[size_t(n)] : nullptr; };

    framesPerSecond(window, 10); // the first frames make buffers and lists
    const double empty = framesPerSecond(window, frames);

    Random random(11);
    const auto spread = [&](int range) { return float(random.below(range * 10)) / 10.0f - float(range) / 2.0f; };
    for (int i = 0; i < billboards; ++i)
        table.spawnEffect(0, CVec3(spread(120), spread(120), spread(40)), CVec3());
    const int live = table.count();
    const double withBillboards = framesPerSecond(window, frames);
    const size_t drawnBillboards = window.effectRenderer->lastQuads().size();
    // The same without the window: the frame pass alone (ageing and building the quads).
    double passMilliseconds = 0.0;
    {
        std::vector<EffectQuad> quads;
        EffectFrameInput input;
        input.eye = window.camera.eye;
        input.center = window.camera.center;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < frames; ++i) {
            quads.clear();
            table.framePass(input, quads);
        }
        passMilliseconds = double(timer.nsecsElapsed()) / 1e6 / frames;
    }
    // Tiny sprites: what the quads cost apart from the pixels they cover.
    defs[0].radius = 0.02f;
    const double withDots = framesPerSecond(window, frames);
    defs[0].radius = 0.8f;

    table.clear();
    // Trails of 100 segments laid by points moving along circles.
    const int trails = std::max(1, segments / 100);
    for (int t = 0; t < trails; ++t) {
        std::array<int, 1> refs{-1};
        const std::vector<ModelMarkerPoint> point{{1, CVec3(), CVec3()}};
        const float radius = 10.0f + 2.0f * float(t), height = spread(30);
        // A piece is laid every other step of 0.6.
        for (int s = 0; s <= 2 * 100; ++s) {
            EffectPlacement at;
            const float angle = float(s) * 0.6f / radius;
            at.position = CVec3(radius * std::cos(angle), radius * std::sin(angle), height);
            table.attachEffects(point, at, refs);
        }
    }
    const int laid = table.count();
    const double withTrails = framesPerSecond(window, frames);

    std::printf("renderer: %s\n", reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    std::printf("window %d x %d, %d frames each, full frame with read-back\n", window.width(), window.height(), frames);
    std::printf("%-34s %10s %10s %8s\n", "", "frames/s", "ms/frame", "ratio");
    std::printf("%-34s %10.1f %10.2f %8s\n", "empty frame", empty, 1000.0 / empty, "1.00");
    std::printf("%-34s %10.1f %10.2f %8.2f\n",
                QString("%1 billboards (%2 drawn)").arg(live).arg(drawnBillboards).toUtf8().constData(), withBillboards,
                1000.0 / withBillboards, empty / withBillboards);
    std::printf("%-34s %10.1f %10.2f %8.2f\n", "the same billboards, 0.02 across", withDots, 1000.0 / withDots,
                empty / withDots);
    std::printf("%-34s %10s %10.2f\n", "their frame pass alone (no GL)", "", passMilliseconds);
    std::printf("%-34s %10.1f %10.2f %8.2f\n", QString("%1 trail segments").arg(laid).toUtf8().constData(), withTrails,
                1000.0 / withTrails, empty / withTrails);
    std::printf("ratio = frame time / empty frame time (goal for 10 000 billboards: at most 2)\n");
    return 0;
}
