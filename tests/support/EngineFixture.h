#pragma once

#include "support/GuiApp.h"

#include "app/orvane/COvConsole.h"
#include "app/orvane/COvGraphic.h"
#include "app/orvane/GameEngine.h"
#include "ui/InterfaceManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

// The whole engine on the built default mod, in a window of the given size. The mod is linked
// entry by entry into a scratch directory, so that the configuration the world saves at the
// end stays out of the build tree; `config` (when given) is written there as the mod's
// configuration first.
struct EngineFixture {
    QTemporaryDir dir;
    QString oldCwd = QDir::currentPath();
    // Holds the log (never shown, so the keys stay the game's).
    std::unique_ptr<COvConsole> console;
    std::unique_ptr<GameEngine> engine;
    COvGraphic *window = nullptr;

    explicit EngineFixture(int width = 1024, int height = 768, const QByteArray &config = QByteArray())
    {
        guiApp();
        console = std::make_unique<COvConsole>();
        const QDir built(qEnvironmentVariable("OV_BUILD_DIR") + "/ov");
        QDir(dir.path()).mkpath("ov");
        for (const QFileInfo &entry : built.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (entry.fileName() != "config.xml")
                QFile::link(entry.absoluteFilePath(), dir.filePath("ov/" + entry.fileName()));
        if (!config.isEmpty()) {
            QFile file(dir.filePath("ov/config.xml"));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(config);
        }
        QDir::setCurrent(dir.path());
        engine = std::make_unique<GameEngine>(&guiApp(), console.get(), QStringLiteral("ov"));
        window = engine->graphic;
        window->startFullScreen = false;
        window->resize(width, height);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    ~EngineFixture()
    {
        engine.reset();
        QDir::setCurrent(oldCwd);
    }
    InterfaceManager &ui() { return *window->interface; }
    // Every line logged so far, as plain text.
    QStringList logLines() const
    {
        return console->ui.textEdit->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};
