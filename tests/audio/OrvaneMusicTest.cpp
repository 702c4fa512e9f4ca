/*
 * Runs the game as a child process in a temporary mod directory and judges it by its standard
 * error and by the WAV file its sound went to. The order is fixed: the tone and the output folder
 * exist before the start, the game plays for about four seconds, and the recording is read after
 * the process has ended.
 */
#include "WaveFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

// The real game, started on a small mod under OpenAL Soft's WAV writer: the menu music that
// it starts after its first OpenGL initialisation must be in what it played.
TEST(OrvaneMusic, MenuMusicIsHeardAfterStartUp)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    int argc = 1;
    char name[] = "orvane_music_test";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("ov/bgm")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("out")));
    ASSERT_TRUE(writeToneWav(dir.filePath(QStringLiteral("ov/bgm/menu.wav")), 440, 500));
    const QString heardPath = dir.filePath(QStringLiteral("out/heard.wav"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child gets the path of the configuration file, which in turn names the recording. Its
    // `out` folder was made above, since the writer needs an existing folder.
    env.insert(QStringLiteral("ALSOFT_CONF"), writeWaveWriterConfig(dir.path(), heardPath));
    env.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess game;
    game.setWorkingDirectory(dir.path());
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(OV_ORVANE), {});
    ASSERT_TRUE(game.waitForStarted(10000));
    // A timeout is the wanted result here, and the wait doubles as playing time. The message is
    // evaluated just on failure, so on success standard error stays unread for `log` below.
    EXPECT_FALSE(game.waitForFinished(4000)) << "the game ended on its own:\n"
                                             << game.readAllStandardError().toStdString();
    game.terminate();
    if (!game.waitForFinished(15000)) {
        game.kill();
        game.waitForFinished(5000);
        FAIL() << "the game did not end on SIGTERM";
    }
    const QString log = QString::fromUtf8(game.readAllStandardError());
    // NormalExit means the game handled SIGTERM and left by itself; a process killed by the signal
    // would count as a crash.
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << log.toStdString();
    // The newline directly after the text shows that the closing font tag, present in the engine's
    // own message, does not reach standard error.
    EXPECT_TRUE(log.contains(QStringLiteral("初始化音效引擎\n"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("申请到30个音源,0号音源作为BGM通道\n"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("装载声音效果文件\n"))) << log.toStdString();

    const HeardOutput heard = readHeardOutput(heardPath);
    ASSERT_TRUE(heard.valid()) << log.toStdString();
    // The music loops: its tone must fill the last second before the game was ended.
    const std::size_t end = heard.left.size();
    // One second is `rate` samples: with 176400 samples at 44100 Hz the window starts at 132300.
    // The file lasts 500 ms, so without looping this window would be silent.
    const std::size_t begin = end > std::size_t(heard.rate) ? end - std::size_t(heard.rate) : 0;
    EXPECT_GT(toneLevel(heard.left, begin, end, 440, heard.rate), 0.1);
    EXPECT_LT(toneLevel(heard.left, begin, end, 880, heard.rate), 0.02);
}
