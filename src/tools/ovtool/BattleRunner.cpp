#include "tools/ovtool/BattleRunner.h"

#include "audio/SoundEngine.h"
#include "common/LogText.h"
#include "data/AttributeRepository.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "ui/InterfaceManager.h"
#include "world/GameWorld.h"
#include "world/HeadlessWindow.h"

#include <cstdio>

void StderrLog::logMessage(const QString &text)
{
    std::fprintf(stderr, "%s\n", stderrLogText(text).toUtf8().constData());
}

namespace {

// Nobody listens to a headless battle: OpenAL Soft's null driver takes the sounds, so the
// runner neither needs nor takes the machine's audio device. A driver chosen by the caller
// (the WAV writer of ALSOFT_CONF, for one) still wins.
void silenceSound()
{
    if (!qEnvironmentVariableIsSet("ALSOFT_DRIVERS") && !qEnvironmentVariableIsSet("ALSOFT_CONF"))
        qputenv("ALSOFT_DRIVERS", "null");
}

} // namespace

BattleRunner::BattleRunner(LogSink &log, const QString &modName, std::uint32_t seed,
                           std::unique_ptr<HeadlessWindow> window)
{
    // The engine's order: input, the window with its interface, sound, definitions, world.
    m_keyboard = std::make_unique<KeyboardManager>();
    m_mouse = std::make_unique<MouseManager>();
    m_ui = std::make_unique<InterfaceManager>(log, *m_mouse, *m_keyboard);
    m_window = window ? std::move(window) : std::make_unique<HeadlessWindow>();
    silenceSound();
    m_sound = std::make_unique<SoundEngine>(log, modName);
    m_repository = std::make_unique<AttributeRepository>(log, modName);
    m_world = std::make_unique<GameWorld>(log, modName, *m_window, *m_ui, *m_sound, *m_repository, *m_keyboard,
                                          *m_mouse, seed);
    // The player's settings (config.xml) are not read: a battle that depends on the machine
    // it runs on could not be repeated elsewhere.
    m_world->buildInterface();
    // Nobody sits at the controls, and the mod is left as it was found.
    m_world->humanPlays = false;
    m_world->savesConfiguration = false;
    // Nothing is drawn: a map script's pictures are checked by name, not decoded.
    m_world->scriptPictures = false;
}

BattleRunner::~BattleRunner() = default;

bool BattleRunner::start(const QString &mapPath, bool story, const std::vector<BattleSide> &sides)
{
    if (story)
        return m_world->newGame(GameWorld::Story, mapPath);
    fillFactionRows(sides);
    return m_world->newGame(GameWorld::Skirmish, mapPath);
}

void BattleRunner::fillFactionRows(const std::vector<BattleSide> &sides)
{
    InterfaceRefs::SinglePlayMenu &menu = m_world->refs.singleplaymenu;
    for (size_t i = 0; i < menu.faction.size(); ++i) {
        Widget *box = menu.faction[i];
        if (!box)
            continue;
        const bool on = i < sides.size();
        box->visible = on;
        box->checked = on;
        if (!on)
            continue;
        const BattleSide &side = sides[i];
        // The lines as the menu lists them: line n of the race list is race n (0 random),
        // the alliance list starts with "none", the commander count with one.
        const int lines[] = {side.race, side.ally == BattleSide::kNoAlliance ? 0 : side.ally, side.commanders - 1,
                             side.level};
        Widget *lists[] = {menu.race[i], menu.ally[i], menu.playercount[i], menu.ailevel[i]};
        for (size_t k = 0; k < std::size(lists); ++k)
            if (lists[k])
                lists[k]->currentline = lines[k];
    }
}

void BattleRunner::tick()
{
    m_world->tick(BattleOptions::kTickMilliseconds, true);
}
