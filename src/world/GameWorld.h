#pragma once

#include <QString>

#include <memory>

class AttributeRepository;
class GameMap;
class GameWindow;
class InterfaceManager;
class KeyboardManager;
class LogSink;
class MouseManager;
class Panel;
class SoundEngine;
class Widget;

// The battle world: game state, the interface references it acts on, and (as later work
// lands) the map, units, teams and commanders.
class GameWorld {
public:
    enum State { Uninitialised = 0, Menus = 1, Running = 2, Paused = 3 };

    GameWorld(LogSink &engineLog, const QString &modDirectory, GameWindow &window, InterfaceManager &ui,
              SoundEngine &sound, AttributeRepository &repository, KeyboardManager &keyboard, MouseManager &mouse);
    // Saves the program configuration.
    ~GameWorld();

    bool initialiseGameState();
    // Builds every panel and widget of the interface (run once, from the first OpenGL set-up).
    void buildInterface();
    bool loadConfiguration();
    bool saveConfiguration();
    void tick(int elapsed, bool lastStep);

    void logMessage(const QString &text);

    int state = Uninitialised;
    bool definitionsLoaded = false;
    bool editorActive = false;
    bool slowMotion = false;
    // The battle's map; it lives from one map load to the next.
    std::unique_ptr<GameMap> map;

    QString modDirectory;
    GameWindow &window;
    InterfaceManager &ui;
    SoundEngine &sound;
    AttributeRepository &repository;
    KeyboardManager &keyboard;
    MouseManager &mouse;

    Panel *configmenu = nullptr;

private:
    LogSink &engineLog;
    bool configurationSaved = false;
};
