#pragma once

#include "support/RenderFixture.h"
#include "ui/InterfaceManager.h"

#include <QImage>
#include <QPoint>
#include <QString>

// Debian's fonts-wqy-zenhei, the font the default mod ships.
inline constexpr char kZenHei[] = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

// The game window on a scratch mod with the interface fonts, driven the way the engine drives
// it: Qt's mouse events go through the window's handlers, and step() runs one simulation step
// of the interface and the input managers.
class InterfaceFixture : public RenderFixture {
public:
    enum class Cursors {
        Missing,
        Present
    };
    // `samples` above 1 asks for a multisampled window.
    explicit InterfaceFixture(Cursors cursors = Cursors::Missing, int samples = 0);

    InterfaceManager &ui() { return *window->interface; }
    // One frame through the window's own paint (scene, then interface), read back; kept under
    // test-output/interface when named.
    QImage frame(const QString &keepAs = QString());
    // One engine step of `ms` milliseconds: the interface, then the managers.
    Widget *step(int ms = 7);
    // A point of a widget in window pixels, from widget-local coordinates (may lie outside it).
    QPoint at(const Widget &widget, float lx, float ly);
    QPoint centre(const Widget &widget) { return at(widget, widget.w / 2, widget.h / 2); }
    // A point of the interface plane (at depth z) in window pixels.
    QPoint onScreen(float x, float y, float z = 0);
    // Mouse events from the windowing system's side (QPA), delivered to the window's handlers
    // at once; click() is press, step, release, step.
    void press(QPoint p);
    void release(QPoint p);
    void move(QPoint p);
    void click(QPoint p);

    static void keepPicture(const QImage &image, const QString &name);
};

// Colour distance, each channel 0..255.
int colourDistance(QColor a, QColor b);
QColor opaque(const Rgba &c);
