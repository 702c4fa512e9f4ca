/*
 * Builds the editor's main window in code and wires it up. The constructor makes the model tab
 * with its four views and tool pages, then the mapping tab, the menus and the tool bar, and
 * connects the rest last, because those connections need the finished widgets. Display and edit
 * settings travel from a control through a lambda to the views, while the views report their state
 * back to the same controls. Buttons and menu entries that need more work go to named slots, whose
 * bodies at the end write a warning with their own name. Widgets belong to their Qt parents, so
 * nothing is deleted by hand.
 */
#include "app/modrel/Form1.h"

#include "app/modrel/ToolIcons.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolBox>
#include <QVBoxLayout>

namespace {

// Makes a push button with an object name, by which it can be found or styled. The parent owns it,
// but the caller still has to put it into a layout and connect it.
QPushButton *button(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// An empty item list gives a box with no current entry, its index being -1. With items the first
// becomes current; as no connection exists yet at that point, no slot hears of it.
QComboBox *combo(const char *name, const QStringList &items, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

// The range has to come before the value. A new spin box runs from 0 to 99 and setValue clamps to
// the range in force, so a start of 204 would end up as 99 if the two were swapped.
QSpinBox *spin(const char *name, int low, int high, int value, QWidget *parent)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(low, high);
    s->setValue(value);
    return s;
}

// Shared by the selection boxes of both tabs. The index of the chosen entry is handed to
// setSelectionMode, so the order here is part of the meaning and must not change alone.
const QStringList kSelectionModes = {QStringLiteral("顶点"), QStringLiteral("表面和组")};

} // namespace

// Order matters here: buildToolBar reuses the actions that buildMenus creates, and connectForm
// touches widgets from both tabs. Running either earlier would use pointers not yet set.
Form1::Form1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Modrel - 星舰与炮塔的造型台"));
    tabWidget6 = new QTabWidget(this);
    tabWidget6->setObjectName(QStringLiteral("tabWidget6"));
    tabWidget6->addTab(buildModelTab(), QStringLiteral("模型"));
    tabWidget6->addTab(buildMappingTab(), QStringLiteral("贴图"));
    auto *tipPage = new QWidget(tabWidget6);
    tipPage->setObjectName(QStringLiteral("TabPage"));
    tabWidget6->addTab(tipPage, QStringLiteral("在此显示程序的提示信息"));
    setCentralWidget(tabWidget6);
    buildMenus();
    buildToolBar();
    connectForm();
}

// The widgets made here are children of the window or of its pages, so Qt deletes them along with
// it.
Form1::~Form1() = default;

// Returns the page without a parent; addTab in the constructor takes it over. The left column
// holds the mode controls and the tool box, the right side the four views.
QWidget *Form1::buildModelTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tab"));
    auto *layout = new QHBoxLayout(tab);
    // The tool column keeps its width; the views take the rest.
    auto *column = new QWidget(tab);
    column->setMaximumWidth(400);
    auto *side = new QVBoxLayout(column);
    side->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(column);

    // The chosen index goes to setView, so the entries must keep the numbering the views use. The
    // view menu lists them in the same order.
    comboBox1 = combo(
        "comboBox1",
        {QStringLiteral("用户视图"), QStringLiteral("前视图"), QStringLiteral("侧视图"), QStringLiteral("顶视图")},
        tab);
    side->addWidget(comboBox1);
    pushButton17 = button("pushButton17", QStringLiteral("重置视角"), tab);
    pushButton17->setShortcut(QKeySequence(Qt::Key_R));
    side->addWidget(pushButton17);
    // Makes a check box with a single-key shortcut and appends it to the column, so the order of
    // calls is the order on screen. The start state is set before connectForm runs and is
    // therefore not sent to the views.
    auto check = [tab, side](const char *name, const QString &text, Qt::Key key, bool on) {
        auto *c = new QCheckBox(text, tab);
        c->setObjectName(QLatin1String(name));
        c->setShortcut(QKeySequence(key));
        c->setChecked(on);
        side->addWidget(c);
        return c;
    };
    checkBox1 = check("checkBox1", QStringLiteral("强制线框"), Qt::Key_W, false);
    checkBox2 = check("checkBox2", QStringLiteral("正交投影"), Qt::Key_O, false);
    checkBox3 = check("checkBox3", QStringLiteral("坐标轴"), Qt::Key_D, true);

    auto *group = new QGroupBox(tab);
    group->setObjectName(QStringLiteral("buttonGroup1"));
    auto *groupLayout = new QVBoxLayout(group);
    // Radio buttons with the same parent exclude each other, so view, edit and construct can be on
    // only one at a time. Giving them the group box as parent is what ties them together.
    auto radio = [group, groupLayout](const char *name, const QString &text, Qt::Key key) {
        auto *r = new QRadioButton(text, group);
        r->setObjectName(QLatin1String(name));
        r->setShortcut(QKeySequence(key));
        groupLayout->addWidget(r);
        return r;
    };
    radioButton1 = radio("radioButton1", QStringLiteral("查看"), Qt::Key_V);
    radioButton2 = radio("radioButton2", QStringLiteral("编辑"), Qt::Key_E);
    // Combo boxes are created where needed but shown where addWidget places them: these two sit
    // under the edit button because they are added before the construct button is made.
    comboBox5 = combo("comboBox5", kSelectionModes, group);
    comboBox3 = combo("comboBox3",
                      {QStringLiteral("平移"), QStringLiteral("旋转"), QStringLiteral("缩放"), QStringLiteral("镜像"),
                       QStringLiteral("对齐"), QStringLiteral("坐标轴调整")},
                      group);
    groupLayout->addWidget(comboBox5);
    groupLayout->addWidget(comboBox3);
    radioButton3 = radio("radioButton3", QStringLiteral("构造"), Qt::Key_C);
    comboBox4 = combo("comboBox4",
                      {QStringLiteral("顶点"), QStringLiteral("三角形连接"), QStringLiteral("四边形连接"),
                       QStringLiteral("扇形连接"), QStringLiteral("正多边形"), QStringLiteral("球体"),
                       QStringLiteral("圆柱"), QStringLiteral("圆环")},
                      group);
    groupLayout->addWidget(comboBox4);
    // They start disabled and become usable when the radio button above them is switched on.
    // connectForm ties the two selection and edit boxes to radioButton2 and the construction box
    // to radioButton3.
    for (QComboBox *c : {comboBox3, comboBox4, comboBox5})
        c->setEnabled(false);
    side->addWidget(group);

    // The order of the pages is relied on elsewhere: the panel entries in buildMenus open the
    // toolkit page as index 0.
    toolBox1 = new QToolBox(tab);
    toolBox1->setObjectName(QStringLiteral("toolBox1"));
    toolBox1->addItem(buildToolkitPage(), QStringLiteral("Toolkit"));
    toolBox1->addItem(buildMaterialPage(), QStringLiteral("Material"));
    toolBox1->addItem(buildMotionPage(), QStringLiteral("Motion"));
    toolBox1->addItem(buildConsolePage(), QStringLiteral("Console"));
    side->addWidget(toolBox1, 1);

    // A splitter nested in a splitter gives a grid of two by two. Creating a widget with a
    // splitter as its parent already inserts it, so no addWidget call is needed.
    auto *rows = new QSplitter(Qt::Vertical, tab);
    auto *top = new QSplitter(Qt::Horizontal, rows);
    auto *bottom = new QSplitter(Qt::Horizontal, rows);
    // Indices 0 and 1 go into the upper row, 2 and 3 into the lower. The object names count from
    // 1, so index 2 becomes cOpenGL3.
    for (int i = 0; i < 4; ++i) {
        auto *v = new COpenGL(i < 2 ? top : bottom);
        v->setObjectName(QStringLiteral("cOpenGL%1").arg(i + 1));
        views[size_t(i)] = v;
    }
    // The single pointers name the same four objects as the array, which the loops use. Replacing
    // a view means changing both.
    cOpenGL1 = views[0];
    cOpenGL2 = views[1];
    cOpenGL3 = views[2];
    cOpenGL4 = views[3];
    layout->addWidget(rows, 1);
    return tab;
}

// Fills a grid from top to bottom, with row as the running position of the next free line. Adding
// a block means raising row by the number of lines it takes, or the blocks below would overlap it.
QWidget *Form1::buildToolkitPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    int row = 0;
    // Entry i of this table belongs to entry i of the handlers below. A tool inserted in one must
    // be inserted at the same place in the other, or buttons would call the wrong slot.
    const struct {
        const char *name;
        const char *text;
    } tools[8] = {{"structVertex", "顶点"},         {"structTriangle", "三角形\r\n连接"},
                  {"structQuad", "四边形\r\n连接"}, {"structFan", "扇形\r\n连接"},
                  {"structPolygon_", "正多边形"},   {"structSphere", "球体"},
                  {"structCylinder", "圆柱"},       {"structRing", "圆环"}};
    void (Form1::*const handlers[8])() = {&Form1::structVertex_clicked,   &Form1::structTriangle_clicked,
                                          &Form1::structQuad_clicked,     &Form1::structFan_clicked,
                                          &Form1::structPolygon__clicked, &Form1::structSphere_clicked,
                                          &Form1::structCylinder_clicked, &Form1::structRing_clicked};
    // Four buttons to a line: number 5, the sphere, lands in the second line, second column.
    for (int i = 0; i < 8; ++i) {
        QPushButton *b = button(tools[i].name, QString::fromUtf8(tools[i].text), page);
        grid->addWidget(b, row + i / 4, i % 4);
        connect(b, &QPushButton::clicked, this, handlers[i]);
    }
    row += 2;
    // The lower limit of 3 is the fewest sides that enclose an area. connectForm passes these four
    // numbers to setPolygon, setObjectX, setObjectY and setObjectZ in that order.
    spinBox1 = spin("spinBox1", 3, 90, 3, page);
    spinBox2 = spin("spinBox2", 3, 30, 3, page);
    spinBox3 = spin("spinBox3", 3, 30, 3, page);
    spinBox4 = spin("spinBox4", 1, 20, 1, page);
    const std::pair<QString, QSpinBox *> params[4] = {{QStringLiteral("边数："), spinBox1},
                                                      {QStringLiteral("经度数："), spinBox2},
                                                      {QStringLiteral("纬度数："), spinBox3},
                                                      {QStringLiteral("厚度、粗细："), spinBox4}};
    // Two label and field pairs share a line. For i = 3 the label goes to the second line, column
    // 2, and its field to column 3.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(params[i].first, page), row + i / 2, (i % 2) * 2);
        grid->addWidget(params[i].second, row + i / 2, (i % 2) * 2 + 1);
    }
    row += 2;
    // Addresses of the member pointers, so that the loop can store the fields it makes into
    // adjustX, adjustY and adjustZ.
    QLineEdit **edits[3] = {&adjustX, &adjustY, &adjustZ};
    const char *editNames[3] = {"adjustX", "adjustY", "adjustZ"};
    const QString editLabels[3] = {QStringLiteral("&X轴："), QStringLiteral("&Y轴："), QStringLiteral("&Z轴：")};
    // X takes columns 0 and 1 and Y columns 2 and 3 of one line; row is then raised, so Z starts
    // the next line at column 0 again.
    for (int i = 0; i < 3; ++i) {
        auto *e = new QLineEdit(QStringLiteral("0"), page);
        e->setObjectName(QLatin1String(editNames[i]));
        auto *label = new QLabel(editLabels[i], page);
        // The ampersand in the label marks a letter key, and the buddy tells Qt which field should
        // get the focus when it is pressed.
        label->setBuddy(e);
        grid->addWidget(label, row, i * 2 % 4 + (i == 2 ? 0 : 0));
        grid->addWidget(e, row, i * 2 % 4 + 1);
        if (i == 1)
            ++row;
        *edits[i] = e;
    }
    // Y's step inside the loop only moved on to the line that Z fills, so one more is needed to
    // get past it.
    ++row;
    const char *adjustNames[3] = {"adjustMove", "adjustRotate", "adjustZoom"};
    const QString adjustTexts[3] = {QStringLiteral("平移"), QStringLiteral("旋转"), QStringLiteral("缩放")};
    // Matched by index with the names and texts above, in the order move, rotate and scale.
    void (Form1::*const adjusters[3])() = {&Form1::adjustMove_clicked, &Form1::adjustRotate_clicked,
                                           &Form1::adjustZoom_clicked};
    for (int i = 0; i < 3; ++i) {
        QPushButton *b = button(adjustNames[i], adjustTexts[i], page);
        grid->addWidget(b, row, i);
        connect(b, &QPushButton::clicked, this, adjusters[i]);
    }
    ++row;
    groupList = combo("groupList", {}, page);
    grid->addWidget(groupList, row, 0, 1, 4);
    ++row;
    QPushButton *groupNew = button("groupNew", QStringLiteral("新建"), page);
    // The same key is used on the material and motion pages too. Only the current page of the tool
    // box is visible, and Qt gives a shortcut to a visible widget only, so G acts on the page in
    // front. The same holds for T here and on the material page.
    groupNew->setShortcut(QKeySequence(Qt::Key_G));
    QPushButton *groupDelete = button("groupDelete", QStringLiteral("删除"), page);
    QPushButton *smooth = button("smoothSurface", QStringLiteral("平滑"), page);
    smooth->setShortcut(QKeySequence(Qt::Key_S));
    grid->addWidget(groupNew, row, 0);
    grid->addWidget(groupDelete, row, 1);
    grid->addWidget(smooth, row, 2);
    ++row;
    // Kept in a member, unlike its neighbours, because connectForm also presses it from the
    // mapping tab.
    generateMap = button("generateMap", QStringLiteral("贴图"), page);
    generateMap->setShortcut(QKeySequence(Qt::Key_M));
    QPushButton *turn = button("turnSurface", QStringLiteral("面反转"), page);
    QPushButton *hide = button("hideSurface", QStringLiteral("面隐藏"), page);
    QPushButton *material = button("editMaterial", QStringLiteral("材质"), page);
    material->setShortcut(QKeySequence(Qt::Key_T));
    QPushButton *paint = button("paintSurface", QStringLiteral("颜色"), page);
    grid->addWidget(generateMap, row, 0);
    grid->addWidget(turn, row, 1);
    grid->addWidget(hide, row, 2);
    grid->addWidget(material, row + 1, 0);
    grid->addWidget(paint, row + 1, 1);

    connect(groupNew, &QPushButton::clicked, this, &Form1::groupNew_clicked);
    connect(groupDelete, &QPushButton::clicked, this, &Form1::groupDelete_clicked);
    connect(smooth, &QPushButton::clicked, this, &Form1::smoothSurface_clicked);
    // The activated signal comes only when the user picks an entry. Code that fills the list or
    // changes its index does not run the slot.
    connect(groupList, &QComboBox::activated, this, &Form1::groupList_activated);
    connect(generateMap, &QPushButton::clicked, this, &Form1::generateMap_clicked);
    connect(turn, &QPushButton::clicked, this, &Form1::turnSurface_clicked);
    connect(hide, &QPushButton::clicked, this, &Form1::hideSurface_clicked);
    connect(material, &QPushButton::clicked, this, &Form1::editMaterial_clicked);
    connect(paint, &QPushButton::clicked, this, &Form1::paintSurface_clicked);
    return page;
}

QWidget *Form1::buildMaterialPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    const QString rows[4] = {QStringLiteral("环境颜色"), QStringLiteral("漫反射颜色"), QStringLiteral("镜面反射颜色"),
                             QStringLiteral("自发光颜色")};
    // Row r of the names, labels and pickers must describe the same colour, and colourSpins is
    // stored by that row as well.
    const char *prefixes[4] = {"ambient", "diffuse", "specular", "emission"};
    const char *channels = "RGBA";
    void (Form1::*const pickers[4])() = {&Form1::ambientPick_clicked, &Form1::diffusePick_clicked,
                                         &Form1::specularPick_clicked, &Form1::emissionPick_clicked};
    for (int r = 0; r < 4; ++r) {
        grid->addWidget(new QLabel(rows[r], page), r * 2, 0, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("(<font color=red>R</font><font color=green>G</font><font "
                                                  "color=blue>B</font><font color=grey>A</font>)："),
                                   page),
                        r * 2, 2, 1, 3);
        for (int c = 0; c < 4; ++c) {
            // Alpha starts at 255, fully opaque. The colour channels start at 51 for ambient and
            // 204 for diffuse, which are 0.2 and 0.8 of the full range, and at 0 for specular and
            // emission.
            const int start = c == 3 ? 255 : (r == 0 ? 51 : (r == 1 ? 204 : 0));
            // Joins prefix and channel into a name such as ambientR. It is held in a variable
            // because constData points into it and must stay valid while spin reads the name.
            const QByteArray name = QByteArray(prefixes[r]) + channels[c];
            QSpinBox *s = spin(name.constData(), 0, 255, start, page);
            colourSpins[size_t(r)][size_t(c)] = s;
            grid->addWidget(s, r * 2 + 1, c);
        }
        QPushButton *pick =
            button((QByteArray(prefixes[r]) + "Pick").constData(), QStringLiteral("选取\r\n颜色"), page);
        grid->addWidget(pick, r * 2 + 1, 4);
        connect(pick, &QPushButton::clicked, this, pickers[r]);
    }
    grid->addWidget(new QLabel(QStringLiteral("高光度："), page), 8, 0);
    // OpenGL accepts a shininess from 0 to 128 and rejects values outside that range.
    shininess = spin("shininess", 0, 128, 0, page);
    grid->addWidget(shininess, 8, 1);
    materialList = combo("materialList", {}, page);
    grid->addWidget(materialList, 9, 0, 1, 5);
    QPushButton *newButton = button("materialNew", QStringLiteral("新建"), page);
    newButton->setShortcut(QKeySequence(Qt::Key_G));
    QPushButton *deleteButton = button("materialDelete", QStringLiteral("删除"), page);
    deleteButton->setShortcut(QKeySequence(Qt::Key_U));
    QPushButton *bind = button("bindMaterial", QStringLiteral("材质"), page);
    bind->setShortcut(QKeySequence(Qt::Key_T));
    grid->addWidget(newButton, 10, 0);
    grid->addWidget(deleteButton, 10, 1);
    grid->addWidget(bind, 10, 2);
    connect(newButton, &QPushButton::clicked, this, &Form1::materialNew_clicked);
    connect(deleteButton, &QPushButton::clicked, this, &Form1::materialDelete_clicked);
    connect(bind, &QPushButton::clicked, this, &Form1::bindMaterial_clicked);
    connect(materialList, &QComboBox::activated, this, &Form1::materialList_activated);
    return page;
}

// The lists and the slider start empty, since a new window has no motion to show. The connections
// are made after the start values are set, so building the page triggers no slot.
QWidget *Form1::buildMotionPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    motionList = combo("motionList", {}, page);
    grid->addWidget(motionList, 0, 0, 1, 3);
    QPushButton *newButton = button("motionNew", QStringLiteral("新建"), page);
    newButton->setShortcut(QKeySequence(Qt::Key_G));
    QPushButton *deleteButton = button("motionDelete", QStringLiteral("删除"), page);
    deleteButton->setShortcut(QKeySequence(Qt::Key_U));
    grid->addWidget(newButton, 1, 0);
    grid->addWidget(deleteButton, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("长度："), page), 2, 0);
    // Changing the number does nothing by itself in this page; the button beside it is what passes
    // it on to motionLength_clicked.
    spinBox5 = spin("spinBox5", 1, 100, 1, page);
    grid->addWidget(spinBox5, 2, 1);
    QPushButton *length = button("motionLength", QStringLiteral("设置"), page);
    grid->addWidget(length, 2, 2);
    slider1 = new QSlider(Qt::Horizontal, page);
    slider1->setObjectName(QStringLiteral("slider1"));
    // A range of 0 to 0 leaves the handle nowhere to go until a longer range is set.
    slider1->setRange(0, 0);
    grid->addWidget(slider1, 3, 0, 1, 3);
    QPushButton *frame = button("newFrame", QStringLiteral("追加、修改当前帧"), page);
    QPushButton *remove = button("removeFrame", QStringLiteral("删除尾帧"), page);
    checkBox5 = new QCheckBox(QStringLiteral("下一帧"), page);
    checkBox5->setObjectName(QStringLiteral("checkBox5"));
    checkBox5->setChecked(true);
    grid->addWidget(frame, 4, 0, 1, 2);
    grid->addWidget(checkBox5, 4, 2);
    grid->addWidget(remove, 5, 0, 1, 2);
    connect(newButton, &QPushButton::clicked, this, &Form1::motionNew_clicked);
    connect(deleteButton, &QPushButton::clicked, this, &Form1::motionDelete_clicked);
    connect(length, &QPushButton::clicked, this, &Form1::motionLength_clicked);
    connect(motionList, &QComboBox::activated, this, &Form1::motionList_activated);
    // Unlike the activated signal of the lists, valueChanged also fires when code moves the slider
    // or when a new range forces its value to change. The slot has to expect calls that do not
    // come from the user.
    connect(slider1, &QSlider::valueChanged, this, &Form1::slider1_valueChanged);
    connect(frame, &QPushButton::clicked, this, &Form1::newFrame_clicked);
    connect(remove, &QPushButton::clicked, this, &Form1::removeFrame_clicked);
    return page;
}

// The upper field is read-only output; commands are typed in the line below and reach the slot
// when Return is pressed. The output takes the spare height.
QWidget *Form1::buildConsolePage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    term = new QTextEdit(page);
    term->setObjectName(QStringLiteral("term"));
    term->setReadOnly(true);
    lineEdit2 = new QLineEdit(page);
    lineEdit2->setObjectName(QStringLiteral("lineEdit2"));
    layout->addWidget(term, 1);
    layout->addWidget(lineEdit2);
    connect(lineEdit2, &QLineEdit::returnPressed, this, &Form1::lineEdit2_returnPressed);
    return page;
}

// Mirrors the mode controls of the model tab for the single mapping view. It has its own widgets,
// so switching modes here leaves the radio buttons of the other tab alone.
QWidget *Form1::buildMappingTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tab_2"));
    auto *layout = new QHBoxLayout(tab);
    auto *side = new QVBoxLayout;
    layout->addLayout(side);
    checkBox4 = new QCheckBox(QStringLiteral("坐标轴"), tab);
    checkBox4->setObjectName(QStringLiteral("checkBox4"));
    // D, V and E also serve the model tab. Only one tab is visible at a time, so the key reaches
    // the control that can be seen.
    checkBox4->setShortcut(QKeySequence(Qt::Key_D));
    checkBox4->setChecked(true);
    side->addWidget(checkBox4);
    auto *group = new QGroupBox(tab);
    group->setObjectName(QStringLiteral("buttonGroup1_2"));
    auto *groupLayout = new QVBoxLayout(group);
    radioButton4 = new QRadioButton(QStringLiteral("查看"), group);
    radioButton4->setObjectName(QStringLiteral("radioButton4"));
    radioButton4->setShortcut(QKeySequence(Qt::Key_V));
    // Checked before connectForm runs, so this start state calls no slot on the mapper.
    radioButton4->setChecked(true);
    radioButton5 = new QRadioButton(QStringLiteral("编辑"), group);
    radioButton5->setObjectName(QStringLiteral("radioButton5"));
    radioButton5->setShortcut(QKeySequence(Qt::Key_E));
    comboBox6 = combo("comboBox6", kSelectionModes, group);
    comboBox7 = combo("comboBox7",
                      {QStringLiteral("平移"), QStringLiteral("旋转"), QStringLiteral("缩放"), QStringLiteral("镜像"),
                       QStringLiteral("对齐")},
                      group);
    // Both wait for radioButton5, as connectForm sets up, so they cannot be used in view mode.
    comboBox6->setEnabled(false);
    comboBox7->setEnabled(false);
    // The element type is spelled out because the pointers are of different widget classes and a
    // bare list could not settle on one type.
    for (QWidget *w : std::initializer_list<QWidget *>{radioButton4, radioButton5, comboBox6, comboBox7})
        groupLayout->addWidget(w);
    side->addWidget(group);
    comboBox8 = combo("comboBox8", {}, tab);
    side->addWidget(comboBox8);
    pushButton18 = button("pushButton18", QStringLiteral("导出贴图框架"), tab);
    pushButton19 = button("pushButton19", QStringLiteral("贴图"), tab);
    side->addWidget(pushButton18);
    side->addWidget(pushButton19);
    side->addStretch(1);
    // The stretch of 1 gives the mapper the spare width, while the controls keep to what they
    // need.
    cMapper = new CMapper(tab);
    cMapper->setObjectName(QStringLiteral("cMapper"));
    layout->addWidget(cMapper, 1);
    return tab;
}

// Creates the actions and stores those that other code needs: buildToolBar puts several of them on
// the bar, so this has to run first. Most entries are connected here, right after they are made.
void Form1::buildMenus()
{
    // Without a key argument the sequence is empty and the action has no shortcut. The menu owns
    // the action, so the returned pointer is only a reference to it.
    auto action = [this](QMenu *menu, const char *name, const QString &text, const QKeySequence &keys = {}) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(keys);
        return a;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    fileNewAction = action(file, "fileNewAction", QStringLiteral("新模型(&N)"), QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(fileNewAction, &QAction::triggered, this, &Form1::fileNewAction_activated);
    fileOpenAction = action(file, "fileOpenAction", QStringLiteral("打开(&O)"), QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(fileOpenAction, &QAction::triggered, this, &Form1::fileOpenAction_activated);
    fileImportAction_ =
        action(file, "fileImportAction_", QStringLiteral("引入(&I)"), QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(fileImportAction_, &QAction::triggered, this, &Form1::fileImportAction__activated);
    fileSaveAction = action(file, "fileSaveAction", QStringLiteral("保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(fileSaveAction, &QAction::triggered, this, &Form1::fileSaveAction_activated);
    fileExportAction =
        action(file, "fileExportAction", QStringLiteral("导出成OV模型(&P)"), QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(fileExportAction, &QAction::triggered, this, &Form1::fileExportAction_activated);
    fileImportModelAction = action(file, "fileImportModelAction", QStringLiteral("导入其他格式(&M)…"));
    connect(fileImportModelAction, &QAction::triggered, this, &Form1::fileImportModelAction_activated);
    fileExportModelAction = action(file, "fileExportModelAction", QStringLiteral("导出成其他格式(&T)…"));
    connect(fileExportModelAction, &QAction::triggered, this, &Form1::fileExportModelAction_activated);
    file->addSeparator();
    fileExitAction = action(file, "fileExitAction", QStringLiteral("退出(&X)"));
    // Goes through QWidget::close, so leaving by the menu takes the same path, close event
    // included, as closing the window by its frame.
    connect(fileExitAction, &QAction::triggered, this, &QWidget::close);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("编辑(&E)"));
    editCutAction = action(edit, "editCutAction", QStringLiteral("删除(&D)"), QKeySequence(Qt::Key_Delete));
    // Deleting and copying are asked of the first view alone, unlike the display settings, which
    // connectForm hands on to the group of views.
    connect(editCutAction, &QAction::triggered, this, [this] { cOpenGL1->removeAllSelection(); });
    editCopyAction = action(edit, "editCopyAction", QStringLiteral("复制(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(editCopyAction, &QAction::triggered, this, [this] { cOpenGL1->copyAllSelection(); });
    edit->addSeparator();
    QMenu *save = edit->addMenu(QStringLiteral("快速存档(&S)"));
    QMenu *load = edit->addMenu(QStringLiteral("快速读档(&L)"));
    // Counted from 0, while the loop below counts from 1 to match the numbers in the names and
    // menu texts; hence the i - 1.
    void (Form1::*const saves[4])() = {&Form1::editSaveAction1_activated, &Form1::editSaveAction2_activated,
                                       &Form1::editSaveAction3_activated, &Form1::editSaveAction4_activated};
    void (Form1::*const loads[4])() = {&Form1::editLoadAction1_activated, &Form1::editLoadAction2_activated,
                                       &Form1::editLoadAction3_activated, &Form1::editLoadAction4_activated};
    for (int i = 1; i <= 4; ++i) {
        // The function keys follow one another in Qt's numbering, so adding i - 1 walks along
        // them: saves get F5 to F8 and loads F9 to F12. For i = 3 that is F7 and F11. The
        // ampersand before the number makes that digit the menu's access key.
        QAction *s = action(save, QByteArray("editSaveAction" + QByteArray::number(i)).constData(),
                            QStringLiteral("快速存档&%1").arg(i), QKeySequence(Qt::Key_F5 + i - 1));
        QAction *l = action(load, QByteArray("editLoadAction" + QByteArray::number(i)).constData(),
                            QStringLiteral("快速读档&%1").arg(i), QKeySequence(Qt::Key_F9 + i - 1));
        connect(s, &QAction::triggered, this, saves[i - 1]);
        connect(l, &QAction::triggered, this, loads[i - 1]);
        editSaveActions[size_t(i - 1)] = s;
        editLoadActions[size_t(i - 1)] = l;
    }

    QMenu *view = menuBar()->addMenu(QStringLiteral("查看(&V)"));
    QMenu *panels = view->addMenu(QStringLiteral("面板(&P)"));
    // The structure entry and the modifier entry below both lead to the toolkit page, which
    // buildModelTab adds first and which holds the tools of both kinds.
    connect(action(panels, "viewPanelStruct", QStringLiteral("结构(&S)")), &QAction::triggered, this,
            [this] { toolBox1->setCurrentIndex(0); });
    connect(action(panels, "viewPanelStructModifier", QStringLiteral("结构修改器(&M)")), &QAction::triggered, this,
            [this] { toolBox1->setCurrentIndex(0); });
    connect(action(panels, "viewPanelMotion", QStringLiteral("帧动画(&O)"), QKeySequence(Qt::Key_I)),
            &QAction::triggered, this, &Form1::viewPanelMotion_activated);
    connect(action(panels, "viewPanelConsole", QStringLiteral("终端(&C)"), QKeySequence(Qt::Key_N)),
            &QAction::triggered, this, &Form1::viewPanelConsole_activated);
    view->addSeparator();
    const char *names[4] = {"viewUserAction", "viewFrontAction", "viewSideAction", "viewTopAction"};
    const QString texts[4] = {QStringLiteral("用户视图"), QStringLiteral("前视图"), QStringLiteral("侧视图"),
                              QStringLiteral("顶视图")};
    // Addresses of the members, so the loop can fill the four action pointers that the tool bar
    // reads later. Names, texts and handlers have to stay in the same order.
    QAction **viewActions[4] = {&viewUserAction, &viewFrontAction, &viewSideAction, &viewTopAction};
    void (Form1::*const viewHandlers[4])() = {&Form1::viewUserAction_activated, &Form1::viewFrontAction_activated,
                                              &Form1::viewSideAction_activated, &Form1::viewTopAction_activated};
    // Adding i to F1 gives F1 to F4, from the user view to the top view.
    for (int i = 0; i < 4; ++i) {
        *viewActions[i] = action(view, names[i], texts[i], QKeySequence(Qt::Key_F1 + i));
        connect(*viewActions[i], &QAction::triggered, this, viewHandlers[i]);
    }

    menuBar()->addSeparator();
    QMenu *help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    action(help, "helpContentsAction", QStringLiteral("手册(&H)"));
    help->addSeparator();
    action(help, "helpAboutAction", QStringLiteral("关于Qt(&T)"));
    action(help, "hModrelAAction", QStringLiteral("关于Modrel(&A)"));
}

// Shows actions that already exist, so a tool button and its menu entry share one trigger, one
// shortcut and one enabled state.
void Form1::buildToolBar()
{
    toolBar = addToolBar(QStringLiteral("工具栏"));
    toolBar->setObjectName(QStringLiteral("toolBar"));
    // A null action stands for a separator, and the icon beside it is only there to fill the pair.
    const std::pair<QAction *, ToolIcon> tools[] = {
        {fileNewAction, ToolIcon::NewModel},    {fileOpenAction, ToolIcon::Open},
        {fileImportAction_, ToolIcon::Import},  {fileSaveAction, ToolIcon::Save},
        {fileExportAction, ToolIcon::Export},   {nullptr, ToolIcon::NewModel},
        {editCutAction, ToolIcon::Delete},      {editCopyAction, ToolIcon::Copy},
        {nullptr, ToolIcon::NewModel},          {viewUserAction, ToolIcon::UserView},
        {viewFrontAction, ToolIcon::FrontView}, {viewSideAction, ToolIcon::SideView},
        {viewTopAction, ToolIcon::TopView},
    };
    for (const auto &[action, icon] : tools) {
        if (!action) {
            // The null entry must be caught before the icon is set, since the lines below use the
            // pointer.
            toolBar->addSeparator();
            continue;
        }
        // The icon belongs to the action itself, so the menu entry can show it as well.
        action->setIcon(toolIcon(icon));
        toolBar->addAction(action);
    }
}

// Joins the controls to the views in both directions and is called last for that reason. Start
// values set while building were not sent anywhere; only changes from here on are.
void Form1::connectForm()
{
    // The lambda takes the new value by copy and passes a small function for one view to all. The
    // check boxes use toggled, which also fires when code changes the box, so a change reported by
    // one view is handed on too.
    connect(checkBox1, &QCheckBox::toggled, this, [this](bool on) { all([on](COpenGL *v) { v->setWireFrame(on); }); });
    connect(checkBox2, &QCheckBox::toggled, this, [this](bool on) { all([on](COpenGL *v) { v->setOrtho(on); }); });
    connect(checkBox3, &QCheckBox::toggled, this,
            [this](bool on) { all([on](COpenGL *v) { v->setCoordinateShow(on); }); });
    // The combo boxes use activated instead, so setting an index from code to match a view does
    // not send the value out again.
    connect(comboBox1, &QComboBox::activated, this, [this](int i) { all([i](COpenGL *v) { v->setView(i); }); });
    connect(comboBox3, &QComboBox::activated, this, [this](int i) { all([i](COpenGL *v) { v->setEditControl(i); }); });
    connect(comboBox4, &QComboBox::activated, this,
            [this](int i) { all([i](COpenGL *v) { v->setStructControl(i); }); });
    connect(comboBox5, &QComboBox::activated, this,
            [this](int i) { all([i](COpenGL *v) { v->setSelectionMode(i); }); });
    // These fire for a change made by code as well as by the user, so setting a box is enough to
    // update the views.
    connect(spinBox1, &QSpinBox::valueChanged, this, [this](int n) { all([n](COpenGL *v) { v->setPolygon(n); }); });
    connect(spinBox2, &QSpinBox::valueChanged, this, [this](int n) { all([n](COpenGL *v) { v->setObjectX(n); }); });
    connect(spinBox3, &QSpinBox::valueChanged, this, [this](int n) { all([n](COpenGL *v) { v->setObjectY(n); }); });
    connect(spinBox4, &QSpinBox::valueChanged, this, [this](int n) { all([n](COpenGL *v) { v->setObjectZ(n); }); });
    // Only a real click arrives here, including one on the button that is already on, so the mode
    // can be asked for again.
    connect(radioButton1, &QRadioButton::clicked, this, [this] { all([](COpenGL *v) { v->setViewControl(); }); });
    connect(radioButton2, &QRadioButton::clicked, this, &Form1::radioButton2_clicked);
    connect(radioButton3, &QRadioButton::clicked, this, &Form1::radioButton3_clicked);
    // With toggled, the box is disabled again when another radio button takes over, because the
    // one losing its check reports false. A clicked connection would only ever see the new choice.
    connect(radioButton2, &QRadioButton::toggled, comboBox3, &QWidget::setEnabled);
    connect(radioButton2, &QRadioButton::toggled, comboBox5, &QWidget::setEnabled);
    connect(radioButton3, &QRadioButton::toggled, comboBox4, &QWidget::setEnabled);
    connect(radioButton5, &QRadioButton::toggled, comboBox6, &QWidget::setEnabled);
    connect(radioButton5, &QRadioButton::toggled, comboBox7, &QWidget::setEnabled);
    connect(radioButton5, &QRadioButton::clicked, this, &Form1::radioButton5_clicked);
    // The mapper is not one of the four entries in views, so its mode controls are connected to it
    // directly.
    connect(radioButton4, &QRadioButton::clicked, cMapper, &COpenGL::setViewControl);
    connect(comboBox6, &QComboBox::activated, cMapper, &COpenGL::setSelectionMode);
    connect(comboBox7, &QComboBox::activated, cMapper, &COpenGL::setEditControl);
    // The mapper always draws its axes unless this box is cleared.
    connect(checkBox4, &QCheckBox::toggled, this, [this](bool on) {
        // The setting is made between the two calls, while the mapper is active, and it is left
        // inactive afterwards whatever it was before.
        cMapper->activate();
        cMapper->setCoordinateShow(on);
        cMapper->inactivate();
    });
    connect(comboBox8, &QComboBox::activated, this, &Form1::comboBox8_activated);
    connect(pushButton17, &QPushButton::clicked, this, &Form1::pushButton17_clicked);
    connect(pushButton18, &QPushButton::clicked, this, &Form1::pushButton18_clicked);
    // Presses the toolkit's button in place of calling its slot, so both buttons share one path.
    // If generateMap is disabled, the press has no effect.
    connect(pushButton19, &QPushButton::clicked, generateMap, [this] { generateMap->animateClick(); });
    // This closes the circle from a view to a check box and back to the views. It comes to rest
    // because setChecked emits toggled only when the state really changes: once the box shows the
    // reported value, nothing more is sent.
    for (COpenGL *v : views) {
        connect(v, &COpenGL::currentWireFrame, checkBox1, &QCheckBox::setChecked);
        connect(v, &COpenGL::currentOrtho, checkBox2, &QCheckBox::setChecked);
        connect(v, &COpenGL::currentCoordinateShow, checkBox3, &QCheckBox::setChecked);
        // The view that becomes active switches the others off. It must leave itself out, or it
        // would be inactivated by its own signal. The pointer v is captured by copy, as each pass
        // of the loop needs its own.
        connect(v, &COpenGL::activated, this, [this, v] {
            for (COpenGL *other : views)
                if (other != v)
                    other->inactivate();
        });
        connect(v, &COpenGL::currentView, this, &Form1::getCurrentView);
        connect(v, &COpenGL::termOut, this, &Form1::termPrint);
        connect(v, &COpenGL::statusOut, this, &Form1::setTip);
    }
    // Messages from the mapper go to the same two slots as those from the four views, which
    // therefore cannot tell from the text's path which view sent it.
    connect(cMapper, &COpenGL::statusOut, this, &Form1::setTip);
    connect(cMapper, &COpenGL::termOut, this, &Form1::termPrint);
}

// The slots the window does not fill in say so, naming themselves as the meta-object does.
// clang-format off
#define FORM1_MISSING(name, params) \
    void Form1::name params { qWarning("Form1::" #name #params ": Not implemented yet"); }
// The parameter list comes in its own parentheses, so the macro takes it as one argument. This
// first line writes "Form1::termPrint(const QString): Not implemented yet". Only types are given,
// as the bodies use no argument. To give a slot a body of its own, take its line out of this list,
// or it would be defined twice.
FORM1_MISSING(termPrint, (const QString))
FORM1_MISSING(setTip, (const QString))
FORM1_MISSING(getCurrentView, (int))
FORM1_MISSING(reActive, (COpenGL*))
FORM1_MISSING(fIAction_activated, ())
FORM1_MISSING(radioButton1_clicked, ())
FORM1_MISSING(radioButton2_clicked, ())
FORM1_MISSING(radioButton3_clicked, ())
FORM1_MISSING(radioButton5_clicked, ())
FORM1_MISSING(structVertex_clicked, ())
FORM1_MISSING(structTriangle_clicked, ())
FORM1_MISSING(structQuad_clicked, ())
FORM1_MISSING(structFan_clicked, ())
FORM1_MISSING(structPolygon__clicked, ())
FORM1_MISSING(structSphere_clicked, ())
FORM1_MISSING(structCylinder_clicked, ())
FORM1_MISSING(structRing_clicked, ())
FORM1_MISSING(pushButton17_clicked, ())
FORM1_MISSING(viewUserAction_activated, ())
FORM1_MISSING(viewFrontAction_activated, ())
FORM1_MISSING(viewSideAction_activated, ())
FORM1_MISSING(viewTopAction_activated, ())
FORM1_MISSING(viewPanelConsole_activated, ())
FORM1_MISSING(viewPanelMotion_activated, ())
FORM1_MISSING(editMaterial_clicked, ())
FORM1_MISSING(lineEdit2_returnPressed, ())
FORM1_MISSING(fileNewAction_activated, ())
FORM1_MISSING(fileOpenAction_activated, ())
FORM1_MISSING(fileImportAction__activated, ())
FORM1_MISSING(fileSaveAction_activated, ())
FORM1_MISSING(fileExportAction_activated, ())
FORM1_MISSING(fileImportModelAction_activated, ())
FORM1_MISSING(fileExportModelAction_activated, ())
FORM1_MISSING(editSaveAction1_activated, ())
FORM1_MISSING(editSaveAction2_activated, ())
FORM1_MISSING(editSaveAction3_activated, ())
FORM1_MISSING(editSaveAction4_activated, ())
FORM1_MISSING(editLoadAction1_activated, ())
FORM1_MISSING(editLoadAction2_activated, ())
FORM1_MISSING(editLoadAction3_activated, ())
FORM1_MISSING(editLoadAction4_activated, ())
FORM1_MISSING(removeQuickSave, ())
FORM1_MISSING(groupNew_clicked, ())
FORM1_MISSING(smoothSurface_clicked, ())
FORM1_MISSING(groupList_activated, (int))
FORM1_MISSING(groupDelete_clicked, ())
FORM1_MISSING(materialNew_clicked, ())
FORM1_MISSING(materialDelete_clicked, ())
FORM1_MISSING(materialList_activated, (int))
FORM1_MISSING(ambientPick_clicked, ())
FORM1_MISSING(diffusePick_clicked, ())
FORM1_MISSING(specularPick_clicked, ())
FORM1_MISSING(emissionPick_clicked, ())
FORM1_MISSING(bindMaterial_clicked, ())
FORM1_MISSING(paintSurface_clicked, ())
FORM1_MISSING(turnSurface_clicked, ())
FORM1_MISSING(hideSurface_clicked, ())
FORM1_MISSING(adjustMove_clicked, ())
FORM1_MISSING(adjustRotate_clicked, ())
FORM1_MISSING(adjustZoom_clicked, ())
FORM1_MISSING(generateMap_clicked, ())
FORM1_MISSING(comboBox8_activated, (int))
FORM1_MISSING(pushButton18_clicked, ())
FORM1_MISSING(motionNew_clicked, ())
FORM1_MISSING(motionDelete_clicked, ())
FORM1_MISSING(motionList_activated, (int))
FORM1_MISSING(motionLength_clicked, ())
FORM1_MISSING(setFrameCount_clicked, ())
FORM1_MISSING(spinBox5_valueChanged, (int))
FORM1_MISSING(slider1_valueChanged, (int))
FORM1_MISSING(newFrame_clicked, ())
FORM1_MISSING(removeFrame_clicked, ())
FORM1_MISSING(flatSurface_clicked, ())
#undef FORM1_MISSING
// clang-format on
