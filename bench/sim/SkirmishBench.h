#pragma once

// What the battle benches share: a headless game on the built default mod's four-side
// skirmish map, seeded 7, without sound devices or a saved configuration, and a way to fill
// the unit table with every type the mod defines spread over the map on two teams.
#include "audio/SoundEngine.h"
#include "common/LogSink.h"
#include "data/AttributeRepository.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "sim/UnitContact.h"
#include "sim/UnitMotion.h"
#include "ui/InterfaceManager.h"
#include "world/GameWorld.h"
#include "world/HeadlessWindow.h"
#include "world/map/GameMap.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <ctime>

// The time this thread has run on a core, in milliseconds. The benches print it beside the
// time on the clock: on a machine shared with other work the clock also counts the waits for a
// core, which say nothing about the code.
inline double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

class SkirmishBench {
    class QuietLog : public LogSink {
    public:
        void logMessage(const QString &) override {}
    };

    static const char *prepared(const char *name)
    {
        QDir::setCurrent(QCoreApplication::applicationDirPath());
        qputenv("ALSOFT_DRIVERS", "null");
        return name;
    }

    const char *m_name;
    QuietLog m_log;
    KeyboardManager m_keyboard;
    MouseManager m_mouse;
    InterfaceManager m_ui{m_log, m_mouse, m_keyboard};
    HeadlessWindow m_window;
    SoundEngine m_sound{m_log, "ov"};

public:
    AttributeRepository repository{m_log, "ov"};
    GameWorld world{m_log, "ov", m_window, m_ui, m_sound, repository, m_keyboard, m_mouse, 7};

    // Needs a QCoreApplication. `name` is the program's, for its complaints.
    explicit SkirmishBench(const char *name) : m_name(prepared(name)) {}

    // Starts the skirmish; false, with the reason on standard error, when it cannot. With
    // `sides`, the single-play menu's first rows are filled in as a player would: that many
    // factions of races 1, 2, 3, 1, ..., no alliance, `commanders` commanders each.
    bool start(int sides = 0, int commanders = 1)
    {
        if (!QDir("ov/map").exists()) {
            std::fprintf(stderr, "%s: no built mod beside the program\n", m_name);
            return false;
        }
        world.savesConfiguration = false;
        world.humanPlays = false;
        world.buildInterface();
        InterfaceRefs::SinglePlayMenu &menu = world.refs.singleplaymenu;
        for (size_t i = 0; sides > 0 && i < menu.faction.size(); ++i) {
            const bool on = int(i) < sides;
            if (Widget *box = menu.faction[i]) {
                box->visible = on;
                box->checked = on;
            }
            if (on && menu.race[i])
                menu.race[i]->currentline = int(i % 3) + 1;
            if (on && menu.ally[i])
                menu.ally[i]->currentline = 0;
            if (on && menu.playercount[i])
                menu.playercount[i]->currentline = commanders - 1;
        }
        if (!world.newGame(GameWorld::Skirmish, "./ov/map/skirmish4.ovm")) {
            std::fprintf(stderr, "%s: the battle did not start\n", m_name);
            return false;
        }
        return true;
    }

    Battle &battle() { return world.battle; }
    float width() const { return float(world.map->columns) * world.map->cellSize; }
    float height() const { return float(world.map->rows) * world.map->cellSize; }

    // The units' motion and contact work alone, the same calls the tick makes, for `ticks` ticks
    // of 14 ms with every unit flying forward and every third turning. Returns the mean per tick
    // in milliseconds on the clock and, through `cpuMs`, in the thread's time on a core.
    double motionAndContact(int ticks, double &cpuMs)
    {
        Battle &b = world.battle;
        const double cpuBefore = threadCpuMs();
        QElapsedTimer timer;
        timer.start();
        for (int t = 0; t < ticks; ++t) {
            b.contactGrid.clear();
            b.forEachUnit([&](int i, const Unit &u) { b.contactGrid.insert(i, u.x, u.y); });
            b.forEachUnit([&](int i, const Unit &) {
                Unit &u = b.units[size_t(i)];
                u.fd = true;
                u.lt = (i % 3) == 0;
                unitContactStep(b, i, *world.map, world.motionHooks);
            });
            b.forEachUnit([&](int i, const Unit &) { unitMotionStep(b, i, 14.0f, world.motionHooks); });
        }
        const double mean = double(timer.nsecsElapsed()) / 1e6 / ticks;
        cpuMs = (threadCpuMs() - cpuBefore) / ticks;
        return mean;
    }

    // Fills the free unit slots with the mod's types in turn, at random places and headings,
    // on the first `teams` teams by turns; created(unit) is called for each.
    template <class Created>
    void fillUnits(Created created, int teams = 2)
    {
        Battle &b = world.battle;
        for (int i = 0; b.unitCount() < Battle::kUnitSlots && i <= 100000; ++i) {
            const int u = b.createUnit(i % repository.unitCount(), i % teams, float(b.random.below(int(width()))),
                                       float(b.random.below(int(height()))), float(b.random.below(40)) - 20.0f,
                                       float(b.random.below(360)));
            if (u >= 0)
                created(u);
        }
    }
};
