#pragma once

// What the tests that drive the real game through an X server share: a server of their own,
// xdotool against it and where the interface camera shows a point of the menus.
#include <QElapsedTimer>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

// Where the interface camera (at z 10 looking at the origin, 40 degrees of view) shows a
// point of the interface plane, in pixels of a window of the given size.
inline QPoint interfacePoint(float x, float y, int width, int height)
{
    const double halfHeight = 10.0 * std::tan(20.0 * 3.14159265358979 / 180.0);
    const double halfWidth = halfHeight * width / height;
    return QPoint(int(width / 2.0 + x / halfWidth * width / 2.0), int(height / 2.0 - y / halfHeight * height / 2.0));
}

// An X server of the test's own: the clicks must reach the game's window, which windows of
// tests running beside it on a shared server could cover.
struct OwnDisplay {
    QProcess server;
    QString name;
    bool start()
    {
        server.start(QStringLiteral("Xvfb"),
                     {"-displayfd", "1", "-screen", "0", "1280x1024x24", "+extension", "GLX", "-nolisten", "tcp"});
        if (!server.waitForStarted(10000))
            return false;
        QElapsedTimer t;
        t.start();
        QByteArray out;
        while (!out.contains('\n') && t.elapsed() < 10000) {
            server.waitForReadyRead(200);
            out += server.readAllStandardOutput();
        }
        name = QStringLiteral(":") + QString::fromLatin1(out).trimmed();
        return out.contains('\n');
    }
    ~OwnDisplay()
    {
        server.terminate();
        server.waitForFinished(5000);
    }
};

// xdotool with its display set to the given one; its output, trimmed.
inline QString xdotoolOn(const QString &display, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    EXPECT_TRUE(p.waitForFinished(10000));
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

// The game's window on the display (its title shows the frame rate once it draws) and its
// size; false when none appeared within the time.
inline bool findGameWindow(const QString &display, QString *window, int *width, int *height, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (window->isEmpty() && t.elapsed() < ms) {
        *window = xdotoolOn(display, {"search", "--name", "^Orvane Systems - FPS"}).section('\n', 0, 0);
        if (window->isEmpty())
            QProcess::execute(QStringLiteral("sleep"), {QStringLiteral("0.2")});
    }
    if (window->isEmpty())
        return false;
    for (const QString &line : xdotoolOn(display, {"getwindowgeometry", "--shell", *window}).split('\n')) {
        if (line.startsWith("WIDTH="))
            *width = line.mid(6).toInt();
        if (line.startsWith("HEIGHT="))
            *height = line.mid(7).toInt();
    }
    return *width > 0 && *height > 0;
}
