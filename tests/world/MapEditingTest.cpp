// The world's side of the map editor: editing battles, the editor's step in the tick, the
// in-game editor bar and the configuration's panel switch.
#include "HeadlessGame.h"

#include "world/mapedit/MapEditPanel.h"

#include <QImage>

namespace {

// Records what the world asks of the side window.
struct RecordingPanel : MapEditPanel {
    // The flag is set by the test, so one panel can stand for both a hidden and an open side
    // window.
    bool panelVisible() const override { return visible; }
    void refreshPanel() override { ++refreshes; }
    // The three fill calls write to one list, so a test can check their order and not only that
    // they came.
    void fillModelLists() override { calls << "models"; }
    void refreshInformation() override { calls << "information"; }
    void fillUnitLists() override { calls << "units"; }
    void selectWayPoint(int n) override { selected << n; }
    int chosenModel() const override { return model; }
    int chosenUnitType() const override { return 0; }
    void showBesideGame() override { shown = true; }

    bool visible = false;
    bool shown = false;
    int refreshes = 0;
    int model = 0;
    QStringList calls;
    QList<int> selected;
};

// A 60 × 40 terrain picture in the scratch mod's map folder, without asteroids.
QString terrainPicture()
{
    // The sides differ so that a swapped width and height would show: the middle must come out as
    // 30, 20.
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 0));
    // The path is relative to the current directory, so both callers construct their Game before
    // they ask for the picture.
    picture.save("ov/map/fresh.png");
    return QStringLiteral("ov/map/fresh.png");
}

} // namespace

TEST(MapEditing, OpenedMapStartsOnWayPointZeroAndANewMapInItsMiddle)
{
    Game g;
    RecordingPanel panel;
    // The world keeps a plain pointer to a local. The panel is declared after the game and so is
    // destroyed first, which is why the pointer is cleared at the end.
    g.world->mapPanel = &panel;
    ASSERT_TRUE(g.world->editMap(GameWorld::EditOpenedMap, "ov/map/duel.ovm"));
    GameWorld &w = *g.world;
    EXPECT_EQ(w.battleKind, GameWorld::EditOpenedMap);
    EXPECT_TRUE(w.revealAll);
    // Comparing the whole list proves the order and also that no part was filled twice.
    EXPECT_EQ(panel.calls, (QStringList{"models", "information", "units"}));
    ASSERT_FALSE(w.map->wayPoints.empty());
    EXPECT_EQ(w.map->currentWayPoint, 0);
    EXPECT_FLOAT_EQ(w.camera.x, w.map->wayPoints[0].x);
    EXPECT_FLOAT_EQ(w.camera.y, w.map->wayPoints[0].y);
    EXPECT_FLOAT_EQ(w.camera.z, 0.0f);
    EXPECT_FLOAT_EQ(w.camera.distance, 100.0f);

    // Planted to show that starting another editing battle empties the list of the previous one.
    w.mapEditor.newHaloPictures << "left over";
    ASSERT_TRUE(w.editMap(GameWorld::EditNewMap, terrainPicture()));
    EXPECT_EQ(w.battleKind, GameWorld::EditNewMap);
    EXPECT_EQ(w.map->currentWayPoint, -1);
    EXPECT_TRUE(w.mapEditor.newHaloPictures.isEmpty());
    EXPECT_FLOAT_EQ(w.camera.x, 30.0f);
    EXPECT_FLOAT_EQ(w.camera.y, 20.0f);
    EXPECT_FLOAT_EQ(w.camera.yaw, 0.0f);
    // The comparison allows only a few float steps, so π/4 at full precision (0.785398) would not
    // pass for this rounded value.
    EXPECT_FLOAT_EQ(w.camera.pitch, 0.7854f);
    w.mapPanel = nullptr;
}

TEST(MapEditing, TheTickRunsTheToolsAndRefreshesAVisiblePanel)
{
    Game g;
    RecordingPanel panel;
    GameWorld &w = *g.world;
    w.mapPanel = &panel;
    ASSERT_TRUE(w.editMap(GameWorld::EditNewMap, terrainPicture()));
    // The click below lands exactly on the second point, so a hit must report index 1.
    w.map->wayPoints = {WayPoint{100, 100, 50, {}}, WayPoint{500, 500, 50, {}}};
    g.window.topDown = true;
    w.mapEditor.currentTool = 2;

    // Not editing: the mouse leaves the way-points alone.
    g.mouse.setPosition(500, 500);
    // Press and release both come before the first tick; the mouse is advanced only after each
    // tick, so the world sees the click before it ages.
    g.mouse.press(0);
    g.mouse.release(0);
    for (int i = 0; i < 3; ++i) {
        w.tick(7, true);
        g.mouse.update(7);
    }
    EXPECT_TRUE(panel.selected.isEmpty());
    EXPECT_EQ(panel.refreshes, 0);

    // From here the same click is repeated with the same tool; only the editor switch and the
    // panel's visibility have changed.
    w.editorActive = true;
    panel.visible = true;
    g.mouse.press(0);
    g.mouse.release(0);
    for (int i = 0; i < 3; ++i) {
        w.tick(7, true);
        g.mouse.update(7);
    }
    // One click selects once, although three ticks ran.
    EXPECT_EQ(panel.selected, QList<int>{1});
    EXPECT_EQ(w.map->currentWayPoint, 1);
    // The refresh does not depend on a click: three ticks give three refreshes.
    EXPECT_EQ(panel.refreshes, 3);
    w.mapPanel = nullptr;
}

TEST(MapEditing, TheEditorBarInsertsSavesAndSwitchesEditing)
{
    Game g;
    GameWorld &w = *g.world;
    g.choose("duel");
    ASSERT_TRUE(w.editMap(GameWorld::EditOpenedMap, "ov/map/duel.ovm"));
    InterfaceRefs::MapEditMenu &bar = g.refs().mapeditmenu;
    bar.panel->visible = true;
    w.editorActive = true;
    const size_t before = w.map->asteroids.size();
    bar.modela->value = 30;
    // The button's flag is set by hand for a single tick and cleared after it, so that the next
    // tick does not insert a second asteroid.
    bar.insertmodel->clicked = true;
    w.tick(7, true);
    bar.insertmodel->clicked = false;
    ASSERT_EQ(w.map->asteroids.size(), before + 1);
    // The reference points into the map's own list, so it is read only before the next tick, which
    // may change that list.
    const Asteroid &added = w.map->asteroids.back();
    EXPECT_FLOAT_EQ(added.x, w.camera.x);
    EXPECT_FLOAT_EQ(added.a, 30.0f);
    EXPECT_FLOAT_EQ(added.durability, w.modelFacts.durability(added.model));

    // The save goes to the map list's current line: a copy of the map here, not the built one.
    const QString built = QFileInfo("ov/map/duel.ovm").symLinkTarget();
    ASSERT_TRUE(QFile::remove("ov/map/duel.ovm"));
    ASSERT_TRUE(QFile::copy(built, "ov/map/duel.ovm"));
    bar.newmap->clicked = true;
    w.tick(7, true);
    bar.newmap->clicked = false;
    EXPECT_EQ(g.count("<font color=white>成功保存地图:./ov/map/duel.ovm</font>"), 1);
    // A second map object reads the file back, so the count proves what reached the disk and not
    // what the editor holds in memory.
    GameMap reloaded(g.log, "ov", w.battle.random);
    ASSERT_TRUE(reloaded.load("ov/map/duel.ovm", false));
    EXPECT_EQ(reloaded.asteroids.size(), before + 1);

    bar.editing->checked = false;
    // The test sets the new state and the change mark together, as the tick is expected to act on
    // a switch that has just changed.
    bar.editing->changed = true;
    w.tick(7, true);
    EXPECT_FALSE(w.editorActive);
}

TEST(MapEditing, TheConfigurationsSwitchOpensThePanel)
{
    Game g;
    RecordingPanel panel;
    GameWorld &w = *g.world;
    w.mapPanel = &panel;
    w.state = GameWorld::Menus;
    InterfaceRefs::ConfigMenu &m = g.refs().configmenu;
    m.panel->visible = true;
    m.mapedit->checked = true;
    m.mapedit->changed = true;
    // A single tick has to do everything checked below: show the panel, start editing, hide the
    // menu and change the background.
    w.tick(7, true);
    EXPECT_TRUE(panel.shown);
    EXPECT_TRUE(w.editorActive);
    EXPECT_FALSE(m.panel->visible);
    EXPECT_EQ(g.refs().bg.panel->background.file, QStringLiteral("mapedit.png"));
    w.mapPanel = nullptr;
}
