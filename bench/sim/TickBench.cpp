// The battle tick alone, headless: 512 units of the default mod's types spread over the
// default skirmish map, 10 000 ticks of 14 ms. Prints the mean tick and its share of the 14 ms
// a tick stands for in real time, and the battle's hash after the ticks: a faster step must
// leave the same hash. Run from the build directory (it needs the built mod):
//   build/tick_bench [TICKS]
#include "audio/SoundEngine.h"
#include "common/LogSink.h"
#include "data/AttributeRepository.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "sim/BattleHash.h"
#include "sim/UnitContact.h"
#include "sim/UnitMotion.h"
#include "ui/InterfaceManager.h"
#include "world/GameWorld.h"
#include "world/HeadlessWindow.h"
#include "world/map/GameMap.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

class QuietLog : public LogSink {
public:
    void logMessage(const QString &) override {}
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int ticks = argc > 1 ? std::atoi(argv[1]) : 10000;
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    if (!QDir("ov/map").exists()) {
        std::fprintf(stderr, "tick_bench: no built mod beside the program\n");
        return 1;
    }
    qputenv("ALSOFT_DRIVERS", "null");
    QuietLog log;
    KeyboardManager keyboard;
    MouseManager mouse;
    InterfaceManager ui(log, mouse, keyboard);
    HeadlessWindow window;
    SoundEngine sound(log, "ov");
    AttributeRepository repository(log, "ov");
    GameWorld world(log, "ov", window, ui, sound, repository, keyboard, mouse, 7);
    world.savesConfiguration = false;
    world.humanPlays = false;
    world.buildInterface();
    if (!world.newGame(GameWorld::Skirmish, "./ov/map/skirmish4.ovm")) {
        std::fprintf(stderr, "tick_bench: the battle did not start\n");
        return 1;
    }
    // Fill the table with every type the mod defines, spread over the map, on two teams.
    Battle &b = world.battle;
    const float width = float(world.map->columns) * world.map->cellSize;
    const float height = float(world.map->rows) * world.map->cellSize;
    for (int i = 0; b.unitCount() < Battle::kUnitSlots; ++i) {
        const int type = i % repository.unitCount();
        const int u = b.createUnit(type, i % 2, float(b.random.below(int(width))), float(b.random.below(int(height))),
                                   float(b.random.below(40)) - 20.0f, float(b.random.below(360)));
        if (u >= 0) {
            b.units[size_t(u)].fd = true;
        }
        if (i > 100000)
            break;
    }
    // Everything flies forward, turning, so that motion and contact have work.
    QElapsedTimer timer;
    timer.start();
    for (int t = 0; t < ticks; ++t) {
        b.forEachUnit([&](int i, const Unit &) {
            Unit &u = b.units[size_t(i)];
            u.fd = true;
            u.lt = (i % 3) == 0;
        });
        world.tick(14, true);
    }
    const double total = double(timer.nsecsElapsed()) / 1e6;
    const double mean = total / ticks;
    const std::uint64_t hash = battleHash(b);

    // The motion and contact work alone: the same calls the tick makes, on the same units.
    timer.restart();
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
    const double motion = double(timer.nsecsElapsed()) / 1e6 / ticks;

    std::printf("units: %d of %d slots, map %.0f x %.0f\n", b.unitCount(), Battle::kUnitSlots, width, height);
    std::printf("ticks: %d of 14 ms (%.1f s simulated) in %.1f ms\n", ticks, ticks * 0.014, total);
    std::printf("mean tick (all steps): %.3f ms = %.2f %% of the 14 ms slice on one core\n", mean, mean / 14.0 * 100.0);
    std::printf("battle hash after the ticks: %016llx\n", static_cast<unsigned long long>(hash));
    std::printf("motion and contact alone: %.3f ms = %.2f %% of the slice\n", motion, motion / 14.0 * 100.0);
    std::printf("goal: motion and contact of 512 units at most 5 %% of one core: %s\n",
                motion / 14.0 <= 0.05 ? "met" : "NOT met");
    return 0;
}
