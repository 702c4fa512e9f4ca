#pragma once

#include "support/RequireDisplay.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

// GlewInit.cpp: GLEW's entry points for the current context. Kept apart because GLEW and Qt's
// OpenGL headers exclude each other.
bool initialiseGlew();

// Debian's fonts-wqy-zenhei, the font the default mod ships.
inline constexpr char kZenHei[] = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

// A compatibility-profile context drawing into an off-screen frame, projected one unit per pixel
// with the origin at the bottom left and y growing upwards, like the interface plane. The context
// stays current for the frame's life, so fonts made after the frame are destroyed under it.
class TextFrame {
public:
    explicit TextFrame(int width = 640, int height = 160);
    ~TextFrame();
    bool ready() const { return glReady; }

    // Clears to black, draws, and reads the frame back (top row first, no alpha).
    QImage render(const std::function<void()> &draw);
    // The colour of the pixel at (x, y) in the frame's own coordinates (y up).
    static QRgb at(const QImage &image, int x, int y) { return image.pixel(x, image.height() - 1 - y); }
    // Saves a picture under $OV_BUILD_DIR/test-output/text for a person to look at.
    static void keep(const QImage &image, const QString &name);

    const int width;
    const int height;

private:
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOpenGLFramebufferObject> frame;
    bool glReady = false;
};

// Calls visit(x, y, pixel) for every pixel with any colour at all: what a text covers on black.
template <class Visit>
void forEachLitPixel(const QImage &image, Visit visit)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) | qGreen(p) | qBlue(p))
                visit(x, y, p);
        }
    }
}
// The lit pixels as a mask.
QImage litMask(const QImage &image);
// The bounding box of the lit pixels, in image coordinates (top row 0); empty when nothing is lit.
QRect litBounds(const QImage &image);
