/*
 * Gives rendering tests a game window on a scratch mod and turns what they draw into pictures. The
 * constructor makes the directory and enters it before building the window. Tests then write
 * files, call show and pass drawing code to render, which returns the pixels. The ASSERT checks in
 * the helpers leave the helper alone, so the calling test runs on after a failure.
 */
#include "support/RenderFixture.h"

#include "model/CMyModel.h"
#include "model/ModelFile.h"
#include "support/GuiApp.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

RenderFixture::RenderFixture() : oldCwd(QDir::currentPath())
{
    // A QWidget may not be constructed before the QApplication exists.
    guiApp();
    QDir(dir.path()).mkpath("ov/model");
    QDir::setCurrent(dir.path());
    window = std::make_unique<COvGraphic>(engine, keyboard, mouse, false);
}

RenderFixture::~RenderFixture()
{
    // The window goes while the scratch directory is still current; the directory itself is
    // removed after this body, when the process has left it.
    window.reset();
    QDir::setCurrent(oldCwd);
}

void RenderFixture::writeText(const QString &relative, const QByteArray &text)
{
    const QString path = dir.filePath("ov/" + relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

void RenderFixture::writePicture(const QString &relative, const QColor &colour)
{
    const QString path = dir.filePath("ov/" + relative);
    QDir().mkpath(QFileInfo(path).path());
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "PNG"));
}

void RenderFixture::writeModel(const QString &relative, CMyModel &model)
{
    const QString path = dir.filePath("ov/" + relative);
    QDir().mkpath(QFileInfo(path).path());
    QString error;
    ASSERT_TRUE(saveModelFile(path, model, &error)) << error.toStdString();
}

void RenderFixture::show()
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->makeCurrent();
}

QImage RenderFixture::render(const std::function<void()> &draw, const QColor &clear)
{
    window->makeCurrent();
    window->bindWindowTarget();
    // The viewport and the read-back count device pixels: a width of 800 at ratio 2 gives 1600.
    const int w = window->width() * window->devicePixelRatio();
    const int h = window->height() * window->devicePixelRatio();
    glViewport(0, 0, w, h);
    glClearColor(clear.redF(), clear.greenF(), clear.blueF(), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window->setCamera(0, 0, 0, 0, 0, 5);
    window->applyCamera();
    draw();
    glFinish();
    QImage image(w, h, QImage::Format_RGBA8888);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    glClearColor(0, 0, 0, 0);
    // OpenGL returns the bottom row first and QImage keeps the top row first, hence the vertical
    // flip.
    return image.mirrored();
}

void RenderFixture::keep(const QImage &image, const QString &name)
{
    const QString dirPath = qEnvironmentVariable("OV_BUILD_DIR", QDir::tempPath()) + "/test-output/render";
    QDir().mkpath(dirPath);
    image.save(dirPath + "/" + name + ".png", "PNG");
}

// Expects an empty model, because vertices, surfaces and the material are addressed by indices
// from 0.
void buildSquare(CMyModel &model, int texture, bool translucentMaterial)
{
    model.addVertex(0, -1, -1);
    model.addVertex(0, 1, -1);
    model.addVertex(0, 1, 1);
    model.addVertex(0, -1, 1);
    model.addSurface(0, 1, 2);
    model.addSurface(0, 2, 3);
    // u follows y and v follows z, so corner (0, 1, -1) gets (1, 0); both triangles agree on the
    // shared diagonal.
    const float uv[2][6] = {{0, 0, 1, 0, 1, 1}, {0, 0, 1, 1, 0, 1}};
    for (int s = 0; s < 2; ++s) {
        CMySurface &surface = *model.surfaces[s];
        surface.textureNumber = texture;
        for (int c = 0; c < 3; ++c) {
            surface.corner[c].u = uv[s][2 * c];
            surface.corner[c].v = uv[s][2 * c + 1];
        }
    }
    if (translucentMaterial) {
        model.newMaterial("glass");
        model.setMaterial(0, {0.2f, 0.2f, 0.2f, 0.5f}, {0.8f, 0.8f, 0.8f, 0.5f}, {0, 0, 0, 0.5f}, {0, 0, 0, 0.5f}, 1);
        for (auto &s : model.surfaces)
            s->material = 0;
    }
}
