// Starts the real game program in a scratch working directory and reads its log from
// standard error, where every line appears as plain text.
#include "app/orvane/XSession.h"
#include "support/LogOrder.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>

namespace {

struct GameRun {
    QTemporaryDir dir;
    QProcess process;
    QString log;

    void start(const QStringList &args)
    {
        process.setWorkingDirectory(dir.path());
        process.setProgram(QStringLiteral(OV_ORVANE));
        process.setArguments(args);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start();
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    // Waits until the log holds the given line (or the time runs out).
    bool waitForLine(const QString &line, int ms = 30000)
    {
        return waitForLogLine(process, log, line, ms);
    }
    int terminate()
    {
        ::kill(pid_t(process.processId()), SIGTERM);
        EXPECT_TRUE(process.waitForFinished(30000));
        log += QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    QStringList lines() const { return log.split('\n', Qt::SkipEmptyParts); }
};

} // namespace

TEST(OrvaneEndToEnd, StartUpOrderAndConfigurationSavedOnSigterm)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    GameRun run;
    ASSERT_TRUE(QDir(run.dir.path()).mkdir("ov"));
    run.start({});
    ASSERT_TRUE(run.waitForLine(QStringLiteral("初始化OpenGL"))) << run.log.toStdString();
    ASSERT_TRUE(run.waitForLine(QStringLiteral("无法打开程序配置文件"))) << run.log.toStdString();
    EXPECT_EQ(run.terminate(), 0);

    EXPECT_TRUE(inOrder(run.lines(), {"初始化Orvane引擎", "使用mod:ov", "初始化键盘管理器", "初始化鼠标管理器",
                                      "初始化图像引擎", "初始化UI界面", "初始化音效引擎", "装载声音效果文件",
                                      "初始化属性仓库", "无法打开种族属性文件", "初始化管理器", "初始化游戏状态",
                                      "全屏显示", "初始化OpenGL", "无法打开程序配置文件", "保存程序配置"}));

    QFile config(run.dir.filePath("ov/config.xml"));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(config.readAll());
    EXPECT_EQ(text.count("<config "), 1);
    int attributes = 0;
    for (auto it = QRegularExpression(R"re(\w+="[^"]*")re").globalMatch(text); it.hasNext(); it.next())
        ++attributes;
    EXPECT_EQ(attributes, 16);
    EXPECT_TRUE(text.contains(R"(<config firstrun="0" fullscreen="1")")) << text.toStdString();
}

TEST(OrvaneEndToEnd, WordsOfTheCommandLineNameOneModDirectory)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    GameRun run;
    ASSERT_TRUE(QDir(run.dir.path()).mkdir("my mod"));
    // A second run reads what the first one saved: fullscreen off leaves full screen.
    QFile seed(run.dir.filePath("my mod/config.xml"));
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    seed.write("<configs><config firstrun=\"0\" fullscreen=\"0\" geffectlevel=\"25\"/></configs>");
    seed.close();
    run.start({"my", "mod"});
    ASSERT_TRUE(run.waitForLine(QStringLiteral("装载程序配置"))) << run.log.toStdString();
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_TRUE(inOrder(run.lines(), {"使用mod:my mod", "装载程序配置", "保存程序配置"}));

    QFile config(run.dir.filePath("my mod/config.xml"));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(config.readAll());
    EXPECT_TRUE(text.contains(R"(fullscreen="0")")) << text.toStdString();
    EXPECT_TRUE(text.contains(R"(geffectlevel="30.000000")")) << text.toStdString();
}

TEST(OrvaneEndToEnd, SigintEndsTheGameLikeClosingItsWindow)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    GameRun run;
    ASSERT_TRUE(QDir(run.dir.path()).mkdir("ov"));
    run.start({});
    ASSERT_TRUE(run.waitForLine(QStringLiteral("初始化OpenGL"))) << run.log.toStdString();
    ::kill(pid_t(run.process.processId()), SIGINT);
    ASSERT_TRUE(run.process.waitForFinished(30000));
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(run.dir.filePath("ov/config.xml")));
}

namespace {

QString display;

QString xdotool(const QStringList &args)
{
    return xdotoolOn(display, args);
}

// A press held for a third of a second, as a hand clicks, through the X server, at a point of
// the window.
void xClick(const QString &window, QPoint p)
{
    xdotool({"mousemove", "--window", window, QString::number(p.x()), QString::number(p.y()), "mousedown", "1", "sleep",
             "0.1", "mouseup", "1"});
}

} // namespace

// The real program on the X server, clicked like a player: the copyright picture, then 退出游戏
// of the main menu, which ends the program with status 0 and saves the settings. (Without a
// window manager the full-screen request leaves the window where it is: the clicks go to the
// window's own pixels.)
TEST(OrvaneEndToEnd, ClickedThroughToTheMainMenuAndOutOfTheGame)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs xdotool (tools/setup.sh installs it)";
    OwnDisplay x;
    ASSERT_TRUE(x.start());
    display = x.name;
    GameRun run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    run.process.setProcessEnvironment(env);
    const QDir built(qEnvironmentVariable("OV_BUILD_DIR") + "/ov");
    ASSERT_TRUE(QDir(run.dir.path()).mkdir("ov"));
    for (const QFileInfo &entry : built.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (entry.fileName() != "config.xml")
            QFile::link(entry.absoluteFilePath(), run.dir.filePath("ov/" + entry.fileName()));
    QFile seed(run.dir.filePath("ov/config.xml"));
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    seed.write("<configs><config firstrun=\"0\" fullscreen=\"1\"/></configs>");
    seed.close();
    run.start({});
    ASSERT_TRUE(run.waitForLine(QStringLiteral("装载程序配置"))) << run.log.toStdString();

    // The window shows its frame rate in its title once it draws.
    QString window;
    QElapsedTimer t;
    t.start();
    while (window.isEmpty() && t.elapsed() < 30000) {
        window = xdotool({"search", "--name", "^Orvane Systems - FPS"}).section('\n', 0, 0);
        QTest::qWait(200);
    }
    ASSERT_FALSE(window.isEmpty()) << run.log.toStdString();
    int width = 0, height = 0;
    for (const QString &line : xdotool({"getwindowgeometry", "--shell", window}).split('\n')) {
        if (line.startsWith("WIDTH="))
            width = line.mid(6).toInt();
        if (line.startsWith("HEIGHT="))
            height = line.mid(7).toInt();
    }
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);

    // The copyright picture fills the middle of the window; 退出游戏 of the main menu (2 x 3,
    // at the centre) is at (0.2, 2.2), 1.6 x 0.5, over the copyright picture's place. On a
    // loaded machine a frame can outlast a click or the menu can still be flying in: a click
    // that went unseen is given again.
    xClick(window, QPoint(width / 2, height / 2));
    const QPoint exit = interfacePoint(-1.0f + 0.2f + 0.8f, 1.5f - 2.2f - 0.25f, width, height);
    bool finished = false;
    for (int attempt = 0; attempt < 5 && !finished; ++attempt) {
        QTest::qWait(2000);
        xClick(window, exit);
        finished = run.process.waitForFinished(6000);
    }
    ASSERT_TRUE(finished) << run.log.toStdString();
    run.log += QString::fromUtf8(run.process.readAllStandardError());
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 0);
    EXPECT_TRUE(inOrder(run.lines(), {"装载程序配置", "保存程序配置"}));
    QFile config(run.dir.filePath("ov/config.xml"));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_TRUE(config.readAll().contains("firstrun=\"0\""));
}
