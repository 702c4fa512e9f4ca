// The real dialog over the real platform layer: the display of the test's X server (left
// alone, since its size is one of the offered choices) and a stand-in game script beside it.
#include "app/ovlaunch/COvLaunchDialog.h"
#include "app/ovlaunch/ChildGameProcess.h"
#include "app/ovlaunch/RandrDisplaySettings.h"
#include "support/GuiApp.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Counts paint events, to show the window keeps drawing while the game runs.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class WorkingDirectory {
public:
    explicit WorkingDirectory(const QString &path) : previous(QDir::currentPath()) { QDir::setCurrent(path); }
    ~WorkingDirectory() { QDir::setCurrent(previous); }

private:
    QString previous;
};

} // namespace

TEST(LaunchEndToEnd, LaunchRunsTheGameOnceAndWaitsWhileRepainting)
{
    guiApp();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    WorkingDirectory inWork(work.path());
    const QString record = work.filePath(QStringLiteral("ran.txt"));

    RandrDisplaySettings display;
    ChildGameProcess game;
    // The game sits beside the launcher, not in the working directory; a stray "./orvane" there
    // is never started.
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("bin")));
    COvLaunchDialog dialog(display, game, work.filePath(QStringLiteral("bin/orvane")));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *launchButton = dialog.findChild<QPushButton *>(QStringLiteral("1007"));
    ASSERT_NE(launchButton, nullptr);

    // No game beside the launcher: nothing happens, and the dialog is usable again.
    QTest::mouseClick(launchButton, Qt::LeftButton);
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_TRUE(dialog.isVisible());

    QFile stray(work.filePath(QStringLiteral("orvane")));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("#!/bin/sh\necho stray >> ran.txt\n");
    stray.close();
    stray.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile script(work.filePath(QStringLiteral("bin/orvane")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n"
                 "echo \"started $# $(pwd -P)\" >> ran.txt\n"
                 "sleep 1\n"
                 "echo ended >> ran.txt\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    PaintCounter counter;
    dialog.installEventFilter(&counter);
    QString seenWhileRunning;
    bool enabledWhileRunning = true;
    int paintsWhileRunning = 0;
    // A repaint asked for during the game must be drawn during the game.
    QTimer::singleShot(300, &dialog, [&] {
        counter.paints = 0;
        dialog.update();
    });
    QTimer::singleShot(600, &dialog, [&] {
        paintsWhileRunning = counter.paints;
        seenWhileRunning = readAll(record);
        enabledWhileRunning = dialog.isEnabled();
        // A second click and the quit button must not reach a dialog that waits for the game.
        QTest::mouseClick(launchButton, Qt::LeftButton);
        dialog.close();
    });
    QTest::mouseClick(launchButton, Qt::LeftButton);

    const QString expectedStart = QStringLiteral("started 0 ") + QDir(work.path()).canonicalPath() + QLatin1Char('\n');
    EXPECT_EQ(seenWhileRunning, expectedStart);
    EXPECT_FALSE(enabledWhileRunning);
    EXPECT_GT(paintsWhileRunning, 0);
    EXPECT_EQ(readAll(record), expectedStart + QStringLiteral("ended\n"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_FALSE(dialog.changeDisplay);
}
