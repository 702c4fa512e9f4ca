// Whole frames of a map view with a few thousand asteroids, next to frames of the same
// window with nothing loaded. Both go through the window's full frame and a read-back.
#include "app/orvane/COvGraphic.h"
#include "app/orvane/GameEngine.h"
#include "bench/render/BenchSupport.h"
#include "math/Random.h"
#include "render/GameRenderer.h"
#include "render/scene/SceneRenderer.h"
#include "ui/InterfaceManager.h"
#include "world/GameWorld.h"
#include "world/map/GameMap.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Each grab renders the window and reads the pixels back, which waits for the drawing to end, so
// no glFinish is needed. 40 frames in 800 ms give 50; a time under 1 ms counts as 1.
double framesPerSecond(COvGraphic &window, int frames)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < frames; ++i)
        window.grabFramebuffer();
    return frames * 1000.0 / std::max<qint64>(1, timer.elapsed());
}

} // namespace

int main(int argc, char **argv)
{
    useGameSurfaceFormat();
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 3000;

    QTemporaryDir dir;
    // The engine is given the relative name "ov", so the current directory must be the scratch one
    // before it is built.
    QDir::setCurrent(dir.path());
    const int triangles = writeRockMod(8, 10);

    GameEngine engine(&app, nullptr, QStringLiteral("ov"));
    COvGraphic &window = *engine.graphic;
    window.startFullScreen = false;
    window.resize(1024, 768);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "scene_bench: the window was never shown\n");
        return 1;
    }
    window.makeCurrent();
    window.readModelList(false);
    // Switched off before both measurements, so the glow does not count towards the asteroids'
    // cost.
    engine.gameWorld->configmenu->findWidget("bloom")->checked = false;
    window.setCamera(500, 500, 0, 0.7854f, 0.6f, 60.0f);
    // Must be timed before the map is filled; the same window and camera then serve the full
    // frame.
    const double empty = framesPerSecond(window, 40);

    // Asteroids spread over a 1000 x 1000 field around the camera.
    GameMap &map = *engine.gameWorld->map;
    // The three grids must cover the same field: 100 cells of 10, 2 of 500 and 25 of 40 each make
    // 1000 a side.
    map.cellSize = 10.0f;
    map.columns = map.rows = 100;
    map.terrain.reset(100, 100);
    map.coarseGrid.reset(GridHeader{2, 2, 500.0f});
    map.fineGrid.reset(GridHeader{25, 25, 40.0f});
    // A fixed seed places the same asteroids in every run with the same count, so figures can be
    // compared.
    Random random(7);
    for (int i = 0; i < count; ++i) {
        Asteroid a;
        a.x = float(random.below(1000));
        a.y = float(random.below(1000));
        a.z = float(random.below(40) - 20);
        a.a = float(random.below(360));
        a.model = 0;
        a.durability = 100.0f;
        map.asteroids.push_back(a);
    }
    // By now the grids are sized and the last asteroid is in, so one call covers the whole field
    // before timing starts.
    map.chainGrids();
    const double full = framesPerSecond(window, 40);

    std::printf("renderer: %s\n", reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    std::printf("asteroids: %d of %d triangles each; window 1024 x 768; far plane %.0f\n", count, triangles,
                window.camera.farPlane);
    std::printf("empty frame:     %8.1f frames/s\n", empty);
    std::printf("asteroid frame:  %8.1f frames/s\n", full);
    std::printf("ratio (asteroids / empty): %.3f\n", full / empty);
    return 0;
}
