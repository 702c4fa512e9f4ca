/*
 * Turns the form's signals into calls on the views and keeps the group, material and motion lists
 * in step with the document. The constructor joins four views to one document and the mapper to a
 * second one, then adds a small starting solid. Afterwards each handler reads its widgets and
 * passes the values on, mostly to cOpenGL1. A row in a list box doubles as the item's index in the
 * document, so code that adds or removes an item changes both sides, and loading a file rebuilds
 * all three lists.
 */
#include "app/modrel/FrmMain.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBox>

#include <algorithm>
#include <cmath>

FrmMain::FrmMain(QWidget *parent) : Form1(parent)
{
    // The four questions start out as real dialogs here. A caller can replace them after
    // construction, since handlers reach them only through these members.
    askText = [this](const QString &caption, const QString &label) {
        return QInputDialog::getText(this, caption, label);
    };
    askOpenName = [this](const QString &caption, const QString &filter) {
        return QFileDialog::getOpenFileName(this, caption, QStringLiteral("./"), filter);
    };
    askSaveName = [this](const QString &caption, const QString &filter) {
        return QFileDialog::getSaveFileName(this, caption, QStringLiteral("./"), filter);
    };
    tell = [this](const QString &caption, const QString &text) { QMessageBox::information(this, caption, text); };

    // Connected before the starting model goes in, so that text the document emits from then on
    // reaches the console.
    connect(&document, &CMyModel::termOut, this, &FrmMain::termPrint);
    document.coordinate = CMyVector(0, 0, 0);
    addStartingModel();

    // The order must match the order of `views`. The first three become orthographic wireframes
    // and are made inactive, which leaves the fourth, ViewUser, as the one not inactivated.
    const GLView kinds[4] = {ViewTop, ViewFront, ViewSide, ViewUser};
    for (int i = 0; i < 4; ++i) {
        COpenGL *v = views[size_t(i)];
        v->setModel(&document);
        v->setMapperModel(&mapperDocument);
        v->setView(kinds[i], true);
        if (i < 3) {
            v->setOrtho(true);
            v->setWireFrame(true);
            v->inactivate();
        }
    }
    // The row number is the texture number that comboBox8_activated passes on; only the label
    // changes at 200. Row 199 reads "199", row 200 reads "Eft:0" and row 999 reads "Eft:799".
    for (int i = 0; i < 1000; ++i)
        comboBox8->addItem(i < 200 ? QString::asprintf("%d", i) : QString::asprintf("Eft:%d", i - 200));
    // The mapper has the two documents the other way round: it edits mapperDocument and refers
    // back to the main document.
    cMapper->setModel(&mapperDocument);
    cMapper->setMapperModel(&document);
    cMapper->setView(ViewTop, true);
    cMapper->setOrtho(true);
    cMapper->setWireFrame(true);
    cMapper->inactivate();
    radioButton1->setChecked(true);
}

FrmMain::~FrmMain() = default;

// The path is relative, so it depends on the process's working directory. Slot 2 gives
// ./quicksave/quicksave2.mdr.
QString FrmMain::quickSavePath(int slot)
{
    return QStringLiteral("./quicksave/quicksave%1.mdr").arg(slot);
}

// Builds a tetrahedron from a corner at (0.5, 0.5, 0.5) and three points half a unit along each
// axis. The normals are refreshed only once all the faces exist, and touch() comes last.
void FrmMain::addStartingModel()
{
    document.addVertex(0.5f, 0.5f, 0.5f);
    document.addVertex(1.0f, 0.5f, 0.5f);
    document.addVertex(0.5f, 1.0f, 0.5f);
    document.addVertex(0.5f, 0.5f, 1.0f);
    // Each row lists its corners counter-clockwise as seen from outside. For {0, 1, 3} the edges
    // (0.5, 0, 0) and (0, 0, 0.5) have the cross product (0, -0.25, 0), which points away from the
    // solid; swapping two numbers would turn that face inwards.
    const int faces[4][3] = {{0, 1, 3}, {0, 2, 1}, {0, 3, 2}, {1, 2, 3}};
    for (const auto &f : faces) {
        CMySurfaceValues values;
        const float uv[6] = {0, 0, 0, 1, 1, 0};
        std::copy(uv, uv + 6, values.uv);
        document.addSurface(f[0], f[1], f[2], values);
    }
    document.refreshNormals();
    document.touch();
}

void FrmMain::termPrint(const QString text)
{
    term->append(text);
}
// The title of the third tab serves as the place for the tip, so inserting a tab before it means
// changing this index.
void FrmMain::setTip(const QString text)
{
    tabWidget6->setTabText(2, text);
}
// The rows of comboBox1 are numbered like the views. This puts a view number into the box, and
// pushButton17_clicked reads one out of it.
void FrmMain::getCurrentView(int view)
{
    comboBox1->setCurrentIndex(view);
}

void FrmMain::radioButton2_clicked()
{
    const int mode = comboBox3->currentIndex();
    all([mode](COpenGL *v) { v->setEditControl(mode); });
}

void FrmMain::radioButton3_clicked()
{
    const int kind = comboBox4->currentIndex();
    all([kind](COpenGL *v) { v->setStructControl(kind); });
}

void FrmMain::radioButton5_clicked()
{
    cMapper->setEditControl(comboBox7->currentIndex());
}

void FrmMain::reActive(COpenGL *)
{}
void FrmMain::fIAction_activated()
{}

// Lets a button stand in for choosing a structure by hand. Setting the radio button and the combo
// box from code emits neither clicked nor activated, so the handler is called directly, and only
// after the row is set, because it reads its kind from comboBox4.
void FrmMain::structTool(int kind)
{
    radioButton3->setChecked(true);
    comboBox4->setCurrentIndex(kind);
    radioButton3_clicked();
}

void FrmMain::structVertex_clicked()
{
    structTool(0);
}
void FrmMain::structTriangle_clicked()
{
    structTool(1);
}
void FrmMain::structQuad_clicked()
{
    structTool(2);
}
void FrmMain::structFan_clicked()
{
    structTool(3);
}
void FrmMain::structPolygon__clicked()
{
    structTool(4);
}
void FrmMain::structSphere_clicked()
{
    structTool(5);
}
void FrmMain::structCylinder_clicked()
{
    structTool(6);
}
void FrmMain::structRing_clicked()
{
    structTool(7);
}

void FrmMain::pushButton17_clicked()
{
    setViews(comboBox1->currentIndex());
}

void FrmMain::setViews(int view)
{
    all([view](COpenGL *v) { v->setView(view, true); });
}
void FrmMain::viewUserAction_activated()
{
    setViews(0);
}
void FrmMain::viewFrontAction_activated()
{
    setViews(1);
}
void FrmMain::viewSideAction_activated()
{
    setViews(2);
}
void FrmMain::viewTopAction_activated()
{
    setViews(3);
}

void FrmMain::viewPanelConsole_activated()
{
    toolBox1->setCurrentIndex(3);
    lineEdit2->setFocus();
}

void FrmMain::viewPanelMotion_activated()
{
    toolBox1->setCurrentIndex(2);
}
void FrmMain::editMaterial_clicked()
{
    toolBox1->setCurrentIndex(1);
}

// The line is cleared whether or not the command is known, and an unknown command prints nothing.
// Matching is exact, so "PV" or "pv " is not taken as "pv".
void FrmMain::lineEdit2_returnPressed()
{
    const QString command = lineEdit2->text();
    lineEdit2->clear();
    if (command == QLatin1String("clr"))
        term->clear();
    else if (command == QLatin1String("pv"))
        cOpenGL1->printList(SelectVertices);
    else if (command == QLatin1String("ps"))
        cOpenGL1->printList(SelectSurfaces);
    else if (command == QLatin1String("help"))
        termPrint(QStringLiteral("clr清空;pv打印顶点;ps打印表面;help显示帮助"));
}

// The lists are emptied along with the scene because their rows are indices into it. The quick
// saves go too, as they belong to the work being dropped.
void FrmMain::fileNewAction_activated()
{
    cOpenGL1->emptyScene();
    groupList->clear();
    materialList->clear();
    motionList->clear();
    removeQuickSave();
}

// Shared by open, import and quick load. An empty name, meaning a cancelled dialog, and a failed
// read both return false and leave the lists as they are; `reset` is handed to loadModel
// unchanged.
bool FrmMain::load(const QString &name, bool reset)
{
    if (name.isEmpty() || !cOpenGL1->loadModel(name, reset))
        return false;
    refillLists();
    return true;
}

// Rebuilds the lists from the document by counting up until it has nothing more to give: an empty
// name ends the groups, a null pointer ends the materials and the motions. Rows therefore get the
// same numbers as the document's items.
void FrmMain::refillLists()
{
    groupList->clear();
    for (int i = 0;; ++i) {
        const QString name = cOpenGL1->getGroupName(i);
        if (name.isEmpty())
            break;
        groupList->addItem(name);
    }
    materialList->clear();
    for (int i = 0; const CMyMaterial *m = cOpenGL1->getMaterial(i); ++i)
        materialList->addItem(m->name);
    motionList->clear();
    for (int i = 0; const CMyMotion *m = cOpenGL1->getMotion(i); ++i) {
        motionList->addItem(m->name);
        slider1->setMaximum(m->length - 1);
    }
}

void FrmMain::fileOpenAction_activated()
{
    // Quick saves are deleted only after the new model has loaded, so a cancel or a failed read
    // keeps them.
    if (load(askOpenName(QStringLiteral("打开模型"), QStringLiteral("Modrel model (*.mdr)")), true))
        removeQuickSave();
}

void FrmMain::fileImportAction__activated()
{
    // Passes false for reset, and unlike opening a model it leaves the quick saves in place.
    load(askOpenName(QStringLiteral("引入模型"), QStringLiteral("Modrel model (*.mdr)")), false);
}

void FrmMain::fileSaveAction_activated()
{
    const QString name = askSaveName(QStringLiteral("保存模型"), QStringLiteral("Modrel model (*.mdr)"));
    if (name.isEmpty())
        return;
    // The file is replaced in one step (a failure leaves the old one); say so when it fails,
    // so that nobody walks away believing the work is on disk.
    if (!cOpenGL1->saveModel(name))
        tell(QStringLiteral("保存模型"), QStringLiteral("保存失败：") + name);
}

void FrmMain::fileExportAction_activated()
{
    const QString name = askSaveName(QStringLiteral("导出OV模型"), QStringLiteral("Orvane Systems model (*.ovm)"));
    if (!name.isEmpty())
        cOpenGL1->exportModel(name);
}

void FrmMain::quickSave(int slot)
{
    cOpenGL1->saveModel(quickSavePath(slot));
}
void FrmMain::quickLoad(int slot)
{
    load(quickSavePath(slot), true);
}

void FrmMain::editSaveAction1_activated()
{
    quickSave(1);
}
void FrmMain::editSaveAction2_activated()
{
    quickSave(2);
}
void FrmMain::editSaveAction3_activated()
{
    quickSave(3);
}
void FrmMain::editSaveAction4_activated()
{
    quickSave(4);
}
void FrmMain::editLoadAction1_activated()
{
    quickLoad(1);
}
void FrmMain::editLoadAction2_activated()
{
    quickLoad(2);
}
void FrmMain::editLoadAction3_activated()
{
    quickLoad(3);
}
void FrmMain::editLoadAction4_activated()
{
    quickLoad(4);
}

void FrmMain::removeQuickSave()
{
    // Slots run from 1 to 4, matching the menu handlers. Removing a slot that was never written
    // just fails, and the result is not needed.
    for (int i = 1; i <= 4; ++i)
        QFile::remove(quickSavePath(i));
}

void FrmMain::groupNew_clicked()
{
    QString name = askText(QStringLiteral("编组"), QStringLiteral("输入组名(以$开头会被作为平滑编组)"));
    // An empty answer gets a numbered name: with two groups listed it becomes G2. A name is needed
    // because refillLists takes an empty one as the end of the groups.
    if (name.isEmpty())
        name = QString::asprintf("G%d", groupList->count());
    groupList->addItem(name);
    cOpenGL1->newGroup(name);
}

void FrmMain::smoothSurface_clicked()
{
    QString name = QStringLiteral("$")
                   + askText(QStringLiteral("平滑组"), QStringLiteral("平滑组名会自动加$开头，此处只用输入名字"));
    // The prefix is already on, so an empty answer shows up as a lone "$". With two groups listed
    // it becomes $G2.
    if (name == QLatin1String("$"))
        name = QString::asprintf("$G%d", groupList->count());
    groupList->addItem(name);
    cOpenGL1->newGroup(name);
}

void FrmMain::groupList_activated(int index)
{
    cOpenGL1->selectGroup(index);
}

void FrmMain::groupDelete_clicked()
{
    if (groupList->count() == 0)
        return;
    // The row is read once, before either removal, because removeItem moves the current row. Both
    // sides then drop the same index.
    const int current = groupList->currentIndex();
    cOpenGL1->removeGroup(current);
    groupList->removeItem(current);
}

void FrmMain::materialNew_clicked()
{
    QString name = askText(QStringLiteral("材质"), QStringLiteral("输入材质名"));
    if (name.isEmpty())
        name = QString::asprintf("M%d", materialList->count());
    materialList->addItem(name);
    cOpenGL1->newMaterial(name);
}

void FrmMain::materialDelete_clicked()
{
    if (materialList->count() == 0)
        return;
    const int current = materialList->currentIndex();
    cOpenGL1->removeMaterial(current);
    materialList->removeItem(current);
}

void FrmMain::materialList_activated(int index)
{
    const CMyMaterial *m = cOpenGL1->getMaterial(index);
    if (!m)
        return;
    // The order ambient, diffuse, specular, emission is also the row order of colourSpins. The
    // pick buttons and bindMaterial_clicked rely on the same numbering.
    const CMyRgba colours[4] = {m->ambient, m->diffuse, m->specular, m->emission};
    for (size_t r = 0; r < 4; ++r) {
        const float parts[4] = {colours[r].red, colours[r].green, colours[r].blue, colours[r].alpha};
        for (size_t c = 0; c < 4; ++c)
            colourSpins[r][c]->setValue(int(parts[c] * 255.0f));
    }
    shininess->setValue(int(m->shininess));
}

// `row` is 0 to 3 for ambient, diffuse, specular and emission. The dialog opens on the colour in
// the spin boxes, and the choice goes back only into them; the material itself changes when
// bindMaterial_clicked runs. A cancelled dialog returns an invalid colour and changes nothing.
void FrmMain::pickColour(int row)
{
    auto &spins = colourSpins[size_t(row)];
    const QColor preset(spins[0]->value(), spins[1]->value(), spins[2]->value(), spins[3]->value());
    const QColor chosen = QColorDialog::getColor(preset, this, QString(), QColorDialog::ShowAlphaChannel);
    if (!chosen.isValid())
        return;
    spins[0]->setValue(chosen.red());
    spins[1]->setValue(chosen.green());
    spins[2]->setValue(chosen.blue());
    spins[3]->setValue(chosen.alpha());
}

void FrmMain::ambientPick_clicked()
{
    pickColour(0);
}
void FrmMain::diffusePick_clicked()
{
    pickColour(1);
}
void FrmMain::specularPick_clicked()
{
    pickColour(2);
}
void FrmMain::emissionPick_clicked()
{
    pickColour(3);
}

void FrmMain::bindMaterial_clicked()
{
    if (materialList->count() == 0) {
        tell(QStringLiteral("材质"), QStringLiteral("没有选中材质！"));
        return;
    }
    // Spin box values from 0 to 255 become fractions, so 51 gives 0.2. The material is updated
    // from the boxes first and then bound, which makes this button both save the edits and apply
    // them.
    CMyRgba colours[4];
    for (size_t r = 0; r < 4; ++r)
        colours[r] = {float(colourSpins[r][0]->value() / 255.0), float(colourSpins[r][1]->value() / 255.0),
                      float(colourSpins[r][2]->value() / 255.0), float(colourSpins[r][3]->value() / 255.0)};
    const int current = materialList->currentIndex();
    cOpenGL1->setMaterial(current, colours[0], colours[1], colours[2], colours[3], float(shininess->value()));
    cOpenGL1->bindMaterial(current);
    toolBox1->setCurrentIndex(0);
}

void FrmMain::paintSurface_clicked()
{
    const QColor chosen = QColorDialog::getColor(Qt::white, this, QString(), QColorDialog::ShowAlphaChannel);
    if (!chosen.isValid())
        return;
    cOpenGL1->paintSurface({float(chosen.red() / 255.0), float(chosen.green() / 255.0), float(chosen.blue() / 255.0),
                            float(chosen.alpha() / 255.0)});
}

void FrmMain::turnSurface_clicked()
{
    cOpenGL1->turnSurface();
}
void FrmMain::hideSurface_clicked()
{
    cOpenGL1->hideSurface();
}

void FrmMain::adjustMove_clicked()
{
    adjust(0);
}
void FrmMain::adjustRotate_clicked()
{
    adjust(1);
}
void FrmMain::adjustZoom_clicked()
{
    adjust(2);
}

// `kind` is 0 to move, 1 to rotate and 2 to scale, and also picks the caption of the error
// message. All three fields are checked before anything changes, so one bad field leaves the
// selection untouched. The isfinite tests are needed because toFloat accepts words such as "inf"
// and "nan".
void FrmMain::adjust(int kind)
{
    bool ok[3] = {};
    const float x = adjustX->text().toFloat(&ok[0]);
    const float y = adjustY->text().toFloat(&ok[1]);
    const float z = adjustZ->text().toFloat(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        const QString captions[3] = {QStringLiteral("平移微调"), QStringLiteral("旋转微调"),
                                     QStringLiteral("缩放微调")};
        tell(captions[kind], QStringLiteral("输入不正确！"));
        return;
    }
    if (kind == 0) {
        cOpenGL1->moveAllSelection(CMyVector(x, y, z));
    } else if (kind == 1) {
        // Rotations about different axes do not commute, so the fixed order X, Y, Z is part of
        // what the three numbers mean.
        cOpenGL1->rotateAllSelection(AxisX, x);
        cOpenGL1->rotateAllSelection(AxisY, y);
        cOpenGL1->rotateAllSelection(AxisZ, z);
    } else {
        cOpenGL1->zoomAllSelection(CMyVector(x, y, z));
    }
}

// One button serves both halves of the mapping. Away from tab 1 it builds the mapper's model and
// goes there; on tab 1 it applies the mapping, repaints the four views and returns to tab 0.
void FrmMain::generateMap_clicked()
{
    if (tabWidget6->currentIndex() != 1) {
        // The selection mode is recognised by its visible text, so this string must stay identical
        // to the entry in comboBox5.
        if (comboBox5->currentText() != QStringLiteral("表面和组")) {
            tell(QStringLiteral("贴图"), QStringLiteral("请切换到面选择方式，选择要贴图的部分"));
            return;
        }
        all([](COpenGL *v) { v->generateMapModel(); });
        tabWidget6->setCurrentIndex(1);
    } else {
        cMapper->applyMapping();
        for (COpenGL *v : views)
            v->update();
        tabWidget6->setCurrentIndex(0);
    }
}

void FrmMain::comboBox8_activated(int index)
{
    cMapper->setTextureNumber(index);
}

void FrmMain::pushButton18_clicked()
{
    const QString name = askSaveName(QStringLiteral("保存贴图框架"), QStringLiteral("JPEG图像 (*.jpg)"));
    if (!name.isEmpty())
        cMapper->saveFrame(name);
}

void FrmMain::motionNew_clicked()
{
    QString name = askText(QStringLiteral("动作"), QStringLiteral("输入动作名"));
    if (name.isEmpty())
        name = QString::asprintf("O%d", motionList->count());
    motionList->addItem(name);
    cOpenGL1->newMotion(name);
}

void FrmMain::motionDelete_clicked()
{
    if (motionList->count() == 0)
        return;
    const int current = motionList->currentIndex();
    cOpenGL1->removeMotion(current);
    motionList->removeItem(current);
}

void FrmMain::motionList_activated(int index)
{
    const CMyMotion *m = cOpenGL1->getMotion(index);
    if (!m)
        return;
    spinBox5->setValue(m->length);
    // Frames count from 0, so a motion of length 30 gives the slider a last position of 29.
    slider1->setMaximum(m->length - 1);
}

void FrmMain::motionLength_clicked()
{
    if (motionList->count() == 0)
        return;
    // Lowering the maximum makes the slider pull its value in. Going from 60 frames to 30 with the
    // slider at 40 moves it to 29 before setMotionLength is called.
    slider1->setMaximum(spinBox5->value() - 1);
    cOpenGL1->setMotionLength(motionList->currentIndex(), spinBox5->value());
}

// Shows the motion at the slider's position and prints the frame number that seekFrame returns,
// which is not assumed to equal `value`.
void FrmMain::slider1_valueChanged(int value)
{
    if (motionList->count() == 0)
        return;
    const int frame = cOpenGL1->seekFrame(motionList->currentIndex(), value, true);
    termPrint(QString::asprintf("%d", frame));
}

void FrmMain::newFrame_clicked()
{
    if (motionList->count() == 0)
        return;
    // The frame is stored before the slider advances, since the step changes the value that says
    // where it belongs. At the maximum the slider stays where it is.
    cOpenGL1->newFrame(motionList->currentIndex(), slider1->value());
    if (checkBox5->isChecked())
        slider1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void FrmMain::removeFrame_clicked()
{
    cOpenGL1->removeFrame(motionList->currentIndex());
}
