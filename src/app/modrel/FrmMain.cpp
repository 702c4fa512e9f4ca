#include "app/modrel/FrmMain.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBox>
#include <QVBoxLayout>

namespace {

QPushButton *button(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QComboBox *combo(const char *name, const QStringList &items, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

QSpinBox *spin(const char *name, int low, int high, int value, QWidget *parent)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(low, high);
    s->setValue(value);
    return s;
}

const QStringList kSelectionModes = {QStringLiteral("顶点"), QStringLiteral("表面和组")};

} // namespace

FrmMain::FrmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Modrel - 星舰与炮塔的造型台"));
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

    tabWidget6 = new QTabWidget(this);
    tabWidget6->setObjectName(QStringLiteral("tabWidget6"));
    tabWidget6->addTab(buildModelTab(), QStringLiteral("模型"));
    tabWidget6->addTab(buildMappingTab(), QStringLiteral("贴图"));
    auto *tipPage = new QWidget(tabWidget6);
    tipPage->setObjectName(QStringLiteral("TabPage"));
    tabWidget6->addTab(tipPage, QStringLiteral("在此显示程序的提示信息"));
    setCentralWidget(tabWidget6);
    buildMenus();

    connect(&document, &CMyModel::termOut, this, &FrmMain::termPrint);
    document.coordinate = CMyVector(0, 0, 0);
    addStartingModel();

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
    for (int i = 0; i < 1000; ++i)
        comboBox8->addItem(i < 200 ? QString::asprintf("%d", i) : QString::asprintf("Eft:%d", i - 200));
    cMapper->setModel(&mapperDocument);
    cMapper->setMapperModel(&document);
    cMapper->setView(ViewTop, true);
    cMapper->setOrtho(true);
    cMapper->setWireFrame(true);
    cMapper->inactivate();
    connectViews();
    radioButton1->setChecked(true);
}

FrmMain::~FrmMain() = default;

QString FrmMain::quickSavePath(int slot)
{
    return QStringLiteral("./quicksave/quicksave%1.mdr").arg(slot);
}

void FrmMain::addStartingModel()
{
    document.addVertex(0.5f, 0.5f, 0.5f);
    document.addVertex(1.0f, 0.5f, 0.5f);
    document.addVertex(0.5f, 1.0f, 0.5f);
    document.addVertex(0.5f, 0.5f, 1.0f);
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

QWidget *FrmMain::buildModelTab()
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

    comboBox1 = combo(
        "comboBox1",
        {QStringLiteral("用户视图"), QStringLiteral("前视图"), QStringLiteral("侧视图"), QStringLiteral("顶视图")},
        tab);
    side->addWidget(comboBox1);
    pushButton17 = button("pushButton17", QStringLiteral("重置视角"), tab);
    pushButton17->setShortcut(QKeySequence(Qt::Key_R));
    side->addWidget(pushButton17);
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
    auto radio = [group, groupLayout](const char *name, const QString &text, Qt::Key key) {
        auto *r = new QRadioButton(text, group);
        r->setObjectName(QLatin1String(name));
        r->setShortcut(QKeySequence(key));
        groupLayout->addWidget(r);
        return r;
    };
    radioButton1 = radio("radioButton1", QStringLiteral("查看"), Qt::Key_V);
    radioButton2 = radio("radioButton2", QStringLiteral("编辑"), Qt::Key_E);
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
    for (QComboBox *c : {comboBox3, comboBox4, comboBox5})
        c->setEnabled(false);
    side->addWidget(group);

    toolBox1 = new QToolBox(tab);
    toolBox1->setObjectName(QStringLiteral("toolBox1"));
    toolBox1->addItem(buildToolkitPage(), QStringLiteral("Toolkit"));
    toolBox1->addItem(buildMaterialPage(), QStringLiteral("Material"));
    toolBox1->addItem(buildMotionPage(), QStringLiteral("Motion"));
    toolBox1->addItem(buildConsolePage(), QStringLiteral("Console"));
    side->addWidget(toolBox1, 1);

    auto *rows = new QSplitter(Qt::Vertical, tab);
    auto *top = new QSplitter(Qt::Horizontal, rows);
    auto *bottom = new QSplitter(Qt::Horizontal, rows);
    for (int i = 0; i < 4; ++i) {
        auto *v = new COpenGL(i < 2 ? top : bottom);
        v->setObjectName(QStringLiteral("cOpenGL%1").arg(i + 1));
        views[size_t(i)] = v;
    }
    cOpenGL1 = views[0];
    cOpenGL2 = views[1];
    cOpenGL3 = views[2];
    cOpenGL4 = views[3];
    layout->addWidget(rows, 1);
    return tab;
}

QWidget *FrmMain::buildToolkitPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    int row = 0;
    const struct {
        const char *name;
        const char *text;
    } tools[8] = {{"structVertex", "顶点"},         {"structTriangle", "三角形\r\n连接"},
                  {"structQuad", "四边形\r\n连接"}, {"structFan", "扇形\r\n连接"},
                  {"structPolygon_", "正多边形"},   {"structSphere", "球体"},
                  {"structCylinder", "圆柱"},       {"structRing", "圆环"}};
    for (int i = 0; i < 8; ++i) {
        QPushButton *b = button(tools[i].name, QString::fromUtf8(tools[i].text), page);
        grid->addWidget(b, row + i / 4, i % 4);
        connect(b, &QPushButton::clicked, this, [this, i] { structTool(i); });
    }
    row += 2;
    spinBox1 = spin("spinBox1", 3, 90, 3, page);
    spinBox2 = spin("spinBox2", 3, 30, 3, page);
    spinBox3 = spin("spinBox3", 3, 30, 3, page);
    spinBox4 = spin("spinBox4", 1, 20, 1, page);
    const std::pair<QString, QSpinBox *> params[4] = {{QStringLiteral("边数："), spinBox1},
                                                      {QStringLiteral("经度数："), spinBox2},
                                                      {QStringLiteral("纬度数："), spinBox3},
                                                      {QStringLiteral("厚度、粗细："), spinBox4}};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(params[i].first, page), row + i / 2, (i % 2) * 2);
        grid->addWidget(params[i].second, row + i / 2, (i % 2) * 2 + 1);
    }
    row += 2;
    QLineEdit **edits[3] = {&adjustX, &adjustY, &adjustZ};
    const char *editNames[3] = {"adjustX", "adjustY", "adjustZ"};
    const QString editLabels[3] = {QStringLiteral("&X轴："), QStringLiteral("&Y轴："), QStringLiteral("&Z轴：")};
    for (int i = 0; i < 3; ++i) {
        auto *e = new QLineEdit(QStringLiteral("0"), page);
        e->setObjectName(QLatin1String(editNames[i]));
        auto *label = new QLabel(editLabels[i], page);
        label->setBuddy(e);
        grid->addWidget(label, row, i * 2 % 4 + (i == 2 ? 0 : 0));
        grid->addWidget(e, row, i * 2 % 4 + 1);
        if (i == 1)
            ++row;
        *edits[i] = e;
    }
    ++row;
    const char *adjustNames[3] = {"adjustMove", "adjustRotate", "adjustZoom"};
    const QString adjustTexts[3] = {QStringLiteral("平移"), QStringLiteral("旋转"), QStringLiteral("缩放")};
    for (int i = 0; i < 3; ++i) {
        QPushButton *b = button(adjustNames[i], adjustTexts[i], page);
        grid->addWidget(b, row, i);
        connect(b, &QPushButton::clicked, this, [this, i] { adjust(i); });
    }
    ++row;
    groupList = combo("groupList", {}, page);
    grid->addWidget(groupList, row, 0, 1, 4);
    ++row;
    QPushButton *groupNew = button("groupNew", QStringLiteral("新建"), page);
    groupNew->setShortcut(QKeySequence(Qt::Key_G));
    QPushButton *groupDelete = button("groupDelete", QStringLiteral("删除"), page);
    QPushButton *smooth = button("smoothSurface", QStringLiteral("平滑"), page);
    smooth->setShortcut(QKeySequence(Qt::Key_S));
    grid->addWidget(groupNew, row, 0);
    grid->addWidget(groupDelete, row, 1);
    grid->addWidget(smooth, row, 2);
    ++row;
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

    connect(groupNew, &QPushButton::clicked, this, &FrmMain::groupNew_clicked);
    connect(groupDelete, &QPushButton::clicked, this, &FrmMain::groupDelete_clicked);
    connect(smooth, &QPushButton::clicked, this, &FrmMain::smoothSurface_clicked);
    connect(groupList, &QComboBox::activated, this, &FrmMain::groupList_activated);
    connect(generateMap, &QPushButton::clicked, this, &FrmMain::generateMap_clicked);
    connect(turn, &QPushButton::clicked, this, [this] { cOpenGL1->turnSurface(); });
    connect(hide, &QPushButton::clicked, this, [this] { cOpenGL1->hideSurface(); });
    connect(material, &QPushButton::clicked, this, &FrmMain::editMaterial_clicked);
    connect(paint, &QPushButton::clicked, this, &FrmMain::paintSurface_clicked);
    return page;
}

QWidget *FrmMain::buildMaterialPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    const QString rows[4] = {QStringLiteral("环境颜色"), QStringLiteral("漫反射颜色"), QStringLiteral("镜面反射颜色"),
                             QStringLiteral("自发光颜色")};
    const char *prefixes[4] = {"ambient", "diffuse", "specular", "emission"};
    const char *channels = "RGBA";
    for (int r = 0; r < 4; ++r) {
        grid->addWidget(new QLabel(rows[r], page), r * 2, 0, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("(<font color=red>R</font><font color=green>G</font><font "
                                                  "color=blue>B</font><font color=grey>A</font>)："),
                                   page),
                        r * 2, 2, 1, 3);
        for (int c = 0; c < 4; ++c) {
            const int start = c == 3 ? 255 : (r == 0 ? 51 : (r == 1 ? 204 : 0));
            const QByteArray name = QByteArray(prefixes[r]) + channels[c];
            QSpinBox *s = spin(name.constData(), 0, 255, start, page);
            colourSpins[size_t(r)][size_t(c)] = s;
            grid->addWidget(s, r * 2 + 1, c);
        }
        QPushButton *pick =
            button((QByteArray(prefixes[r]) + "Pick").constData(), QStringLiteral("选取\r\n颜色"), page);
        grid->addWidget(pick, r * 2 + 1, 4);
        connect(pick, &QPushButton::clicked, this, [this, r] { pickColour(r); });
    }
    grid->addWidget(new QLabel(QStringLiteral("高光度："), page), 8, 0);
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
    connect(newButton, &QPushButton::clicked, this, &FrmMain::materialNew_clicked);
    connect(deleteButton, &QPushButton::clicked, this, &FrmMain::materialDelete_clicked);
    connect(bind, &QPushButton::clicked, this, &FrmMain::bindMaterial_clicked);
    connect(materialList, &QComboBox::activated, this, &FrmMain::materialList_activated);
    return page;
}

QWidget *FrmMain::buildMotionPage()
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
    spinBox5 = spin("spinBox5", 1, 100, 1, page);
    grid->addWidget(spinBox5, 2, 1);
    QPushButton *length = button("motionLength", QStringLiteral("设置"), page);
    grid->addWidget(length, 2, 2);
    slider1 = new QSlider(Qt::Horizontal, page);
    slider1->setObjectName(QStringLiteral("slider1"));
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
    connect(newButton, &QPushButton::clicked, this, &FrmMain::motionNew_clicked);
    connect(deleteButton, &QPushButton::clicked, this, &FrmMain::motionDelete_clicked);
    connect(length, &QPushButton::clicked, this, &FrmMain::motionLength_clicked);
    connect(motionList, &QComboBox::activated, this, &FrmMain::motionList_activated);
    connect(slider1, &QSlider::valueChanged, this, &FrmMain::slider1_valueChanged);
    connect(frame, &QPushButton::clicked, this, &FrmMain::newFrame_clicked);
    connect(remove, &QPushButton::clicked, this, &FrmMain::removeFrame_clicked);
    return page;
}

QWidget *FrmMain::buildConsolePage()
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
    connect(lineEdit2, &QLineEdit::returnPressed, this, &FrmMain::lineEdit2_returnPressed);
    return page;
}

QWidget *FrmMain::buildMappingTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tab_2"));
    auto *layout = new QHBoxLayout(tab);
    auto *side = new QVBoxLayout;
    layout->addLayout(side);
    checkBox4 = new QCheckBox(QStringLiteral("坐标轴"), tab);
    checkBox4->setObjectName(QStringLiteral("checkBox4"));
    checkBox4->setShortcut(QKeySequence(Qt::Key_D));
    checkBox4->setChecked(true);
    side->addWidget(checkBox4);
    auto *group = new QGroupBox(tab);
    group->setObjectName(QStringLiteral("buttonGroup1_2"));
    auto *groupLayout = new QVBoxLayout(group);
    radioButton4 = new QRadioButton(QStringLiteral("查看"), group);
    radioButton4->setObjectName(QStringLiteral("radioButton4"));
    radioButton4->setShortcut(QKeySequence(Qt::Key_V));
    radioButton4->setChecked(true);
    radioButton5 = new QRadioButton(QStringLiteral("编辑"), group);
    radioButton5->setObjectName(QStringLiteral("radioButton5"));
    radioButton5->setShortcut(QKeySequence(Qt::Key_E));
    comboBox6 = combo("comboBox6", kSelectionModes, group);
    comboBox7 = combo("comboBox7",
                      {QStringLiteral("平移"), QStringLiteral("旋转"), QStringLiteral("缩放"), QStringLiteral("镜像"),
                       QStringLiteral("对齐")},
                      group);
    comboBox6->setEnabled(false);
    comboBox7->setEnabled(false);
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
    cMapper = new CMapper(tab);
    cMapper->setObjectName(QStringLiteral("cMapper"));
    layout->addWidget(cMapper, 1);
    return tab;
}

void FrmMain::buildMenus()
{
    auto action = [this](QMenu *menu, const char *name, const QString &text, const QKeySequence &keys = {}) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(keys);
        return a;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    connect(action(file, "fileNewAction", QStringLiteral("新模型(&N)"), QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, &FrmMain::fileNewAction_activated);
    connect(action(file, "fileOpenAction", QStringLiteral("打开(&O)"), QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &FrmMain::fileOpenAction_activated);
    connect(action(file, "fileImportAction_", QStringLiteral("引入(&I)"), QKeySequence(Qt::CTRL | Qt::Key_I)),
            &QAction::triggered, this, &FrmMain::fileImportAction__activated);
    connect(action(file, "fileSaveAction", QStringLiteral("保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, &FrmMain::fileSaveAction_activated);
    connect(action(file, "fileExportAction", QStringLiteral("导出成OV模型(&P)"), QKeySequence(Qt::CTRL | Qt::Key_X)),
            &QAction::triggered, this, &FrmMain::fileExportAction_activated);
    connect(action(file, "fileImportModelAction", QStringLiteral("导入其他格式(&M)…")), &QAction::triggered, this,
            &FrmMain::fileImportModelAction_activated);
    connect(action(file, "fileExportModelAction", QStringLiteral("导出成其他格式(&T)…")), &QAction::triggered, this,
            &FrmMain::fileExportModelAction_activated);
    file->addSeparator();
    connect(action(file, "fileExitAction", QStringLiteral("退出(&X)")), &QAction::triggered, this, &QWidget::close);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("编辑(&E)"));
    connect(action(edit, "editCutAction", QStringLiteral("删除(&D)"), QKeySequence(Qt::Key_Delete)),
            &QAction::triggered, this, [this] { cOpenGL1->removeAllSelection(); });
    connect(action(edit, "editCopyAction", QStringLiteral("复制(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C)),
            &QAction::triggered, this, [this] { cOpenGL1->copyAllSelection(); });
    edit->addSeparator();
    QMenu *save = edit->addMenu(QStringLiteral("快速存档(&S)"));
    QMenu *load = edit->addMenu(QStringLiteral("快速读档(&L)"));
    for (int i = 1; i <= 4; ++i) {
        connect(action(save, QByteArray("editSaveAction" + QByteArray::number(i)).constData(),
                       QStringLiteral("快速存档&%1").arg(i), QKeySequence(Qt::Key_F5 + i - 1)),
                &QAction::triggered, this, [this, i] { quickSave(i); });
        connect(action(load, QByteArray("editLoadAction" + QByteArray::number(i)).constData(),
                       QStringLiteral("快速读档&%1").arg(i), QKeySequence(Qt::Key_F9 + i - 1)),
                &QAction::triggered, this, [this, i] { quickLoad(i); });
    }

    QMenu *view = menuBar()->addMenu(QStringLiteral("查看(&V)"));
    QMenu *panels = view->addMenu(QStringLiteral("面板(&P)"));
    connect(action(panels, "viewPanelStruct", QStringLiteral("结构(&S)")), &QAction::triggered, this,
            [this] { toolBox1->setCurrentIndex(0); });
    connect(action(panels, "viewPanelStructModifier", QStringLiteral("结构修改器(&M)")), &QAction::triggered, this,
            [this] { toolBox1->setCurrentIndex(0); });
    connect(action(panels, "viewPanelMotion", QStringLiteral("帧动画(&O)"), QKeySequence(Qt::Key_I)),
            &QAction::triggered, this, &FrmMain::viewPanelMotion_activated);
    connect(action(panels, "viewPanelConsole", QStringLiteral("终端(&C)"), QKeySequence(Qt::Key_N)),
            &QAction::triggered, this, &FrmMain::viewPanelConsole_activated);
    view->addSeparator();
    const char *names[4] = {"viewUserAction", "viewFrontAction", "viewSideAction", "viewTopAction"};
    const QString texts[4] = {QStringLiteral("用户视图"), QStringLiteral("前视图"), QStringLiteral("侧视图"),
                              QStringLiteral("顶视图")};
    for (int i = 0; i < 4; ++i)
        connect(action(view, names[i], texts[i], QKeySequence(Qt::Key_F1 + i)), &QAction::triggered, this,
                [this, i] { all([i](COpenGL *v) { v->setView(i, true); }); });

    menuBar()->addSeparator();
    QMenu *help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    action(help, "helpContentsAction", QStringLiteral("手册(&H)"));
    help->addSeparator();
    action(help, "helpAboutAction", QStringLiteral("关于Qt(&T)"));
    action(help, "hModrelAAction", QStringLiteral("关于Modrel(&A)"));
}

void FrmMain::connectViews()
{
    connect(checkBox1, &QCheckBox::toggled, this, [this](bool on) { all([on](COpenGL *v) { v->setWireFrame(on); }); });
    connect(checkBox2, &QCheckBox::toggled, this, [this](bool on) { all([on](COpenGL *v) { v->setOrtho(on); }); });
    connect(checkBox3, &QCheckBox::toggled, this,
            [this](bool on) { all([on](COpenGL *v) { v->setCoordinateShow(on); }); });
    connect(comboBox1, &QComboBox::activated, this, [this](int i) { all([i](COpenGL *v) { v->setView(i); }); });
    connect(comboBox3, &QComboBox::activated, this, [this](int i) { all([i](COpenGL *v) { v->setEditControl(i); }); });
    connect(comboBox4, &QComboBox::activated, this,
            [this](int i) { all([i](COpenGL *v) { v->setStructControl(i); }); });
    connect(comboBox5, &QComboBox::activated, this,
            [this](int i) { all([i](COpenGL *v) { v->setSelectionMode(i); }); });
    connect(spinBox1, &QSpinBox::valueChanged, this, [this](int n) { all([n](COpenGL *v) { v->setPolygon(n); }); });
    connect(spinBox2, &QSpinBox::valueChanged, this, [this](int n) { all([n](COpenGL *v) { v->setObjectX(n); }); });
    connect(spinBox3, &QSpinBox::valueChanged, this, [this](int n) { all([n](COpenGL *v) { v->setObjectY(n); }); });
    connect(spinBox4, &QSpinBox::valueChanged, this, [this](int n) { all([n](COpenGL *v) { v->setObjectZ(n); }); });
    connect(radioButton1, &QRadioButton::clicked, this, [this] { all([](COpenGL *v) { v->setViewControl(); }); });
    connect(radioButton2, &QRadioButton::clicked, this, &FrmMain::radioButton2_clicked);
    connect(radioButton3, &QRadioButton::clicked, this, &FrmMain::radioButton3_clicked);
    connect(radioButton2, &QRadioButton::toggled, comboBox3, &QWidget::setEnabled);
    connect(radioButton2, &QRadioButton::toggled, comboBox5, &QWidget::setEnabled);
    connect(radioButton3, &QRadioButton::toggled, comboBox4, &QWidget::setEnabled);
    connect(radioButton5, &QRadioButton::toggled, comboBox6, &QWidget::setEnabled);
    connect(radioButton5, &QRadioButton::toggled, comboBox7, &QWidget::setEnabled);
    connect(radioButton5, &QRadioButton::clicked, this, &FrmMain::radioButton5_clicked);
    connect(radioButton4, &QRadioButton::clicked, cMapper, &COpenGL::setViewControl);
    connect(comboBox6, &QComboBox::activated, cMapper, &COpenGL::setSelectionMode);
    connect(comboBox7, &QComboBox::activated, cMapper, &COpenGL::setEditControl);
    // The mapper always draws its axes unless this box is cleared.
    connect(checkBox4, &QCheckBox::toggled, this, [this](bool on) {
        cMapper->activate();
        cMapper->setCoordinateShow(on);
        cMapper->inactivate();
    });
    connect(comboBox8, &QComboBox::activated, this, &FrmMain::comboBox8_activated);
    connect(pushButton17, &QPushButton::clicked, this, &FrmMain::pushButton17_clicked);
    connect(pushButton18, &QPushButton::clicked, this, &FrmMain::pushButton18_clicked);
    connect(pushButton19, &QPushButton::clicked, generateMap, [this] { generateMap->animateClick(); });
    for (COpenGL *v : views) {
        connect(v, &COpenGL::currentWireFrame, checkBox1, &QCheckBox::setChecked);
        connect(v, &COpenGL::currentOrtho, checkBox2, &QCheckBox::setChecked);
        connect(v, &COpenGL::currentCoordinateShow, checkBox3, &QCheckBox::setChecked);
        connect(v, &COpenGL::activated, this, [this, v] {
            for (COpenGL *other : views)
                if (other != v)
                    other->inactivate();
        });
        connect(v, &COpenGL::currentView, this, &FrmMain::getCurrentView);
        connect(v, &COpenGL::termOut, this, &FrmMain::termPrint);
        connect(v, &COpenGL::statusOut, this, &FrmMain::setTip);
    }
    connect(cMapper, &COpenGL::statusOut, this, &FrmMain::setTip);
    connect(cMapper, &COpenGL::termOut, this, &FrmMain::termPrint);
}

void FrmMain::termPrint(const QString text)
{
    term->append(text);
}
void FrmMain::setTip(const QString text)
{
    tabWidget6->setTabText(2, text);
}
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

void FrmMain::structTool(int kind)
{
    radioButton3->setChecked(true);
    comboBox4->setCurrentIndex(kind);
    radioButton3_clicked();
}

void FrmMain::pushButton17_clicked()
{
    const int view = comboBox1->currentIndex();
    all([view](COpenGL *v) { v->setView(view, true); });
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

void FrmMain::fileNewAction_activated()
{
    cOpenGL1->emptyScene();
    groupList->clear();
    materialList->clear();
    motionList->clear();
    removeQuickSave();
}

bool FrmMain::load(const QString &name, bool reset)
{
    if (name.isEmpty() || !cOpenGL1->loadModel(name, reset))
        return false;
    refillLists();
    return true;
}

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
    if (load(askOpenName(QStringLiteral("打开模型"), QStringLiteral("Modrel model (*.mdr)")), true))
        removeQuickSave();
}

void FrmMain::fileImportAction__activated()
{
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

void FrmMain::removeQuickSave()
{
    for (int i = 1; i <= 4; ++i)
        QFile::remove(quickSavePath(i));
}

void FrmMain::groupNew_clicked()
{
    QString name = askText(QStringLiteral("编组"), QStringLiteral("输入组名(以$开头会被作为平滑编组)"));
    if (name.isEmpty())
        name = QString::asprintf("G%d", groupList->count());
    groupList->addItem(name);
    cOpenGL1->newGroup(name);
}

void FrmMain::smoothSurface_clicked()
{
    QString name = QStringLiteral("$")
                   + askText(QStringLiteral("平滑组"), QStringLiteral("平滑组名会自动加$开头，此处只用输入名字"));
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
    const CMyRgba colours[4] = {m->ambient, m->diffuse, m->specular, m->emission};
    for (size_t r = 0; r < 4; ++r) {
        const float parts[4] = {colours[r].red, colours[r].green, colours[r].blue, colours[r].alpha};
        for (size_t c = 0; c < 4; ++c)
            colourSpins[r][c]->setValue(int(parts[c] * 255.0f));
    }
    shininess->setValue(int(m->shininess));
}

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

void FrmMain::bindMaterial_clicked()
{
    if (materialList->count() == 0) {
        tell(QStringLiteral("材质"), QStringLiteral("没有选中材质！"));
        return;
    }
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
        cOpenGL1->rotateAllSelection(AxisX, x);
        cOpenGL1->rotateAllSelection(AxisY, y);
        cOpenGL1->rotateAllSelection(AxisZ, z);
    } else {
        cOpenGL1->zoomAllSelection(CMyVector(x, y, z));
    }
}

void FrmMain::generateMap_clicked()
{
    if (tabWidget6->currentIndex() != 1) {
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
    slider1->setMaximum(m->length - 1);
}

void FrmMain::motionLength_clicked()
{
    if (motionList->count() == 0)
        return;
    slider1->setMaximum(spinBox5->value() - 1);
    cOpenGL1->setMotionLength(motionList->currentIndex(), spinBox5->value());
}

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
    cOpenGL1->newFrame(motionList->currentIndex(), slider1->value());
    if (checkBox5->isChecked())
        slider1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void FrmMain::removeFrame_clicked()
{
    cOpenGL1->removeFrame(motionList->currentIndex());
}
