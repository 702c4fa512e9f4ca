// The model editor: splash screen, then the main window with its four views and the mapper.
#include "app/modrel/FrmMain.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSplashScreen>
#include <QSurfaceFormat>

#include <cstdio>
#include <cstring>

namespace {

// The splash picture: "splash.png" beside the program or in the working directory, else a
// plain drawn one.
QPixmap splashPicture()
{
    // A file that is missing or cannot be decoded gives a null pixmap, and the loop goes on to the
    // next path.
    for (const QString &path :
         {QCoreApplication::applicationDirPath() + QStringLiteral("/splash.png"), QStringLiteral("./splash.png")}) {
        QPixmap picture(path);
        if (!picture.isNull())
            return picture;
    }
    QPixmap picture(480, 270);
    picture.fill(QColor(200, 210, 225));
    QPainter painter(&picture);
    painter.setFont(QFont(QStringLiteral("Helvetica"), 28, QFont::Bold));
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Modrel"));
    return picture;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("Usage: modrel\n"
                    "Modrel, the Orvane Systems model editor. Files are opened and saved from the File\n"
                    "menu; quick saves go to ./quicksave/, textures are read from data/N.jpg\n"
                    "(./data, else the one beside the program or installed with it).\n");
        return 0;
    }
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
    QApplication app(argc, argv);
    // Ties the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvane.Modrel"));

    QSplashScreen splash(splashPicture());
    splash.show();
    splash.showMessage(QStringLiteral("正在装载程序，请稍候……"), Qt::AlignBottom | Qt::AlignRight, Qt::black);
    app.processEvents();

    FrmMain window;
    splash.showMessage(QStringLiteral("装载完毕，欢迎使用。"), Qt::AlignBottom | Qt::AlignRight, Qt::black);
    window.showMaximized();
    splash.finish(&window);
    window.cOpenGL4->setFocus();

    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    std::printf("Modrel: the Orvane Systems model editor. Happy modelling!\n");
    std::fflush(stdout);
    return app.exec();
}
