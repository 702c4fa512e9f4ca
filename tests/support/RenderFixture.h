#pragma once

#include "support/RequireDisplay.h"

#include "app/orvane/COvGraphic.h"
#include "app/orvane/EngineLink.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class CMyModel;

// An engine stand-in for the window alone: it records the log and owns no world.
class WindowOnlyEngine : public EngineLink {
public:
    void logMessage(const QString &text) override { lines << text; }
    void advance(int) override {}
    QString modDirectoryName() const override { return QStringLiteral("ov"); }
    GameWorld *world() override { return nullptr; }
    SoundEngine *sound() override { return nullptr; }
    QStringList lines;
};

// A scratch working directory with a mod "ov", and the game window shown on it.
class RenderFixture {
public:
    RenderFixture();
    ~RenderFixture();

    // Files of the test mod.
    void writeText(const QString &relative, const QByteArray &text);
    void writePicture(const QString &relative, const QColor &colour);
    void writeModel(const QString &relative, CMyModel &model);
    // Shows the window; its first OpenGL initialisation runs here.
    void show();

    // Draws with the camera on +x looking at the origin and reads the window back.
    QImage render(const std::function<void()> &draw, const QColor &clear = Qt::black);
    // Saves a picture under the build tree for a person to look at.
    static void keep(const QImage &image, const QString &name);

    QTemporaryDir dir;
    QString oldCwd;
    WindowOnlyEngine engine;
    KeyboardManager keyboard;
    MouseManager mouse;
    std::unique_ptr<COvGraphic> window;
};

// Models used by the tests.
// A 2 x 2 square in the y-z plane facing +x, texture number `texture`, optional material.
void buildSquare(CMyModel &model, int texture, bool translucentMaterial = false);
