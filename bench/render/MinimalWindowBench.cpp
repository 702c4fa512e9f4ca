// The floor for the game's start-up: a plain Qt OpenGL window of the same size and format
// that clears itself once. It prints the milliseconds from entering main to its first frame
// on screen and its resident memory then, and exits.
#include "bench/render/BenchSupport.h"
#include "bench/render/ProcessFigures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>

#include <cstdio>

namespace {

class ClearingWindow : public QOpenGLWidget, protected QOpenGLFunctions {
protected:
    void initializeGL() override { initializeOpenGLFunctions(); }
    void paintGL() override
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    useGameSurfaceFormat();
    QApplication app(argc, argv);
    ClearingWindow window;
    window.resize(1280, 1024);
    QObject::connect(&window, &QOpenGLWidget::frameSwapped, &app, [&] {
        std::printf("first frame: %.1f ms\nresident memory: %.1f MB\n", double(sinceStart.nsecsElapsed()) / 1e6,
                    residentMegabytes());
        app.quit();
    });
    window.show();
    return app.exec();
}
