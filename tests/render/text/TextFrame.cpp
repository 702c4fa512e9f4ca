/*
 * Sets up an off-screen OpenGL 2.1 context with a framebuffer, runs drawing callbacks in it and
 * turns the result into images. The constructor stops at the first step that fails and leaves
 * glReady false, so ready() has to be checked before render(). The mask and bounds helpers then
 * work on the returned image, whose row 0 is the top.
 */
#include "TextFrame.h"

#include <QDir>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

namespace {

// The one QGuiApplication of the program, made on first use: test discovery runs the program
// without a display, so it must not exist at start-up.
void guiApplication()
{
    if (QCoreApplication::instance())
        return;
    // QGuiApplication keeps references to argc and argv, so both must outlive it.
    static int argc = 1;
    static char name[] = "text_tests";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    (void)app;
}

} // namespace

TextFrame::TextFrame(int width, int height) : width(width), height(height)
{
    guiApplication();
    QSurfaceFormat format;
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(format);
    surface->create();
    context = std::make_unique<QOpenGLContext>();
    context->setFormat(format);
    if (!context->create() || !context->makeCurrent(surface.get()))
        return;
    // GLEW looks up functions through the current context, so this has to follow makeCurrent().
    if (!initialiseGlew())
        return;
    frame = std::make_unique<QOpenGLFramebufferObject>(width, height);
    glReady = frame->isValid();
}

TextFrame::~TextFrame()
{
    // Goes before doneCurrent(), because deleting the framebuffer's GL objects needs its context
    // current.
    frame.reset();
    if (context)
        context->doneCurrent();
}

QImage TextFrame::render(const std::function<void()> &draw)
{
    context->makeCurrent(surface.get());
    frame->bind();
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    draw();
    glFinish();
    QImage image(width, height, QImage::Format_RGBA8888);
    // Matches the four-byte alignment of QImage's scan lines, whatever value earlier code left
    // set.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    // OpenGL reads the bottom row first; the blended alpha means nothing on an opaque frame.
    return image.mirrored().convertToFormat(QImage::Format_RGB32);
}

void TextFrame::keep(const QImage &image, const QString &name)
{
    const QString dirPath = qEnvironmentVariable("OV_BUILD_DIR", QDir::tempPath()) + "/test-output/text";
    QDir().mkpath(dirPath);
    image.save(dirPath + "/" + name + ".png", "PNG");
}

QImage litMask(const QImage &image)
{
    QImage mask(image.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    forEachLitPixel(image, [&](int x, int y, QRgb) { mask.setPixel(x, y, 0xffffffff); });
    return mask;
}

QRect litBounds(const QImage &image)
{
    QRect bounds;
    // Uniting with a null QRect gives the other rectangle, so the first lit pixel starts the box,
    // not (0, 0).
    forEachLitPixel(image, [&](int x, int y, QRgb) { bounds |= QRect(x, y, 1, 1); });
    return bounds;
}
