#pragma once

#include <QApplication>

// The one QApplication of a GUI test program, made on first use (test discovery runs the
// program without a display, so it must not exist at start-up). Without an X display,
// widgets that need no OpenGL still run on Qt's off-screen platform.
inline QApplication &guiApp()
{
    if (auto *existing = qobject_cast<QApplication *>(QCoreApplication::instance()))
        return *existing;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "gui_tests";
    static char *argv[] = {name, nullptr};
    // Never destroyed: at exit it would outlive toolkit state it still refers to.
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}
