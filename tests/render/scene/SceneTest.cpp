// Whole frames of the scene drawn by the real window of a real engine, with a small map
// built in memory.
#include "render/GameRenderer.h"
#include "render/scene/SceneRenderer.h"
#include "support/RenderFixture.h"

#include "app/orvane/COvConsole.h"
#include "app/orvane/GameEngine.h"
#include "render/COvModel.h"
#include "support/GuiApp.h"
#include "ui/InterfaceManager.h"
#include "world/GameWorld.h"
#include "world/map/GameMap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

#include <GL/glu.h>

namespace {

// Runs a complete GameEngine in a temporary directory and keeps shortcuts to its window, world and
// map. The engine owns those objects, so the pointers are valid only until it is reset.
struct SceneFixture {
    QTemporaryDir dir;
    // Initialised before the constructor body runs, so it holds the directory from before the
    // switch.
    QString oldCwd = QDir::currentPath();
    std::unique_ptr<GameEngine> engine;
    COvGraphic *window = nullptr;
    GameWorld *world = nullptr;
    GameMap *map = nullptr;

    SceneFixture()
    {
        guiApp();
        QDir(dir.path()).mkpath("ov");
        // The engine gets the relative path "ov", so the working directory has to be switched
        // before it is created.
        QDir::setCurrent(dir.path());
        engine = std::make_unique<GameEngine>(&guiApp(), nullptr, QStringLiteral("ov"));
        window = engine->graphic;
        // Must be off before show(), or the 640 x 480 size set below would not hold.
        window->startFullScreen = false;
        world = engine->gameWorld;
        map = world->map.get();
        window->resize(640, 480);
        window->show();
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        // The glow would mix the layers; these frames are about the scene itself.
        setChecked("bloom", false);
    }
    ~SceneFixture()
    {
        // The engine goes first, while relative paths still lead into the temporary directory; the
        // directory itself is removed after this body has run.
        engine.reset();
        QDir::setCurrent(oldCwd);
    }
    // The widget is used without a null check, so the name has to exist in the configuration menu.
    void setChecked(const char *name, bool on) { world->configmenu->findWidget(name)->checked = on; }
    // A grid of 4 x 4 cells of 10 units, every channel 0.
    void flatTerrain()
    {
        // The terrain is 4 * 10 = 40 units wide, which the single 40-unit cell of the fine grid
        // just covers.
        map->cellSize = 10.0f;
        map->columns = map->rows = 4;
        map->terrain.reset(4, 4);
        map->coarseGrid.reset(GridHeader{1, 1, 500.0f});
        map->fineGrid.reset(GridHeader{1, 1, 40.0f});
    }
    QImage frame(const QString &keepAs = QString())
    {
        // grabFramebuffer draws a new frame before it returns the picture. Tests therefore also
        // call frame() just to run the work done once per frame.
        const QImage image = window->grabFramebuffer();
        if (!keepAs.isEmpty())
            RenderFixture::keep(image, keepAs);
        return image;
    }
    static QColor centre(const QImage &image) { return image.pixelColor(image.width() / 2, image.height() / 2); }
};

} // namespace

TEST(Scene, SkyIsDrawnOnlyOnceASceneIsLoaded)
{
    REQUIRE_DISPLAY();
    SceneFixture f;
    QImage sky(64, 32, QImage::Format_RGB32);
    sky.fill(QColor(0, 200, 0));
    f.map->skyPicture = sky;
    f.window->loadMapPictures(*f.map);
    // The sky picture is already loaded at this point; only the missing markSceneLoaded() keeps it
    // off the screen.
    EXPECT_EQ(SceneFixture::centre(f.frame("scene-no-sky")).green(), 0);
    f.window->markSceneLoaded();
    const QImage withSky = f.frame("scene-sky");
    EXPECT_GT(SceneFixture::centre(withSky).green(), 150);
    // A corner is checked as well, since the sky has to fill the view and not just its middle.
    EXPECT_GT(withSky.pixelColor(5, 5).green(), 150);
}

TEST(Scene, AsteroidAboveTheDensityFactorIsNeverDrawn)
{
    REQUIRE_DISPLAY();
    SceneFixture f;
    f.flatTerrain();
    Asteroid rock;
    rock.x = 0.2f;
    rock.y = 0.2f;
    rock.density = 7.3f;
    rock.durability = 100.0f;
    f.map->asteroids = {rock};
    f.map->chainGrids();
    f.window->setCamera(0.2f, 0.2f, 0.2f, 0.3f, 0.4f, 4.0f);
    // The asteroid's own density is 7.3, above this factor, so it is left out.
    f.window->scene->asteroidDensity = 5.0f;
    EXPECT_EQ(SceneFixture::centre(f.frame("scene-asteroid-hidden")).lightness(), 0);
    // Equal values count as shown: the comparison includes the limit.
    f.window->scene->asteroidDensity = 7.3f;
    EXPECT_GT(SceneFixture::centre(f.frame("scene-asteroid-shown")).lightness(), 20);
    // Destroyed asteroids are gone whatever the density.
    f.map->asteroids[0].durability = 0.0f;
    // The factor is still 7.3, so only the durability can hide it. The grids are not chained
    // again, so durability has to be looked at when drawing.
    EXPECT_EQ(SceneFixture::centre(f.frame()).lightness(), 0);
}

TEST(Scene, FarPlaneFollowsTheSightRange)
{
    REQUIRE_DISPLAY();
    SceneFixture f;
    f.window->setCamera(0, 0, 0, 0.7854f, 0.7854f, 25.0f);
    f.world->configmenu->findWidget("sightrange")->value = 0.0f;
    // The far plane is read after a frame, so that the new camera and setting have taken effect.
    f.frame();
    EXPECT_FLOAT_EQ(f.window->camera.farPlane, 225.0f);
    f.window->setCamera(0, 0, 0, 0.7854f, 0.7854f, 300.0f);
    f.frame();
    // Going from distance 25 to 300 adds only 175 to the far plane, so it does not grow one for
    // one with the distance.
    EXPECT_FLOAT_EQ(f.window->camera.farPlane, 400.0f);
    f.world->configmenu->findWidget("sightrange")->value = 30.0f;
    f.frame();
    // At the same distance, 30 steps of sight range add 300 units, ten for each step.
    EXPECT_FLOAT_EQ(f.window->camera.farPlane, 700.0f);
}

TEST(Scene, WithoutMapLightsTheLightStandsAboveTheCentre)
{
    REQUIRE_DISPLAY();
    SceneFixture f;
    f.window->setCamera(12, -7, 3, 0.5f, 0.6f, 40.0f);
    f.frame();
    // The GL calls below run outside the window's own drawing, so its context has to be made
    // current first.
    f.window->makeCurrent();
    GLfloat light[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, light);
    // The stored position is in eye coordinates: bring the expected point there too.
    f.window->applyCamera();
    GLdouble model[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    // The light is expected 100 units from the camera's centre (12, -7, 3) along each axis, at
    // (112, 93, 103).
    const double p[4] = {12 + 100.0, -7 + 100.0, 3 + 100.0, 1.0};
    for (int row = 0; row < 3; ++row) {
        // OpenGL stores matrices by column, so one row's factors are four apart and the
        // translation starts at index 12.
        const double expected = model[row] * p[0] + model[4 + row] * p[1] + model[8 + row] * p[2] + model[12 + row];
        EXPECT_NEAR(light[row], expected, 1e-2) << row;
    }
    // w = 1 makes it a light at a place; 0 would make it a direction.
    EXPECT_FLOAT_EQ(light[3], 1.0f);
}

TEST(Scene, MistOverlayShowsTheStrengthUnderTheCamera)
{
    REQUIRE_DISPLAY();
    SceneFixture f;
    f.flatTerrain();
    // This cell spans 10 to 20 in both directions, so the camera at (15, 15) below stands over it.
    f.map->setCell(1, 1, 1, 0.4f);
    // The interface tables build the overlay panel, hidden; the scene found it when the
    // interface was built.
    Panel *overlay = f.world->refs.gapmask.panel;
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->visible);
    // These sizes have a ratio of 1.6, unlike the window's 4:3, so the checks below show that the
    // overlay takes the interface's size and not the window's.
    f.window->interface->screenWidth = 13.44f;
    f.window->interface->screenHeight = 8.4f;
    f.window->markSceneLoaded();
    f.window->setCamera(15, 15, 0, 0.7854f, 0.7854f, 25.0f);
    f.frame();
    EXPECT_TRUE(overlay->visible);
    // The strength of the cell becomes the panel's opacity unchanged.
    EXPECT_FLOAT_EQ(overlay->background.colour.a, 0.4f);
    EXPECT_FLOAT_EQ(overlay->width, 13.44f);
    EXPECT_FLOAT_EQ(overlay->background.texh, 8.4f);
    // 35 / 10 falls into cell (3, 3), whose strength is 0.
    f.window->setCamera(35, 35, 0, 0.7854f, 0.7854f, 25.0f);
    f.frame();
    EXPECT_FALSE(overlay->visible);
    // x = -5 is off the map altogether, where the overlay has to hide as well.
    f.window->setCamera(-5, 15, 0, 0.7854f, 0.7854f, 25.0f);
    f.frame();
    EXPECT_FALSE(overlay->visible);
}

TEST(Scene, QueuesHoldAtMost2048AndSurviveAPause)
{
    REQUIRE_DISPLAY();
    SceneFixture f;
    for (int i = 0; i < 2048; ++i)
        ASSERT_TRUE(f.window->scene->queueModel(0, 0, 0, 0, 0, 0, 0, 0, 0, 1)) << i;
    // A full queue refuses the entry and reports it, and does not overwrite an older one.
    EXPECT_FALSE(f.window->scene->queueModel(0, 0, 0, 0, 0, 0, 0, 0, 0, 1));
    EXPECT_FALSE(f.window->scene->queueModel(-1, 0, 0, 0, 0, 0, 0, 0, 0, 1));
    // Without this the queue would still be full and the queueModel call below would fail.
    f.window->scene->renderQueue.clear();

    f.window->setCamera(0, 0, 0, 0.3f, 0.4f, 4.0f);
    f.world->state = GameWorld::Paused;
    ASSERT_TRUE(f.window->scene->queueModel(0, 0, 0, 0, 0, 0, 0, 0, 0, 1));
    ASSERT_TRUE(f.window->scene->queueMarker(0, 0, 0, 1, 3, 3, false, -1));
    const QImage paused = f.frame("scene-queued");
    EXPECT_GT(SceneFixture::centre(paused).lightness(), 20);
    // While paused, the queues keep their entries after drawing, so the next frame shows the same
    // picture without anything being queued again.
    EXPECT_EQ(f.window->scene->renderQueue.count, 1);
    EXPECT_EQ(f.window->scene->markerQueue.count, 1);
    EXPECT_EQ(SceneFixture::centre(f.frame()), SceneFixture::centre(paused));
    f.world->state = GameWorld::Running;
    // Once the game runs, a frame empties both queues, and whatever should stay visible has to be
    // queued anew.
    f.frame();
    EXPECT_EQ(f.window->scene->renderQueue.count, 0);
    EXPECT_EQ(f.window->scene->markerQueue.count, 0);
}

// The default mod's skirmish map drawn the way a battle shows it: every model loaded, the
// map and its pictures, the camera over the map's centre.
TEST(Scene, DefaultModSkirmishMap)
{
    REQUIRE_DISPLAY();
    const QString built = qEnvironmentVariable("OV_BUILD_DIR") + "/ov";
    if (!QFile::exists(built + "/map/skirmish4.ovm"))
        GTEST_SKIP() << "the default mod is not built";
    guiApp();
    // A mod directory of links to the built one, so that what the game writes stays here.
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("ov");
    // config.xml is not linked, so settings written here cannot reach the built mod through a
    // link.
    for (const QFileInfo &entry : QDir(built).entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries))
        if (entry.fileName() != "config.xml")
            QFile::link(entry.absoluteFilePath(), dir.filePath("ov/" + entry.fileName()));
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    {
        // The inner block destroys the engine before the working directory is switched back.
        GameEngine engine(&guiApp(), nullptr, QStringLiteral("ov"));
        COvGraphic *window = engine.graphic;
        window->startFullScreen = false;
        window->resize(800, 600);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->makeCurrent();
        // The order matters: the models come first, because asteroids take their durability from
        // them, then the map, and then the pictures read from that map.
        ASSERT_TRUE(window->readModelList(false));
        GameMap &map = *engine.gameWorld->map;
        ASSERT_TRUE(map.load("./ov/map/skirmish4.ovm", false));
        window->loadMapPictures(map);
        window->markSceneLoaded();
        ASSERT_GT(map.asteroids.size(), 0u);
        window->setCamera(map.columns * map.cellSize * 0.5f, map.rows * map.cellSize * 0.5f, 0, 0.7854f, 0.7854f,
                          50.0f);
        const QImage image = window->grabFramebuffer();
        RenderFixture::keep(image, "default-mod-skirmish4");
        int lit = 0;
        for (int y = 0; y < image.height(); y += 8)
            for (int x = 0; x < image.width(); x += 8)
                lit += image.pixelColor(x, y).lightness() > 10;
        // One pixel in 8 x 8 is sampled, so an 800 x 600 frame gives 7500 samples, of which more
        // than half must be lit.
        EXPECT_GT(lit, image.width() * image.height() / 64 / 2);

        // Asteroids take their durability from their models; releasing the map takes its
        // textures with it.
        const Asteroid &first = map.asteroids.front();
        EXPECT_FLOAT_EQ(first.durability, window->model(first.model)->durability);
        ASSERT_NE(window->scene->skyTexture, 0u);
        map.release();
        EXPECT_EQ(window->scene->skyTexture, 0u);
    }
    QDir::setCurrent(oldCwd);
}

// Markers that belong to a unit: its highlight on screen and the arrow towards it off screen,
// the arrowhead away from it, and the ghost of a building going up.
TEST(Scene, UnitMarkersDrawTheirUnitOrPointToIt)
{
    REQUIRE_DISPLAY();
    SceneFixture f;
    f.flatTerrain();
    f.window->setCamera(0, 0, 0, 0.3f, 0.4f, 8.0f);
    MarkerUnit unit;
    unit.model = 0; // the substitute model
    // Stands in for the game's unit lookup. It holds unit by reference, so changes made in the
    // loop below reach the next frame; any index but 7 reports that the unit is gone.
    f.window->scene->markerUnit = [&](int index, MarkerUnit &out) {
        out = unit;
        return index == 7;
    };
    const auto count = [](const QImage &image, auto &&match) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += match(image.pixelColor(x, y));
        return n;
    };
    // The colours are told apart by the ratio of their channels, so shading does not upset the
    // match.
    const auto green = [](const QColor &c) { return c.green() > 30 && c.red() < c.green() / 2; };
    const auto red = [](const QColor &c) { return c.red() > 60 && c.green() < c.red() / 3 && c.blue() < c.red() / 3; };
    // With red at 200, green has to lie between 50 and 150: more than the red test allows, less
    // than yellow would have.
    const auto orange = [](const QColor &c) {
        return c.red() > 60 && c.green() > c.red() / 4 && c.green() < c.red() * 3 / 4 && c.blue() < c.red() / 3;
    };
    struct Case {
        const char *name;
        float x, y, z;
        int relation, kind, unit;
        float buildFraction, size;
        // A plain function pointer; the unary plus in the table converts the lambdas, which works
        // because they capture nothing.
        bool (*match)(const QColor &);
        bool drawn;
    };
    // Straight ahead beyond the far plane: off screen, the arrow lies in view pointing at it.
    const Camera &camera = f.window->camera;
    CVec3 ahead = camera.center.minus(camera.eye);
    // Without its height the direction is level, so the target lies 500 units out at the height of
    // the centre.
    ahead.z = 0;
    const CVec3 aside = camera.center.plus(ahead.normalized().scaled(500.0f));
    // The two ghost rows differ only in buildFraction: at 0 the ghost shows, at 1 nothing of it is
    // left.
    const Case cases[] = {
        {"highlight", 0, 0, 0, 1, 0, 7, 1, 2, +green, true},
        {"highlight of a unit that is gone", 0, 0, 0, 1, 0, 8, 1, 2, +green, false},
        {"arrow to a unit off screen", aside.x, aside.y, aside.z, 2, 0, 7, 1, 10, +red, true},
        {"arrowhead", 0, 0, 0, 2, 2, 7, 1, 2, +orange, true},
        {"ghost just begun", 0, 0, 0, 1, 5, 7, 0, 2, +green, true},
        {"ghost when built", 0, 0, 0, 1, 5, 7, 1, 2, +green, false},
    };
    unit.position = CVec3(-6, 0, 0); // the arrowhead points away from here
    for (const Case &c : cases) {
        unit.buildFraction = c.buildFraction;
        unit.size = c.size;
        // The marker is accepted even for unit 8; that the unit is gone shows only when the marker
        // is drawn.
        ASSERT_TRUE(f.window->scene->queueMarker(c.x, c.y, c.z, 2.0f, c.relation, c.kind, false, c.unit));
        const int n = count(f.frame(QStringLiteral("marker-") + QString::fromUtf8(c.name).replace(' ', '-')), c.match);
        // The gap between 20 and 5 pixels keeps a few stray matches from deciding a case.
        if (c.drawn)
            EXPECT_GT(n, 20) << c.name;
        else
            EXPECT_LT(n, 5) << c.name;
    }
}
