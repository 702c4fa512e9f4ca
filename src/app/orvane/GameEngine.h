#pragma once

#include "app/orvane/EngineLink.h"

#include <QString>

class AttributeRepository;
class COvConsole;
class COvGraphic;
class COvMapPanel;
class GameWorld;
class KeyboardManager;
class MouseManager;
class QApplication;
class ReplayRecorder;
class SoundEngine;

// The one object that owns every long-lived part of the game and carries the two shared
// services: the log and the frame dispatcher.
class GameEngine : public EngineLink {
public:
    GameEngine(QApplication *application, COvConsole *console, const QString &modDirectory);
    ~GameEngine() override;

    // EngineLink
    void logMessage(const QString &text) override;
    void advance(int elapsed) override;
    QString modDirectoryName() const override { return modDirectory; }
    GameWorld *world() override { return gameWorld; }
    SoundEngine *sound() override { return soundEngine; }

    QString modDirectory;
    QApplication *application = nullptr;
    COvGraphic *graphic = nullptr;
    SoundEngine *soundEngine = nullptr;
    GameWorld *gameWorld = nullptr;
    AttributeRepository *repository = nullptr;
    KeyboardManager *keyboardManager = nullptr;
    MouseManager *mouseManager = nullptr;
    COvConsole *console = nullptr;
    // Stands between the world and the game window and records every battle.
    ReplayRecorder *recorder = nullptr;
    // The map editor's side window, hidden until the configuration opens it.
    COvMapPanel *mapPanel = nullptr;
};
