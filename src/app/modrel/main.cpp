// The model editor: for now one window with the four views on one document, in a 2 x 2 grid.
#include "app/modrel/COpenGL.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QSurfaceFormat>
#include <QTextStream>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <cstdio>
#include <cstring>

namespace {

// The starting model: a small tetrahedron with texture coordinates on every corner.
void addStartingModel(CMyModel &model)
{
    model.addVertex(0.5f, 0.5f, 0.5f);
    model.addVertex(1.0f, 0.5f, 0.5f);
    model.addVertex(0.5f, 1.0f, 0.5f);
    model.addVertex(0.5f, 0.5f, 1.0f);
    const int faces[4][3] = {{0, 1, 3}, {0, 2, 1}, {0, 3, 2}, {1, 2, 3}};
    for (const auto &f : faces) {
        CMySurfaceValues values;
        const float uv[6] = {0, 0, 0, 1, 1, 0};
        std::copy(uv, uv + 6, values.uv);
        model.addSurface(f[0], f[1], f[2], values);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("Usage: modrel [FILE.mdr]\n"
                    "Modrel, the Orvane Systems model editor: four views of one model. Keys: V view,\n"
                    "1-6 edit (move, rotate, scale, mirror, align, axis adjust), F5-F12 build (vertex,\n"
                    "triangle, quad, fan, polygon, sphere, cylinder, ring), S vertices/surfaces,\n"
                    "W wireframe, O ortho, D axes, R reset view, Del delete, Ctrl+C copy, Ctrl+S save.\n");
        return 0;
    }
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
    QApplication app(argc, argv);

    CMyModel model;
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Modrel"));
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new QGridLayout();
    layout->addLayout(grid, 1);
    auto *tip = new QLabel(QStringLiteral("在此显示程序的提示信息"));
    layout->addWidget(tip);

    std::array<COpenGL *, 4> views{};
    const GLView kinds[4] = {ViewTop, ViewFront, ViewSide, ViewUser};
    for (int i = 0; i < 4; ++i) {
        auto *v = new COpenGL();
        v->setObjectName(QStringLiteral("cOpenGL%1").arg(i + 1));
        v->setModel(&model);
        v->setView(kinds[i], true);
        if (i < 3) {
            v->setOrtho(true);
            v->setWireFrame(true);
            v->inactivate();
        }
        views[i] = v;
        grid->addWidget(v, i / 2, i % 2);
        QObject::connect(v, &COpenGL::statusOut, tip, &QLabel::setText);
        QObject::connect(v, &COpenGL::termOut, [](const QString &line) { QTextStream(stderr) << line << '\n'; });
    }
    for (COpenGL *v : views)
        QObject::connect(v, &COpenGL::activated, [v, views] {
            for (COpenGL *other : views)
                if (other != v)
                    other->inactivate();
        });
    QObject::connect(&model, &CMyModel::termOut, [](const QString &line) { QTextStream(stderr) << line << '\n'; });
    if (file.isEmpty() || !views[0]->loadModel(file, true))
        addStartingModel(model);

    // Display switches go to every view; only the active one takes them.
    bool wire = false, orth = false, axes = true;
    auto key = [&window](const QKeySequence &sequence, auto action) {
        QObject::connect(new QShortcut(sequence, &window), &QShortcut::activated, action);
    };
    auto all = [views](auto call) {
        for (COpenGL *v : views)
            call(v);
    };
    for (COpenGL *v : views)
        QObject::connect(v, &COpenGL::activated, [&, v] {
            wire = v->wireframe;
            orth = v->ortho;
            axes = v->coordinateShow;
        });
    key(Qt::Key_W, [&] {
        wire = !wire;
        all([&](COpenGL *v) { v->setWireFrame(wire); });
    });
    key(Qt::Key_O, [&] {
        orth = !orth;
        all([&](COpenGL *v) { v->setOrtho(orth); });
    });
    key(Qt::Key_D, [&] {
        axes = !axes;
        all([&](COpenGL *v) { v->setCoordinateShow(axes); });
    });
    key(Qt::Key_R, [&] { all([](COpenGL *v) { v->setView(int(v->view), true); }); });
    key(Qt::Key_V, [&] { all([](COpenGL *v) { v->setViewControl(); }); });
    for (int mode = 0; mode < 6; ++mode)
        key(QKeySequence(Qt::Key_1 + mode), [&, mode] { all([mode](COpenGL *v) { v->setEditControl(mode); }); });
    for (int kind = 0; kind < 8; ++kind)
        key(QKeySequence(Qt::Key_F5 + kind), [&, kind] { all([kind](COpenGL *v) { v->setStructControl(kind); }); });
    key(Qt::Key_S, [&] {
        const int next = views[0]->selection == SelectVertices ? SelectSurfaces : SelectVertices;
        all([next](COpenGL *v) { v->setSelectionMode(next); });
    });
    key(QKeySequence::Delete, [&] { views[0]->removeAllSelection(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_C), [&] { views[0]->copyAllSelection(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_S), [&] {
        const QString target = file.isEmpty() ? QStringLiteral("./untitled.mdr") : file;
        tip->setText(views[0]->saveModel(target) ? target : QStringLiteral("保存失败: ") + target);
    });

    window.resize(1000, 760);
    window.show();
    views[3]->setFocus();
    return app.exec();
}
