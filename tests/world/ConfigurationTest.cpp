/*
 * Runs the loading and saving of the program configuration against real interface controls and a
 * window that just records what it is told. A test usually builds a Fixture, writes XML into its
 * temporary directory, then loads it or saves over it. The settings live in the menu's widgets:
 * loading fills them from the attributes and passes derived values on to the window, and saving
 * turns them back into attributes. Results are read from three places: the widgets and panels, the
 * FakeWindow fields and the log lines.
 */
#include "world/Configuration.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "math/Random.h"
#include "support/RecordingLog.h"
#include "ui/InterfaceManager.h"
#include "world/GameWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class FakeWindow : public GameWindow {
public:
    void setEffectLevel(int level) override { effectLevel = level; }
    void setAsteroidDensity(float f) override { density = f; }
    void leaveFullScreen() override { leftFullScreen = true; }
    void setMultisampling(bool on) override { multisampling = on; }
    void resetFrameClock() override {}
    Random &presentationRandom() override { return random; }
    Random random;
    int effectLevel = 4;
    float density = 5.0f;
    bool leftFullScreen = false;
    // An int rather than a bool, so that -1 can mean the window was not told anything, apart from
    // 0 for switched off.
    int multisampling = -1;
};

// The configuration menu with the controls the settings live in, and the two survey panels.
struct Fixture {
    RecordingLog log;
    KeyboardManager keyboard;
    MouseManager mouse;
    // Takes references to the three members above, so it must stay declared after them: members
    // are built in declaration order.
    InterfaceManager ui{log, mouse, keyboard};
    FakeWindow window;
    QTemporaryDir dir;
    Panel *menu = nullptr;

    Fixture()
    {
        Panel *copyright = ui.addPanel("copyright", 0, 0, 0, 0, 0, 0, 8, 6, "");
        (void)copyright;
        // Starts hidden, so a test that finds it visible knows that loading showed it.
        ui.addPanel("firstrunmenu", 0, 0, 1, 0, 0, 0, 5.43f, 4.17f, "")->visible = false;
        menu = ui.addPanel("configmenu", 0, 0, 0, 0, 0, 0, 5, 4, "");
        menu->addCheckBox("fullscreen", 0, 0, 0, 1, 1, "", true);
        menu->addSlider("geffectlevel", 0, 0, 0, 2, 1, 40, 40);
        menu->addCheckBox("edgescroll", 0, 0, 0, 1, 1, "", false);
        menu->addSlider("densitymark", 0, 0, 0, 2, 1, 50, 25);
        menu->addSlider("mousesensitive", 0, 0, 0, 2, 1, 30, 10);
        for (const char *name : {"mist", "shader", "descent", "innerturret"})
            menu->addCheckBox(name, 0, 0, 0, 1, 1, "", true);
        menu->addCheckBox("lookdown", 0, 0, 0, 1, 1, "", false);
        menu->addSlider("sightrange", 0, 0, 0, 1, 1, 30, 0);
        menu->addCheckBox("bloom", 0, 0, 0, 1, 1, "", true);
        menu->addCheckBox("antialias", 0, 0, 0, 1, 1, "", true);
        menu->addCheckBox("modelframe", 0, 0, 0, 1, 1, "", false);
        menu->addCheckBox("unitframe", 0, 0, 0, 1, 1, "", false);
        // Drops anything logged while the panels were built, because the tests compare the whole
        // log with a single expected line.
        log.lines.clear();
    }
    QString path() const { return dir.filePath("config.xml"); }
    void write(const QByteArray &text)
    {
        // The file object closes at the end of this method, which flushes the text before a load
        // reads it. A failed assertion here leaves just this method, not the calling test.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    bool load() { return loadConfiguration(path(), ui, window, log); }
    bool save() { return saveConfiguration(path(), ui, log); }
    Widget *w(const char *name) { return menu->findWidget(name); }
};

// The attributes go in as raw text, so callers supply the quotes and any escaping themselves.
QByteArray configWith(const QByteArray &attributes)
{
    return "<configs><config " + attributes + "/></configs>";
}

} // namespace

TEST(Configuration, EffectLevelRounding)
{
    // The slider is expected at the nearest ten and the level at a tenth of that: 44.9 gives 40
    // and 4, while 45 gives 50 and 5. For the last two rows the text is first held at the int
    // limits: 2147483647 rounds to 214748365 tens, and -2147483648 ends at -214748364.
    const struct {
        const char *text;
        float slider;
        int level;
    } cases[] = {{"44.9", 40, 4},
                 {"45", 50, 5},
                 {"4", 0, 0},
                 {"40.0", 40, 4},
                 {"abc", 0, 0},
                 // Beyond the range of int: held at its end instead of overflowing.
                 {"4666666666664.9", 2147483650.0f, 214748365},
                 {"-4666666666664.9", -2147483640.0f, -214748364}};
    for (const auto &c : cases) {
        // A new fixture for each row, so no slider value or recorded level carries over from the
        // row before.
        Fixture f;
        f.write(configWith(QByteArray("geffectlevel=\"") + c.text + "\""));
        ASSERT_TRUE(f.load());
        EXPECT_FLOAT_EQ(f.w("geffectlevel")->value, c.slider) << c.text;
        EXPECT_EQ(f.window.effectLevel, c.level) << c.text;
    }
}

TEST(Configuration, ValuesAndDerivedValues)
{
    Fixture f;
    f.write(configWith("firstrun=\"0\" fullscreen=\"1\" densitymark=\"40.0\" mist=\"0\" lookdown=\"1\" "
                       "sightrange=\"12.5\" antialias=\"0\" unitframe=\"1\""));
    ASSERT_TRUE(f.load());
    EXPECT_EQ(f.log.lines, QStringList{"<font color=white>装载程序配置</font>"});
    // The density is a fifth of the slider value: 40 / 5 = 8. The default of 25 gives 5 in the
    // same way.
    EXPECT_FLOAT_EQ(f.window.density, 8.0f);
    EXPECT_FALSE(f.w("mist")->checked);
    EXPECT_TRUE(f.w("lookdown")->checked);
    EXPECT_FLOAT_EQ(f.w("sightrange")->value, 12.5f);
    EXPECT_TRUE(f.w("unitframe")->checked);
    // 0 and not the initial -1, so the window really was told to switch it off.
    EXPECT_EQ(f.window.multisampling, 0);
    EXPECT_FALSE(f.window.leftFullScreen);
    EXPECT_FALSE(f.ui.findPanel("firstrunmenu")->visible);
    EXPECT_TRUE(f.ui.findPanel("copyright")->interactive);
}

TEST(Configuration, WordForAFlagReadsAsOffAndLeavesFullScreen)
{
    Fixture f;
    // Flags are read as numbers, and a word does not count as 1. The control starts checked, so
    // finding it unchecked shows that loading changed it.
    f.write(configWith("fullscreen=\"true\""));
    ASSERT_TRUE(f.load());
    EXPECT_FALSE(f.w("fullscreen")->checked);
    EXPECT_TRUE(f.window.leftFullScreen);
}

TEST(Configuration, EmptyConfigOrDeclarationFirstReadsDefaultsAndOffersTheSurvey)
{
    // The second and third texts put something before the root element. Their firstrun="0" and
    // mist="0" are expected to have no effect: the load succeeds, but with the defaults, just as
    // for the empty element.
    for (const QByteArray &text : {QByteArray("<configs><config/></configs>"),
                                   QByteArray("<?xml version=\"1.0\"?>\n") + configWith("firstrun=\"0\" mist=\"0\""),
                                   QByteArray("<!-- settings -->") + configWith("firstrun=\"0\" mist=\"0\"")}) {
        Fixture f;
        f.w("mist")->checked = false; // a default must overwrite this
        f.write(text);
        ASSERT_TRUE(f.load()) << text.constData();
        EXPECT_TRUE(f.w("mist")->checked) << text.constData();
        EXPECT_TRUE(f.w("fullscreen")->checked);
        EXPECT_FLOAT_EQ(f.w("geffectlevel")->value, 40);
        EXPECT_FLOAT_EQ(f.window.density, 5.0f);
        EXPECT_TRUE(f.ui.findPanel("firstrunmenu")->visible) << text.constData();
        EXPECT_FALSE(f.ui.findPanel("copyright")->interactive);
    }
}

TEST(Configuration, MissingOrMalformedFileKeepsTheControls)
{
    // The empty entry stands for no file at all, since nothing is written for it; the other is XML
    // cut off inside a tag.
    for (const QByteArray &text : {QByteArray(), QByteArray("<configs><config")}) {
        Fixture f;
        if (!text.isEmpty())
            f.write(text);
        // The opposite of the default, so a failed load that still applied defaults would show up
        // here.
        f.w("mist")->checked = false;
        EXPECT_FALSE(f.load());
        EXPECT_EQ(f.log.lines, QStringList{"<font color=red>无法打开程序配置文件</font>"});
        EXPECT_FALSE(f.w("mist")->checked);
        EXPECT_EQ(f.window.effectLevel, 4);
    }
}

TEST(Configuration, SaveWritesOneElementWithSixteenAttributesInOrder)
{
    Fixture f;
    // Both values differ from what the fixture sets up, so the reload at the end cannot pass on
    // untouched controls.
    f.w("geffectlevel")->value = 30;
    f.w("edgescroll")->checked = true;
    ASSERT_TRUE(f.save());
    EXPECT_EQ(f.log.lines, QStringList{"<font color=white>保存程序配置</font>"});
    QFile file(f.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith("<configs>")) << text.toStdString();
    // The space after the name keeps the enclosing configs tag out of the count.
    EXPECT_EQ(text.count("<config "), 1);
    // The raw string needs its own delimiter because the pattern itself contains a parenthesis
    // followed by a quote, which would end a plain one.
    const QRegularExpression attribute(R"re((\w+)="([^"]*)")re");
    QStringList names, values;
    for (auto it = attribute.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        names << m.captured(1);
        values << m.captured(2);
    }
    EXPECT_EQ(names, QStringList({"firstrun", "fullscreen", "geffectlevel", "edgescroll", "densitymark",
                                  "mousesensitive", "mist", "shader", "descent", "innerturret", "lookdown",
                                  "sightrange", "bloom", "antialias", "modelframe", "unitframe"}));
    // Saving marks the first run as done, which is why the survey panel stays hidden after the
    // reload below.
    EXPECT_EQ(values.value(0), "0");
    EXPECT_EQ(values.value(1), "1");
    EXPECT_EQ(values.value(2), "30.000000");
    EXPECT_EQ(values.value(3), "1");

    // What was saved reads back to the same controls.
    Fixture g;
    g.write(text.toUtf8());
    ASSERT_TRUE(g.load());
    EXPECT_FLOAT_EQ(g.w("geffectlevel")->value, 30);
    EXPECT_TRUE(g.w("edgescroll")->checked);
    EXPECT_FALSE(g.ui.findPanel("firstrunmenu")->visible);
}

TEST(Configuration, UnwritableFileLogsRedAndKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores directory permissions";
    Fixture f;
    f.write("<configs><config mist=\"0\"/></configs>");
    // Without write permission on the directory no entry can be created or replaced in it,
    // although the existing file itself stays writable. The save is expected to fail here, so it
    // must not write straight into the old file.
    ASSERT_EQ(chmod(QFile::encodeName(f.dir.path()).constData(), 0500), 0);
    EXPECT_FALSE(f.save());
    // Restored before the remaining checks, so that the temporary directory can be emptied when
    // the fixture goes.
    chmod(QFile::encodeName(f.dir.path()).constData(), 0700);
    EXPECT_EQ(f.log.lines, QStringList{"<font color=red>保存程序配置失败</font>"});
    QFile file(f.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("<configs><config mist=\"0\"/></configs>"));
}

TEST(Configuration, SaveThatCannotWriteLogsRedOnly)
{
    // A missing directory, and a directory standing where the file should be.
    Fixture f;
    // Occupies the configuration's own path with a directory, which a save can neither open as a
    // file nor may remove.
    ASSERT_TRUE(QDir(f.dir.path()).mkdir("config.xml"));
    for (const QString &target : {f.dir.filePath("no/such/dir/config.xml"), f.path()}) {
        f.log.lines.clear();
        EXPECT_FALSE(saveConfiguration(target, f.ui, f.log)) << target.toStdString();
        EXPECT_EQ(f.log.lines, QStringList{"<font color=red>保存程序配置失败</font>"});
    }
    EXPECT_TRUE(QFileInfo(f.path()).isDir());
}
