// The map editor panel's form: the switch, the minimap with its camera sliders and the seven
// tool-box pages with their controls, named as the handlers expect.
#include "app/orvane/COvMapPanel.h"

#include "app/orvane/COvGraphic.h"
#include "world/GameWorld.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTextEdit>
#include <QToolBox>
#include <QVBoxLayout>

namespace {

// Builds the whole form in code: small helpers create and name the controls, one method per page
// arranges them, and buildForm stacks the switch, the minimap frame and the tool box. The
// constructor builds first and connects afterwards, because Qt matches the slots to the object
// names of children that must already exist. The class's pointers only refer to the controls; Qt's
// parent tree owns them and deletes them with the panel. Page order and object names are therefore
// part of the behaviour, not just of the looks.
constexpr int kPanelWidth = 289;
constexpr int kPanelHeight = 658;
constexpr int kMinimapFrameHeight = 150;
constexpr int kMinimapShown = 128;

// Returns the same pointer with its own type, so a control can be created, named, stored and added
// in one expression. The name must match the slot's: "pushButton_5" is what ties the button to
// on_pushButton_5_clicked.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Like the other helpers here, it makes the widget without a parent; installing the layout that
// holds it gives it one.
QLabel *label(const char *name, const QString &text)
{
    return named(new QLabel(text), name);
}

QCommandLinkButton *link(const char *name, const QString &text)
{
    return named(new QCommandLinkButton(text), name);
}

QPushButton *button(const char *name, const QString &text)
{
    return named(new QPushButton(text), name);
}

QLineEdit *readOnlyEdit(const char *name, const QString &text)
{
    QLineEdit *edit = named(new QLineEdit(text), name);
    // Read-only stops typing but not setText, through which the rotation sliders write their
    // value.
    edit->setReadOnly(true);
    return edit;
}

QSlider *slider(const char *name, Qt::Orientation orientation, int minimum, int maximum, int value)
{
    QSlider *s = named(new QSlider(orientation), name);
    // The range goes first because setValue clamps to the range in force. With Qt's default of 0
    // to 99, a start value of 200 for a 0 to 359 slider would end up as 99.
    s->setRange(minimum, maximum);
    s->setValue(value);
    return s;
}

// The mouse help of a page: one paragraph per button, its name in bold.
QLabel *mouseHelp(const char *name, const std::initializer_list<std::pair<const char *, const char *>> &lines)
{
    QString html;
    // The pairs arrive as plain char literals with Chinese text, hence fromUtf8. They are put into
    // the markup unescaped, so an entry must not contain "<" or "&" as ordinary text. The zero
    // margin keeps the paragraphs as close as lines.
    for (const auto &[button, action] : lines)
        html += QStringLiteral("<p style=\"margin:0\"><span style=\"font-weight:600;\">") + QString::fromUtf8(button)
                + QStringLiteral("</span>") + QString::fromUtf8(action) + QStringLiteral("</p>");
    QLabel *l = label(name, html);
    // Set outright, so Qt does not have to guess from the text whether it is markup.
    l->setTextFormat(Qt::RichText);
    l->setFont(QFont(QStringLiteral("宋体"), 9));
    return l;
}

// setLayout makes the new widget the parent of everything in the layout, nested controls included.
// The page itself has no parent until addItem hands it to the tool box.
QWidget *page(QLayout *layout)
{
    auto *w = new QWidget;
    layout->setContentsMargins(4, 4, 4, 4);
    w->setLayout(layout);
    return w;
}

} // namespace

// The null parent makes the panel a window of its own, so no Qt parent deletes it. The world and
// the window are held by reference and must outlive it.
COvMapPanel::COvMapPanel(GameWorld &world_, COvGraphic &graphic_) : QWidget(nullptr), world(world_), graphic(graphic_)
{
    setObjectName(QStringLiteral("COvMapPanel"));
    setWindowTitle(QStringLiteral("OV地图编辑面板"));
    setWindowIcon(QIcon(QStringLiteral("ov1.ico")));
    resize(kPanelWidth, kPanelHeight);
    // Equal minimum and maximum fix the width, while the height stays free for the user to change.
    setMinimumWidth(kPanelWidth);
    setMaximumWidth(kPanelWidth);
    // Has to come before both connections: the control pointers are null until then. The start
    // values set while building reach no handler, since nothing is connected yet.
    buildForm();
    // Only the tool box is greyed out, so the minimap's camera sliders stay usable with editing
    // off. clicked reports the user's clicks and not setChecked; the box starts checked and the
    // tool box enabled, so the two agree from the start. The same click also reaches
    // on_checkBox_clicked, which sets world.editorActive.
    connect(checkBox, &QCheckBox::clicked, toolBox, &QWidget::setEnabled);
    // Searches the children at every depth, so controls inside the tool-box pages are found as
    // well.
    QMetaObject::connectSlotsByName(this);
}

COvMapPanel::~COvMapPanel()
{
    // The world's pointer is cleared only if it still names this panel, so another one registered
    // in the meantime is kept.
    if (world.mapPanel == this)
        world.mapPanel = nullptr;
}

void COvMapPanel::buildForm()
{
    // Giving the layout the panel as parent installs it at once, and widgets added to it become
    // the panel's children.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    checkBox = named(new QCheckBox(QStringLiteral("编辑地图")), "checkBox");
    checkBox->setChecked(true);
    layout->addWidget(checkBox);

    frame = named(new QFrame, "frame");
    frame->setFixedHeight(kMinimapFrameHeight);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *frameLayout = new QGridLayout(frame);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    label_2 = label("label_2", QString());
    // The label keeps this size whatever picture it gets; with scaled contents a 256-pixel minimap
    // is drawn at half size.
    label_2->setFixedSize(kMinimapShown, kMinimapShown);
    label_2->setScaledContents(true);
    // Both sliders start with the range 0 to 0 and cannot move until startEditing sets their
    // maxima from the map's rows and columns.
    verticalSlider = slider("verticalSlider", Qt::Vertical, 0, 0, 0);
    horizontalSlider_5 = slider("horizontalSlider_5", Qt::Horizontal, 0, 0, 0);
    // The picture takes the top left cell, with the row slider to its right and the column slider
    // below it, each along the side it controls.
    frameLayout->addWidget(label_2, 0, 0, Qt::AlignCenter);
    frameLayout->addWidget(verticalSlider, 0, 1);
    frameLayout->addWidget(horizontalSlider_5, 1, 0);
    layout->addWidget(frame);

    toolBox = named(new QToolBox, "toolBox");
    // The order of these calls gives the page numbers 0 to 6, which on_toolBox_currentChanged
    // stores as the current tool. A page inserted in the middle would renumber the tools after it.
    toolBox->addItem(buildGlobalPage(), QStringLiteral("▼全局操作"));
    toolBox->addItem(buildModelPage(), QStringLiteral("▼地图模型"));
    toolBox->addItem(buildWayPointPage(), QStringLiteral("▼路径点"));
    toolBox->addItem(buildScenePage(), QStringLiteral("▼天空球/小行星/太空尘埃"));
    toolBox->addItem(buildSkirmishPage(), QStringLiteral("▼遭遇战模式"));
    toolBox->addItem(buildScriptPage(), QStringLiteral("▼事件脚本"));
    toolBox->addItem(buildInfoPage(), QStringLiteral("▼其他信息"));
    toolBox->setCurrentIndex(0);
    // The stretch gives the tool box all the spare height; the switch and the minimap keep theirs.
    layout->addWidget(toolBox, 1);
}

QWidget *COvMapPanel::buildGlobalPage()
{
    auto *l = new QGridLayout;
    l->addWidget(label("label", QStringLiteral("文件")), 0, 0, 1, 2);
    // The assignment inside the call fills the class's pointer and passes the same button on to
    // the layout.
    l->addWidget(commandLinkButton = link("commandLinkButton", QStringLiteral("从PNG新建地图")), 1, 0, 1, 2);
    l->addWidget(commandLinkButton_2 = link("commandLinkButton_2", QStringLiteral("打开地图")), 2, 0, 1, 2);
    l->addWidget(commandLinkButton_3 = link("commandLinkButton_3", QStringLiteral("保存地图")), 3, 0, 1, 2);
    l->addWidget(label("label_3", QStringLiteral("选项")), 4, 0, 1, 2);
    checkBox_2 = named(new QCheckBox(QStringLiteral("保存时去除按当前配置不显示的小行星")), "checkBox_2");
    l->addWidget(checkBox_2, 5, 0, 1, 2);
    l->addWidget(label("label_4", QStringLiteral("信息")), 6, 0, 1, 2);
    l->addWidget(label("label_5", QStringLiteral("地图名称：")), 7, 0);
    // Name and description are filled by startEditing and read back when the map is saved, so
    // edits made in between go into the file.
    l->addWidget(lineEdit_4 = named(new QLineEdit, "lineEdit_4"), 7, 1);
    l->addWidget(label("label_31", QStringLiteral("描述：")), 8, 0);
    l->addWidget(lineEdit_7 = named(new QLineEdit, "lineEdit_7"), 8, 1);
    // Ticked means the map uses its script, unticked that it is a skirmish map. An opened map sets
    // it from its preview and a new one clears it.
    checkBox_3 = named(new QCheckBox(QStringLiteral("使用地图脚本（不勾选则是遭遇战模式）")), "checkBox_3");
    l->addWidget(checkBox_3, 9, 0, 1, 2);
    // The empty row below the last control takes the spare height, which keeps the others together
    // at the top.
    l->setRowStretch(10, 1);
    return page(l);
}

QWidget *COvMapPanel::buildModelPage()
{
    auto *l = new QGridLayout;
    l->addWidget(label("label_7", QStringLiteral("选择")), 0, 0, 1, 3);
    l->addWidget(label("label_6", QStringLiteral("模型名称：")), 1, 0);
    l->addWidget(comboBox = named(new QComboBox, "comboBox"), 1, 1, 1, 2);
    l->addWidget(label("label_8", QStringLiteral("操作")), 2, 0, 1, 3);
    l->addWidget(commandLinkButton_6 = link("commandLinkButton_6", QStringLiteral("插入模型")), 3, 0, 1, 3);
    l->addWidget(commandLinkButton_8 = link("commandLinkButton_8", QStringLiteral("复制模型")), 4, 0, 1, 3);
    l->addWidget(commandLinkButton_5 = link("commandLinkButton_5", QStringLiteral("删除模型")), 5, 0, 1, 3);
    l->addWidget(label("label_9", QStringLiteral("调整")), 6, 0, 1, 3);
    // Slider and edit are references to pointers, so each call fills two of the class's own
    // members. One call makes a whole row: caption, slider and read-only value.
    auto angleRow = [&](int row, const char *labelName, const QString &caption, QSlider *&s, const char *sliderName,
                        QLineEdit *&edit, const char *editName) {
        l->addWidget(label(labelName, caption), row, 0);
        // The range ends at 359 because 360 would be the same angle as 0.
        l->addWidget(s = slider(sliderName, Qt::Horizontal, 0, 359, 0), row, 1);
        edit = readOnlyEdit(editName, QStringLiteral("0"));
        // A fixed width keeps the slider's length the same whether the value has one digit or
        // three.
        edit->setFixedWidth(40);
        l->addWidget(edit, row, 2);
    };
    // The rows run X, Y, Z but the member numbers do not: X is _2, Y is _3 and Z has no number.
    // The handlers and insertAsteroid's arguments rely on this pairing.
    angleRow(7, "label_11", QStringLiteral("X轴转角："), horizontalSlider_2, "horizontalSlider_2", lineEdit_2,
             "lineEdit_2");
    angleRow(8, "label_12", QStringLiteral("Y轴转角："), horizontalSlider_3, "horizontalSlider_3", lineEdit_3,
             "lineEdit_3");
    angleRow(9, "label_10", QStringLiteral("Z轴转角："), horizontalSlider, "horizontalSlider", lineEdit, "lineEdit");
    l->addWidget(label("label_13", QStringLiteral("鼠标")), 10, 0, 1, 3);
    label_14 =
        mouseHelp("label_14", {{"左键：", "选择地图模型"}, {"中键：", "改变模型位置"}, {"右键：", "改变模型高度"}});
    l->addWidget(label_14, 11, 0, 1, 3);
    l->setRowStretch(12, 1);
    return page(l);
}

QWidget *COvMapPanel::buildWayPointPage()
{
    auto *l = new QVBoxLayout;
    l->addWidget(label("label_15", QStringLiteral("操作")));
    l->addWidget(commandLinkButton_7 = link("commandLinkButton_7", QStringLiteral("插入路径点")));
    l->addWidget(commandLinkButton_9 = link("commandLinkButton_9", QStringLiteral("删除路径点")));
    l->addWidget(label("label_16", QStringLiteral("鼠标")));
    // The texts only describe the mouse actions; nothing here ties them to the code that carries
    // them out.
    label_17 = mouseHelp("label_17", {{"左键：", "选择路径点"},
                                      {"中键：", "改变路径点位置"},
                                      {"Shift+右键：", "改变路径点大小"},
                                      {"右键：", "连接路径点"}});
    l->addWidget(label_17);
    l->addStretch(1);
    return page(l);
}

QWidget *COvMapPanel::buildScenePage()
{
    auto *l = new QGridLayout;
    l->addWidget(label("label_18", QStringLiteral("天空球")), 0, 0, 1, 3);
    l->addWidget(commandLinkButton_10 = link("commandLinkButton_10", QStringLiteral("载入贴图")), 1, 0, 1, 3);
    l->addWidget(label("label_19", QStringLiteral("小行星")), 2, 0, 1, 3);
    l->addWidget(label("label_20", QStringLiteral("模型名称：")), 3, 0);
    // The add and delete buttons below both act on the row chosen here, and do nothing while the
    // list is empty.
    l->addWidget(comboBox_2 = named(new QComboBox, "comboBox_2"), 3, 1, 1, 2);
    l->addWidget(pushButton = button("pushButton", QStringLiteral("增加")), 4, 1);
    l->addWidget(pushButton_2 = button("pushButton_2", QStringLiteral("删除")), 4, 2);
    textEdit = named(new QTextEdit, "textEdit");
    textEdit->setReadOnly(true);
    l->addWidget(textEdit, 5, 0, 1, 3);
    l->addWidget(label("label_22", QStringLiteral("太空尘埃")), 6, 0, 1, 3);
    l->addWidget(pushButton_3 = button("pushButton_3", QStringLiteral("载入")), 7, 1);
    l->addWidget(pushButton_4 = button("pushButton_4", QStringLiteral("清空")), 7, 2);
    l->addWidget(label("label_21", QStringLiteral("半径：")), 8, 0);
    // Only read when a dust picture is loaded, so moving it later does not change the dust already
    // there.
    l->addWidget(horizontalSlider_4 = slider("horizontalSlider_4", Qt::Horizontal, 10, 100, 40), 8, 1, 1, 2);
    l->addWidget(commandLinkButton_11 = link("commandLinkButton_11", QStringLiteral("新建光晕")), 9, 0, 1, 3);
    l->addWidget(commandLinkButton_12 = link("commandLinkButton_12", QStringLiteral("删除光晕")), 10, 0, 1, 3);
    l->setRowStretch(11, 1);
    return page(l);
}

QWidget *COvMapPanel::buildSkirmishPage()
{
    auto *l = new QGridLayout;
    l->addWidget(label("label_23", QStringLiteral("起始点")), 0, 0, 1, 3);
    l->addWidget(label("label_24", QStringLiteral("路径点：")), 1, 0);
    // Changing the row does more than choose the point for the two buttons: it also calls
    // world.chooseWayPoint.
    l->addWidget(comboBox_3 = named(new QComboBox, "comboBox_3"), 1, 1, 1, 2);
    l->addWidget(pushButton_5 = button("pushButton_5", QStringLiteral("设为起始点")), 2, 1);
    l->addWidget(pushButton_6 = button("pushButton_6", QStringLiteral("取消")), 2, 2);
    textEdit_2 = named(new QTextEdit, "textEdit_2");
    textEdit_2->setReadOnly(true);
    l->addWidget(textEdit_2, 3, 0, 1, 3);
    l->setRowStretch(4, 1);
    return page(l);
}

QWidget *COvMapPanel::buildScriptPage()
{
    auto *l = new QGridLayout;
    l->addWidget(label("label_25", QStringLiteral("单位操作")), 0, 0, 1, 2);
    l->addWidget(label("label_26", QStringLiteral("单位类型：")), 1, 0);
    l->addWidget(comboBox_4 = named(new QComboBox, "comboBox_4"), 1, 1);
    l->addWidget(label("label_27", QStringLiteral("阵营：")), 2, 0);
    l->addWidget(comboBox_5 = named(new QComboBox, "comboBox_5"), 2, 1);
    l->addWidget(label("label_29", QStringLiteral("单位名：")), 3, 0);
    // This name and the group below it go only into the script lines; a unit created directly in
    // the battle gets neither.
    l->addWidget(lineEdit_5 = named(new QLineEdit, "lineEdit_5"), 3, 1);
    l->addWidget(label("label_30", QStringLiteral("单位组：")), 4, 0);
    l->addWidget(lineEdit_6 = named(new QLineEdit, "lineEdit_6"), 4, 1);
    l->addWidget(commandLinkButton_13 = link("commandLinkButton_13", QStringLiteral("创建单位")), 5, 0, 1, 2);
    l->addWidget(commandLinkButton_14 = link("commandLinkButton_14", QStringLiteral("单位运动")), 6, 0, 1, 2);
    // Left editable, so a generated line can be changed by hand, but the next create or move
    // replaces the whole text.
    l->addWidget(textEdit_3 = named(new QTextEdit, "textEdit_3"), 7, 0, 1, 2);
    l->addWidget(pushButton_7 = button("pushButton_7", QStringLiteral("复制")), 8, 1);
    l->setRowStretch(9, 1);
    return page(l);
}

QWidget *COvMapPanel::buildInfoPage()
{
    auto *l = new QVBoxLayout;
    l->addWidget(label("label_28", QStringLiteral("摄像机")));
    plainTextEdit = named(new QPlainTextEdit, "plainTextEdit");
    // The stretch lets the text fill the page, so no empty row or spacer is needed here. No slot
    // of the panel reacts to typing in it.
    l->addWidget(plainTextEdit, 1);
    return page(l);
}
