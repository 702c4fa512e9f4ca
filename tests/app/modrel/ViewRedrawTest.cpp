#include "support/GuiApp.h"

#include "app/modrel/COpenGL.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A view that counts its paints and can be ticked by hand (its own timer stopped).
class CountingView : public COpenGL {
public:
    int paints = 0;
    void stopTimer() { timer.stop(); }
    void tickNow()
    {
        tick();
        QApplication::processEvents();
    }
    // Ticks a millisecond apart, as the timer does, until the view paints (at most a second);
    // false if it never did.
    bool ticksUntilPainted()
    {
        const int before = paints;
        for (int i = 0; i < 1000 && paints == before; ++i) {
            QTest::qWait(1);
            tickNow();
        }
        return paints > before;
    }

protected:
    void paintGL() override
    {
        ++paints;
        COpenGL::paintGL();
    }
};

int countPixels(const QImage &image, const std::function<bool(QColor)> &test)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

bool isRed(QColor c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

constexpr int kUntextured = 256; // beyond the view's 256 texture slots

bool isLit(QColor c)
{
    return c.red() + c.green() + c.blue() > 30;
}

struct RedrawWindow {
    CMyModel model;
    std::unique_ptr<CountingView> view;

    RedrawWindow()
    {
        guiApp();
        // A unit square in the plane z = 0, facing up towards the user camera.
        model.addVertex(-0.5f, -0.5f, 0.0f);
        model.addVertex(0.5f, -0.5f, 0.0f);
        model.addVertex(0.5f, 0.5f, 0.0f);
        model.addVertex(-0.5f, 0.5f, 0.0f);
        model.addSurface(0, 1, 2);
        model.addSurface(2, 3, 0);
        // Untextured, so the picture does not depend on which ./data folder the view found.
        for (auto &surface : model.surfaces)
            surface->textureNumber = kUntextured;
        model.refreshNormals();
        view = std::make_unique<CountingView>();
        view->stopTimer();
        view->setModel(&model);
        view->setCoordinateShow(false);
        view->resize(320, 240);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->tickNow();
    }
};

} // namespace

// A tick with nothing changed paints nothing; every change the picture shows is drawn, also
// the ones made to the document's fields without moving its revision (selection, hiding).
TEST(ModrelViewRedraw, UnchangedFramesAreKeptAndEveryVisibleChangeIsDrawn)
{
    RedrawWindow w;
    CountingView &view = *w.view;
    const QImage start = view.grabFramebuffer();
    ASSERT_GT(countPixels(start, isLit), 1000);
    EXPECT_EQ(countPixels(start, isRed), 0);

    const int paints = view.paints;
    for (int i = 0; i < 40; ++i) {
        QTest::qWait(1);
        view.tickNow();
    }
    EXPECT_EQ(view.paints, paints) << "ticks without a change painted";

    struct Case {
        const char *name;
        std::function<void()> change;
        std::function<bool(const QImage &before, const QImage &after)> shows;
    };
    const Case cases[] = {
        {"surface selected in place", [&] { w.model.surfaces[0]->selected = true; },
         [](const QImage &b, const QImage &a) { return countPixels(a, isRed) > countPixels(b, isRed) + 100; }},
        {"surface hidden in place", [&] { w.model.surfaces[1]->visible = false; },
         [](const QImage &b, const QImage &a) { return countPixels(a, isLit) < countPixels(b, isLit) - 100; }},
        {"camera turned", [&] { view.camera.orbit(60, 0); }, [](const QImage &b, const QImage &a) { return a != b; }},
        {"edit control shows the vertices", [&] { view.setEditControl(0); },
         [](const QImage &b, const QImage &a) { return a != b; }},
        {"vertex selected in place", [&] { w.model.vertices[3]->selected = true; },
         [](const QImage &b, const QImage &a) { return countPixels(a, isRed) > countPixels(b, isRed); }},
        {"edit axes shown again", [&] { view.setCoordinateShow(true); },
         [](const QImage &b, const QImage &a) { return a != b; }},
        {"surface shown again with a material",
         [&] {
             w.model.newMaterial(QStringLiteral("m"));
             w.model.surfaces[1]->material = 0;
             w.model.surfaces[1]->visible = true;
             w.model.touch();
         },
         [](const QImage &b, const QImage &a) { return a != b; }},
        {"material changed in place",
         [&] {
             w.model.materials[0]->diffuse = {0.0f, 0.0f, 1.0f, 1.0f};
         },
         [](const QImage &b, const QImage &a) { return a != b; }},
        {"edit-axis point moved", [&] { w.model.coordinate.x = 0.4f; },
         [](const QImage &b, const QImage &a) { return a != b; }},
    };
    QImage before = view.grabFramebuffer();
    for (const Case &c : cases) {
        c.change();
        EXPECT_TRUE(view.ticksUntilPainted()) << c.name << ": the ticks did not redraw";
        const QImage after = view.grabFramebuffer();
        EXPECT_TRUE(c.shows(before, after)) << c.name;
        before = after;
    }
}
