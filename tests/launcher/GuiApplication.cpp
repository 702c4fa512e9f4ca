#include "launcher/GuiApplication.h"

#include <QApplication>

QApplication &guiApplication()
{
    static int argc = 1;
    static char name[] = "launcher_tests";
    static char *argv[] = {name, nullptr};
    // Never destroyed: at exit it would outlive toolkit state it still refers to.
    static QApplication *application = new QApplication(argc, argv);
    return *application;
}
