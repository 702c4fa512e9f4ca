// Frames of the game's own window at 1280 x 1024 with the default mod: an empty frame, the
// start screen, and the default skirmish map with the glow on and off. With --startup it
// prints instead the milliseconds from entering main to the first frame of the start screen
// and the resident memory then, and exits (bench/report.sh sets it beside the minimal window);
// --startup FILE saves a picture of the start screen as well.
//
// Run from the build directory, where the default mod "ov" is:  xvfb-run -a ./frame_bench
#include "app/orvane/COvGraphic.h"
#include "app/orvane/GameEngine.h"
#include "bench/render/BenchSupport.h"
#include "bench/render/ProcessFigures.h"
#include "render/scene/SceneRenderer.h"
#include "ui/InterfaceManager.h"
#include "world/GameWorld.h"
#include "world/map/GameMap.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

double framesPerSecond(COvGraphic &window, int frames)
{
    window.grabFramebuffer();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < frames; ++i)
        window.grabFramebuffer();
    return frames * 1000.0 / std::max<qint64>(1, timer.elapsed());
}

// A mod directory of links to the built one, so that the configuration the game writes at
// exit stays out of it.
bool linkMod(const QString &built, const QTemporaryDir &dir)
{
    if (!QFileInfo(built + QStringLiteral("/model.xml")).exists())
        return false;
    QDir(dir.path()).mkdir(QStringLiteral("ov"));
    for (const QFileInfo &entry : QDir(built).entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries))
        if (entry.fileName() != QLatin1String("config.xml"))
            QFile::link(entry.absoluteFilePath(), dir.filePath(QStringLiteral("ov/") + entry.fileName()));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    const bool startup = argc > 1 && std::strcmp(argv[1], "--startup") == 0;
    useGameSurfaceFormat();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!linkMod(QDir::current().absoluteFilePath(QStringLiteral("ov")), dir)) {
        std::fprintf(stderr, "frame_bench: run it from the build directory (no ./ov/model.xml)\n");
        return 1;
    }
    QDir::setCurrent(dir.path());

    GameEngine engine(&app, nullptr, QStringLiteral("ov"));
    COvGraphic &window = *engine.graphic;
    window.startFullScreen = false;
    window.resize(kWidth, kHeight);
    if (startup) {
        QObject::connect(&window, &QOpenGLWidget::frameSwapped, &app, [&] {
            std::printf("first frame: %.1f ms\nresident memory: %.1f MB\n", double(sinceStart.nsecsElapsed()) / 1e6,
                        residentMegabytes());
            // The picture of the start screen, to set beside one of another build.
            if (argc > 2 && !window.grabFramebuffer().save(QString::fromLocal8Bit(argv[2]), "PNG"))
                std::fprintf(stderr, "frame_bench: the start screen was not saved\n");
            app.quit();
        });
        window.show();
        return app.exec();
    }
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "frame_bench: the window was never shown\n");
        return 1;
    }
    window.makeCurrent();
    const int frames = 30;

    // The start screen as the game shows it, then the same window with every panel hidden.
    const double startScreen = framesPerSecond(window, frames);
    std::vector<bool> shown;
    for (const auto &panel : window.interface->panels) {
        shown.push_back(panel->visible);
        panel->visible = false;
    }
    const double empty = framesPerSecond(window, frames);

    // The default skirmish map seen from above its centre.
    window.readModelList(false);
    GameWorld &world = *engine.gameWorld;
    GameMap &map = *world.map;
    if (!map.load(QStringLiteral("./ov/map/skirmish4.ovm"), false)) {
        std::fprintf(stderr, "frame_bench: the default skirmish map does not load\n");
        return 1;
    }
    window.loadMapPictures(map);
    window.markSceneLoaded();
    window.setCamera(map.columns * map.cellSize * 0.5f, map.rows * map.cellSize * 0.5f, 0, 0.7854f, 0.7854f, 50.0f);
    Widget *bloom = world.configmenu->findWidget(QStringLiteral("bloom"));
    bloom->checked = true;
    const double glowOn = framesPerSecond(window, frames);
    bloom->checked = false;
    const double glowOff = framesPerSecond(window, frames);

    std::printf("renderer: %s\n", reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    std::printf("window: %d x %d, every frame read back\n", window.width(), window.height());
    std::printf("empty frame:         %8.1f frames/s\n", empty);
    std::printf("start screen:        %8.1f frames/s  cost %.2f x the empty frame\n", startScreen, empty / startScreen);
    std::printf("skirmish, glow on:   %8.1f frames/s  cost %.2f x the empty frame\n", glowOn, empty / glowOn);
    std::printf("skirmish, glow off:  %8.1f frames/s  cost %.2f x the empty frame\n", glowOff, empty / glowOff);
    std::printf("glow on / glow off:  %8.2f x the frame time\n", glowOff / glowOn);
    return 0;
}
