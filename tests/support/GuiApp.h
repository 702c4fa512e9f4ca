#pragma once

#include <QApplication>
#include <QByteArray>
#include <QThread>

#include <dlfcn.h>

// Whether the X server of DISPLAY takes a whole client connection (handshake and
// authorisation), through the same library Qt's platform plugin connects with; true when
// that library cannot be found, leaving the connection to Qt.
inline bool xServerAccepts()
{
    static void *const xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb)
        return true;
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using Disconnect = void (*)(void *);
    const auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(::dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
    if (!connect || !hasError || !disconnect)
        return true;
    void *connection = connect(nullptr, nullptr);
    const bool accepted = connection && hasError(connection) == 0;
    if (connection)
        disconnect(connection);
    return accepted;
}

// Waits (up to ten seconds) until the X server of DISPLAY accepts a client: a busy server
// under parallel tests can refuse one for a moment, and Qt gives up at the first refusal.
inline void waitForXServer()
{
    for (int attempt = 0; attempt < 100 && !xServerAccepts(); ++attempt)
        QThread::msleep(100);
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
