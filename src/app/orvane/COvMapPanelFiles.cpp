// The map editor panel's files: a new map from a picture, an opened map, and the save.
#include "app/orvane/COvMapPanel.h"

#include "app/orvane/COvGraphic.h"
#include "common/ModPaths.h"
#include "common/SafePath.h"
#include "ui/InterfaceManager.h"
#include "world/GameWorld.h"
#include "world/map/GameMap.h"
#include "world/mapedit/MapSave.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSlider>

#include <algorithm>

namespace {

// The side in pixels to which a new map's picture is scaled; an opened map's stored minimap is
// shown at its own size.
constexpr int kMinimapSize = 256;
const QString kMapFilter = QStringLiteral("OVM地图 (*.ovm)");

} // namespace

QString COvMapPanel::mapDirectory(bool save) const
{
    // Saving goes where the player may write (the player's copy of a read-only mod); opening
    // starts among the player's own maps when there are any.
    const ModPaths paths(world.modDirectory);
    // QFileInfo::path() drops what follows the last slash, which is why the name ends in one:
    // "a/map/" gives "a/map", but "a/map" would give "a".
    if (save)
        return QFileInfo(paths.writable(QStringLiteral("map/"))).path();
    return paths.readableDirectories(QStringLiteral("map")).constFirst();
}

QString COvMapPanel::chooseFile(const QString &caption, const QString &filter, const QString &extension, bool save)
{
    // Qt's own dialog, the same on every desktop (and one a test can answer).
    QFileDialog dialog(this, caption, mapDirectory(save), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The empty string tells the callers to stop; cancelling is not an error, so nothing is
    // logged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString path = dialog.selectedFiles().constFirst();
    // A typed name may lack the extension: "foo" becomes "foo.ovm", while "foo.OVM" stays as it
    // is. This has to precede the check below, which is given the same extension.
    if (save && !path.endsWith(extension, Qt::CaseInsensitive))
        path += extension;
    if (!isSafeChosenFile(path, extension)) {
        // The log line is rich text, so a "<" in the file name must be escaped to show as itself.
        world.logMessage(QStringLiteral("<font color=red>无效的文件路径:") + path.toHtmlEscaped()
                         + QStringLiteral("</font>"));
        return QString();
    }
    return path;
}

void COvMapPanel::startEditing(int kind, const QString &path)
{
    // A refused map leaves the panel's fields as they were. The steps below read the world's map,
    // so they have to follow this call.
    if (!world.editMap(kind, path))
        return;
    fillWayPointList();
    const GameMap &map = *world.map;
    // The sliders run over indices from 0: 64 columns give a maximum of 63. The cast to int comes
    // before the subtraction, so 0 columns give -1, which is raised to 0.
    horizontalSlider_5->setMaximum(std::max(0, int(map.columns) - 1));
    verticalSlider->setMaximum(std::max(0, int(map.rows) - 1));
    QImage minimap;
    if (kind == GameWorld::EditNewMap) {
        // The aspect ratio is ignored, so an oblong picture is stretched to the square; the flip
        // then puts its top row at the bottom.
        minimap = QImage(path)
                      .scaled(kMinimapSize, kMinimapSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .mirrored(false, true);
        lineEdit_4->setText(QStringLiteral("新地图"));
        lineEdit_7->setText(QStringLiteral("我只是一幅人畜无害的地图"));
        checkBox_3->setChecked(false);
    } else {
        // Cutting four characters relies on chooseFile() having checked for ".ovm": "a/foo.ovm"
        // leads to "a/foo-texture/minimap.png".
        minimap = QImage(path.left(path.size() - 4) + QStringLiteral("-texture/minimap.png"));
        lineEdit_4->setText(map.fullName);
        lineEdit_7->setText(map.description);
        // Editing never runs the map's script; whether it has one is its description's word.
        MapPreview preview;
        world.map->mapPreview(path.left(path.size() - 4), preview);
        checkBox_3->setChecked(preview.scripted);
    }
    label_2->setPixmap(QPixmap::fromImage(minimap));
}

void COvMapPanel::on_commandLinkButton_clicked()
{
    const QString path =
        chooseFile(QStringLiteral("打开地形图像"), QStringLiteral("PNG图像 (*.png)"), QStringLiteral(".png"), false);
    if (!path.isEmpty())
        startEditing(GameWorld::EditNewMap, path);
}

void COvMapPanel::on_commandLinkButton_2_clicked()
{
    const QString path = chooseFile(QStringLiteral("打开地图"), kMapFilter, QStringLiteral(".ovm"), false);
    if (!path.isEmpty())
        startEditing(GameWorld::EditOpenedMap, path);
}

void COvMapPanel::on_commandLinkButton_3_clicked()
{
    if (!mapReady())
        return;
    const QString path = chooseFile(QStringLiteral("保存地图"), kMapFilter, QStringLiteral(".ovm"), true);
    if (path.isEmpty())
        return;
    MapSaveRequest request;
    request.path = path;
    request.fullName = lineEdit_4->text();
    request.description = lineEdit_7->text();
    request.useScript = checkBox_3->isChecked();
    // The label doubles as the store of the minimap: what startEditing() put there is read back
    // for the save.
    request.minimap = label_2->pixmap().toImage();
    const Widget *cut = world.refs.mapeditmenu.cutasteroid;
    request.cutAsteroids = cut && cut->checked;
    // The float divisor keeps the fraction: a mark of 3 gives 0.6.
    request.densityFactor = world.settings.densityMark() / 5.0f;
    saveEditedMap(*world.map, world.mapEditor, request);
}
