// The world's side of the map editor: the mouse tools in the tick, the panel's refresh, the
// in-game editor bar, the configuration's panel switch and the start of an editing battle.
#include "world/GameWorld.h"

#include "common/ModPaths.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "ui/InterfaceManager.h"
#include "world/GameWindow.h"
#include "world/map/GameMap.h"
#include "world/map/MapCopy.h"
#include "world/mapedit/AsteroidEdit.h"
#include "world/mapedit/EditorMouse.h"
#include "world/mapedit/MapEditPanel.h"
#include "world/mapedit/WayPointEdit.h"

#include <Qt>

#include <algorithm>

namespace {

constexpr float kEditCameraPitch = 0.7854f;
constexpr float kEditCameraDistance = 100.0f;

// A widget the interface tables did not build counts as not clicked, so callers need no null check
// of their own.
bool clicked(const Widget *w)
{
    return w && w->clicked;
}

// True implies that the widget exists, which is why callers read its value or check mark straight
// after this test.
bool changed(const Widget *w)
{
    return w && w->changed;
}

// A missing slider reads as angle 0.
float sliderValue(const Widget *w)
{
    return w ? w->value : 0.0f;
}

} // namespace

// Runs the mouse tools only while editing is on, but refreshes a visible panel either way, so the
// panel stays current after the tools are switched off.
void GameWorld::mapEditorStep()
{
    if (editorActive && map) {
        EditorMouseInput in;
        mouse.positions(&in.pressX, &in.pressY, &in.x, &in.y);
        in.leftDown = mouse.isDown(0);
        in.middleDown = mouse.isDown(1);
        in.rightDown = mouse.isDown(2);
        in.leftReleased = mouse.justReleased(0);
        in.middleReleased = mouse.justReleased(1);
        in.shift = keyboard.isDown(Qt::Key_Shift);
        // The result travels with the matrices, so the mouse step can tell whether they were
        // filled in.
        in.matricesKnown = window.sceneMatrices(in.matrices);
        // The mouse step works on a copy of the camera. Position, yaw and pitch are copied back
        // below; the distance is not, so it stays as it was.
        EditorCamera c{camera.x, camera.y, camera.z, camera.yaw, camera.pitch, camera.distance};
        const EditorMouseResult result = editorMouseStep(*map, mapEditor, c, in);
        camera.x = c.x;
        camera.y = c.y;
        camera.z = c.z;
        camera.yaw = c.yaw;
        camera.pitch = c.pitch;
        // Moving the press point to the cursor makes the next tick measure its drag from here
        // instead of counting the same movement again.
        if (result.resetPress) {
            mouse.pressX = mouse.x;
            mouse.pressY = mouse.y;
        }
        // A negative index means that no way point was picked.
        if (result.pickedWayPoint >= 0 && mapPanel)
            mapPanel->selectWayPoint(result.pickedWayPoint);
        // A release of the middle button ends a move: the grids follow at once.
        if (result.rebuildCollision)
            rebuildCollision(*map);
    }
    if (mapPanel && mapPanel->panelVisible())
        mapPanel->refreshPanel();
}

bool GameWorld::editMap(int kind, const QString &path)
{
    // The running battle ends before the new one is tried, so a failed start does not return to
    // it.
    endGame();
    if (refs.loadingmenu.panel)
        refs.loadingmenu.panel->visible = true;
    if (!newGame(kind, path))
        return false;
    // The map's size is read only after newGame has succeeded. With 100 columns and a cell size of
    // 8, x becomes 400, the middle.
    camera.x = float(map->columns) * map->cellSize * 0.5f;
    camera.y = float(map->rows) * map->cellSize * 0.5f;
    camera.z = 0.0f;
    camera.yaw = 0.0f;
    camera.pitch = kEditCameraPitch;
    camera.distance = kEditCameraDistance;
    window.placeCamera(camera.x, camera.y, camera.z, camera.yaw, camera.pitch, camera.distance);
    mapEditor.newHaloPictures.clear();
    mapEditor.newMistPictures.clear();
    // Filling the panel's way-point list chooses its first entry.
    chooseWayPoint(map->wayPoints.empty() ? -1 : 0);
    return true;
}

// Also moves the camera onto the point, keeping its angles and distance. After editMap the view
// therefore rests on the first way point, and on the map's centre only when there is none.
void GameWorld::chooseWayPoint(int n)
{
    // Stored before the range check, so -1 clears the choice and leaves the camera alone.
    map->currentWayPoint = n;
    if (n < 0 || size_t(n) >= map->wayPoints.size())
        return;
    camera.x = map->wayPoints[size_t(n)].x;
    camera.y = map->wayPoints[size_t(n)].y;
    camera.z = 0.0f;
    window.placeCamera(camera.x, camera.y, camera.z, camera.yaw, camera.pitch, camera.distance);
}

void GameWorld::openMapEditPanel()
{
    clickSound();
    window.leaveFullScreen();
    if (mapPanel)
        mapPanel->showBesideGame();
    if (refs.configmenu.panel)
        refs.configmenu.panel->visible = false;
    if (refs.bg.panel)
        refs.bg.panel->setBackground(QStringLiteral("mapedit.png"), 0, 0, refs.bg.panel->width, refs.bg.panel->height);
    // From the next mapEditorStep on, the mouse drives the editor.
    editorActive = true;
}

void GameWorld::handleMapEditMenu()
{
    InterfaceRefs::MapEditMenu &m = refs.mapeditmenu;
    // The bar is handled while its panel is either visible or interactive; only when both are
    // false is it skipped.
    if (!m.panel || !(m.panel->visible || m.panel->interactive))
        return;
    // A paused battle can be edited too. Without a battle the buttons still click, but the map is
    // left untouched.
    const bool battle = (state == Running || state == Paused) && map && map->hasTerrain();
    if (clicked(m.newmap)) {
        clickSound();
        // The chosen map is written where the player may write: over the mod's own file, or into
        // the player's copy of a read-only mod, which the list then opens instead.
        const QString name = chosenMapName();
        if (battle && !name.isEmpty()) {
            const QString target =
                ModPaths(modDirectory).writable(QStringLiteral("map/") + name + QStringLiteral(".ovm"));
            // The source is looked up before the save, because afterwards the readable path may
            // already lead to the new copy. Chopping four characters removes ".ovm".
            copyMapCompanions(chosenMapBase(), target.chopped(4));
            // The density mark is scaled by a fifth: 5 gives 1.0 and 2 gives 0.4.
            map->saveTerrainFile(target, m.cutasteroid && m.cutasteroid->checked, settings.densityMark() / 5.0f);
        }
    } else if (editorActive && battle && (mapPanel ? mapPanel->chosenModel() >= 0 : editorModel >= 0)) {
        // Only a slider that changed is applied, so turning one angle leaves the selection's other
        // two as they are.
        const Widget *angle[3] = {m.modela, m.modelb, m.modelc};
        for (int i = 0; i < 3; ++i)
            if (changed(angle[i]))
                setSelectionAngle(*map, i, angle[i]->value);
    }
    if (clicked(m.prevmodel) || clicked(m.nextmodel)) {
        clickSound();
        // Stepping back stops at 0. Stepping forward from 4 reaches 5 only if model 5 has a name,
        // so an empty name marks the end of the list.
        if (clicked(m.prevmodel))
            editorModel = std::max(0, editorModel - 1);
        else if (!window.modelName(editorModel + 1).isEmpty())
            ++editorModel;
        const QString name = window.modelName(editorModel);
        if (m.insertmodel)
            m.insertmodel->caption = name.isEmpty() ? QStringLiteral("模型无效") : name;
    }
    if (clicked(m.insertmodel)) {
        clickSound();
        if (battle)
            insertAsteroid(*map, editorModel, camera.x, camera.y, camera.z, sliderValue(m.modela),
                           sliderValue(m.modelb), sliderValue(m.modelc));
    }
    if (clicked(m.copyselected)) {
        clickSound();
        if (battle)
            copySelection(*map);
    }
    if (clicked(m.deleteselected)) {
        clickSound();
        if (battle)
            deleteSelection(*map);
    }
    if (clicked(m.insertwaypoint)) {
        clickSound();
        if (battle)
            insertWayPoint(*map, camera.x, camera.y);
    }
    if (changed(m.editing)) {
        clickSound();
        editorActive = m.editing->checked;
    }
    if (clicked(m.rebuildcollision) && battle)
        rebuildCollision(*map);
}
