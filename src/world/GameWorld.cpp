/*
 * Builds the game world around the services it is given, and handles its interface set-up and
 * configuration file. The constructor creates the map, connects the hooks through which simulation
 * and map ask about models, and ends by moving the state to Menus. The interface is built later by
 * a separate call, which fills the references that the settings are read from. Loading and saving
 * both work out their paths afresh, and destruction saves once more if allowed.
 */
#include "world/GameWorld.h"

#include "common/LogSink.h"
#include "common/ModPaths.h"
#include "script/ScriptHost.h"
#include "world/Configuration.h"
#include "world/GameWindow.h"
#include "world/InterfaceTables.h"
#include "world/map/GameMap.h"

#include <QDir>
#include <QFileInfo>

GameWorld::GameWorld(LogSink &log, const QString &mod, GameWindow &window_, InterfaceManager &ui_, SoundEngine &sound_,
                     AttributeRepository &repository_, KeyboardManager &keyboard_, MouseManager &mouse_,
                     std::uint32_t seed)
    : battle(seed), modDirectory(mod), window(window_), ui(ui_), sound(sound_), repository(repository_),
      keyboard(keyboard_), mouse(mouse_), engineLog(log)
{
    logMessage(QStringLiteral("<font color=lime>初始化管理器</font>"));
    // The map is handed the battle's generator, so `battle` must be constructed first.
    map = std::make_unique<GameMap>(engineLog, modDirectory, battle.random);
    battle.definitions = &repository;
    motionHooks.frameCount = [this](int model, int motion) { return window.modelFrameCount(model, motion); };
    // The battle takes what it needs of the models from their list, with or without a window.
    modelFacts.read(modFilePath(modDirectory, QStringLiteral("model.xml")));
    motionHooks.asteroidRadius = [this](int model) { return modelFacts.sizeHint(model); };
    // This hook belongs to this GameMap object; another one put in `map` would need it set again.
    map->hooks.modelDurability = [this](int slot) { return modelFacts.durability(slot); };
    wireCombat();
    wireCommanders();
    wireEffects();
    initialiseGameState();
}

GameWorld::~GameWorld()
{
    unwireEffects();
    // Saving uses the interface and the log, so both must outlive the world.
    if (savesConfiguration)
        saveConfiguration();
}

void GameWorld::logMessage(const QString &text)
{
    engineLog.logMessage(text);
}

bool GameWorld::initialiseGameState()
{
    if (state != Uninitialised)
        return false;
    logMessage(QStringLiteral("<font color=white>初始化游戏状态</font>"));
    state = Menus;
    return true;
}

void GameWorld::buildInterface()
{
    // `configmenu` is an alias of the panel pointer in `refs`, which buildInterfaceTables() fills;
    // it therefore marks a finished build and can be dereferenced below.
    if (configmenu)
        return;
    buildInterfaceTables(ui, repository, window, modDirectory, refs);
    settings.shaderFallback = window.shaderSupport();
    settings.resolve(*configmenu);
}

// An installed mod is read-only: its player's settings live in the player's configuration
// folder instead, and the log says where the first time they are used.
void GameWorld::reportConfigurationPlace(const ModPaths &paths)
{
    if (configurationPlaceReported || !paths.configOutsideMod())
        return;
    configurationPlaceReported = true;
    logMessage(QStringLiteral("<font color=white>mod目录不可写,程序配置位于:") + paths.configFile().toHtmlEscaped()
               + QStringLiteral("</font>"));
}

bool GameWorld::loadConfiguration()
{
    const ModPaths paths(modDirectory);
    reportConfigurationPlace(paths);
    return ::loadConfiguration(paths.readableConfigFile(), ui, window, engineLog);
}

bool GameWorld::saveConfiguration()
{
    const ModPaths paths(modDirectory);
    reportConfigurationPlace(paths);
    const QString file = paths.configFile();
    // The folder outside the mod may not exist yet, and writing a file does not create it.
    if (paths.configOutsideMod())
        QDir().mkpath(QFileInfo(file).path());
    return ::saveConfiguration(file, ui, engineLog);
}
