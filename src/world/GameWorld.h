#pragma once

#include "sim/Battle.h"
#include "world/InterfaceRefs.h"
#include "world/Settings.h"

#include <QString>

#include <cstdint>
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

// The game world: the game state, the interface references it acts on, the map and the
// battle. The world is headless: it reaches the window, the sound and the input through
// the narrow interfaces it is given.
class GameWorld {
public:
    enum State {
        Uninitialised = 0,
        Menus = 1,
        Running = 2,
        Paused = 3
    };

    // `seed` starts the battle's generator (the game passes the time of day).
    GameWorld(LogSink &engineLog, const QString &modDirectory, GameWindow &window, InterfaceManager &ui,
              SoundEngine &sound, AttributeRepository &repository, KeyboardManager &keyboard, MouseManager &mouse,
              std::uint32_t seed);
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
    // The simulation's own state; it comes before the map, which draws from its generator.
    Battle battle;
    // The battle's map; it lives from one map load to the next.
    std::unique_ptr<GameMap> map;

    QString modDirectory;
    GameWindow &window;
    InterfaceManager &ui;
    SoundEngine &sound;
    AttributeRepository &repository;
    KeyboardManager &keyboard;
    MouseManager &mouse;

    // The panels and widgets the game acts on, kept when the interface is built.
    InterfaceRefs refs;
    // The configuration menu, whose widgets hold the player's settings.
    Panel *&configmenu = refs.configmenu.panel;
    // The configuration menu's values, resolved when the interface is built.
    Settings settings;

private:
    LogSink &engineLog;
    bool configurationSaved = false;
};
