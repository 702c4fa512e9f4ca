#pragma once

#include <QApplication>
#include <QByteArray>
#include <QThread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

// Waits (up to ten seconds) until the local X server of DISPLAY accepts a connection: a busy
// server under parallel tests can refuse one for a moment, and Qt gives up at the first refusal.
inline void waitForXServer()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (!display.startsWith(':'))
        return;
    const QByteArray number = display.mid(1).split('.').front();
    const QByteArray path = "/tmp/.X11-unix/X" + number;
    // A server that only listens elsewhere (abstract sockets, TCP) is left to Qt.
    if (::access(path.constData(), F_OK) != 0)
        return;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
        const bool connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
        ::close(fd);
        if (connected)
            return;
        QThread::msleep(100);
    }
}

// The one QApplication of a GUI test program, made on first use (test discovery runs the
// program without a display, so it must not exist at start-up). Without an X display,
// widgets that need no OpenGL still run on Qt's off-screen platform.
inline QApplication &guiApp()
{
    if (auto *existing = qobject_cast<QApplication *>(QCoreApplication::instance()))
        return *existing;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        waitForXServer();
    static int argc = 1;
    static char name[] = "gui_tests";
    static char *argv[] = {name, nullptr};
    // Never destroyed: at exit it would outlive toolkit state it still refers to.
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}
