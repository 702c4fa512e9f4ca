// Redraw time of a model editor view: an empty document against a 200 000-surface model, in
// the looks a user meets (filled in view control, wires with vertices in edit control).
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" build/modrel_view_bench [SURFACES]
#include "app/modrel/COpenGL.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSurfaceFormat>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Exposes the drawing of one frame and keeps the view's own timer from drawing in between.
class BenchView : public COpenGL {
public:
    void drawOnce()
    {
        makeCurrent();
        paintGL();
        glFinish();
        doneCurrent();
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

// Median milliseconds of `frames` redraws.
double medianFrame(BenchView &view, int frames)
{
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        QElapsedTimer t;
        t.start();
        view.drawOnce();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const int surfaces = argc > 1 ? std::max(2, std::atoi(argv[1])) : 200000;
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
    std::printf("modrel view, 640 x 480, %d surfaces and %d vertices against an empty document\n", full.surfaceCount(),
                full.vertexCount());
    std::printf("%-28s %12s %12s %8s\n", "look", "empty ms", "model ms", "ratio");
    struct Look {
        const char *name;
        int control;
        bool wire;
    };
    for (const Look look : {Look{"filled, view control", 0, false}, Look{"wires, view control", 0, true},
                            Look{"filled + vertices, edit", 1, false}, Look{"wires + vertices, edit", 1, true}}) {
        if (look.control == 0)
            view.setViewControl();
        else
            view.setEditControl(0);
        view.setWireFrame(look.wire);
        view.setModel(&empty);
        view.drawOnce();
        const double e = medianFrame(view, 30);
        view.setModel(&full);
        QElapsedTimer fill;
        fill.start();
        view.drawOnce(); // fills the buffers
        const double first = fill.nsecsElapsed() / 1e6;
        const double m = medianFrame(view, 15);
        std::printf("%-28s %12.2f %12.2f %8.1f   (first frame with buffer fill %.1f ms)\n", look.name, e, m, m / e,
                    first);
    }
    return 0;
}
