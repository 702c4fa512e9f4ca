// The map's sun sprites measure what is seen of them in the frame's depth, also when the
// window is multisampled (antialiasing on), whose depth is resolved before it is read.
#include "app/orvane/COvGraphic.h"
#include "app/orvane/GameEngine.h"
#include "support/GuiApp.h"
#include "support/RequireDisplay.h"
#include "ui/Panel.h"
#include "world/GameWorld.h"
#include "world/map/GameMap.h"

#include <QDir>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(SunSprites, AreDrawnInSingleAndMultisampledWindows)
{
    REQUIRE_DISPLAY();
    for (const int samples : {0, 4}) {
        SCOPED_TRACE(samples);
        QTemporaryDir dir;
        const QString oldCwd = QDir::currentPath();
        QDir(dir.path()).mkpath("ov");
        QDir::setCurrent(dir.path());
        {
            GameEngine engine(&guiApp(), nullptr, QStringLiteral("ov"));
            COvGraphic *window = engine.graphic;
            window->startFullScreen = false;
            QSurfaceFormat format = window->format();
            format.setSamples(samples);
            window->setFormat(format);
            window->resize(640, 480);
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            engine.gameWorld->configmenu->findWidget("bloom")->checked = false;
            // One sun straight ahead of the camera, which looks along +x.
            Halo sun;
            sun.radius = 10.0f;
            sun.sampleSize = 8;
            engine.gameWorld->map->halos.push_back(sun);
            window->setCamera(0, 0, 0, 3.1416f, 0.0f, 20.0f);
            const QImage image = window->grabFramebuffer();
            int white = 0;
            for (int y = 0; y < image.height(); y += 2)
                for (int x = 0; x < image.width(); x += 2)
                    white += image.pixelColor(x, y).lightness() > 200;
            EXPECT_GT(white, 2000) << "the sun is drawn whole";
            engine.gameWorld->map->halos.clear();
        }
        QDir::setCurrent(oldCwd);
    }
}
