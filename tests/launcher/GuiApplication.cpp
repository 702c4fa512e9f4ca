#include "launcher/GuiApplication.h"

#include <QApplication>

QApplication &guiApplication()
{
    static int argc = 1;
    static char name[] = "launcher_tests";
    static char *argv[] = {name, nullptr};
    // Without an X display the dialog still runs, on Qt's off-screen platform.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit it would outlive toolkit state it still refers to.
    static QApplication *application = new QApplication(argc, argv);
    return *application;
}
