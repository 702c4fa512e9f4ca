#include "ViewFixture.h"
#include "app/modrel/CMapper.h"

#include <QDir>
#include <QImage>

namespace {

QString buildDir()
{
    const QByteArray dir = qgetenv("OV_BUILD_DIR");
    return dir.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(dir);
}

// The real mapper widget, square, looking down on a frame of three selected vertices around
// c = (0.5, 0.5, 0.1), in edit control.
struct MapperWindow {
    std::unique_ptr<ViewWindow> w;
    CMapper *mapper = nullptr;

    explicit MapperWindow(int editMode)
    {
        guiApp();
        w = std::make_unique<ViewWindow>(400, 400, std::make_unique<CMapper>());
        mapper = static_cast<CMapper *>(w->view.get());
        mapper->setView(ViewTop, true);
        mapper->setOrtho(true);
        mapper->setWireFrame(true);
        CMyModel &frame = w->model;
        frame.addVertex(1.5f, 0.5f, 0.1f);
        frame.addVertex(0.5f, 1.5f, 0.1f);
        frame.addVertex(-0.5f, -0.5f, 0.1f);
        frame.addSurface(0, 1, 2);
        for (const auto &v : frame.vertices)
            v->selected = true;
        frame.centreCoordinate(SelectVertices);
        mapper->setEditControl(editMode);
    }
    CVec3 c() const { return w->model.coordinate.position(); }
    CVec3 vertex(int i) const { return w->model.vertices[size_t(i)]->position(); }
    QPoint at(const CVec3 &offset) const { return w->at(c().plus(offset)); }
    // A drag in two steps, as the mouse reports it.
    void drag(Qt::MouseButton button, QPoint from, QPoint to)
    {
        w->press(button, from);
        w->move((from + to) / 2);
        w->move(to);
        w->release(to);
    }
};

TEST(MapperMouse, MoveOnTheXHandleFollowsTheMouseAlongX)
{
    REQUIRE_DISPLAY();
    MapperWindow m(0);
    ASSERT_NEAR(m.c().x, 0.5f, 1e-6);
    const QPoint grab = m.at({0.8f, 0, 0});
    m.w->press(Qt::LeftButton, grab);
    ASSERT_EQ(m.mapper->pickedAxis, AxisX);
    m.w->move(grab + QPoint(20, 7));
    m.w->move(grab + QPoint(40, 15));
    m.w->release(grab + QPoint(40, 15));
    // The grabbed point of the axis stays under the mouse; nothing moves along y.
    EXPECT_NEAR(m.at({0.8f, 0, 0}).x(), grab.x() + 40, 1);
    EXPECT_FLOAT_EQ(m.c().y, 0.5f);
    EXPECT_NEAR(m.vertex(0).x - m.c().x, 1.0f, 1e-5) << "the selection moved with c";
    EXPECT_FLOAT_EQ(m.vertex(0).y, 0.5f);
    EXPECT_GT(m.vertex(0).x, 1.7f);
}

TEST(MapperMouse, RotateOnTheYellowHandleTurnsTheFrameInItsPlane)
{
    REQUIRE_DISPLAY();
    MapperWindow m(1);
    const QPoint from = m.at({0.3f, 0.15f, 0});
    m.w->press(Qt::LeftButton, from);
    ASSERT_EQ(m.mapper->pickedAxis, AxisXY);
    m.w->move(m.at({0.15f, 0.3f, 0}));
    m.w->move(m.at({-0.15f, 0.3f, 0}));
    m.w->release(m.at({-0.15f, 0.3f, 0}));
    // A quarter turn counter-clockwise about c: c + x goes to c + y, within a pixel's angle.
    const CVec3 d = m.vertex(0).minus(m.c());
    EXPECT_NEAR(d.x, 0.0f, 0.06f);
    EXPECT_NEAR(d.y, 1.0f, 0.06f);
    EXPECT_FLOAT_EQ(m.vertex(0).z, 0.1f) << "the frame stays flat";

    // The turned frame with the mapper's one plane handle: yellow, and no cyan or magenta
    // handles nor a blue z axis.
    const QImage picture = m.mapper->grabFramebuffer();
    const QString out = buildDir() + QStringLiteral("/test-output/modrel");
    QDir().mkpath(out);
    EXPECT_TRUE(picture.save(out + QStringLiteral("/mapper-rotated.png")));
    int yellow = 0, cyan = 0, magenta = 0, blue = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor p = picture.pixelColor(x, y);
            const bool r = p.red() > 200, g = p.green() > 200, b = p.blue() > 200;
            yellow += r && g && p.blue() < 60;
            cyan += p.red() < 60 && g && b;
            magenta += r && p.green() < 60 && b;
            blue += p.red() < 60 && p.green() < 60 && b;
        }
    EXPECT_GT(yellow, 10);
    EXPECT_EQ(cyan + magenta + blue, 0);

    // On the x handle the angle is still read in the x-y plane, and the frame turns about x:
    // a quarter turn from the x axis to the y axis tips c + y up to c + z.
    MapperWindow x(1);
    const QPoint onX = x.at({0.8f, 0, 0});
    x.w->press(Qt::LeftButton, onX);
    ASSERT_EQ(x.mapper->pickedAxis, AxisX);
    x.w->move(x.at({0.57f, 0.57f, 0}));
    x.w->move(x.at({0, 0.8f, 0}));
    x.w->release(x.at({0, 0.8f, 0}));
    EXPECT_NEAR(x.vertex(1).z - x.c().z, 1.0f, 0.06f);
    EXPECT_NEAR(x.vertex(1).y - x.c().y, 0.0f, 0.06f);
}

TEST(MapperMouse, ScaleDragsTakeTheirFactorsFromTheXYPlane)
{
    REQUIRE_DISPLAY();
    {
        // Left drag on the x handle doubles the x offsets and leaves y alone.
        MapperWindow m(2);
        const QPoint from = m.at({0.5f, 0, 0});
        const QPoint to = m.at({1.0f, 0.2f, 0});
        m.drag(Qt::LeftButton, from, to);
        EXPECT_NEAR(m.vertex(0).x - m.c().x, 2.0f, 0.05f);
        EXPECT_FLOAT_EQ(m.vertex(1).y, 1.5f);
    }
    {
        // Right drag on the yellow handle across c's y line: one ratio, x mirrored.
        MapperWindow m(2);
        const QPoint from = m.at({0.3f, 0.15f, 0});
        const QPoint to = m.at({-0.6f, 0.3f, 0});
        m.drag(Qt::RightButton, from, to);
        EXPECT_EQ(m.mapper->pickedAxis, AxisXY);
        EXPECT_NEAR(m.vertex(0).x - m.c().x, -2.0f, 0.08f);
        EXPECT_NEAR(m.vertex(1).y - m.c().y, 2.0f, 0.08f);
        EXPECT_FLOAT_EQ(m.vertex(0).z, 0.1f);
    }
    {
        // A right drag away from the handles pans the camera and leaves the frame alone.
        MapperWindow m(2);
        const CVec3 centre = m.mapper->camera.centre;
        m.drag(Qt::RightButton, QPoint(20, 20), QPoint(60, 20));
        EXPECT_FLOAT_EQ(m.vertex(0).x, 1.5f);
        EXPECT_GT(m.mapper->camera.centre.minus(centre).length(), 0.1f);
    }
    {
        // So does one on the z axis, which the mapper looks along and does not draw.
        MapperWindow m(2);
        const CVec3 centre = m.mapper->camera.centre;
        m.w->press(Qt::RightButton, m.at({}));
        EXPECT_EQ(m.mapper->pickedAxis, AxisZ);
        m.w->move(m.at({}) + QPoint(40, 0));
        m.w->release(m.at({}) + QPoint(40, 0));
        EXPECT_FLOAT_EQ(m.vertex(0).x, 1.5f);
        EXPECT_GT(m.mapper->camera.centre.minus(centre).length(), 0.1f);
    }
}

} // namespace
