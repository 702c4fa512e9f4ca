// Redraw time of a model editor view: an empty document against a 200 000-surface model, in
// the three looks a user meets (filled in view control, wires in view control, filled with
// back-face outlines and vertices in edit control), each when the camera moved (a full
// redraw) and when nothing changed (what a timer tick costs then).
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" build/modrel_view_bench [SURFACES] [--pictures DIR]
// With --pictures, the model is also saved in every look from the start camera, for
// comparing pictures between versions.
#include "app/modrel/COpenGL.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr double kGoal = 10.0;

// Exposes the drawing of one frame and the timer's tick, and keeps the view's own timer from
// drawing in between.
class BenchView : public COpenGL {
public:
    void drawOnce()
    {
        makeCurrent();
        paintGL();
        glFinish();
        doneCurrent();
    }
    // A timer tick, and whatever painting it asked for.
    void tickOnce()
    {
        tick();
        QCoreApplication::processEvents();
    }
    void stopTimer() { timer.stop(); }
};

// A bumpy sphere of rings x segments quads, two surfaces each.
void buildModel(CMyModel &model, int surfaces)
{
    const int segments = std::max(8, int(std::sqrt(surfaces / 2.0 * 1.6)));
    const int rings = std::max(2, surfaces / 2 / segments);
    model.reserveVertices((rings + 1) * segments);
    model.reserveSurfaces(rings * segments * 2);
    for (int r = 0; r <= rings; ++r) {
        const double phi = M_PI * r / rings;
        for (int s = 0; s < segments; ++s) {
            const double theta = 2 * M_PI * s / segments;
            const double bump = 1.0 + 0.1 * std::sin(7 * theta) * std::sin(5 * phi);
            model.addVertex(float(bump * std::sin(phi) * std::cos(theta)),
                            float(bump * std::sin(phi) * std::sin(theta)), float(bump * std::cos(phi)));
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const int a = r * segments + s, b = r * segments + (s + 1) % segments;
            model.addSurface(a, b + segments, a + segments);
            model.addSurface(a, b, b + segments);
        }
    model.refreshNormals();
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Median milliseconds of redraws after the camera turned a little each time (back and forth,
// so that the picture stays about the same).
double movedFrame(BenchView &view, int frames)
{
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        view.camera.orbit(i % 2 ? -1 : 1, 0);
        QElapsedTimer t;
        t.start();
        view.drawOnce();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

// Mean milliseconds of a timer tick with nothing changed since the last frame, the ticks a
// millisecond apart as the timer makes them (the mean, as the document's fields are read
// only every few ticks).
double unchangedTick(BenchView &view, int ticks)
{
    view.tickOnce(); // draws whatever is still owed
    double total = 0.0;
    for (int i = 0; i < ticks; ++i) {
        QTest::qWait(1);
        QElapsedTimer t;
        t.start();
        view.tickOnce();
        total += double(t.nsecsElapsed()) / 1e6;
    }
    return total / ticks;
}

struct Look {
    const char *name;
    const char *file;
    int control;
    bool wire;
};

void setLook(BenchView &view, const Look &look)
{
    if (look.control == 0)
        view.setViewControl();
    else
        view.setEditControl(0);
    view.setWireFrame(look.wire);
}

} // namespace

int main(int argc, char **argv)
{
    int surfaces = 200000;
    QString pictures;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--pictures") && i + 1 < argc)
            pictures = QString::fromLocal8Bit(argv[++i]);
        else
            surfaces = std::max(2, std::atoi(argv[i]));
    }
    QApplication app(argc, argv);
    CMyModel empty, full;
    buildModel(full, surfaces);
    // A tenth of the model selected, as while editing.
    for (int i = 0; i < full.surfaceCount() / 10; ++i)
        full.surfaces[i]->selected = true;
    for (int i = 0; i < full.vertexCount() / 10; ++i)
        full.vertices[i]->selected = true;

    BenchView view;
    view.stopTimer();
    view.resize(640, 480);
    view.setModel(&empty);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        std::fprintf(stderr, "modrel_view_bench: no window\n");
        return 1;
    }
    const Look looks[] = {{"filled, view control", "filled", 0, false},
                          {"wireframe, view control", "wireframe", 0, true},
                          {"filled + outlines, edit", "edit", 1, false},
                          {"wireframe + vertices, edit", "edit-wireframe", 1, true}};
    if (!pictures.isEmpty()) {
        QDir().mkpath(pictures);
        view.setModel(&full);
        for (const Look &look : looks) {
            setLook(view, look);
            view.camera.reset(ViewUser);
            const QString file = pictures + QStringLiteral("/%1.png").arg(QLatin1String(look.file));
            if (!view.grabFramebuffer().save(file))
                std::fprintf(stderr, "modrel_view_bench: could not write %s\n", qPrintable(file));
            view.camera.orbit(40, -25);
            const QString turned = pictures + QStringLiteral("/%1-turned.png").arg(QLatin1String(look.file));
            if (!view.grabFramebuffer().save(turned))
                std::fprintf(stderr, "modrel_view_bench: could not write %s\n", qPrintable(turned));
        }
        view.camera.reset(ViewUser);
    }

    std::printf("modrel view, 640 x 480, %d surfaces and %d vertices against an empty document\n", full.surfaceCount(),
                full.vertexCount());
    std::printf("ratio = model ms / empty view's full redraw in the same look; goal at most %.0fx\n", kGoal);
    std::printf("%-28s %-16s %10s %10s %8s\n", "look", "case", "empty ms", "model ms", "ratio");
    for (const Look &look : looks) {
        setLook(view, look);
        view.setModel(&empty);
        view.drawOnce();
        const double emptyMoved = movedFrame(view, 30);
        const double emptyIdle = unchangedTick(view, 200);
        view.setModel(&full);
        QElapsedTimer fill;
        fill.start();
        view.drawOnce(); // fills the buffers
        const double first = double(fill.nsecsElapsed()) / 1e6;
        const double moved = movedFrame(view, 15);
        const double idle = unchangedTick(view, 200);
        for (int c = 0; c < 2; ++c) {
            const double e = c == 0 ? emptyMoved : emptyIdle;
            const double m = c == 0 ? moved : idle;
            const double ratio = m / emptyMoved;
            std::printf("%-28s %-16s %10.3f %10.3f %8.1f   %s\n", look.name,
                        c == 0 ? "camera moved" : "nothing changed", e, m, ratio, ratio <= kGoal ? "met" : "not met");
        }
        // A drag step of an edit: the document moved on, its connections did not.
        std::vector<double> edits;
        for (int i = 0; i < 5; ++i) {
            full.touch();
            QElapsedTimer t;
            t.start();
            view.drawOnce();
            edits.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::printf("%-28s %-16s %10s %10.1f   (first frame, with the buffer fill)\n", look.name, "document new", "",
                    first);
        std::printf("%-28s %-16s %10s %10.1f   (a drag step: buffers filled again)\n", look.name, "document edited", "",
                    median(edits));
    }
    return 0;
}
