// The game as a player gets it from `cmake --install`: installed into a scratch prefix, its
// share made read-only, started from another folder with home and XDG folders of its own.
#include "app/orvane/XSession.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The unprivileged user a root test run starts the game as: root writes through any
// permission, and the read-only share is the point.
constexpr uid_t kNobody = 65534;

QString run(const QString &program, const QStringList &args, int ms = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(ms))
        return QStringLiteral("(timed out)");
    const QString out = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : out + QStringLiteral("(failed)");
}

// Every file and directory below `root`, relative, sorted.
QStringList tree(const QString &root)
{
    QStringList names;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(root).relativeFilePath(it.next());
    names.sort();
    return names;
}

void setModes(const QString &root, mode_t directories, mode_t files)
{
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList dirs{root};
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).isDir())
            dirs << path;
        else
            chmod(QFile::encodeName(path).constData(), files);
    }
    for (const QString &d : dirs)
        chmod(QFile::encodeName(d).constData(), directories);
}

void chownTree(const QString &root, uid_t user)
{
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    EXPECT_EQ(chown(QFile::encodeName(root).constData(), user, user), 0);
    while (it.hasNext())
        EXPECT_EQ(chown(QFile::encodeName(it.next()).constData(), user, user), 0);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A press held long enough for a frame of a loaded machine to see it.
void click(const QString &display, const QString &window, QPoint p)
{
    xdotoolOn(display, {"mousemove", "--window", window, QString::number(p.x()), QString::number(p.y()), "mousedown",
                        "1", "sleep", "0.3", "mouseup", "1"});
}

struct InstalledGame {
    QTemporaryDir scratch;
    QString prefix, home, elsewhere, display;
    bool asNobody = geteuid() == 0;
    QProcess process;
    QString log;

    QString path(const QString &relative) const { return scratch.path() + u'/' + relative; }

    void start()
    {
        log.clear();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("XAUTHORITY"));
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(elsewhere);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        const QString game = prefix + QStringLiteral("/bin/orvane");
        if (asNobody) {
            process.setProgram(QStringLiteral("setpriv"));
            process.setArguments({QStringLiteral("--reuid=%1").arg(kNobody), QStringLiteral("--regid=%1").arg(kNobody),
                                  QStringLiteral("--clear-groups"), QStringLiteral("--"), game});
        } else {
            process.setProgram(game);
            process.setArguments({});
        }
        process.start();
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    bool waitForLine(const QString &line, int ms = 60000)
    {
        return waitForLogLine(process, log, line, ms);
    }
    // SIGTERM ends the game as closing its window does, saving the settings.
    bool terminate()
    {
        ::kill(pid_t(process.processId()), SIGTERM);
        const bool ended = process.waitForFinished(30000);
        log += QString::fromUtf8(process.readAllStandardError());
        return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    int count(const QString &line) const { return int(log.split('\n').count(line)); }
};

} // namespace

TEST(InstalledGame, InstallLayoutAndTheInstalledModChecksClean)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString prefix = scratch.filePath(QStringLiteral("prefix"));
    ASSERT_EQ(run(QStringLiteral(OV_CMAKE), {"--install", qEnvironmentVariable("OV_BUILD_DIR"), "--prefix", prefix}),
              QString());
    for (const char *program : {"orvane", "modrel", "ovlaunch", "ovtool"}) {
        SCOPED_TRACE(program);
        EXPECT_TRUE(QFileInfo(prefix + QStringLiteral("/bin/") + QLatin1String(program)).isExecutable());
    }
    for (const char *file :
         {"share/orvane/ov/race.xml", "share/orvane/ov/interface/font.ttc", "share/orvane/ov/map/duel.ovm",
          "share/orvane/data/0.jpg", "share/applications/org.orvane.Orvane.desktop",
          "share/applications/org.orvane.Ovlaunch.desktop", "share/applications/org.orvane.Modrel.desktop",
          "share/metainfo/org.orvane.Orvane.metainfo.xml", "share/man/man6/orvane.6.gz", "share/man/man6/ovlaunch.6.gz",
          "share/man/man1/modrel.1.gz", "share/man/man1/ovtool.1.gz"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(QFileInfo(prefix + u'/' + QLatin1String(file)).isFile());
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        for (const char *id : {"org.orvane.Orvane", "org.orvane.Ovlaunch", "org.orvane.Modrel"}) {
            const QString icon = prefix + QStringLiteral("/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(id);
            SCOPED_TRACE(icon.toStdString());
            EXPECT_EQ(QImage(icon).size(), QSize(size, size));
        }
    // A developer's own settings in the built mod are not shipped.
    EXPECT_FALSE(QFileInfo::exists(prefix + QStringLiteral("/share/orvane/ov/config.xml")));
    EXPECT_EQ(
        run(prefix + QStringLiteral("/bin/ovtool"), {"mod", "check", prefix + QStringLiteral("/share/orvane/ov")}),
        QString());
}

// Started from another folder, the installed game finds the installed mod; a read-only mod
// keeps the player's settings under $XDG_CONFIG_HOME/orvane/ov, where a setting changed in
// the options menu is found again on the next start, and the share is left as it was.
TEST(InstalledGame, ReadOnlyModKeepsTheSettingsInTheConfigFolder)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs xdotool (tools/setup.sh installs it)";
    InstalledGame g;
    ASSERT_TRUE(g.scratch.isValid());
    if (g.asNobody && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "running as root needs setpriv to start the game as an ordinary user";
    g.prefix = g.path(QStringLiteral("prefix"));
    g.home = g.path(QStringLiteral("home"));
    g.elsewhere = g.path(QStringLiteral("somewhere else"));
    ASSERT_EQ(run(QStringLiteral(OV_CMAKE), {"--install", qEnvironmentVariable("OV_BUILD_DIR"), "--prefix", g.prefix}),
              QString());
    const QString share = g.prefix + QStringLiteral("/share/orvane");
    const QString configFile = g.home + QStringLiteral("/config/orvane/ov/config.xml");
    // The survey answered, so the copyright picture takes the first click.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(configFile).path()));
    ASSERT_TRUE(QDir().mkpath(g.elsewhere));
    {
        QFile seed(configFile);
        ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
        seed.write("<configs><config firstrun=\"0\" fullscreen=\"1\"/></configs>");
    }
    setModes(share, 0555, 0444);
    chmod(QFile::encodeName(g.scratch.path()).constData(), 0755);
    if (g.asNobody) {
        chownTree(g.home, kNobody);
        chownTree(g.elsewhere, kNobody);
    }
    const QStringList shipped = tree(share);

    OwnDisplay x;
    ASSERT_TRUE(x.start());
    g.display = x.name;
    const QString whereLine = QStringLiteral("mod目录不可写,程序配置位于:") + configFile;

    // The mist check box (烟雾效果) of the options, switched off by clicks. A click that a
    // loaded machine's frame missed leaves the file as it was, and the run is made again.
    bool switched = false;
    for (int attempt = 0; attempt < 3 && !switched; ++attempt) {
        g.start();
        ASSERT_TRUE(g.waitForLine(QStringLiteral("使用mod:") + share + QStringLiteral("/ov"))) << g.log.toStdString();
        ASSERT_TRUE(g.waitForLine(QStringLiteral("装载程序配置"))) << g.log.toStdString();
        EXPECT_EQ(g.count(whereLine), 1) << g.log.toStdString();
        QString window;
        int width = 0, height = 0;
        ASSERT_TRUE(findGameWindow(g.display, &window, &width, &height)) << g.log.toStdString();
        QTest::qWait(1500);
        click(g.display, window, QPoint(width / 2, height / 2)); // the copyright picture
        QTest::qWait(3000);
        // 游戏选项 of the main menu (2 x 3 at the centre): (0.2, 1.6), 1.6 x 0.5.
        click(g.display, window, interfacePoint(0.0f, 1.5f - 1.6f - 0.25f, width, height));
        QTest::qWait(3000);
        // 烟雾效果 of the options (5 x 4 at the centre): (0.1, 2.1), 2 x 0.2.
        click(g.display, window, interfacePoint(-2.5f + 0.1f + 1.0f, 2.0f - 2.1f - 0.1f, width, height));
        QTest::qWait(1000);
        ASSERT_TRUE(g.terminate()) << g.log.toStdString();
        EXPECT_EQ(g.count(QStringLiteral("保存程序配置")), 1) << g.log.toStdString();
        switched = readFile(configFile).contains("mist=\"0\"");
    }
    ASSERT_TRUE(switched) << readFile(configFile).toStdString();

    // The next start reads it back: the save at its end writes what it loaded. A snapshot (P)
    // goes to the player's copy of the mod.
    g.start();
    ASSERT_TRUE(g.waitForLine(QStringLiteral("装载程序配置"))) << g.log.toStdString();
    EXPECT_EQ(g.count(whereLine), 1);
    EXPECT_EQ(g.count(QStringLiteral("无法打开程序配置文件")), 0);
    QString window;
    int width = 0, height = 0;
    ASSERT_TRUE(findGameWindow(g.display, &window, &width, &height)) << g.log.toStdString();
    xdotoolOn(g.display, {"mousemove", "--window", window, QString::number(width / 2), QString::number(height / 2)});
    xdotoolOn(g.display, {"key", "p"});
    EXPECT_TRUE(g.waitForLine(QStringLiteral("截屏成功!"), 20000)) << g.log.toStdString();
    const QStringList snapshots =
        QDir(g.home + QStringLiteral("/data/orvane/ov/snapshot")).entryList({QStringLiteral("*.png")}, QDir::Files);
    EXPECT_EQ(snapshots.size(), 1);
    ASSERT_TRUE(g.terminate()) << g.log.toStdString();
    const QByteArray saved = readFile(configFile);
    EXPECT_TRUE(saved.contains("mist=\"0\"")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("firstrun=\"0\"")) << saved.toStdString();
    EXPECT_EQ(g.count(whereLine), 1) << "said once per run, not again when saving";

    // The installed share is as the install left it, and nothing landed in the folder the
    // game was started from.
    EXPECT_EQ(tree(share), shipped);
    EXPECT_TRUE(tree(g.elsewhere).isEmpty()) << tree(g.elsewhere).join(u' ').toStdString();
    setModes(share, 0755, 0644);
}
