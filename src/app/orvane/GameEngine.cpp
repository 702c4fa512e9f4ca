/*
 * Builds the game's long-lived objects, runs them through each frame and takes them down again.
 * Construction follows dependency: input and window first, then sound, attributes and the
 * recorder, then the world that is handed all of these, and last the panel that edits the world.
 * The destructor starts from the dependent end. Log text from these objects and commands from the
 * console share one entry, logMessage().
 */
#include "app/orvane/GameEngine.h"

#include "app/orvane/COvConsole.h"
#include "app/orvane/COvGraphic.h"
#include "app/orvane/COvMapPanel.h"
#include "app/orvane/FrameSteps.h"
#include "audio/SoundEngine.h"
#include "common/LogText.h"
#include "data/AttributeRepository.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "ui/InterfaceManager.h"
#include "world/GameWorld.h"
#include "world/ReplayRecorder.h"
#include "world/map/GameMap.h"

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <ctime>

GameEngine::GameEngine(QApplication *app, COvConsole *console_, const QString &mod)
    : application(app), console(console_)
{
    logMessage(QStringLiteral("<font color=lime>初始化Orvane引擎</font>"));
    modDirectory = mod;
    logMessage(QStringLiteral("<font color=white>使用mod:") + modDirectory + QStringLiteral("</font>"));
    keyboardManager = new KeyboardManager(this);
    mouseManager = new MouseManager(this);
    graphic = new COvGraphic(*this, *keyboardManager, *mouseManager, true);
    soundEngine = new SoundEngine(*this, modDirectory);
    soundEngine->loadEffects();
    repository = new AttributeRepository(*this, modDirectory);
    // Read once and handed to both the recorder and the world, so the two cannot hold different
    // seeds.
    const auto seed = static_cast<std::uint32_t>(std::time(nullptr));
    // The recorder and the world need each other: the world takes the recorder at construction,
    // and the recorder gets the world through attach() at the end.
    recorder = new ReplayRecorder(*graphic, *this, modDirectory, seed);
    gameWorld = new GameWorld(*this, modDirectory, *recorder, *graphic->interface, *soundEngine, *repository,
                              *keyboardManager, *mouseManager, seed);
    graphic->attachMap(*gameWorld->map);
    mapPanel = new COvMapPanel(*gameWorld, *graphic);
    gameWorld->mapPanel = mapPanel;
    // The console is looked up at each call, and a missing one counts as hidden.
    gameWorld->consoleVisible = [this] { return console && console->isVisible(); };
    recorder->attach(*gameWorld, *keyboardManager, *mouseManager, *graphic->interface);
}

GameEngine::~GameEngine()
{
    // The world goes first: its destructor saves the configuration from the widgets of the
    // interface, which the game window owns. The panel works on the world: it goes before it.
    delete mapPanel;
    mapPanel = nullptr;
    // A battle still running when the game ends is kept too.
    recorder->finish();
    delete gameWorld;
    gameWorld = nullptr;
    delete recorder;
    recorder = nullptr;
    delete graphic;
    graphic = nullptr;
    delete repository;
    repository = nullptr;
    delete soundEngine;
    soundEngine = nullptr;
    // The input managers were handed to the window, the world and the recorder, so they outlive
    // all three.
    delete keyboardManager;
    keyboardManager = nullptr;
    delete mouseManager;
    mouseManager = nullptr;
}

void GameEngine::logMessage(const QString &text)
{
    // Text starting with "/" is a command and is not printed: "/exit" asks the event loop to end,
    // and other commands are dropped silently. The empty test protects at(0).
    if (!text.isEmpty() && text.at(0) == u'/') {
        if (text == QLatin1String("/exit"))
            QCoreApplication::quit();
        return;
    }
    if (console)
        console->append(text);
    const QByteArray line = stderrLogText(text).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void GameEngine::advance(int elapsed)
{
    // A 30 ms frame runs as steps of 14, 14 and 2 ms, with `last` set on the 2 ms step.
    forEachFrameStep(elapsed, [this](int step, bool last) {
        recorder->beforeStep(step, last);
        // The interface goes before the world, so the tick already sees the widget hovered in this
        // step.
        graphic->hoveredWidget = graphic->interface->update(step);
        gameWorld->hoveredWidget = graphic->hoveredWidget;
        soundEngine->maintain();
        gameWorld->tick(step, last);
        // Input is updated after the tick, which therefore works on the state from before this
        // update.
        keyboardManager->update(step);
        mouseManager->update(step);
        recorder->afterStep();
    });
}
