// The battle tick alone, headless: 512 units of the default mod's types spread over the
// default skirmish map, 10 000 ticks of 14 ms. Prints the mean tick and its share of the 14 ms
// a tick stands for in real time, and the battle's hash after the ticks: a faster step must
// leave the same hash. Run from the build directory (it needs the built mod):
//   build/tick_bench [TICKS]
#include "SkirmishBench.h"
#include "sim/BattleHash.h"
#include "sim/ComputerCommanders.h"
#include "sim/UnitThink.h"

#include <QElapsedTimer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int ticks = argc > 1 ? std::atoi(argv[1]) : 10000;
    SkirmishBench bench("tick_bench");
    if (!bench.start())
        return 1;
    GameWorld &world = bench.world;
    Battle &b = bench.battle();
    const float width = bench.width(), height = bench.height();
    const auto fill = [&] { bench.fillUnits([&](int u) { b.units[size_t(u)].fd = true; }); };
    fill();
    const int units0 = b.unitCount();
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
    double motionCpu = 0.0;
    const double motion = bench.motionAndContact(ticks, motionCpu);

    const int unitsAfterPlainTicks = b.unitCount();

    // The table filled again and flown by the computer: the unit AI pass alone, then the whole
    // tick with the commanders' strategy after it. The fighting thins the table out as it goes.
    fill();
    b.forEachUnit([&](int i, const Unit &) { b.units[size_t(i)].ai = true; });
    world.tick(14, true);
    const int aiUnits = b.unitCount();
    timer.restart();
    for (int t = 0; t < ticks / 10; ++t)
        for (int i = b.firstUnit; i >= 0; i = b.units[size_t(i)].next)
            unitThink(b, world.map.get(), i, 14.0f, world.combatHooks);
    const double think = double(timer.nsecsElapsed()) / 1e6 / (ticks / 10);
    fill();
    b.forEachUnit([&](int i, const Unit &) { b.units[size_t(i)].ai = true; });
    timer.restart();
    for (int t = 0; t < ticks; ++t) {
        world.tick(14, true);
        computerCommanders(b, world.map.get(), 14.0f);
    }
    const double withAi = double(timer.nsecsElapsed()) / 1e6 / ticks;

    std::printf("units: %d of %d slots at the start, %d after the plain ticks, map %.0f x %.0f\n", units0,
                Battle::kUnitSlots, unitsAfterPlainTicks, width, height);
    std::printf("ticks: %d of 14 ms (%.1f s simulated) in %.1f ms\n", ticks, ticks * 0.014, total);
    std::printf("mean tick (all steps): %.3f ms = %.2f %% of the 14 ms slice on one core\n", mean, mean / 14.0 * 100.0);
    std::printf("battle hash after the ticks: %016llx\n", static_cast<unsigned long long>(hash));
    std::printf("motion and contact alone: %.3f ms = %.2f %% of the slice\n", motion, motion / 14.0 * 100.0);
    std::printf("the same in the thread's time on a core: %.3f ms\n", motionCpu);
    std::printf("mean tick with the AI on every unit (and the commanders' strategy): %.3f ms = %.2f %% of the slice\n",
                withAi, withAi / 14.0 * 100.0);
    std::printf("(the table refilled to %d units for each, %d left at the end)\n", aiUnits, b.unitCount());
    std::printf("unit AI pass alone (%d units): %.3f ms = %.2f %% of the slice\n", aiUnits, think,
                think / 14.0 * 100.0);
    std::printf("goal: motion and contact of 512 units at most 5 %% of one core: %s\n",
                motion / 14.0 <= 0.05 ? "met" : "NOT met");
    return 0;
}
