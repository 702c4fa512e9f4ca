// Starts the real game program in a scratch working directory and reads its log from
// standard error, where every line appears as plain text.
#include "support/LogOrder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            process.waitForReadyRead(100);
            log += QString::fromUtf8(process.readAllStandardError());
            if (log.split('\n').contains(line))
                return true;
            if (process.state() == QProcess::NotRunning)
                break;
        }
        return false;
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
