// The map editor in the real game, as a mod maker uses it: the options open the side panel
// beside the game, a new map comes from a picture, asteroids, way-points and start points go
// in through the panel and the mouse, the save writes the map, `ovtool mod check` accepts the
// mod, and a skirmish is played on the saved map from the single-play list. Each tool's overlay
// is saved as a picture of the panel beside the game in build/test-output/mapeditor/.
#include "support/EngineFixture.h"
#include "support/InputSeen.h"
#include "support/ProgramRun.h"
#include "support/RequireDisplay.h"

#include "app/orvane/COvMapPanel.h"
#include "math/ScreenRay.h"
#include "sim/Unit.h"
#include "world/GameWorld.h"
#include "world/map/GameMap.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTextEdit>
#include <QTimer>
#include <QToolBox>

#include <cmath>
#include <cstdio>

namespace {

const QByteArray kAnswered = "<config><settings firstrun=\"0\"/></config>";

QString outputDir()
{
    const QString dir = qEnvironmentVariable("OV_BUILD_DIR", QDir::tempPath()) + "/test-output/mapeditor";
    QDir().mkpath(dir);
    return dir;
}

// The built default mod in a scratch directory, its map folder a real one (entries linked),
// so that a saved map lands here and not in the build. The engine can be started again, as a
// mod maker starts the game again.
struct EditorGame {
    QTemporaryDir dir;
    QString oldCwd = QDir::currentPath();
    std::unique_ptr<COvConsole> console;
    std::unique_ptr<GameEngine> engine;
    COvGraphic *window = nullptr;
    COvMapPanel *panel = nullptr;

    EditorGame()
    {
        guiApp();
        const QDir built(qEnvironmentVariable("OV_BUILD_DIR") + "/ov");
        QDir(dir.path()).mkpath("ov/map");
        for (const QFileInfo &entry : built.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (entry.fileName() != "config.xml" && entry.fileName() != "map")
                QFile::link(entry.absoluteFilePath(), dir.filePath("ov/" + entry.fileName()));
        for (const QFileInfo &entry :
             QDir(built.filePath("map")).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QFile::link(entry.absoluteFilePath(), dir.filePath("ov/map/" + entry.fileName()));
        QFile config(dir.filePath("ov/config.xml"));
        EXPECT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(kAnswered);
        config.close();
        QDir::setCurrent(dir.path());
        start();
    }
    ~EditorGame()
    {
        engine.reset();
        QDir::setCurrent(oldCwd);
    }
    void start()
    {
        console = std::make_unique<COvConsole>();
        engine = std::make_unique<GameEngine>(&guiApp(), console.get(), QStringLiteral("ov"));
        window = engine->graphic;
        panel = engine->mapPanel;
        window->startFullScreen = false;
        window->resize(1024, 768);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void restart()
    {
        engine.reset();
        console.reset();
        start();
    }
    GameWorld &world() { return *engine->gameWorld; }
    InterfaceRefs &refs() { return world().refs; }
    GameMap &map() { return *world().map; }
    InterfaceManager &ui() { return *window->interface; }

    bool waitFor(const std::function<bool()> &done, int ms = 20000)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms)
                return false;
            QTest::qWait(20);
        }
        return true;
    }
    bool ready(const Panel *p)
    {
        return waitFor(
            [&] { return world().menuTransition == 0 && !ui().transitionRunning() && p->visible && p->interactive; });
    }
    void click(const Widget *w)
    {
        WindowRect r;
        ASSERT_TRUE(ui().windowRect(*w, &r)) << w->name.toStdString();
        const QPoint p(int((r.left + r.right) / 2), int((r.top + r.bottom) / 2));
        QTest::mouseMove(window->windowHandle(), p);
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::qWait(150);
        waitUntilPressSeen(engine->gameWorld->mouse, Qt::LeftButton);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::qWait(60);
    }
    void chooseLine(Widget *list, const QString &text)
    {
        const int index = list->line.indexOf(text);
        ASSERT_GE(index, 0) << text.toStdString();
        WindowRect r;
        ASSERT_TRUE(ui().windowRect(*list, &r));
        const double lineHeight = (r.bottom - r.top) / list->lineperscreen;
        const QPoint p(int((r.left + r.right) / 2), int(r.top + (index - list->startline + 0.5) * lineHeight));
        QTest::mouseMove(window->windowHandle(), p);
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::qWait(150);
        waitUntilPressSeen(engine->gameWorld->mouse, Qt::LeftButton);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::qWait(60);
        EXPECT_EQ(list->currentline, index);
    }

    // The next file dialog the panel opens is answered with `path`, typed into its name field.
    void answerFileDialog(const QString &path)
    {
        auto *timer = new QTimer;
        timer->setInterval(50);
        QObject::connect(timer, &QTimer::timeout, [timer, path] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer->stop();
            timer->deleteLater();
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
                name->setText(path);
                QTest::keyClick(name, Qt::Key_Return);
            } else {
                dialog->selectFile(path);
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        timer->start();
    }
    void clickPanel(QAbstractButton *button)
    {
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(50);
    }
    // The tool box's page, by a click on its tab.
    void openPage(int index)
    {
        const QList<QAbstractButton *> tabs =
            panel->toolBox->findChildren<QAbstractButton *>(QStringLiteral("qt_toolbox_toolboxbutton"));
        ASSERT_GT(tabs.size(), index);
        QTest::mouseClick(tabs[index], Qt::LeftButton);
        QTest::qWait(50);
        ASSERT_EQ(world().mapEditor.currentTool, index);
    }

    // The way from the copyright picture to the options, and the panel opened there.
    void openPanelFromOptions()
    {
        ASSERT_TRUE(ready(refs().copyright.panel));
        click(refs().copyright.enter);
        ASSERT_TRUE(ready(refs().mainmenu.panel));
        click(refs().mainmenu.config);
        ASSERT_TRUE(ready(refs().configmenu.panel));
        click(refs().configmenu.mapedit);
        ASSERT_TRUE(waitFor([&] { return panel->isVisible(); }, 5000));
    }
    void newMapFrom(const QString &picture)
    {
        answerFileDialog(picture);
        clickPanel(panel->commandLinkButton);
        ASSERT_TRUE(waitFor([&] { return world().state == GameWorld::Running && world().menuTransition == 0; }));
        QTest::qWait(200);
    }

    // Where a world point shows in the game window (mouse pixels), false when not in view.
    bool onWindow(const CVec3 &p, QPoint *out)
    {
        CameraMatrices m;
        double x, y, depth;
        if (!window->sceneMatrices(m) || !projectPoint(m, p, &x, &y, &depth))
            return false;
        *out = QPoint(int(std::lround(x)), int(std::lround(m.viewport[3] - y)));
        return depth > 0 && depth < 1 && out->x() > 0 && out->y() > 0 && out->x() < m.viewport[2]
               && out->y() < m.viewport[3];
    }
    // A mouse button pressed at `from`, dragged to `to` for a few frames, and released.
    void drag(Qt::MouseButton button, QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier,
              const std::function<void()> &whileHeld = {})
    {
        QWindow *w = window->windowHandle();
        QTest::mouseMove(w, from);
        QTest::qWait(40);
        QTest::mousePress(w, button, mods, from);
        QTest::qWait(60);
        waitUntilPressSeen(engine->gameWorld->mouse, button);
        for (int i = 1; i <= 4; ++i) {
            QTest::mouseMove(w, from + (to - from) * i / 4);
            QTest::qWait(40);
        }
        if (whileHeld)
            whileHeld();
        QTest::mouseRelease(w, button, mods, to);
        QTest::qWait(80);
    }
    // The panel and the game window side by side, as the desktop shows them.
    QImage screen()
    {
        QTest::qWait(60);
        const QImage game = window->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        const QImage side = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage both(side.width() + game.width(), std::max(side.height(), game.height()), QImage::Format_RGB32);
        both.fill(Qt::black);
        QPainter p(&both);
        p.drawImage(0, 0, side);
        p.drawImage(side.width(), 0, game);
        return both;
    }
};

// Pixels of the game's part (right of the panel) that `test` accepts.
int countPixels(const QImage &shot, int panelWidth, const std::function<bool(QRgb)> &test)
{
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = panelWidth; x < shot.width(); ++x)
            if (test(shot.pixel(x, y)))
                ++n;
    return n;
}

// Pixels that differ between two shots of the game's part.
int changedPixels(const QImage &a, const QImage &b, int panelWidth)
{
    int n = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = panelWidth; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 60)
                ++n;
        }
    return n;
}

// A terrain picture for a new map: 256 × 256 cells, an asteroid field (blue) along the east,
// mist (red) in a corner and resources (green) in two patches; the middle, where the test
// places its own asteroids, stays clear.
QString terrainPicture(const QString &path)
{
    QImage picture(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int blue = x > 200 && x < 240 ? 120 : 0;
            const int red = x < 50 && y < 50 ? 180 : 0;
            const int green = (std::hypot(x - 60, y - 200) < 20 || std::hypot(x - 200, y - 60) < 20) ? 200 : 0;
            picture.setPixel(x, y, qRgb(red, green, blue));
        }
    EXPECT_TRUE(picture.save(path));
    return QFileInfo(path).absoluteFilePath();
}

QString plainPicture(const QString &path, QColor colour, int size)
{
    QImage picture(size, size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(0, 0, size, size));
    p.end();
    EXPECT_TRUE(picture.save(path));
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

TEST(MapEditor, SlidersFollowTheCameraWithoutMovingItAndTurnTheSelection)
{
    REQUIRE_DISPLAY();
    EditorGame g;
    g.openPanelFromOptions();
    EXPECT_TRUE(g.world().editorActive);
    EXPECT_EQ(g.panel->windowTitle(), QStringLiteral("OV地图编辑面板"));
    EXPECT_EQ(g.panel->width(), 289);
    // The panel at the left of the desktop, the game filling the rest beside it.
    EXPECT_EQ(g.panel->frameGeometry().left(), g.panel->screen()->availableGeometry().left());
    EXPECT_GE(g.window->geometry().left(), g.panel->frameGeometry().right());
    g.newMapFrom(terrainPicture(g.dir.filePath("field.png")));
    EXPECT_EQ(g.panel->horizontalSlider_5->maximum(), 255);
    EXPECT_EQ(g.panel->lineEdit_4->text(), QStringLiteral("新地图"));

    // The camera between two cells: every refresh sets the slider to the cell, and the camera
    // stays where it is.
    g.world().camera.x = 37.6f;
    g.world().camera.y = 80.4f;
    QTest::qWait(300);
    EXPECT_EQ(g.panel->horizontalSlider_5->value(), 37);
    EXPECT_EQ(g.panel->verticalSlider->value(), 80);
    EXPECT_FLOAT_EQ(g.world().camera.x, 37.6f);
    EXPECT_FLOAT_EQ(g.world().camera.y, 80.4f);
    // A person moving the slider a page moves the camera onto its cell; a single step stays
    // within a cell of the camera, and the next refresh puts the slider back.
    g.panel->horizontalSlider_5->setFocus();
    QTest::keyClick(g.panel->horizontalSlider_5, Qt::Key_Right);
    QTest::qWait(100);
    EXPECT_FLOAT_EQ(g.world().camera.x, 37.6f);
    EXPECT_EQ(g.panel->horizontalSlider_5->value(), 37);
    QTest::keyClick(g.panel->horizontalSlider_5, Qt::Key_PageUp);
    QTest::qWait(100);
    EXPECT_FLOAT_EQ(g.world().camera.x, 47.0f);

    // Two asteroids selected: the Z slider from 0 to 10 and back to 5 turns them by 5 degrees
    // about their middle.
    g.openPage(1);
    GameMap &map = g.map();
    for (Asteroid &a : map.asteroids)
        a.selected = false;
    const size_t first = map.asteroids.size();
    g.world().camera.x = 100.0f;
    g.world().camera.y = 100.0f;
    g.clickPanel(g.panel->commandLinkButton_6);
    g.world().camera.x = 140.0f;
    g.clickPanel(g.panel->commandLinkButton_6);
    ASSERT_EQ(map.asteroids.size(), first + 2);
    map.asteroids[first].selected = map.asteroids[first + 1].selected = true;
    g.panel->horizontalSlider->setValue(10);
    g.panel->horizontalSlider->setValue(5);
    EXPECT_EQ(g.panel->lineEdit->text(), QStringLiteral("5"));
    const double t = 5.0 * 3.1416 / 180.0;
    EXPECT_NEAR(map.asteroids[first].x, 120.0 - 20.0 * std::cos(t), 1e-3);
    EXPECT_NEAR(map.asteroids[first].y, 100.0 - 20.0 * std::sin(t), 1e-3);
    EXPECT_FLOAT_EQ(map.asteroids[first + 1].a, 5.0f);
}

TEST(MapEditor, AModMakerMakesAMapSavesItAndPlaysASkirmishOnIt)
{
    REQUIRE_DISPLAY();
    EditorGame g;
    const QString out = outputDir();
    g.openPanelFromOptions();
    g.newMapFrom(terrainPicture(g.dir.filePath("field.png")));
    GameWorld &w = g.world();
    ASSERT_EQ(w.battleKind, GameWorld::EditNewMap);
    // The minimap is the picture at 256 × 256, upside down: the mist corner at the top left of
    // the picture shows at the bottom left.
    const QImage minimap = g.panel->label_2->pixmap().toImage();
    ASSERT_EQ(minimap.size(), QSize(256, 256));
    EXPECT_EQ(qRed(minimap.pixel(20, 235)), 180);
    EXPECT_EQ(qRed(minimap.pixel(20, 20)), 0);
    const int panelWidth = g.panel->grab().width();
    // The sky, so that the saved map brings its own.
    g.answerFileDialog(plainPicture(g.dir.filePath("sky.png"), QColor(40, 30, 90), 64));
    g.openPage(3);
    g.clickPanel(g.panel->commandLinkButton_10);
    EXPECT_FALSE(w.mapEditor.skyPicture.isEmpty());

    // Tool 0: the camera only, the plain view the others are compared with.
    g.openPage(0);
    w.camera = GameWorld::BattleCamera{};
    w.camera.x = 128.0f;
    w.camera.y = 128.0f;
    w.camera.yaw = 0.0f;
    w.camera.pitch = 0.9f;
    w.camera.distance = 150.0f;
    const QImage plain = g.screen();
    plain.save(out + "/tool0-global.png");

    // Tool 1: four asteroids of the first model in a row, then a rubber band around two.
    g.openPage(1);
    g.panel->comboBox->setCurrentIndex(0);
    ASSERT_EQ(g.panel->comboBox->currentText(), QStringLiteral("asteroid_round"));
    const size_t first = g.map().asteroids.size();
    for (int i = 0; i < 4; ++i) {
        w.camera.x = 100.0f + 20.0f * float(i);
        g.clickPanel(g.panel->commandLinkButton_6);
    }
    ASSERT_EQ(g.map().asteroids.size(), first + 4);
    w.camera.x = 128.0f;
    QTest::qWait(150);
    for (Asteroid &a : g.map().asteroids)
        a.selected = false;
    QPoint a0, a1;
    ASSERT_TRUE(g.onWindow(CVec3(100, 128, 0), &a0));
    ASSERT_TRUE(g.onWindow(CVec3(120, 128, 0), &a1));
    QImage band;
    g.drag(Qt::LeftButton, QPoint(a0.x() - 20, a0.y() - 25), QPoint(a1.x() + 8, a1.y() + 25), Qt::NoModifier,
           [&] { band = g.screen(); });
    band.save(out + "/tool1-asteroids.png");
    EXPECT_TRUE(g.map().asteroids[first].selected);
    EXPECT_TRUE(g.map().asteroids[first + 1].selected);
    EXPECT_FALSE(g.map().asteroids[first + 2].selected);
    // The band's white lines and the markers on the selection.
    const int whitish =
        countPixels(band, panelWidth, [](QRgb p) { return qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) > 150; });
    EXPECT_GT(whitish, 300);
    EXPECT_GT(changedPixels(plain, band, panelWidth), 1000);
    // The band alone: the same view once the button is up.
    const int bandPixels = changedPixels(band, g.screen(), panelWidth);
    EXPECT_GT(bandPixels, 200);
    std::printf("tool 1: %d light pixels, %d changed from tool 0, %d of them the band\n", whitish,
                changedPixels(plain, band, panelWidth), bandPixels);
    // Copy the selection and raise the copies with the right button.
    g.clickPanel(g.panel->commandLinkButton_8);
    ASSERT_EQ(g.map().asteroids.size(), first + 6);
    const float z = g.map().asteroids[first + 4].z;
    g.drag(Qt::RightButton, QPoint(500, 500), QPoint(500, 420));
    EXPECT_GT(g.map().asteroids[first + 4].z, z + 1.0f);
    EXPECT_FALSE(g.map().asteroids[first].selected);

    // Tool 2: three way-points, way-point 0 picked by a click, linked to 1 by a right drag.
    g.openPage(2);
    for (const auto &[x, y] : {std::pair{70.0f, 70.0f}, {180.0f, 180.0f}, {128.0f, 128.0f}}) {
        w.camera.x = x;
        w.camera.y = y;
        g.clickPanel(g.panel->commandLinkButton_7);
    }
    ASSERT_EQ(g.map().wayPoints.size(), 3u);
    EXPECT_EQ(g.panel->comboBox_3->count(), 3);
    w.camera.x = 128.0f;
    w.camera.y = 128.0f;
    QTest::qWait(150);
    QPoint p0, p2;
    ASSERT_TRUE(g.onWindow(CVec3(70, 70, 0), &p0));
    ASSERT_TRUE(g.onWindow(CVec3(128, 128, 0), &p2));
    g.drag(Qt::LeftButton, p0, p0);
    EXPECT_EQ(g.map().currentWayPoint, 0);
    EXPECT_EQ(g.panel->comboBox_3->currentIndex(), 0);
    // Choosing it moved the camera onto it; back to the middle before linking.
    w.camera.x = 128.0f;
    w.camera.y = 128.0f;
    QTest::qWait(150);
    ASSERT_TRUE(g.onWindow(CVec3(70, 70, 0), &p0));
    ASSERT_TRUE(g.onWindow(CVec3(128, 128, 0), &p2));
    g.drag(Qt::RightButton, p0, p2);
    EXPECT_EQ(g.map().wayPoints[0].neighbours, std::vector<int>{2});
    EXPECT_EQ(g.map().wayPoints[2].neighbours, std::vector<int>{0});

    // Tool 4: two start points, on way-points 0 and 1.
    g.openPage(4);
    for (int n : {0, 1}) {
        g.panel->comboBox_3->setCurrentIndex(n);
        g.clickPanel(g.panel->pushButton_5);
    }
    EXPECT_EQ(g.map().startPoints, (std::vector<unsigned>{0, 1}));
    EXPECT_TRUE(g.panel->textEdit_2->toPlainText().startsWith(QStringLiteral("最大阵营数:2 路径点数:2\n0\n1")));
    EXPECT_EQ(g.panel->comboBox_5->count(), 2);
    w.camera = GameWorld::BattleCamera{};
    w.camera.x = 128.0f;
    w.camera.y = 128.0f;
    w.camera.yaw = 0.0f;
    w.camera.pitch = 0.9f;
    w.camera.distance = 150.0f;
    g.map().currentWayPoint = 2;
    const QImage points = g.screen();
    points.save(out + "/tool4-waypoints.png");
    // Green circles and links, the current one blue, the start points' triangles.
    const int green =
        countPixels(points, panelWidth, [](QRgb p) { return qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 60; });
    EXPECT_GT(green, 400);
    EXPECT_GT(changedPixels(plain, points, panelWidth), 1000);
    std::printf("tool 4: %d green pixels, %d changed\n", green, changedPixels(plain, points, panelWidth));
    g.openPage(2);
    g.screen().save(out + "/tool2-waypoints.png");

    // Tool 3: a halo made where the camera looks, picked with a click at the middle.
    g.openPage(3);
    g.answerFileDialog(plainPicture(g.dir.filePath("halo.png"), QColor(255, 230, 160), 64));
    g.clickPanel(g.panel->commandLinkButton_11);
    ASSERT_EQ(g.map().halos.size(), 1u);
    QTest::qWait(100);
    QPoint middle;
    ASSERT_TRUE(g.onWindow(CVec3(128, 128, 0), &middle));
    g.drag(Qt::LeftButton, middle, middle);
    EXPECT_EQ(g.map().currentHalo, 0);
    // A right drag from 200 to 50 pixels away from its middle scales it to a quarter.
    g.drag(Qt::RightButton, middle + QPoint(200, 0), middle + QPoint(50, 0));
    EXPECT_NEAR(g.map().halos[0].radius, 8.0f, 0.5f);
    const QImage halo = g.screen();
    halo.save(out + "/tool3-halo.png");
    EXPECT_GT(changedPixels(plain, halo, panelWidth), 500);
    std::printf("tool 3: %d changed\n", changedPixels(plain, halo, panelWidth));

    // Tool 5: a script line for a unit of type 2 of side 1, and its placement preview.
    g.openPage(5);
    g.panel->comboBox_4->setCurrentIndex(2);
    g.panel->comboBox_5->setCurrentIndex(1);
    g.clickPanel(g.panel->commandLinkButton_14);
    EXPECT_EQ(g.panel->textEdit_3->toPlainText(), QStringLiteral("aiGoto( \"\" , \"\" , 128.0 , 128.0 );"));
    g.clickPanel(g.panel->commandLinkButton_13);
    EXPECT_EQ(g.panel->textEdit_3->toPlainText(),
              QStringLiteral("newUnit( \"\" , \"\" , 2 , 1 , 128.0 , 128.0 , 0.0 , 90.0 );"));
    int made = 0;
    w.battle.forEachUnit([&](int, const Unit &u) { made += u.type == 2 && u.team == 1; });
    EXPECT_EQ(made, 1);
    // Turned away from the halo, the new unit and the placement preview at the centre show.
    w.camera.yaw = 0.6f;
    g.screen().save(out + "/tool5-script.png");
    // Tool 6: the camera readout.
    g.openPage(6);
    QTest::qWait(100);
    EXPECT_TRUE(g.panel->plainTextEdit->toPlainText().startsWith(QStringLiteral("摄像机位置:\n")));
    g.screen().save(out + "/tool6-camera.png");

    // The save, with its name and description.
    g.openPage(0);
    g.panel->lineEdit_4->setText(QStringLiteral("测试星域"));
    const QString saved = g.dir.filePath("ov/map/mymap.ovm");
    g.answerFileDialog(saved);
    g.clickPanel(g.panel->commandLinkButton_3);
    for (const char *file : {"mymap.ovm", "mymap.xml", "mymap-texture/minimap.png", "mymap-texture/skytexture.png",
                             "mymap-texture/halo0.png"})
        EXPECT_TRUE(QFileInfo::exists(g.dir.filePath(QStringLiteral("ov/map/") + file))) << file;
    const QStringList log = g.console->ui.textEdit->toPlainText().split('\n');
    EXPECT_TRUE(log.contains(QStringLiteral("成功保存地图:") + saved));

    // Opened again: its texts and its own minimap.
    g.answerFileDialog(saved);
    g.clickPanel(g.panel->commandLinkButton_2);
    ASSERT_TRUE(g.waitFor([&] { return w.state == GameWorld::Running && w.battleKind == GameWorld::EditOpenedMap; }));
    EXPECT_EQ(g.panel->lineEdit_4->text(), QStringLiteral("测试星域"));
    EXPECT_FALSE(g.panel->checkBox_3->isChecked());
    EXPECT_EQ(g.panel->label_2->pixmap().toImage().pixel(20, 235), minimap.pixel(20, 235));
    EXPECT_EQ(g.map().currentWayPoint, 0);
    EXPECT_EQ(g.map().startPoints, (std::vector<unsigned>{0, 1}));

    // The mod as it now stands passes the mod makers' check.
    const ProgramRun check = runOvtool({"mod", "check", g.dir.filePath("ov")});
    EXPECT_EQ(check.status, 0) << check.out.toStdString() << check.err.toStdString();

    // The game started again: the saved map is in the single-play list, and a skirmish on it
    // puts the two sides' bases on its start points.
    g.restart();
    GameWorld &played = g.world();
    ASSERT_TRUE(g.ready(g.refs().copyright.panel));
    g.click(g.refs().copyright.enter);
    ASSERT_TRUE(g.ready(g.refs().mainmenu.panel));
    g.click(g.refs().mainmenu.singleplay);
    ASSERT_TRUE(g.ready(g.refs().singleplaymenu.panel));
    g.chooseLine(g.refs().singleplaymenu.maplist, QStringLiteral("mymap"));
    EXPECT_EQ(played.chosenMapTeamRows, 2);
    g.click(g.refs().singleplaymenu.vsai);
    ASSERT_TRUE(g.waitFor([&] { return played.state == GameWorld::Running; }));
    EXPECT_EQ(played.map->fullName, QStringLiteral("测试星域"));
    EXPECT_EQ(played.map->wayPoints.size(), 3u);
    EXPECT_EQ(played.map->halos.size(), 1u);
    int bases = 0;
    for (int team = 0; team < 2; ++team) {
        const Team &t = played.battle.teams[size_t(team)];
        if (t.exists && t.startPoint >= 0)
            ++bases;
    }
    EXPECT_EQ(bases, 2);
    g.click(g.refs().selectpilotpanel.pilot[0]);
    ASSERT_TRUE(g.waitFor([&] { return played.battle.playerUnit >= 0; }));
    QTest::qWait(500);
    g.window->grabFramebuffer().save(out + "/skirmish-on-saved-map.png");
}
