/*
 * Runs the real game window on a scratch mod and turns interface positions into window pixels for
 * tests. The mod's files and the surface format are set up before the window is shown. After that
 * a test draws with frame(), finds a point with at() or onScreen(), sends mouse events there and
 * calls step() so that the interface acts on them. Both lookups need a measured interface, which a
 * drawn frame provides.
 */
#include "InterfaceFixture.h"

#include "render/ui/InterfaceRenderer.h"

#include <QDir>
#include <QFile>
#include <QSurfaceFormat>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

InterfaceFixture::InterfaceFixture(Cursors cursors, int samples)
{
    if (samples > 1) {
        QSurfaceFormat format = window->format();
        format.setSamples(samples);
        window->setFormat(format);
    }
    QDir().mkpath(dir.filePath("ov/interface"));
    QFile::link(kZenHei, dir.filePath("ov/interface/font.ttc"));
    QFile::link(kZenHei, dir.filePath("ov/interface/largefont.ttc"));
    if (cursors == Cursors::Present) {
        writePicture("interface/arrow.png", Qt::white);
        writePicture("interface/aim.png", Qt::green);
        writePicture("interface/aim2.png", Qt::red);
    }
    show();
}

QImage InterfaceFixture::frame(const QString &keepAs)
{
    // RGB32 has no alpha, so pixels compare equal to opaque colours whatever alpha the frame held.
    const QImage image = window->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    if (!keepAs.isEmpty())
        keepPicture(image, keepAs);
    return image;
}

Widget *InterfaceFixture::step(int ms)
{
    window->hoveredWidget = ui().update(ms);
    mouse.update(ms);
    keyboard.update(ms);
    return window->hoveredWidget;
}

QPoint InterfaceFixture::at(const Widget &widget, float lx, float ly)
{
    WindowRect r;
    EXPECT_TRUE(ui().windowRect(widget, &r));
    // Linear across the widget's rectangle: lx = 0.5 on a widget 2 wide is a quarter of the way.
    return QPoint(int(std::lround(r.left + (r.right - r.left) * lx / widget.w)),
                  int(std::lround(r.top + (r.bottom - r.top) * ly / widget.h)));
}

QPoint InterfaceFixture::onScreen(float x, float y, float z)
{
    double wx = 0, wy = 0, wz = 0;
    EXPECT_TRUE(projectPoint(ui().savedMatrices, CVec3(x, y, z), &wx, &wy, &wz));
    const int *viewport = ui().savedMatrices.viewport;
    // Projected y counts device pixels up from the bottom, Qt's counts logical ones down: height
    // 1200, wy 300 and ratio 2 give 450.
    return QPoint(int(std::lround(wx / ui().pixelRatio)), int(std::lround((viewport[3] - wy) / ui().pixelRatio)));
}

void InterfaceFixture::press(QPoint p)
{
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
}

void InterfaceFixture::release(QPoint p)
{
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
}

void InterfaceFixture::move(QPoint p)
{
    QTest::mouseMove(window->windowHandle(), p);
}

void InterfaceFixture::click(QPoint p)
{
    move(p);
    press(p);
    // Without this step the interface would never run with the button held.
    step();
    release(p);
    step();
}

void InterfaceFixture::keepPicture(const QImage &image, const QString &name)
{
    const QString dirPath = qEnvironmentVariable("OV_BUILD_DIR", QDir::tempPath()) + "/test-output/interface";
    QDir().mkpath(dirPath);
    image.save(dirPath + "/" + name + ".png", "PNG");
}

int colourDistance(QColor a, QColor b)
{
    // The largest channel difference, not a sum: (10, 20, 30) and (15, 60, 30) are 40 apart.
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

QColor opaque(const Rgba &c)
{
    return QColor::fromRgbF(c.r, c.g, c.b);
}
