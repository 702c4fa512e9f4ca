#pragma once

#include "common/LogSink.h"
#include "tools/ovtool/BattleOptions.h"
#include "world/HeadlessWindow.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class AttributeRepository;
class GameWorld;
class InterfaceManager;
class KeyboardManager;
class MouseManager;
class SoundEngine;

// The game's log as plain text on standard error, one line per message.
class StderrLog : public LogSink {
public:
    void logMessage(const QString &text) override;
};

// A battle without a window: the engine's parts built as the game builds them, a window
// that draws nothing, and the world's own start and tick. The runner's only inputs are the
// seed and the single-play menu's rows it fills in, as a player would.
class BattleRunner {
public:
    // `modName` is the mod's directory name in the working directory, as the game takes it.
    // `window` stands in for the window that draws nothing (a replay's answers the recorded ones).
    BattleRunner(LogSink &log, const QString &modName, std::uint32_t seed,
                 std::unique_ptr<HeadlessWindow> window = nullptr);
    ~BattleRunner();
    BattleRunner(const BattleRunner &) = delete;
    BattleRunner &operator=(const BattleRunner &) = delete;

    // Starts the battle on the map as the single-play menu does: a story when `story`,
    // otherwise a skirmish of `sides` in the faction rows 1, 2, … . False when the world
    // refuses to start.
    bool start(const QString &mapPath, bool story, const std::vector<BattleSide> &sides);
    // One full slice of the engine's frame dispatcher.
    void tick();

    GameWorld &world() { return *m_world; }
    KeyboardManager &keyboard() { return *m_keyboard; }
    MouseManager &mouse() { return *m_mouse; }
    InterfaceManager &ui() { return *m_ui; }
    const AttributeRepository &repository() const { return *m_repository; }

private:
    void fillFactionRows(const std::vector<BattleSide> &sides);

    std::unique_ptr<KeyboardManager> m_keyboard;
    std::unique_ptr<MouseManager> m_mouse;
    std::unique_ptr<InterfaceManager> m_ui;
    std::unique_ptr<HeadlessWindow> m_window;
    std::unique_ptr<SoundEngine> m_sound;
    std::unique_ptr<AttributeRepository> m_repository;
    std::unique_ptr<GameWorld> m_world;
};
