// The whole interface as the tables build it, checked against a table of every panel and
// widget typed here on its own, and the references the world keeps into it.
#include "world/InterfaceTables.h"
#include "audio/SoundEngine.h"
#include "data/AttributeRepository.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "math/Random.h"
#include "support/RecordingLog.h"
#include "ui/InterfaceManager.h"
#include "world/GameWindow.h"
#include "world/GameWorld.h"
#include "world/InterfaceRefs.h"
#include "world/MenuBackground.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

// Failures show texts as text. Found by argument lookup, so it lives beside QString.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Ignores the settings and answers only the two questions asked while the interface is built:
// whether shaders are supported, and which generator to draw from.
class FakeWindow : public GameWindow {
public:
    void setEffectLevel(int) override {}
    void setAsteroidDensity(float) override {}
    void leaveFullScreen() override {}
    void setMultisampling(bool) override {}
    void resetFrameClock() override {}
    bool shaderSupport() const override { return shaders; }
    Random &presentationRandom() override { return random; }
    bool shaders = true;
    // The fixed seed makes the choice of a background picture the same on every run. Tests compare
    // its state before and after a build to see that it was used.
    Random random{11};
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    // QFile creates the file but not the directories above it, so a path such as
    // interface/background/nebula.png needs them made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failure here returns from writeFile only. The calling test continues and fails later on
    // what the missing file should have given.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Five races: race 0 is no side one can choose, race 4 is more than the lists offer.
const QByteArray kFiveRaces = "<races><race name=\"中立\"/><race name=\"联合体\"/><race name=\"同盟\"/>"
                              "<race name=\"氏族\"/><race name=\"第五族\"/></races>";

// A mod directory (absolute) with its race file, and the interface built from it.
struct Tables {
    QTemporaryDir dir;
    RecordingLog log;
    KeyboardManager keyboard;
    MouseManager mouse;
    InterfaceManager ui{log, mouse, keyboard};
    FakeWindow window;
    // Stays null until build(), so that the repository is created when the race file is already on
    // disk.
    std::unique_ptr<AttributeRepository> repository;
    InterfaceRefs refs;

    // Prepares the directory and the window but builds nothing yet. Between construction and
    // build() a test can add further files, as the background picture test does. Empty races mean
    // that no race.xml is written at all, which is different from a file without races.
    explicit Tables(const QByteArray &races = kFiveRaces, bool shaders = true)
    {
        if (!races.isEmpty())
            writeFile(dir.filePath("race.xml"), races);
        // Has to be set before build(), which takes the state of the shader check box from it.
        window.shaders = shaders;
    }
    // Creates the repository on the mod directory, then lets the tables fill ui and refs together.
    // Until this has run, refs holds nothing a test may follow.
    void build()
    {
        repository = std::make_unique<AttributeRepository>(log, dir.path());
        buildInterfaceTables(ui, *repository, window, dir.path(), refs);
    }
    Panel *panel(const char *name) const { return ui.findPanel(name); }
};

// ---- The expected table -------------------------------------------------------------

enum class Look {
    // No preset on top: a panel keeps the dark palette and a widget the default one.
    Plain,
    Blue,
    Orange,
    Invisible,
    BlueFlat,
    ClearFill,       // entry 0 transparent white
    ClearFillStates, // entries 0, 1 and 2 transparent white
};

// Starts from the base palette of a panel or a widget and then changes it as the look asks. The
// flag matters even for the same look, because a preset or a cleared entry is laid over a
// different base in each case.
Palette expectedPalette(Look look, bool panel)
{
    Palette p = panel ? darkPalette() : defaultPalette();
    // White with alpha 0. The comparison covers whole palettes, so the colour behind the zero
    // alpha has to match too.
    const Rgba clearWhite{1, 1, 1, 0};
    switch (look) {
    case Look::Plain: break;
    case Look::Blue: applyPreset(p, PalettePreset::Blue); break;
    case Look::Orange: applyPreset(p, PalettePreset::Orange); break;
    case Look::Invisible: applyPreset(p, PalettePreset::Invisible); break;
    case Look::BlueFlat: applyPreset(p, PalettePreset::BlueFlat); break;
    case Look::ClearFill: p[0] = clearWhite; break;
    case Look::ClearFillStates: p[0] = p[1] = p[2] = clearWhite; break;
    }
    return p;
}

// One expected widget. The defaults describe a plain, visible, enabled push button, so a table row
// names only what differs: a helper below fills in kind, name, rectangle and caption, and the
// chained calls switch on the rest.
struct W {
    int kind = PushButton;
    QString name;
    float x = 0, y = 0, z = 0, w = 0, h = 0;
    QString caption;
    Look look = Look::Plain;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    bool largefont = false;
    bool showtext = false;
    bool minimap = false;
    bool notice = false; // a caption of our own: only its look is fixed
    float maxvalue = 0;
    float value = 0;
    // Widgets other than text lists are expected to keep 1; textList() replaces it with the number
    // of rows that list shows.
    int lineperscreen = 1;
    QStringList lines;
    QString icon;

    // The comma operator does the assignment first and then yields *this, so each of these calls
    // changes the row in place and hands it on to the next call in the chain.
    W &blue() { return look = Look::Blue, *this; }
    W &orange() { return look = Look::Orange, *this; }
    W &invisible() { return look = Look::Invisible, *this; }
    W &blueFlat() { return look = Look::BlueFlat, *this; }
    W &clearFill() { return look = Look::ClearFill, *this; }
    W &clearFillStates() { return look = Look::ClearFillStates, *this; }
    W &hidden() { return visible = false, *this; }
    W &disabled() { return enabled = false, *this; }
    W &on() { return checked = true, *this; }
    W &large() { return largefont = true, *this; }
    W &withIcon(const char *file) { return icon = QString::fromUtf8(file), *this; }
    W &withLines(const QStringList &l) { return lines = l, *this; }
    W &map() { return minimap = true, *this; }
    W &noticeLine() { return notice = true, *this; }
};

// The base of all the row helpers. Captions come in as UTF-8 bytes and are decoded here, so that
// the Chinese texts compare equal to the QString in the real widget.
W widget(int kind, const QString &name, float x, float y, float z, float w, float h, const char *caption = "")
{
    W r;
    r.kind = kind;
    r.name = name;
    r.x = x, r.y = y, r.z = z, r.w = w, r.h = h;
    r.caption = QString::fromUtf8(caption);
    return r;
}
W button(const QString &n, float x, float y, float z, float w, float h, const char *c = "")
{
    return widget(PushButton, n, x, y, z, w, h, c);
}
W check(const QString &n, float x, float y, float z, float w, float h, const char *c)
{
    return widget(CheckBox, n, x, y, z, w, h, c);
}
W radio(const QString &n, float x, float y, float z, float w, float h, const char *c)
{
    return widget(RadioButton, n, x, y, z, w, h, c);
}
W label(const QString &n, float x, float y, float z, float w, float h, const char *c = "")
{
    return widget(Label, n, x, y, z, w, h, c);
}
// The last two numbers are the maximum and the starting value, in that order: 50, 25 is a slider
// at its middle and 360, 0 one at its lower end.
W slider(const QString &n, float x, float y, float z, float w, float h, float max, float value)
{
    W r = widget(Slider, n, x, y, z, w, h);
    r.maxvalue = max;
    r.value = value;
    return r;
}
W dropDown(const QString &n, float x, float y, float z, float w, float h, const QStringList &lines)
{
    W r = widget(DropDownList, n, x, y, z, w, h);
    r.lines = lines;
    return r;
}
// show says whether the bar writes its numbers as text. The starting value is left at 0, so every
// expected bar begins empty, whatever its maximum.
W progress(const QString &n, float x, float y, float z, float w, float h, bool show, float max)
{
    W r = widget(ProgressBar, n, x, y, z, w, h);
    r.showtext = show;
    r.maxvalue = max;
    return r;
}
W textList(const QString &n, float x, float y, float z, float w, float h, int perScreen)
{
    W r = widget(TextList, n, x, y, z, w, h);
    r.lineperscreen = perScreen;
    return r;
}

// One expected panel with its widgets in creation order, built by chaining like W. Without further
// calls it is visible, interactive, untilted and has no background picture.
struct P {
    QString name;
    QString caption;
    float x = 0, y = 0, z = 0, w = 0, h = 0;
    Look look = Look::Plain;
    bool visible = true;
    bool interactive = true;
    float rotX = 0;
    QString background;
    std::vector<W> widgets;

    P &invisible() { return look = Look::Invisible, *this; }
    P &blue() { return look = Look::Blue, *this; }
    P &hidden() { return visible = false, *this; }
    P &passive() { return interactive = false, *this; }
    P &tilted(float degrees) { return rotX = degrees, *this; }
    P &picture(const char *file) { return background = QString::fromUtf8(file), *this; }
    // Takes the vector by value: a braced list is moved straight in, while a named vector is
    // copied and can be used again by the caller.
    P &with(std::vector<W> w) { return widgets = std::move(w), *this; }
};

P panel(const char *name, const char *caption, float x, float y, float z, float w, float h)
{
    P r;
    r.name = QString::fromUtf8(name);
    r.caption = QString::fromUtf8(caption);
    r.x = x, r.y = y, r.z = z, r.w = w, r.h = h;
    return r;
}

// Puts an index into a name pattern: "skillicon%d" with 3 gives skillicon3. The pattern must hold
// exactly one integer placeholder.
QString n(const char *name, int i)
{
    return QString::asprintf(name, i);
}

// The random choice followed by races 1 to 3 of kFiveRaces. Race 0 and race 4 are in the file but
// must not appear here, so changing that file means changing this list.
const QStringList kRaceLines = {"随机", "联合体", "同盟", "氏族"};
const QStringList kAllyLines = {"不结盟", "/6 同盟1", "/A 同盟2"};
const QStringList kCountLines = {"1", "2", "3", "4", "5", "6"};
const QStringList kLevelLines = {"简单", "/6 普通", "/5 困难", "/4 变态"};

// Every panel and widget in creation order.
std::vector<P> expectedInterface()
{
    std::vector<P> t;
    t.push_back(panel("bg", "", 0, 0, 0, 13.44f, 8.4f).invisible());
    t.push_back(panel("copyright", "", 0, 0, 0, 8, 6)
                    .invisible()
                    .with({
                        button("enter", 0, 0, 0, 8, 6).invisible().withIcon("copyright.png"),
                    }));
    t.push_back(panel("firstrunmenu", "首次运行调查", 0, 0, 1.0f, 5.43f, 4.17f)
                    .hidden()
                    .picture("firstrun.png")
                    .with({
                        label("label0", 0.1f, 0.3f, 0, 2, 0.15f, "你对/5/3D游戏/0/的适应力如何?"),
                        button("one", 0.1f, 0.6f, 0, 2.5f, 0.25f, "/4/1>/0/不3D会死星人"),
                        button("two", 0.1f, 1.0f, 0, 2.5f, 0.25f, "/6/2>/0/3D已经阻止不了我了"),
                        button("three", 0.1f, 1.4f, 0, 2.5f, 0.25f, "/8/3>/0/3D是什么,能吃么?"),
                        button("four", 0.1f, 1.8f, 0, 2.5f, 0.25f, "/A/4>/0//D/3D什么的最讨厌了!能做2D版么?/D/"),
                    }));
    // The last label is a notice line, so its caption is left empty here and expectWidget checks
    // only its form. Position, palette and flags are compared as for the other rows.
    t.push_back(panel("mainmenu", "=Orvane Systems=", 0, 0, 0, 2, 3)
                    .hidden()
                    .with({
                        button("singleplay", 0.2f, 0.4f, 0, 1.6f, 0.5f, "单机游戏").blue(),
                        button("lanplay", 0.2f, 1.0f, 0, 1.6f, 0.5f, "局域网游戏/n//1/(开发中)").disabled(),
                        button("config", 0.2f, 1.6f, 0, 1.6f, 0.5f, "游戏选项").blue(),
                        button("exit", 0.2f, 2.2f, 0, 1.6f, 0.5f, "退出游戏").orange(),
                        label("label0", 0.1f, 2.8f, 0, 1.9f, 0.15f).noticeLine(),
                    }));
    // Sides 1 and 2 start checked with their lists showing, sides 3 and 4 unchecked with their
    // lists hidden. The player's own check box is on and disabled, so that side cannot be switched
    // off. Two widgets are called label0: the caption at z 0 and the player's check box at z 2,
    // which is why the caption comes first after sorting. vsai and storymode share one rectangle.
    t.push_back(panel("singleplaymenu", "新建单机游戏", 0, 0, 0, 8, 4)
                    .hidden()
                    .with({
                        button("exit", 0.1f, 3.6f, 0, 1.2f, 0.3f, "<<返回").orange(),
                        button("loadgame", 1.4f, 3.6f, 0, 1.2f, 0.3f, "载入存档").blue().disabled(),
                        button("vsai", 6.7f, 3.6f, 0, 1.2f, 0.3f, "遭遇战").blue(),
                        button("storymode", 6.7f, 3.6f, 0, 1.2f, 0.3f, "剧情模式").blue(),
                        label("label0", 0.1f, 0.3f, 0, 1, 0.2f, "选择星图:"),
                        textList("maplist", 0.1f, 0.6f, 0, 1.5f, 2.8f, 14).clearFill(),
                        label("mapinfo", 2.0f, 2.3f, 0, 4, 0.4f),
                        check("label0", 2.0f, 0.3f, 2.0f, 1.2f, 0.15f, "阵营1(玩家):").on().disabled().clearFill(),
                        dropDown("race0", 2.0f, 0.6f, 2.0f, 1, 0.2f, kRaceLines).clearFill(),
                        dropDown("ally0", 2.0f, 0.9f, 1.5f, 1, 0.2f, kAllyLines).clearFill(),
                        dropDown("playercount0", 3.0f, 0.6f, 2.0f, 1, 0.2f, kCountLines).clearFill(),
                        dropDown("ailevel0", 3.0f, 0.9f, 1.5f, 1, 0.2f, kLevelLines).clearFill(),
                        check("label1", 4.2f, 0.3f, 2.0f, 0.8f, 0.15f, "阵营2:").on().clearFill(),
                        dropDown("race1", 4.2f, 0.6f, 2.0f, 1, 0.2f, kRaceLines).clearFill(),
                        dropDown("ally1", 4.2f, 0.9f, 1.5f, 1, 0.2f, kAllyLines).clearFill(),
                        dropDown("playercount1", 5.2f, 0.6f, 2.0f, 1, 0.2f, kCountLines).clearFill(),
                        dropDown("ailevel1", 5.2f, 0.9f, 1.5f, 1, 0.2f, kLevelLines).clearFill(),
                        check("label2", 2.0f, 1.3f, 1.0f, 0.8f, 0.15f, "阵营3:").clearFill(),
                        dropDown("race2", 2.0f, 1.6f, 1.0f, 1, 0.2f, kRaceLines).clearFill().hidden(),
                        dropDown("ally2", 2.0f, 1.9f, 0.5f, 1, 0.2f, kAllyLines).clearFill().hidden(),
                        dropDown("playercount2", 3.0f, 1.6f, 1.0f, 1, 0.2f, kCountLines).clearFill().hidden(),
                        dropDown("ailevel2", 3.0f, 1.9f, 0.5f, 1, 0.2f, kLevelLines).clearFill().hidden(),
                        check("label3", 4.2f, 1.3f, 1.0f, 0.8f, 0.15f, "阵营4:").clearFill(),
                        dropDown("race3", 4.2f, 1.6f, 1.0f, 1, 0.2f, kRaceLines).clearFill().hidden(),
                        dropDown("ally3", 4.2f, 1.9f, 0.5f, 1, 0.2f, kAllyLines).clearFill().hidden(),
                        dropDown("playercount3", 5.2f, 1.6f, 1.0f, 1, 0.2f, kCountLines).clearFill().hidden(),
                        dropDown("ailevel3", 5.2f, 1.9f, 0.5f, 1, 0.2f, kLevelLines).clearFill().hidden(),
                        check("usemapscript", 2.0f, 2.2f, 0, 1.2f, 0.15f, "使用地图脚本").on(),
                    }));
    // The shader box is expected on and enabled because Tables reports shader support unless told
    // otherwise. The starting values matter beyond their looks: the world's settings read these
    // widgets, so densitymark at 25 is also the density mark a new world reports.
    t.push_back(panel("configmenu", "游戏选项", 0, 0, 0, 5, 4)
                    .hidden()
                    .with({
                        button("exit", 0.1f, 3.6f, 0, 1.2f, 0.3f, "<<返回").orange(),
                        check("fullscreen", 0.1f, 0.3f, 0, 1, 0.2f, "全屏显示").orange().on(),
                        label("label0", 0.1f, 0.6f, 0, 1, 0.2f, "效果等级:"),
                        slider("geffectlevel", 1.0f, 0.6f, 0, 2, 0.2f, 40, 40),
                        check("edgescroll", 0.1f, 0.9f, 0, 3, 0.2f, "鼠标在屏幕边缘时旋转视角"),
                        label("label1", 0.1f, 1.2f, 0, 1, 0.2f, "小行星密度:"),
                        slider("densitymark", 1.0f, 1.2f, 0, 2, 0.2f, 50, 25),
                        check("mapedit", 0.1f, 1.5f, 0, 2, 0.2f, "地图编辑面板"),
                        label("label2", 0.1f, 1.8f, 0, 1, 0.2f, "鼠标灵敏度:"),
                        slider("mousesensitive", 1.0f, 1.8f, 0, 2, 0.2f, 30, 10),
                        check("mist", 0.1f, 2.1f, 0, 2, 0.2f, "烟雾效果").on(),
                        check("shader", 0.1f, 2.4f, 0, 2, 0.2f, "使用渲染器特效").on(),
                        check("descent", 0.1f, 2.7f, 0, 2, 0.2f, "允许摄像机倾斜").on(),
                        check("innerturret", 0.1f, 3.0f, 0, 2, 0.2f, "内部视角显示炮塔").on(),
                        check("lookdown", 0.1f, 3.3f, 0, 2, 0.2f, "使用俯视角"),
                        label("label3", 2.0f, 2.1f, 0, 1, 0.2f, "视野范围:"),
                        slider("sightrange", 2.8f, 2.1f, 0, 1, 0.2f, 30, 0),
                        check("bloom", 2.0f, 2.4f, 0, 2, 0.2f, "全屏泛光特效").on(),
                        check("antialias", 2.0f, 2.7f, 0, 2, 0.2f, "反锯齿(/6/需重启/0/)").on(),
                        check("modelframe", 2.0f, 3.0f, 0, 2, 0.2f, "场景黑框"),
                        check("unitframe", 2.0f, 3.3f, 0, 2, 0.2f, "单位黑框"),
                    }));
    // The two confirm buttons start at x 2.2 although the panel is only 2 wide, so they lie
    // outside its right edge, level with the button each belongs to. They are hidden at first.
    t.push_back(panel("pausemenu", "游戏暂停", 0, 0, 0, 2, 3.4f)
                    .hidden()
                    .with({
                        button("resume", 0.2f, 0.4f, 0, 1.6f, 0.5f, "返回游戏").blue(),
                        button("save", 0.2f, 1.0f, 0, 0.75f, 0.5f, "保存").blue(),
                        button("load", 1.05f, 1.0f, 0, 0.75f, 0.5f, "读取").blue(),
                        button("config", 0.2f, 1.6f, 0, 1.6f, 0.5f, "游戏选项").blue(),
                        button("exit", 0.2f, 2.2f, 0, 1.6f, 0.5f, "返回主菜单").orange(),
                        button("exitconfirm", 2.2f, 2.2f, 0, 0.5f, 0.5f, "确认").orange().hidden(),
                        button("exitgame", 0.2f, 2.8f, 0, 1.6f, 0.5f, "退出游戏"),
                        button("exitgameconfirm", 2.2f, 2.8f, 0, 0.5f, 0.5f, "确认").orange().hidden(),
                    }));
    t.push_back(panel("loadingmenu", "载入数据", 0, 0, 0, 5, 1)
                    .hidden()
                    .blue()
                    .with({
                        label("profile", 0.5f, 0.25f, 0, 4, 0.2f, "正在载入游戏数据..."),
                        progress("progress", 0.5f, 0.5f, 0, 4, 0.3f, false, 10),
                    }));
    t.push_back(panel("mapeditmenu", "", -5, 1, 0.3f, 2.5f, 5)
                    .hidden()
                    .with({
                        check("editing", 0.1f, 0, 0, 1, 0.15f, "地图编辑"),
                        button("newmap", 0.1f, 0.2f, 0, 1, 0.3f, "保存地图").orange(),
                        button("insertmodel", 0.1f, 0.6f, 0, 1, 0.3f, "插入模型"),
                        button("prevmodel", 1.1f, 0.6f, 0, 0.5f, 0.3f, "<<"),
                        button("nextmodel", 1.6f, 0.6f, 0, 0.5f, 0.3f, ">>"),
                        slider("modela", 0.1f, 1.0f, 0, 2, 0.2f, 360, 0),
                        slider("modelb", 0.1f, 1.4f, 0, 2, 0.2f, 360, 0),
                        slider("modelc", 0.1f, 1.8f, 0, 2, 0.2f, 360, 0),
                        button("copyselected", 0.1f, 2.2f, 0, 1, 0.3f, "复制选中"),
                        button("deleteselected", 0.1f, 2.6f, 0, 1, 0.3f, "删除选中"),
                        button("rebuildcollision", 0.1f, 3.0f, 0, 1, 0.3f, "重建碰撞"),
                        label("position", 0.1f, 3.4f, 0, 2, 0.3f, "模型坐标"),
                        label("id", 0.1f, 3.8f, 0, 2, 0.3f, "模型编号"),
                        label("cursorpos", 0.1f, 4.2f, 0, 2, 0.3f, "指针坐标"),
                        button("insertwaypoint", 0.1f, 4.6f, 0, 1, 0.3f, "插入路径点"),
                        check("cutasteroid", 1.2f, 0.2f, 0, 1.2f, 0.2f, "消减小行星"),
                    }));
    // Both captions are called label0 and both sit at z 0, so only their order tells them apart; a
    // lookup by that name cannot reach the two of them.
    t.push_back(panel("hud", "", -4, -3, 0, 3, 1.5f)
                    .hidden()
                    .passive()
                    .invisible()
                    .with({
                        button("unitview", 0.1f, 0.1f, 0, 1.3f, 1.3f).invisible().withIcon("symbol.png"),
                        label("label0", 1.5f, 0.7f, 0, 0.5f, 0.15f, "耐久"),
                        progress("durability", 1.8f, 0.71f, 0, 1.3f, 0.15f, true, 400),
                        label("label0", 1.5f, 0.9f, 0, 0.5f, 0.15f, "疲劳"),
                        progress("weariness", 1.8f, 0.91f, 0, 1.3f, 0.15f, false, 400),
                        label("statuslabel", 1.65f, 0.2f, 0, 1.3f, 0.15f),
                        label("lockwarning", 1.65f, 0.4f, 0, 1.3f, 0.15f),
                    }));
    {
        std::vector<W> w{button("mapview", 0.1f, 0.1f, 0, 1.8f, 1.8f).invisible().hidden().map()};
        // Twelve slots in two rows of six: the remainder of i by 6 picks the column and the
        // quotient the row. Slot 7 is column 1, row 1, so its icon sits at x 0, y 1.0 and its
        // count at x 0.32, y 1.05.
        const float plugX[6] = {-0.6f, 0, 0.6f, 1.2f, 1.8f, 2.4f};
        const float plugY[2] = {1.25f, 1.0f};
        // Ten skills in rows of four, so the last row has two. Skill 9 is column 1, row 2: its
        // icon sits at x 0.2, y -1.66, and its count half a unit to the right and 0.2 further
        // along y.
        const float skillX[4] = {-0.6f, 0.2f, 1.0f, 1.8f};
        const float skillY[3] = {-0.9f, -1.28f, -1.66f};
        for (int i = 0; i < 12; ++i)
            w.push_back(label(n("bulleticon%d", i), plugX[i % 6], plugY[i / 6], 0, 0.32f, 0.25f).hidden());
        // All icons come before all counts. With every z at 0 the creation order is also the draw
        // order, so pairing icon and count in one loop would make the comparison by index fail.
        for (int i = 0; i < 12; ++i)
            w.push_back(label(n("bulletcount%d", i), plugX[i % 6] + 0.32f, plugY[i / 6] + 0.05f, 0, 0.32f, 0.25f, "999")
                            .hidden());
        for (int i = 0; i < 10; ++i)
            w.push_back(label(n("skillicon%d", i), skillX[i % 4], skillY[i / 4], 0, 0.45f, 0.38f).hidden());
        for (int i = 0; i < 10; ++i)
            w.push_back(label(n("skillcount%d", i), skillX[i % 4] + 0.5f, skillY[i / 4] + 0.2f, 0, 0.45f, 0.38f, "99")
                            .hidden());
        t.push_back(panel("hud2", "", 4.5f, -3, 0, 3, 1.5f).hidden().passive().invisible().with(w));
    }
    // The panel itself is visible from the start, but its only label is hidden, so nothing of it
    // shows yet. It has no size of its own; the label brings its own rectangle.
    t.push_back(panel("combopanel", "", -0.6f, -3, 0, 0, 0)
                    .passive()
                    .invisible()
                    .tilted(-30)
                    .with({
                        label("sshotcombo", 0, 0, 0, 3, 3, "/2 S-Shot:0").large().hidden(),
                    }));
    // The name is created first but has z 0.1, so sorting puts it after the bar at z 0, and it is
    // drawn over it.
    t.push_back(panel("targetpanel", "", 0, 3.5f, 0, 2.5f, 0.2f)
                    .hidden()
                    .passive()
                    .invisible()
                    .with({
                        label("targetname", 0, 0, 0.1f, 2.5f, 0.15f),
                        progress("targetdurability", 0, 0.01f, 0, 2.5f, 0.15f, false, 10),
                    }));
    t.push_back(panel("inner", "", 0, 0, 0, 8, 8).hidden().invisible().picture("inner.png"));
    t.push_back(panel("gapmask", "", 0, 0, 0, 8, 8).hidden().invisible().picture("gapmask.png"));
    t.push_back(panel("basemenu", "基地面板", 0, 0, 0, 8, 6)
                    .hidden()
                    .with({
                        button("toplayer", 0.1f, 0.3f, 0, 1.3f, 0.5f, "补给/维修>").blue(),
                        button("tovehicle", 0.1f, 0.9f, 0, 1.3f, 0.5f, "更换机体>").blue(),
                        button("callsoldier", 0.1f, 1.5f, 0, 1.3f, 0.5f, "补充部队").blue(),
                        button("exit", 0.1f, 5.4f, 0, 1.3f, 0.5f, "<<出击").orange(),
                        label("statics", 0.1f, 2.1f, 0, 1.3f, 3),
                    }));
    // Three part names, repeated four times below, give the part list its twelve starting lines.
    const QStringList plugs = {"主炮", "左肩加农", "右肩加农"};
    // Names repeat in this panel, so the order of the rows is part of what is tested. Five labels
    // are called label: three captions, then the two that refs keeps as title and detail. Two
    // buttons are called fix: the repair button first, then the one that reduces skills.
    t.push_back(panel("playerpanel", "", 0.75f, -0.1f, 0, 6.5f, 5.8f)
                    .hidden()
                    .invisible()
                    .with({
                        label("label", 0.1f, 2.8f, 0, 1, 0.15f, "部件选择："),
                        label("label", 2.1f, 2.8f, 0, 1, 0.15f, "弹药选择："),
                        label("label", 4.1f, 2.8f, 0, 1, 0.15f, "技能选择："),
                        textList("pluglist", 0.1f, 3.0f, 0, 2, 2, 14)
                            .clearFillStates()
                            .withLines(plugs + plugs + plugs + plugs),
                        button("fillall", 0.1f, 5.05f, 0, 1, 0.5f, "填装所有/n/()"),
                        button("fixall", 1.1f, 5.05f, 0, 1, 0.5f, "维修所有/n/()"),
                        button("turretview", 0.1f, 0.1f, 0, 2, 2.5f).invisible(),
                        label("label0", 0.2f, 2.2f, 0, 0.5f, 0.15f, "耐久"),
                        progress("durability", 0.5f, 2.21f, 0, 1.5f, 0.15f, true, 400),
                        label("label1", 0.2f, 2.4f, 0, 0.5f, 0.15f, "弹药"),
                        progress("bulletcount", 0.5f, 2.41f, 0, 1.5f, 0.15f, true, 400),
                        textList("bulletlist", 2.1f, 3.0f, 0, 2, 2, 14).clearFillStates(),
                        button("fill", 2.1f, 5.05f, 0, 1, 0.5f, "填装/n/()"),
                        button("fix", 3.1f, 5.05f, 0, 1, 0.5f, "维修/n/()"),
                        textList("skilllist", 4.1f, 3.0f, 0, 2, 2, 14).clearFillStates(),
                        button("moreskill", 4.1f, 5.05f, 0, 1, 0.5f, "增加/n/()"),
                        button("fix", 5.1f, 5.05f, 0, 1, 0.5f, "减少/n/()"),
                        label("label", 0.1f, 0.1f, 0, 4, 0.5f).large(),
                        label("label", 2.1f, 0.1f, 0, 4, 0.5f),
                    }));
    {
        std::vector<W> w;
        const float x[3] = {0.1f, 2.1f, 4.1f};
        for (int i = 0; i < 6; ++i)
            w.push_back(button(n("pilot%d", i), x[i % 3], i < 3 ? 0.1f : 2.9f, 0, 1.9f, 2.7f));
        t.push_back(panel("selectpilotpanel", "", 0.75f, -0.1f, 0, 6.5f, 5.8f).hidden().invisible().with(w));
        // with() received a copy, so clearing the vector leaves the pilot panel's rows intact and
        // the vector can serve for the vehicles.
        w.clear();
        // Four rows of three. Vehicle 7 takes x[1] and y[2], which is 2.1, 2.9. The steps of 2 and
        // 1.4 leave a gap of 0.1 around buttons of 1.9 by 1.3.
        const float y[4] = {0.1f, 1.5f, 2.9f, 4.3f};
        for (int i = 0; i < 12; ++i)
            w.push_back(button(n("vehicle%d", i), x[i % 3], y[i / 3], 0, 1.9f, 1.3f, "\n\n").blueFlat());
        t.push_back(panel("vehiclepanel", "", 0.75f, -0.1f, 0, 6.5f, 5.8f).hidden().invisible().with(w));
    }
    // The six command buttons begin disabled, and only exit can be pressed. Of the three radio
    // buttons the first is on, so there is a valid selection from the start.
    t.push_back(panel("commandmenu", "", 0, 0, 0, 3, 1.6f)
                    .hidden()
                    .invisible()
                    .with({
                        button("cmdbtn0", 0, 0, 0, 0.95f, 0.4f).disabled(),
                        button("cmdbtn1", 1, -0.5f, 0, 0.95f, 0.4f).disabled(),
                        button("cmdbtn2", 2, 0, 0, 0.95f, 0.4f).disabled(),
                        button("cmdbtn3", 0, 0.8f, 0, 0.95f, 0.4f).disabled(),
                        button("cmdbtn4", 1, 1.3f, 0, 0.95f, 0.4f).disabled(),
                        button("cmdbtn5", 2, 0.8f, 0, 0.95f, 0.4f).disabled(),
                        button("exit", 1.0f, 0.4f, 0, 0.95f, 0.4f, "取消[Esc]"),
                        radio("selection0", 0, 1.8f, 0, 1, 0.15f, "单一下属").on(),
                        radio("selection1", 1.0f, 1.8f, 0, 1, 0.15f, "同类下属"),
                        radio("selection2", 2.0f, 1.8f, 0, 1, 0.15f, "所有下属"),
                    }));
    t.push_back(panel("buildmenu", "建造面板", 0, 0, 0, 8, 0.2f)
                    .passive()
                    .invisible()
                    .with({
                        button("building", 0.5f, 0.5f, 0, 1.2f, 1.2f).invisible(),
                    }));
    return t;
}

// The manager keeps panels and widgets sorted by z, equal z in creation order: the same
// stable sort of the table is what creation order leaves behind.
template <typename T>
std::vector<T> inDrawOrder(std::vector<T> items)
{
    // Has to be a stable sort, since nearly all z values are equal and std::sort may reorder equal
    // items. Among the panels only mapeditmenu at 0.3 and firstrunmenu at 1.0 move: they end up
    // last, in that order, although both are created earlier than many others.
    std::stable_sort(items.begin(), items.end(), [](const T &a, const T &b) { return a.z < b.z; });
    return items;
}

// For positions and sizes, some of which are sums such as plugX + 0.32f, where the last bits
// depend on how the value was worked out. Values that are simply handed over, such as maxvalue,
// are compared exactly.
constexpr float kTolerance = 1e-5f;

// Compares every property the table knows and some that are the same for all widgets. It uses
// EXPECT throughout, so one run lists every difference of a widget instead of stopping at the
// first, and the trace names the widget each one belongs to.
void expectWidget(const Widget &actual, const W &e, const QString &where)
{
    SCOPED_TRACE(where.toStdString());
    EXPECT_EQ(actual.widget, e.kind);
    EXPECT_NEAR(actual.x, e.x, kTolerance);
    EXPECT_NEAR(actual.y, e.y, kTolerance);
    EXPECT_NEAR(actual.z, e.z, kTolerance);
    EXPECT_NEAR(actual.w, e.w, kTolerance);
    EXPECT_NEAR(actual.h, e.h, kTolerance);
    if (e.notice) {
        // A notice of our own wording: orange and underlined, with text after the codes.
        EXPECT_TRUE(actual.caption.startsWith("/5/")) << actual.caption.toStdString();
        EXPECT_TRUE(actual.caption.contains("/u/")) << actual.caption.toStdString();
        // With both codes taken out, more than four characters must remain, so a caption made of
        // codes alone does not pass.
        EXPECT_GT(QString(actual.caption).remove("/5/").remove("/u/").size(), 4);
    } else {
        EXPECT_EQ(actual.caption, e.caption);
    }
    EXPECT_EQ(actual.palette, expectedPalette(e.look, false));
    EXPECT_EQ(actual.visible, e.visible);
    EXPECT_EQ(actual.enabled, e.enabled);
    EXPECT_EQ(actual.checked, e.checked);
    // Holds for the radio buttons too: all three selection buttons of commandmenu are expected in
    // group 0.
    EXPECT_EQ(actual.group, 0);
    EXPECT_EQ(actual.largefont, e.largefont);
    EXPECT_EQ(actual.showtext, e.showtext);
    EXPECT_EQ(actual.minimap, e.minimap);
    EXPECT_EQ(actual.maxvalue, e.maxvalue);
    EXPECT_EQ(actual.value, e.value);
    EXPECT_EQ(actual.line, e.lines);
    // The count is kept apart from the list itself, so both are checked; a list filled without
    // updating its count would show here.
    EXPECT_EQ(actual.linecount, e.lines.size());
    EXPECT_EQ(actual.currentline, 0);
    EXPECT_EQ(actual.startline, 0);
    EXPECT_EQ(actual.lineperscreen, e.lineperscreen);
    EXPECT_EQ(actual.texture, e.icon);
    // An icon takes the button's own rectangle and its colours as they are.
    EXPECT_EQ(actual.texx, 0.0f);
    EXPECT_EQ(actual.texy, 0.0f);
    EXPECT_EQ(actual.texw, 0.0f);
    EXPECT_EQ(actual.texh, 0.0f);
    EXPECT_EQ(actual.drawmodel, -1);
    EXPECT_EQ(actual.drawunit, -1);
}

// The widget of `panel` named `name`, the `nth` of that name in draw order.
const Widget *nthNamed(const Panel *panel, const char *name, int nth = 0)
{
    // A missing panel gives the same answer as a missing widget, so a lookup fails a comparison
    // instead of crashing.
    if (!panel)
        return nullptr;
    // Because of the && the counter goes down only when the name matches. With nth 1 the first
    // match compares 1 with 0 and leaves 0 behind; the second match then succeeds and is returned.
    // The post-decrement matters: the comparison sees the old value.
    for (const auto &w : panel->widgets)
        if (w->name == QLatin1String(name) && nth-- == 0)
            return w.get();
    return nullptr;
}

} // namespace

TEST(InterfaceTables, EveryPanelAndWidgetAsTheTablesGiveThem)
{
    Tables t;
    t.build();
    const std::vector<P> expected = inDrawOrder(expectedInterface());
    // The loop below uses one index for both lists, so a difference in length has to end the test
    // here.
    ASSERT_EQ(t.ui.panels.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const P &e = expected[i];
        const Panel &p = *t.ui.panels[i];
        SCOPED_TRACE(e.name.toStdString());
        // Another name at this place means the order is off, and every further comparison would be
        // between unrelated panels, so the test stops.
        ASSERT_EQ(p.name, e.name) << "panel " << i << " in draw order";
        EXPECT_EQ(p.caption, e.caption);
        EXPECT_NEAR(p.x, e.x, kTolerance);
        EXPECT_NEAR(p.y, e.y, kTolerance);
        EXPECT_NEAR(p.z, e.z, kTolerance);
        EXPECT_NEAR(p.width, e.w, kTolerance);
        EXPECT_NEAR(p.height, e.h, kTolerance);
        EXPECT_EQ(p.rotX, e.rotX);
        EXPECT_EQ(p.rotY, 0.0f);
        EXPECT_EQ(p.rotZ, 0.0f);
        EXPECT_EQ(p.palette, expectedPalette(e.look, true));
        EXPECT_EQ(p.visible, e.visible);
        EXPECT_EQ(p.interactive, e.interactive);
        // bg takes its picture from a directory this mod lacks.
        EXPECT_EQ(p.background.file, e.background);
        // A picture is only marked for loading at this stage, and a panel without one must not be
        // waiting for any.
        EXPECT_EQ(p.background.pending, !e.background.isEmpty());
        if (!e.background.isEmpty()) {
            EXPECT_EQ(p.background.texx, 0.0f);
            EXPECT_EQ(p.background.texy, 0.0f);
            // The picture's rectangle begins at the panel's corner and has the panel's size, so it
            // covers the panel exactly.
            EXPECT_EQ(p.background.texw, p.width);
            EXPECT_EQ(p.background.texh, p.height);
        }

        const std::vector<W> widgets = inDrawOrder(e.widgets);
        ASSERT_EQ(p.widgets.size(), widgets.size());
        for (size_t k = 0; k < widgets.size(); ++k) {
            ASSERT_EQ(p.widgets[k]->name, widgets[k].name) << "widget " << k << " in draw order";
            // Each widget points back at its owner. The address must be that of the panel held by
            // the manager, not of a copy.
            EXPECT_EQ(p.widgets[k]->panel, &p);
            // The index in the trace keeps equal names apart: the two captions of the hud appear
            // as hud/label0 #1 and hud/label0 #3.
            expectWidget(*p.widgets[k], widgets[k], e.name + "/" + widgets[k].name + " #" + QString::number(k));
        }
    }
}

// The comparison is by address, not by content, because the world works through these references.
// One that points at a similar widget elsewhere would act on the wrong control without any visible
// error.
TEST(InterfaceTables, ReferencesPointAtTheirWidgets)
{
    Tables t;
    t.build();
    const InterfaceRefs &r = t.refs;

    const std::pair<Panel *, const char *> panels[] = {
        {r.bg.panel, "bg"},
        {r.copyright.panel, "copyright"},
        {r.firstrunmenu.panel, "firstrunmenu"},
        {r.mainmenu.panel, "mainmenu"},
        {r.singleplaymenu.panel, "singleplaymenu"},
        {r.configmenu.panel, "configmenu"},
        {r.pausemenu.panel, "pausemenu"},
        {r.loadingmenu.panel, "loadingmenu"},
        {r.mapeditmenu.panel, "mapeditmenu"},
        {r.hud.panel, "hud"},
        {r.hud2.panel, "hud2"},
        {r.combopanel.panel, "combopanel"},
        {r.targetpanel.panel, "targetpanel"},
        {r.inner.panel, "inner"},
        {r.gapmask.panel, "gapmask"},
        {r.basemenu.panel, "basemenu"},
        {r.playerpanel.panel, "playerpanel"},
        {r.selectpilotpanel.panel, "selectpilotpanel"},
        {r.vehiclepanel.panel, "vehiclepanel"},
        {r.commandmenu.panel, "commandmenu"},
        {r.buildmenu.panel, "buildmenu"},
    };
    for (const auto &[ref, name] : panels) {
        // Checked before the comparison, because a null reference and a failed lookup would
        // otherwise count as equal.
        ASSERT_NE(ref, nullptr) << name;
        EXPECT_EQ(ref, t.panel(name)) << name;
    }

    // A reference, together with the place where it should be found. The panel comes from refs as
    // well, which is sound only because the loop above has already compared every panel with the
    // manager's own.
    struct Named {
        const Widget *ref;
        const Panel *panel;
        const char *name;
        int nth; // among the widgets of that name, in draw order
    };
    const auto &s = r.singleplaymenu;
    const auto &c = r.configmenu;
    const auto &pm = r.pausemenu;
    const auto &me = r.mapeditmenu;
    const auto &pp = r.playerpanel;
    const std::vector<Named> widgets = {
        {r.copyright.enter, r.copyright.panel, "enter", 0},
        {r.firstrunmenu.one, r.firstrunmenu.panel, "one", 0},
        {r.firstrunmenu.two, r.firstrunmenu.panel, "two", 0},
        {r.firstrunmenu.three, r.firstrunmenu.panel, "three", 0},
        {r.firstrunmenu.four, r.firstrunmenu.panel, "four", 0},
        {r.mainmenu.singleplay, r.mainmenu.panel, "singleplay", 0},
        {r.mainmenu.lanplay, r.mainmenu.panel, "lanplay", 0},
        {r.mainmenu.config, r.mainmenu.panel, "config", 0},
        {r.mainmenu.exit, r.mainmenu.panel, "exit", 0},
        {s.exit, s.panel, "exit", 0},
        {s.loadgame, s.panel, "loadgame", 0},
        {s.vsai, s.panel, "vsai", 0},
        {s.storymode, s.panel, "storymode", 0},
        {s.maplist, s.panel, "maplist", 0},
        {s.mapinfo, s.panel, "mapinfo", 0},
        {s.usemapscript, s.panel, "usemapscript", 0},
        // The first "label0" of the panel is the caption over the map list.
        {s.faction[0], s.panel, "label0", 1},
        {c.exit, c.panel, "exit", 0},
        {c.fullscreen, c.panel, "fullscreen", 0},
        {c.geffectlevel, c.panel, "geffectlevel", 0},
        {c.edgescroll, c.panel, "edgescroll", 0},
        {c.densitymark, c.panel, "densitymark", 0},
        {c.mapedit, c.panel, "mapedit", 0},
        {c.mousesensitive, c.panel, "mousesensitive", 0},
        {c.mist, c.panel, "mist", 0},
        {c.shader, c.panel, "shader", 0},
        {c.descent, c.panel, "descent", 0},
        {c.innerturret, c.panel, "innerturret", 0},
        {c.lookdown, c.panel, "lookdown", 0},
        {c.sightrange, c.panel, "sightrange", 0},
        {c.bloom, c.panel, "bloom", 0},
        {c.antialias, c.panel, "antialias", 0},
        {c.modelframe, c.panel, "modelframe", 0},
        {c.unitframe, c.panel, "unitframe", 0},
        {pm.resume, pm.panel, "resume", 0},
        {pm.save, pm.panel, "save", 0},
        {pm.load, pm.panel, "load", 0},
        {pm.config, pm.panel, "config", 0},
        {pm.exit, pm.panel, "exit", 0},
        {pm.exitconfirm, pm.panel, "exitconfirm", 0},
        {pm.exitgame, pm.panel, "exitgame", 0},
        {pm.exitgameconfirm, pm.panel, "exitgameconfirm", 0},
        {r.loadingmenu.profile, r.loadingmenu.panel, "profile", 0},
        {r.loadingmenu.progress, r.loadingmenu.panel, "progress", 0},
        {me.editing, me.panel, "editing", 0},
        {me.newmap, me.panel, "newmap", 0},
        {me.insertmodel, me.panel, "insertmodel", 0},
        {me.prevmodel, me.panel, "prevmodel", 0},
        {me.nextmodel, me.panel, "nextmodel", 0},
        {me.modela, me.panel, "modela", 0},
        {me.modelb, me.panel, "modelb", 0},
        {me.modelc, me.panel, "modelc", 0},
        {me.copyselected, me.panel, "copyselected", 0},
        {me.deleteselected, me.panel, "deleteselected", 0},
        {me.rebuildcollision, me.panel, "rebuildcollision", 0},
        {me.position, me.panel, "position", 0},
        {me.id, me.panel, "id", 0},
        {me.cursorpos, me.panel, "cursorpos", 0},
        {me.insertwaypoint, me.panel, "insertwaypoint", 0},
        {me.cutasteroid, me.panel, "cutasteroid", 0},
        {r.hud.unitview, r.hud.panel, "unitview", 0},
        {r.hud.durability, r.hud.panel, "durability", 0},
        {r.hud.weariness, r.hud.panel, "weariness", 0},
        {r.hud.statuslabel, r.hud.panel, "statuslabel", 0},
        {r.hud.lockwarning, r.hud.panel, "lockwarning", 0},
        {r.hud2.mapview, r.hud2.panel, "mapview", 0},
        {r.combopanel.sshotcombo, r.combopanel.panel, "sshotcombo", 0},
        {r.targetpanel.targetname, r.targetpanel.panel, "targetname", 0},
        {r.targetpanel.targetdurability, r.targetpanel.panel, "targetdurability", 0},
        {r.basemenu.toplayer, r.basemenu.panel, "toplayer", 0},
        {r.basemenu.tovehicle, r.basemenu.panel, "tovehicle", 0},
        {r.basemenu.callsoldier, r.basemenu.panel, "callsoldier", 0},
        {r.basemenu.exit, r.basemenu.panel, "exit", 0},
        {r.basemenu.statics, r.basemenu.panel, "statics", 0},
        {pp.pluglist, pp.panel, "pluglist", 0},
        {pp.fillall, pp.panel, "fillall", 0},
        {pp.fixall, pp.panel, "fixall", 0},
        {pp.turretview, pp.panel, "turretview", 0},
        {pp.durability, pp.panel, "durability", 0},
        {pp.bulletcount, pp.panel, "bulletcount", 0},
        {pp.bulletlist, pp.panel, "bulletlist", 0},
        {pp.fill, pp.panel, "fill", 0},
        {pp.fix, pp.panel, "fix", 0},
        {pp.skilllist, pp.panel, "skilllist", 0},
        {pp.moreskill, pp.panel, "moreskill", 0},
        {pp.reduce, pp.panel, "fix", 1},
        // Three captions come first among the labels named "label".
        {pp.title, pp.panel, "label", 3},
        {pp.detail, pp.panel, "label", 4},
        {r.commandmenu.exit, r.commandmenu.panel, "exit", 0},
        {r.buildmenu.building, r.buildmenu.panel, "building", 0},
    };
    for (const Named &w : widgets) {
        ASSERT_NE(w.ref, nullptr) << w.name;
        // The position among equal names is what separates fix (0) from reduce (1) in playerpanel,
        // and title (3) from detail (4).
        EXPECT_EQ(w.ref, nthNamed(w.panel, w.name, w.nth)) << w.panel->name.toStdString() << "/" << w.name;
    }

    // A generic lambda, since the arrays differ in length and each is checked to its own end. It
    // looks names up with findWidget, which takes no position, so it suits only numbered names
    // that occur once in their panel.
    const auto expectArray = [](const auto &array, const Panel *panel, const char *format) {
        for (size_t i = 0; i < array.size(); ++i) {
            const QByteArray name = QString::asprintf(format, int(i)).toLatin1();
            ASSERT_NE(array[i], nullptr) << name.constData();
            EXPECT_EQ(array[i], panel->findWidget(QLatin1String(name))) << name.constData();
        }
    };
    // Starts at 1 because label0 exists twice in this panel, and faction[0] was compared by
    // position in the table above.
    for (int f = 1; f < InterfaceRefs::kFactions; ++f)
        EXPECT_EQ(s.faction[f], s.panel->findWidget(QString::asprintf("label%d", f)));
    expectArray(s.race, s.panel, "race%d");
    expectArray(s.ally, s.panel, "ally%d");
    expectArray(s.playercount, s.panel, "playercount%d");
    expectArray(s.ailevel, s.panel, "ailevel%d");
    expectArray(r.hud2.bulleticon, r.hud2.panel, "bulleticon%d");
    expectArray(r.hud2.bulletcount, r.hud2.panel, "bulletcount%d");
    expectArray(r.hud2.skillicon, r.hud2.panel, "skillicon%d");
    expectArray(r.hud2.skillcount, r.hud2.panel, "skillcount%d");
    expectArray(r.selectpilotpanel.pilot, r.selectpilotpanel.panel, "pilot%d");
    expectArray(r.vehiclepanel.vehicle, r.vehiclepanel.panel, "vehicle%d");
    expectArray(r.commandmenu.cmdbtn, r.commandmenu.panel, "cmdbtn%d");
    expectArray(r.commandmenu.selection, r.commandmenu.panel, "selection%d");
}

// Two buttons share the name fix and the same z, so a lookup by name depends on creation order.
// Building the reducing button first would send every such lookup to the wrong one; the caption
// check makes sure that the button found is the repair one.
TEST(InterfaceTables, LookingUpFixInThePlayerPanelFindsTheRepairButton)
{
    Tables t;
    t.build();
    const Widget *fix = t.ui.findWidget("playerpanel", "fix");
    ASSERT_NE(fix, nullptr);
    EXPECT_EQ(fix, t.refs.playerpanel.fix);
    EXPECT_EQ(fix->caption, "维修/n/()");
    EXPECT_NE(fix, t.refs.playerpanel.reduce);
}

TEST(InterfaceTables, AfterStartUpOnlyTheStartUpPanelsShow)
{
    Tables t;
    t.build();
    QSet<QString> shown;
    for (const auto &p : t.ui.panels)
        if (p->visible)
            shown.insert(p->name);
    // Compared as a complete set, so a panel that is wrongly visible fails just as one that is
    // missing does. combopanel and buildmenu belong to it although they are no menus of the
    // start-up.
    EXPECT_EQ(shown, (QSet<QString>{"bg", "copyright", "combopanel", "buildmenu"}));
    EXPECT_FALSE(t.refs.combopanel.sshotcombo->visible);
}

TEST(InterfaceTables, RaceListsNameRacesOneToThreeAfterTheRandomChoice)
{
    struct Case {
        const char *what;
        QByteArray races;
        QStringList lines;
    };
    // The cases differ in how many races exist beyond race 0. Five are cut off after race 3, four
    // fill the lists exactly, two leave a single name, and no file leaves only the random choice.
    // A race without a name attribute shows up as the word name.
    const Case cases[] = {
        {"more races than the lists offer", kFiveRaces, {"随机", "联合体", "同盟", "氏族"}},
        {"exactly four races",
         "<races><race name=\"零\"/><race name=\"一\"/><race name=\"二\"/><race/></races>",
         {"随机", "一", "二", "name"}},
        // A line always names its race number; a race that does not exist gets no line.
        {"two races", "<races><race name=\"零\"/><race name=\"一\"/></races>", {"随机", "一"}},
        {"no race file", QByteArray(), {"随机"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Tables t(c.races);
        t.build();
        // All sides get the same choices, the player's included, so each list is checked and not
        // just the first.
        for (const Widget *race : t.refs.singleplaymenu.race) {
            EXPECT_EQ(race->line, c.lines);
            EXPECT_EQ(race->linecount, c.lines.size());
        }
    }
}

// Without support the box must be both off and disabled: off, so that the setting reads as false,
// and disabled, so that the player cannot turn it on.
TEST(InterfaceTables, ShaderSwitchFollowsTheRenderersSupport)
{
    for (bool support : {true, false}) {
        Tables t(kFiveRaces, support);
        t.build();
        EXPECT_EQ(t.refs.configmenu.shader->checked, support);
        EXPECT_EQ(t.refs.configmenu.shader->enabled, support);
    }
}

// The function returns a bare file name, or an empty string when there is nothing to pick. It goes
// from a missing folder to an empty one, then to one with only unsuitable entries, and last to one
// with real pictures.
TEST(MenuBackground, PicksOnlyPicturesAndEndsWithoutOne)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("background");
    Random random(5);
    EXPECT_EQ(pickMenuBackground(folder, random), QString()) << "missing directory";
    QDir().mkpath(folder);
    EXPECT_EQ(pickMenuBackground(folder, random), QString()) << "empty directory";

    // Entries, but none whose name ends with ".png": the pick ends without a picture.
    writeFile(folder + "/readme.txt", "x");
    writeFile(folder + "/shot.png.bak", "x");
    writeFile(folder + "/upper.PNG", "x");
    // A folder among the entries, next to a name with .png in the middle and one with the ending
    // in capitals. None of them counts as a picture, and a search that keeps drawing until it
    // finds one would never return here.
    QDir().mkpath(folder + "/old");
    EXPECT_EQ(pickMenuBackground(folder, random), QString());

    writeFile(folder + "/a.png", "x");
    writeFile(folder + "/b.png", "x");
    writeFile(folder + "/c.png", "x");
    QSet<QString> picked;
    // Sixty draws are ample for three pictures to turn up at least once each, and the fixed seed
    // makes the result the same on every run. The unsuitable entries are still in the folder, so
    // the set also shows that none of them is picked.
    for (int i = 0; i < 60; ++i)
        picked.insert(pickMenuBackground(folder, random));
    EXPECT_EQ(picked, (QSet<QString>{"a.png", "b.png", "c.png"}));

    // The same generator state makes the same choice.
    Random first(9), second(9);
    EXPECT_EQ(pickMenuBackground(folder, first), pickMenuBackground(folder, second));
}

TEST(InterfaceTables, BackgroundPanelShowsAPictureOfTheModsBackgroundFolder)
{
    Tables t;
    // Written before build(), because the picture is chosen while the panel is built. With a
    // single .png beside a text file, the expected result does not depend on the generator.
    writeFile(t.dir.filePath("interface/background/nebula.png"), "x");
    writeFile(t.dir.filePath("interface/background/notes.txt"), "x");
    const std::uint64_t before = t.window.random.state();
    t.build();
    const Panel *bg = t.refs.bg.panel;
    // The name keeps the background folder in front, so it is relative to the mod's interface
    // directory and not to the folder the picture was picked from.
    EXPECT_EQ(bg->background.file, "background/nebula.png");
    EXPECT_TRUE(bg->background.pending);
    EXPECT_NEAR(bg->background.texw, 13.44f, kTolerance);
    EXPECT_NEAR(bg->background.texh, 8.4f, kTolerance);
    EXPECT_NE(t.window.random.state(), before) << "drawn from the window's presentation generator";
}

// The battle's generator must be left as it was by anything done for display, so that building the
// interface, with its random background, does not alter the numbers a battle draws later. The same
// run checks that a second build adds nothing and that the settings are tied to the new widgets.
TEST(InterfaceTables, WorldBuildsOnceWithoutTouchingTheBattlesGenerator)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // The world, sound engine and repository are given the relative path ov, which is looked up
    // from the working directory. If the change fails, the test ends before writing anything
    // there.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    writeFile("ov/race.xml", kFiveRaces);
    writeFile("ov/interface/background/a.png", "x");
    writeFile("ov/interface/background/b.png", "x");
    {
        // The inner block ends the life of these objects while the working directory is still the
        // temporary one. They are destroyed in reverse order, so the world goes before everything
        // it was given a reference to.
        RecordingLog log;
        KeyboardManager keyboard;
        MouseManager mouse;
        InterfaceManager ui(log, mouse, keyboard);
        FakeWindow window;
        SoundEngine sound(log, "ov");
        AttributeRepository repository(log, "ov");
        GameWorld world(log, "ov", window, ui, sound, repository, keyboard, mouse, 1234);
        // Both states are taken after the world is constructed, so the comparisons below measure
        // buildInterface alone.
        const std::uint64_t battleState = world.battle.random.state();
        const std::uint64_t presentationState = window.random.state();

        world.buildInterface();
        // The repeated call has to leave the interface alone: 21 is the number of panels of a
        // single build, and a second set would make 42.
        world.buildInterface();
        EXPECT_EQ(ui.panels.size(), 21u);
        EXPECT_EQ(world.battle.random.state(), battleState);
        EXPECT_NE(window.random.state(), presentationState);
        EXPECT_TRUE(world.refs.bg.panel->background.file.startsWith("background/"));
        // The settings read the configuration menu's widgets.
        EXPECT_EQ(world.configmenu, world.refs.configmenu.panel);
        EXPECT_TRUE(world.settings.resolved());
        EXPECT_TRUE(world.settings.bloom());
        // Changing the widget changes the setting at once, which shows that the settings read the
        // widget each time and hold no copy from the build.
        world.refs.configmenu.bloom->checked = false;
        EXPECT_FALSE(world.settings.bloom());
        EXPECT_EQ(world.settings.densityMark(), 25.0f);
    }
    // The working directory belongs to the whole process, so later tests would inherit it. It also
    // has to be left before dir is destroyed and removes the folder.
    QDir::setCurrent(previous);
}
