// Draws many instances of one model through its display lists and prints the frame rate
// next to that of an empty frame (clear and finish only).
#include "app/orvane/COvGraphic.h"
#include "app/orvane/EngineLink.h"
#include "bench/render/BenchSupport.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "render/COvModel.h"
#include "render/GameRenderer.h"
#include "render/scene/SceneRenderer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSurfaceFormat>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace {

// The window gets this in place of the game. With no world, no sound and an advance that does
// nothing, no simulation work enters the timed frames.
class QuietEngine : public EngineLink {
public:
    void logMessage(const QString &) override {}
    void advance(int) override {}
    QString modDirectoryName() const override { return QStringLiteral("ov"); }
    GameWorld *world() override { return nullptr; }
    SoundEngine *sound() override { return nullptr; }
};

// Frames divided by elapsed time: 60 frames in 500 ms give 120. The time is in whole milliseconds,
// so at least 1 is assumed to avoid dividing by zero.
double framesPerSecond(COvGraphic &window, int frames, const std::function<void()> &draw)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < frames; ++i) {
        window.bindWindowTarget();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window.applyCamera();
        draw();
        // Waits until the frame's GL commands are complete; without it the loop would mostly time
        // how fast they are queued.
        glFinish();
    }
    return frames * 1000.0 / std::max<qint64>(1, timer.elapsed());
}

} // namespace

int main(int argc, char **argv)
{
    useGameSurfaceFormat();
    QApplication app(argc, argv);
    const int instances = argc > 1 ? std::atoi(argv[1]) : 500;

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const int triangles = writeRockMod(12, 16);

    QuietEngine engine;
    KeyboardManager keyboard;
    MouseManager mouse;
    // Declared after the engine it refers to, so it is destroyed first.
    COvGraphic window(engine, keyboard, mouse, false);
    window.resize(1024, 768);
    window.show();
    // GL is set up while events are processed, and the context must exist before it is made
    // current and the models are read.
    while (!window.glInitialized)
        app.processEvents();
    window.makeCurrent();
    window.readModelList(false);
    COvModel *model = window.renderer->modelTable.models[0].get();
    window.setCamera(0, 0, 0, 0.7854f, 0.5f, 60.0f);
    glViewport(0, 0, window.width(), window.height());

    const int frames = 60;
    const double empty = framesPerSecond(window, frames, [] {});
    // Smallest square that holds all instances, 3 units apart and roughly centred on the origin.
    // 500 instances give side 23, so x runs from -34.5 to 31.5.
    const int side = int(std::ceil(std::sqrt(double(instances))));
    const double full = framesPerSecond(window, frames, [&] {
        for (int i = 0; i < instances; ++i)
            model->draw(0, 0, float(i % side) * 3 - side * 1.5f, float(i / side) * 3 - side * 1.5f, 0, i * 7.0f,
                        i * 3.0f, 0, 1, true, true);
    });
    std::printf("renderer: %s\n", reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    std::printf("model: %d triangles, %d instances per frame (%d triangles)\n", triangles, instances,
                triangles * instances);
    std::printf("empty frame:     %8.1f frames/s\n", empty);
    std::printf("instances frame: %8.1f frames/s\n", full);
    // 1 would mean the instances cost nothing measurable; 0.25 means their frame takes four times
    // as long.
    std::printf("ratio (instances / empty): %.3f\n", full / empty);
    return 0;
}
