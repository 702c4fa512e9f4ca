// The map editor panel's handlers: each runs an editing operation of the world on its map.
#include "app/orvane/COvMapPanel.h"

#include "app/orvane/COvGraphic.h"
#include "ui/InterfaceManager.h"
#include "world/GameWorld.h"
#include "world/map/GameMap.h"
#include "world/mapedit/AsteroidEdit.h"
#include "world/mapedit/SceneryEdit.h"
#include "world/mapedit/ScriptLines.h"
#include "world/mapedit/WayPointEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTextEdit>

#include <cmath>

namespace {

// Turns the panel's buttons, sliders and lists into editing operations on the world's map.
// Handlers that change the map first test that there is one, and those that place something take
// its position or direction from world.camera. After an edit they refresh the lists and texts, or
// have the window load the map's pictures again. Qt finds these slots by name, so renaming a slot
// or its control cuts the connection without a compile error.
const QString kPictureCaption = QStringLiteral("打开贴图");
const QString kPictureFilter = QStringLiteral("PNG图像 (*.png)");

} // namespace

bool COvMapPanel::mapReady() const
{
    // The pointer is tested first, so hasTerrain() is not called without a map.
    return world.map && world.map->hasTerrain();
}

void COvMapPanel::on_checkBox_clicked(bool checked)
{
    world.editorActive = checked;
}

void COvMapPanel::on_horizontalSlider_5_valueChanged(int value)
{
    if (!world.map)
        return;
    const float cell = world.map->cellSize;
    const float x = float(value) * cell;
    // The camera moves only when the slider is at least one cell away from it, so a value that
    // merely rounds its position does not snap it to the grid. With cells of 10 and the camera at
    // 34, value 3 (30) changes nothing and value 5 moves it to 50.
    if (std::fabs(x - world.camera.x) >= cell) {
        world.camera.x = x;
        graphic.placeCamera(world.camera.x, world.camera.y, world.camera.z, world.camera.yaw, world.camera.pitch,
                            world.camera.distance);
    }
}

void COvMapPanel::on_horizontalSlider_5_sliderReleased()
{}

void COvMapPanel::on_verticalSlider_valueChanged(int value)
{
    if (!world.map)
        return;
    const float cell = world.map->cellSize;
    const float y = float(value) * cell;
    // Same one-cell tolerance as for x; the rest of the camera is passed on unchanged.
    if (std::fabs(y - world.camera.y) >= cell) {
        world.camera.y = y;
        graphic.placeCamera(world.camera.x, world.camera.y, world.camera.z, world.camera.yaw, world.camera.pitch,
                            world.camera.distance);
    }
}

void COvMapPanel::on_verticalSlider_sliderReleased()
{}

void COvMapPanel::on_toolBox_currentChanged(int index)
{
    // The page index is stored as the tool number itself, so the way-point page, added third, is
    // tool 2.
    world.mapEditor.currentTool = index;
}

void COvMapPanel::on_checkBox_2_clicked(bool checked)
{
    // The save reads this interface widget and not the panel's check box, so the choice has to be
    // copied over here.
    if (Widget *cut = world.refs.mapeditmenu.cutasteroid)
        cut->checked = checked;
}

void COvMapPanel::on_commandLinkButton_6_clicked()
{
    // The row number serves as the model number, so the list must keep the model table's order. An
    // empty list gives -1.
    const int model = comboBox->currentIndex();
    if (model < 0 || !mapReady())
        return;
    const GameWorld::BattleCamera &c = world.camera;
    // The angles go in as Z, X, Y: the slider without a number is the one labelled Z, _2 is X and
    // _3 is Y.
    insertAsteroid(*world.map, model, c.x, c.y, c.z, float(horizontalSlider->value()),
                   float(horizontalSlider_2->value()), float(horizontalSlider_3->value()));
}

void COvMapPanel::on_commandLinkButton_8_clicked()
{
    if (mapReady())
        copySelection(*world.map);
}

void COvMapPanel::on_commandLinkButton_5_clicked()
{
    if (mapReady())
        deleteSelection(*world.map);
}

void COvMapPanel::rotationSliderMoved(int axis, int value, QLineEdit *edit)
{
    edit->setText(QString::asprintf("%d", value));
    // The selection is turned by the difference from the slider's last value: going from 30 to 45
    // turns it by 15, and going back to 0 then turns it by -45.
    const float turn = float(value - world.mapEditor.lastRotation[axis]);
    if (world.map)
        rotateSelection(*world.map, axis == 0 ? turn : 0.0f, axis == 1 ? turn : 0.0f, axis == 2 ? turn : 0.0f);
    // Stored even without a map, so the next difference starts from what the slider shows.
    world.mapEditor.lastRotation[axis] = value;
}

void COvMapPanel::on_horizontalSlider_valueChanged(int value)
{
    // Axis 0 is Z, 1 is X and 2 is Y, both in lastRotation and in the order of rotateSelection's
    // angles.
    rotationSliderMoved(0, value, lineEdit);
}

void COvMapPanel::on_horizontalSlider_2_valueChanged(int value)
{
    rotationSliderMoved(1, value, lineEdit_2);
}

void COvMapPanel::on_horizontalSlider_3_valueChanged(int value)
{
    rotationSliderMoved(2, value, lineEdit_3);
}

void COvMapPanel::on_commandLinkButton_7_clicked()
{
    if (!mapReady())
        return;
    const int n = insertWayPoint(*world.map, world.camera.x, world.camera.y);
    // The list is rebuilt before the new point is made current and selected, so the selection
    // meets a list that already counts it.
    fillWayPointList();
    world.map->currentWayPoint = n;
    selectWayPoint(n);
}

void COvMapPanel::on_commandLinkButton_9_clicked()
{
    if (!mapReady() || world.map->currentWayPoint < 0)
        return;
    deleteWayPoint(*world.map, world.map->currentWayPoint);
    fillWayPointList();
    refreshInformation();
}

void COvMapPanel::on_commandLinkButton_10_clicked()
{
    const QString path = chooseFile(kPictureCaption, kPictureFilter, QStringLiteral(".png"), false);
    // The map is tested after the dialog, which runs its own event loop; a test made before it
    // could be out of date.
    if (path.isEmpty() || !world.map)
        return;
    loadSkyPicture(*world.map, world.mapEditor, path);
    graphic.loadMapPictures(*world.map);
}

void COvMapPanel::on_pushButton_clicked()
{
    if (comboBox_2->currentIndex() < 0 || !mapReady())
        return;
    addAsteroidType(*world.map, comboBox_2->currentIndex());
    refreshInformation();
}

void COvMapPanel::on_pushButton_2_clicked()
{
    if (comboBox_2->currentIndex() < 0 || !mapReady())
        return;
    deleteAsteroidType(*world.map, comboBox_2->currentIndex());
    refreshInformation();
}

void COvMapPanel::on_pushButton_3_clicked()
{
    const QString path = chooseFile(kPictureCaption, kPictureFilter, QStringLiteral(".png"), false);
    if (path.isEmpty() || !world.map)
        return;
    // The slider gives the radius, from 10 to 100 with 40 at the start.
    loadMistType(*world.map, world.mapEditor, path, float(horizontalSlider_4->value()));
    graphic.loadMapPictures(*world.map);
}

void COvMapPanel::on_pushButton_4_clicked()
{
    if (world.map)
        clearMistTypes(*world.map, world.mapEditor, [this](unsigned t) { graphic.releaseTexture(t); });
}

void COvMapPanel::on_commandLinkButton_11_clicked()
{
    const QString path = chooseFile(kPictureCaption, kPictureFilter, QStringLiteral(".png"), false);
    if (path.isEmpty() || !world.map)
        return;
    // The halo gets the camera's yaw and pitch, not its position: it is set by the direction of
    // view.
    newHalo(*world.map, world.mapEditor, path, world.camera.yaw, world.camera.pitch);
    graphic.loadMapPictures(*world.map);
}

void COvMapPanel::on_commandLinkButton_12_clicked()
{
    if (world.map)
        deleteHalo(*world.map, world.mapEditor, [this](unsigned t) { graphic.releaseTexture(t); });
}

void COvMapPanel::on_comboBox_3_currentIndexChanged(int index)
{
    // Qt also reports -1 here when the list becomes empty.
    if (world.map)
        world.chooseWayPoint(index);
}

void COvMapPanel::on_pushButton_5_clicked()
{
    // The texts and unit lists are refreshed only when the start point was really added.
    if (world.map && addStartPoint(*world.map, comboBox_3->currentIndex())) {
        refreshInformation();
        fillUnitLists();
    }
}

void COvMapPanel::on_pushButton_6_clicked()
{
    if (!world.map)
        return;
    removeStartPoint(*world.map, comboBox_3->currentIndex());
    refreshInformation();
    fillUnitLists();
}

void COvMapPanel::on_commandLinkButton_13_clicked()
{
    const int side = comboBox_5->currentIndex(), type = comboBox_4->currentIndex();
    if (side < 0 || type < 0)
        return;
    const GameWorld::BattleCamera &c = world.camera;
    textEdit_3->setPlainText(createUnitLine(lineEdit_5->text(), lineEdit_6->text(), type, side, c.x, c.y, c.z, c.yaw));
    // The script line above is written in any state, but a unit appears at once only while a
    // battle is running or paused. Its heading is converted from the camera's yaw.
    if (world.state == GameWorld::Running || world.state == GameWorld::Paused)
        world.battle.createUnit(type, side, c.x, c.y, c.z, editorUnitHeading(c.yaw));
}

void COvMapPanel::on_commandLinkButton_14_clicked()
{
    const int side = comboBox_5->currentIndex(), type = comboBox_4->currentIndex();
    if (side < 0 || type < 0)
        return;
    textEdit_3->setPlainText(moveUnitLine(lineEdit_5->text(), lineEdit_6->text(), world.camera.x, world.camera.y));
}

void COvMapPanel::on_pushButton_7_clicked()
{
    textEdit_3->copy();
}
