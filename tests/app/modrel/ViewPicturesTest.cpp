#include "ViewFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace {

QString buildDir()
{
    const QByteArray dir = qgetenv("OV_BUILD_DIR");
    return dir.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(dir);
}

struct PixelCounts {
    int lit = 0;   // anything but the black background
    int red = 0;   // selection red
    int white = 0; // active label, white points, unlit wire
};

PixelCounts count(const QImage &image, QRect area = QRect())
{
    if (area.isNull())
        area = image.rect();
    PixelCounts c;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (p.red() + p.green() + p.blue() > 30)
                ++c.lit;
            if (p.red() > 200 && p.green() < 60 && p.blue() < 60)
                ++c.red;
            if (p.red() > 230 && p.green() > 230 && p.blue() > 230)
                ++c.white;
        }
    return c;
}

QImage save(COpenGL &view, const QString &name)
{
    const QImage image = view.grabFramebuffer();
    const QString dir = buildDir() + QStringLiteral("/test-output/modrel");
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(dir + QStringLiteral("/view-") + name + QStringLiteral(".png")));
    return image;
}

} // namespace

// The four view kinds on a unit model of the generated default mod, filled in view control
// and as wires in edit control with the handles and part of the model selected.
TEST(ModrelViewPictures, FourViewsOfADefaultModModel)
{
    REQUIRE_DISPLAY();
    const QString file = buildDir() + QStringLiteral("/ov/model/crimson_fighter.mdr");
    if (!QFileInfo::exists(file))
        GTEST_SKIP() << "no generated default mod at " << file.toStdString();
    // Texture pictures are looked up in ./data, beside the programs.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(buildDir());
    ViewWindow w(400, 300);
    QDir::setCurrent(previous);
    COpenGL &v = *w.view;
    EXPECT_NE(v.textures[0], 0u) << "data/0.jpg";
    EXPECT_NE(v.textures[1], 0u) << "data/1.png";
    EXPECT_EQ(v.textures[200], 0u) << "no picture: an empty slot";
    ASSERT_TRUE(v.loadModel(file));
    ASSERT_GT(w.model.surfaceCount(), 100);
    // Select every surface on the +x side, so that the red selection shows.
    for (const auto &s : w.model.surfaces)
        s->selected = s->centroid().x > 0.0f;
    w.model.centreCoordinate(SelectSurfaces);
    v.selection = SelectSurfaces;

    // Back off until the whole model shows, as the wheel would.
    float radius = 0.0f;
    for (const auto &p : w.model.vertices)
        radius = std::max(radius, p->position().length());
    static const char *const names[4] = {"user", "front", "side", "top"};
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(names[kind]);
        v.setView(GLView(kind), true);
        while (v.camera.distance() < radius * 2.6f)
            w.wheel(120);
        v.setViewControl();
        v.setWireFrame(false);
        const QImage filled = save(v, QString::fromLatin1(names[kind]) + QStringLiteral("-filled"));
        v.setEditControl(0);
        v.setWireFrame(true);
        const QImage wire = save(v, QString::fromLatin1(names[kind]) + QStringLiteral("-wire-edit"));
        const PixelCounts f = count(filled), e = count(wire);
        EXPECT_GT(f.lit, 400 * 300 / 200) << "the model shows";
        EXPECT_GT(f.red, 50) << "selected surfaces in red";
        EXPECT_GT(e.lit, 0);
        EXPECT_NE(f.lit, e.lit);
        // The view's name, white for the active view, in the top-left corner.
        EXPECT_GT(count(filled, QRect(0, 0, 60, 20)).white, 10);
    }
    v.inactivate();
    const QImage inactive = save(v, QStringLiteral("top-inactive"));
    EXPECT_EQ(count(inactive, QRect(0, 0, 30, 20)).white, 0) << "grey label";
}

// The handles of the edit modes, the grid and the build tools' pending line on a small model.
TEST(ModrelViewPictures, HandlesGridAndPendingLine)
{
    REQUIRE_DISPLAY();
    ViewWindow w(400, 300);
    COpenGL &v = *w.view;
    v.setView(ViewUser, true);
    for (int i = 0; i < 6; ++i)
        w.model.addVertex(std::cos(i * 1.0472f) - 1.2f, std::sin(i * 1.0472f) - 1.2f, 0.0f);
    w.model.vertices[2]->selected = true;
    w.model.coordinate.setPosition(CVec3(0.0f, 0.0f, 0.0f));
    v.setViewControl();
    const QImage viewing = save(v, QStringLiteral("handles-view-control"));
    v.setEditControl(1);
    const QImage editing = save(v, QStringLiteral("handles-edit-control"));
    // Plane handles: yellow, cyan and magenta lines only in edit control.
    auto countColour = [](const QImage &image, int r, int g, int b) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                n += std::abs(p.red() - r) < 40 && std::abs(p.green() - g) < 40 && std::abs(p.blue() - b) < 40;
            }
        return n;
    };
    EXPECT_EQ(countColour(viewing, 0, 255, 255), 0);
    EXPECT_GT(countColour(editing, 0, 255, 255), 10);
    EXPECT_GT(countColour(editing, 255, 0, 255), 10);
    EXPECT_GT(countColour(editing, 64, 64, 64), 50) << "the grey grid outside view control";
    EXPECT_GT(countColour(editing, 255, 0, 0), countColour(viewing, 255, 0, 0)) << "red selected vertex";
    v.setCoordinateShow(false);
    const QImage hidden = save(v, QStringLiteral("handles-hidden"));
    EXPECT_EQ(countColour(hidden, 0, 255, 255), 0);

    v.setStructControl(3);
    for (int i = 0; i < 4; ++i)
        w.click(w.at(w.model.vertices[i]->position()));
    const QImage building = save(v, QStringLiteral("build-fan"));
    EXPECT_EQ(w.model.surfaceCount(), 2);
    EXPECT_GT(countColour(building, 255, 255, 0), 10) << "the pending vertices' yellow line";
}
