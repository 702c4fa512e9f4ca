// The resolution launcher: one modal dialog, and the program ends when it closes.
#include "app/ovlaunch/COvLaunchDialog.h"
#include "app/ovlaunch/ChildGameProcess.h"
#include "app/ovlaunch/RandrDisplaySettings.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("Usage: ovlaunch\n"
                    "Switches the primary display to a chosen resolution, starts the orvane installed\n"
                    "beside the launcher, waits for it and restores the display.\n");
        return 0;
    }
    QApplication application(argc, argv);
    // Ties the dialog to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvane.Ovlaunch"));
    RandrDisplaySettings display;
    ChildGameProcess game;
    // The game that came with the launcher, wherever the launcher was started from.
    COvLaunchDialog dialog(display, game, QCoreApplication::applicationDirPath() + QStringLiteral("/orvane"));
    dialog.exec();
    return 0;
}
