// What the map editor panel shows: the camera sliders and readout, the model, way-point,
// unit and side lists, the information texts, and its place on the desktop.
#include "app/orvane/COvMapPanel.h"

#include "app/orvane/COvGraphic.h"
#include "data/AttributeRepository.h"
#include "render/COvModel.h"
#include "render/GameRenderer.h"
#include "world/GameWorld.h"
#include "world/map/GameMap.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSlider>
#include <QTextEdit>
#include <QToolBox>

#include <algorithm>
#include <cmath>

namespace {

// Caps both the side count in the summary and the side list: a map with 6 start points offers
// sides 0 to 3, while the summary still gives 6 as its second number.
constexpr int kMaxSides = 4;

} // namespace

int COvMapPanel::currentTool() const
{
    return world.mapEditor.currentTool;
}

// Copies the camera into the panel, never the other way. The sliders are set whichever tool is
// chosen; the text readout is rebuilt only for tool 6.
void COvMapPanel::refreshPanel()
{
    const GameMap *map = world.map.get();
    // Written as a negated comparison so that a NaN cell size is refused along with zero and
    // negative ones; the divisions below need a positive size.
    if (!map || !(map->cellSize > 0.0f))
        return;
    const GameWorld::BattleCamera &c = world.camera;
    // The sliders follow the camera; their handlers see the camera within a cell and leave it.
    horizontalSlider_5->setValue(int(std::trunc(c.x / map->cellSize)));
    verticalSlider->setValue(int(std::trunc(c.y / map->cellSize)));
    if (currentTool() != 6)
        return;
    // The camera looks at c.x, c.y, c.z from `distance` away, so its own position is that focus
    // plus the distance along yaw and pitch. With the focus at 0, 0, 0 and distance 100, yaw 0 and
    // pitch 0 give 100, 0, 0; a pitch of a quarter turn gives 0, 0, 100.
    const double cp = std::cos(double(c.pitch));
    const double ex = c.x + cp * std::cos(double(c.yaw)) * c.distance;
    const double ey = c.y + cp * std::sin(double(c.yaw)) * c.distance;
    const double ez = c.z + std::sin(double(c.pitch)) * c.distance;
    plainTextEdit->setPlainText(QStringLiteral("摄像机位置:\n")
                                + QString::asprintf("X:%.1f\nY:%.1f\nZ:%.1f\n", ex, ey, ez)
                                + QStringLiteral("聚焦点位置:\n")
                                + QString::asprintf("X:%.1f\nY:%.1f\nZ:%.1f\n", double(c.x), double(c.y), double(c.z))
                                + QStringLiteral("方向角:\n") + QString::asprintf("%.2f\n", double(c.yaw))
                                + QStringLiteral("俯仰角:\n") + QString::asprintf("%.2f\n", double(c.pitch))
                                + QStringLiteral("焦距:\n") + QString::asprintf("%.2f\n", double(c.distance)));
}

// Both boxes get the same names in the same order, so a row number is a slot number in either;
// chosenModel() relies on this.
void COvMapPanel::fillModelLists()
{
    comboBox->clear();
    comboBox_2->clear();
    // The table fills its slots from 0 without gaps: an entry's index is its slot.
    for (int slot = 0; slot < ModelTable::kModelSlots; ++slot) {
        const QString name = graphic.modelName(slot);
        // Only a null name ends the table; an empty but non-null one still takes its row and keeps
        // the numbering intact.
        if (name.isNull())
            break;
        comboBox->addItem(name);
        comboBox_2->addItem(name);
    }
}

void COvMapPanel::refreshInformation()
{
    const GameMap *map = world.map.get();
    if (!map)
        return;
    QString types;
    // One line for each entry, in the map's order, so a model entered twice is named twice.
    for (int model : map->asteroidModels)
        types += graphic.modelName(model) + QStringLiteral("\n");
    textEdit->setPlainText(types);
    const int starts = int(map->startPoints.size());
    QString summary = QStringLiteral("最大阵营数:") + QString::asprintf("%d", std::min(starts, kMaxSides))
                      + QStringLiteral(" 路径点数:") + QString::asprintf("%d", starts) + QStringLiteral("\n");
    for (unsigned id : map->startPoints)
        summary += QString::asprintf("%d", int(id)) + QStringLiteral("\n");
    textEdit_2->setPlainText(summary);
}

// A row number is a unit type: chosenUnitType() returns it as it is. An index without a definition
// therefore gets a blank row instead of being skipped, which would shift all later types.
void COvMapPanel::fillUnitLists()
{
    comboBox_4->clear();
    for (int i = 0; i < world.repository.unitCount(); ++i)
        comboBox_4->addItem(world.repository.unit(i) ? world.repository.unit(i)->name : QString());
    comboBox_5->clear();
    // Without a map there are no sides, and the box stays empty.
    const int sides = world.map ? std::min(int(world.map->startPoints.size()), kMaxSides) : 0;
    for (int i = 0; i < sides; ++i)
        comboBox_5->addItem(QString::asprintf("%d", i));
}

// Rows are numbered from 0 like the entries of wayPoints. The list is a snapshot, so it has to be
// filled again when way-points are added or removed.
void COvMapPanel::fillWayPointList()
{
    comboBox_3->clear();
    const int count = world.map ? int(world.map->wayPoints.size()) : 0;
    for (int i = 0; i < count; ++i)
        comboBox_3->addItem(QString::asprintf("%d", i));
}

// Expects the list to be filled already; -1 clears the selection.
void COvMapPanel::selectWayPoint(int n)
{
    comboBox_3->setCurrentIndex(n);
}

// Returns -1 when nothing is selected or the list is empty, so check it before using it as a slot.
int COvMapPanel::chosenModel() const
{
    return comboBox->currentIndex();
}

int COvMapPanel::chosenUnitType() const
{
    return comboBox_4->currentIndex();
}

// Puts the panel at the left edge of the screen's available area at full height and gives the game
// window the rest of the width.
void COvMapPanel::showBesideGame()
{
    QScreen *screen = graphic.screen() ? graphic.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Opening the panel switches editing on: its switch and its tools say so.
    checkBox->setChecked(true);
    toolBox->setEnabled(true);
    // The panel is shown before it is measured, because a window has no frame to count in
    // frameGeometry() until then.
    show();
    move(area.topLeft());
    // resize() sets the size without the frame, so the frame's share is taken off: with 1040
    // pixels available and 30 of frame, the height becomes 1010.
    resize(width(), area.height() - (frameGeometry().height() - height()));
    const int panelWidth = frameGeometry().width();
    const int frameW = graphic.frameGeometry().width() - graphic.width();
    const int frameH = graphic.frameGeometry().height() - graphic.height();
    graphic.move(area.x() + panelWidth, area.y());
    // With an area 1920 wide, a panel of 300 including its frame and a game frame of 2, the game's
    // inner width becomes 1618.
    graphic.resize(area.width() - panelWidth - frameW, area.height() - frameH);
}
