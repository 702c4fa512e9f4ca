#pragma once

#include <QApplication>

// The one QApplication of a GUI test program, made on first use (test discovery runs the
// program without a display, so it must not exist at start-up).
inline QApplication &guiApp()
{
    if (auto *existing = qobject_cast<QApplication *>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "gui_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}
