#include "app/orvane/COvConsole.h"
#include "app/orvane/COvGraphic.h"
#include "app/orvane/GameEngine.h"
#include "app/orvane/SignalQuit.h"
#include "common/ModPaths.h"
#include "world/Configuration.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringList>
#include <QSurfaceFormat>

namespace {

// The directory of the running program, before the application object (which would know it)
// may be built.
QString programDirectory()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
}

} // namespace

int main(int argc, char **argv)
{
    // The mod directory is the whole command-line text after the program name, words
    // joined by single blanks; "ov" when there is none.
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    QString mod = words.join(u' ');
    if (mod.isEmpty())
        mod = QStringLiteral("ov");
    // Started from a menu or another folder, the game finds the player's mods and the installed
    // ones; a mod in the working directory still comes first.
    mod = findModDirectory(mod, modSearchRoots(programDirectory()));

    // The renderer uses the fixed-function pipeline, display lists and ARB shader objects.
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    // Antialiasing needs a multisampled surface, which is chosen once, before the window exists.
    if (antialiasAtStart(ModPaths(mod).readableConfigFile()))
        format.setSamples(4);
    QSurfaceFormat::setDefaultFormat(format);

    // The application gets no arguments of ours: a mod named like a Qt option stays a mod.
    int appArgc = 1;
    char *appArgv[] = {argv[0], nullptr};
    QApplication application(appArgc, appArgv);
    // Ties the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvane.Orvane"));
    // Closing the console only hides it; the game window decides when the program ends.
    application.setQuitOnLastWindowClosed(false);
    installQuitOnSignals();

    auto *console = new COvConsole();
    console->show();

    auto *engine = new GameEngine(&application, console, mod);
    console->setCommandHandler([engine](const QString &text) { engine->logMessage(text); });
    engine->graphic->show();

    const int result = application.exec();
    delete engine;
    delete console;
    return result;
}
