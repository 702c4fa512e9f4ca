// Mode changes through RandR on an Xorg server with the dummy video driver, which offers
// several modes like a real monitor. Skipped where such a server cannot be started.
#include "app/ovlaunch/RandrDisplaySettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The first name in the Modes line is the mode the server starts in, which is why the test first
// expects 1024x768. Each name there must match a Modeline in the Monitor section, so a new mode
// needs an entry in both places.
const char xorgConf[] = R"(Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 65536
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "1600x900" 33.92 1600 1632 1760 1792 900 921 924 946
  Modeline "1280x1024" 42.12 1280 1312 1472 1504 1024 1045 1048 1065
  Modeline "1024x768" 24.72 1024 1056 1184 1216 768 782 785 800
  Modeline "800x600" 14.50 800 832 912 944 600 612 615 625
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "1024x768" "800x600" "1280x1024" "1600x900"
  EndSubSection
EndSection
)";

// After construction either `problem` is null and a server answers on display `name`, or `problem`
// holds the reason to skip. The members' order matters: `dir` is declared before `server`, so the
// configuration and log files are removed after the process object is gone.
class DummyXServer {
public:
    DummyXServer()
    {
        const QString xorg = QStandardPaths::findExecutable(QStringLiteral("Xorg"));
        if (xorg.isEmpty() || !QFile::exists(QStringLiteral("/usr/lib/xorg/modules/drivers/dummy_drv.so"))
            || !dir.isValid()) {
            problem = "Xorg or its dummy driver is not installed";
            return;
        }
        // A number counts as free when it has neither a lock file nor a socket. With a lock for 90
        // and a socket for 91, the server gets :92.
        int number = 90;
        while (number < 200
               && (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))
                   || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))))
            ++number;
        QFile conf(dir.filePath(QStringLiteral("xorg.conf")));
        if (!conf.open(QIODevice::WriteOnly) || conf.write(xorgConf) < 0) {
            problem = "cannot write xorg.conf";
            return;
        }
        // Closing writes out the buffered text, so the server finds the whole configuration when
        // it starts.
        conf.close();
        name = ":" + QByteArray::number(number);
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(xorg, {QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                            QStringLiteral("-logfile"), dir.filePath(QStringLiteral("xorg.log")),
                            QStringLiteral("-config"), conf.fileName(), QString::fromLatin1(name)});
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        server.waitForStarted(10000);
        // Waits at most 100 times 100 ms, about 10 seconds, for the socket to appear.
        // waitForFinished serves as the pause, and it returns early if the server gives up, which
        // then ends the loop through the state check.
        for (int i = 0; i < 100 && server.state() == QProcess::Running && !QFile::exists(socket); ++i)
            server.waitForFinished(100);
        if (server.state() != QProcess::Running || !QFile::exists(socket))
            problem = "Xorg with the dummy driver did not start here (needs root or a console session)";
    }
    ~DummyXServer()
    {
        if (server.state() != QProcess::NotRunning) {
            // Asks politely first and kills after 5 seconds. The last wait lets QProcess collect
            // the ended process before its own destructor runs.
            server.terminate();
            if (!server.waitForFinished(5000))
                server.kill();
            server.waitForFinished(2000);
        }
    }

    QTemporaryDir dir;
    QProcess server;
    QByteArray name;
    const char *problem = nullptr;
};

} // namespace

TEST(RandrDisplaySettings, AppliesOfferedModesAndRefusesOthers)
{
    DummyXServer x;
    if (x.problem)
        GTEST_SKIP() << x.problem;

    RandrDisplaySettings display(x.name);
    ASSERT_EQ(display.primaryScreenSize(), QSize(1024, 768));
    // Each reading opens a new connection, so the size comes from the server and not from anything
    // `display` remembers.
    auto seenFresh = [&] { return RandrDisplaySettings(x.name).primaryScreenSize(); };

    // Smaller, then wider but lower (the screen grows one way and shrinks the other).
    EXPECT_TRUE(display.applyMode(800, 600));
    EXPECT_EQ(seenFresh(), QSize(800, 600));
    EXPECT_TRUE(display.applyMode(1600, 900));
    EXPECT_EQ(seenFresh(), QSize(1600, 900));

    // Modes the display does not offer fail and change nothing.
    for (QSize wrong : {QSize(1234, 567), QSize(0, 0), QSize(-800, 600), QSize(100000, 100000)}) {
        EXPECT_FALSE(display.applyMode(wrong.width(), wrong.height())) << wrong.width() << "x" << wrong.height();
        // The mode from the last successful change must survive each refusal, so a refused request
        // may not leave the screen half changed.
        EXPECT_EQ(seenFresh(), QSize(1600, 900));
    }

    EXPECT_TRUE(display.applyMode(1024, 768));
    EXPECT_EQ(seenFresh(), QSize(1024, 768));
    // Asking for the mode already shown is no change and no failure.
    EXPECT_TRUE(display.applyMode(1024, 768));
}

TEST(RandrDisplaySettings, WithoutAnXServerEveryChangeFails)
{
    // Display 199, screen 7 stands for a server that is not there. Construction must still
    // succeed, and the failure shows up as false from applyMode.
    RandrDisplaySettings display(QByteArrayLiteral(":199.7"));
    EXPECT_FALSE(display.applyMode(800, 600));
}
