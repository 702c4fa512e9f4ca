// Draws many instances of one model through its display lists and prints the frame rate
// next to that of an empty frame (clear and finish only).
#include "editor/document/CMyModel.h"
#include "editor/document/ModelFile.h"
#include "engine/EngineLink.h"
#include "render/COvGraphic.h"
#include "render/COvModel.h"
#include "ui/KeyboardManager.h"
#include "ui/MouseManager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSurfaceFormat>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace {

class QuietEngine : public EngineLink {
public:
    void logMessage(const QString &) override {}
    void advance(int) override {}
    QString modDirectoryName() const override { return QStringLiteral("ov"); }
    GameWorld *world() override { return nullptr; }
    SoundEngine *sound() override { return nullptr; }
};

// A rough asteroid: a subdivided sphere of `rings` x `segments` quads, each two triangles.
void buildRock(CMyModel &model, int rings, int segments)
{
    for (int r = 0; r <= rings; ++r) {
        const double phi = M_PI * r / rings;
        for (int s = 0; s < segments; ++s) {
            const double theta = 2 * M_PI * s / segments;
            const double bump = 1.0 + 0.15 * std::sin(5 * theta) * std::sin(3 * phi);
            model.addVertex(float(bump * std::sin(phi) * std::cos(theta)), float(bump * std::sin(phi) * std::sin(theta)),
                            float(bump * std::cos(phi)));
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const int a = r * segments + s, b = r * segments + (s + 1) % segments;
            const int c = a + segments, d = b + segments;
            model.addSurface(a, c, d);
            model.addSurface(a, d, b);
        }
}

double framesPerSecond(COvGraphic &window, int frames, const std::function<void()> &draw)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < frames; ++i) {
        window.bindWindowTarget();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window.applyCamera();
        draw();
        glFinish();
    }
    return frames * 1000.0 / std::max<qint64>(1, timer.elapsed());
}

} // namespace

int main(int argc, char **argv)
{
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
    QApplication app(argc, argv);
    const int instances = argc > 1 ? std::atoi(argv[1]) : 500;

    QTemporaryDir dir;
    QDir(dir.path()).mkpath("ov/model");
    QDir::setCurrent(dir.path());
    CMyModel rock;
    buildRock(rock, 12, 16);
    saveModelFile("ov/model/rock.mdr", rock);
    QFile list("ov/model.xml");
    list.open(QIODevice::WriteOnly);
    list.write("<models><m modelname=\"rock\"/></models>");
    list.close();

    QuietEngine engine;
    KeyboardManager keyboard;
    MouseManager mouse;
    COvGraphic window(engine, keyboard, mouse, false);
    window.resize(1024, 768);
    window.show();
    while (!window.glInitialized)
        app.processEvents();
    window.makeCurrent();
    window.readModelList(false);
    COvModel *model = window.models[0];
    window.setCamera(0, 0, 0, 0.7854f, 0.5f, 60.0f);
    glViewport(0, 0, window.width(), window.height());

    const int frames = 60;
    const double empty = framesPerSecond(window, frames, [] {});
    const int side = int(std::ceil(std::sqrt(double(instances))));
    const double full = framesPerSecond(window, frames, [&] {
        for (int i = 0; i < instances; ++i)
            model->draw(0, 0, float(i % side) * 3 - side * 1.5f, float(i / side) * 3 - side * 1.5f, 0, i * 7.0f,
                        i * 3.0f, 0, 1, true, true);
    });
    std::printf("renderer: %s\n", reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    std::printf("model: %d triangles, %d instances per frame (%d triangles)\n", int(rock.surfaces.size()), instances,
                int(rock.surfaces.size()) * instances);
    std::printf("empty frame:     %8.1f frames/s\n", empty);
    std::printf("instances frame: %8.1f frames/s\n", full);
    std::printf("ratio (instances / empty): %.3f\n", full / empty);
    return 0;
}
