// The bullet pass alone, headless: 512 units of the default mod's types spread over the
// default skirmish map and 2048 bullets of its types in flight among them, topped up before
// every tick. Prints the mean time of the tick's bullet work (the bullet grid's rebuild and
// the pass) and its share of the 14 ms a tick stands for, and the battle's hash at the end:
// a faster pass must leave the same hash for the same number of ticks. Run from the build
// directory (it needs the built mod):
//   build/bullet_bench [TICKS]
#include "SkirmishBench.h"
#include "sim/BattleHash.h"
#include "sim/BulletPass.h"
#include "sim/PassBodies.h"

#include <QElapsedTimer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr float kStepsPerTick = 2.0f; // 14 ms at 7 ms a step

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int ticks = argc > 1 ? std::atoi(argv[1]) : 5000;
    SkirmishBench bench("bullet_bench");
    if (!bench.start())
        return 1;
    GameWorld &world = bench.world;
    AttributeRepository &repository = bench.repository;
    Battle &b = bench.battle();
    const float width = bench.width(), height = bench.height();
    // Units nobody can kill, so that the table stays full of targets.
    bench.fillUnits([](int) {});
    std::vector<int> units;
    b.forEachUnit([&](int i, const Unit &) { units.push_back(i); });
    b.contactGrid.clear();
    for (int i : units)
        b.contactGrid.insert(i, b.units[size_t(i)].x, b.units[size_t(i)].y);

    // Each new bullet leaves a random unit in a random direction, at a random unit when it
    // is guided.
    const auto topUp = [&]() {
        while (b.bullets.count() < Battle::kBulletSlots) {
            const int from = units[size_t(b.random.below(int(units.size())))];
            const int at = units[size_t(b.random.below(int(units.size())))];
            const Unit &u = b.units[size_t(from)];
            b.units[size_t(from)].durability = 1e9f;
            const int type = b.random.below(repository.bulletCount());
            const CVec3 muzzle(u.x, u.y, u.z + 4.0f);
            b.spawnBullet(type, from, at, muzzle, float(b.random.below(360)), float(b.random.below(20)) - 10.0f,
                          CVec3());
        }
    };

    // Kept from tick to tick, as the game keeps them.
    PassBodies bodies;
    double work = 0.0, cpu = 0.0;
    long long inFlight = 0, hits = 0;
    QElapsedTimer timer;
    for (int t = 0; t < ticks; ++t) {
        topUp();
        inFlight += b.bullets.count();
        const int hitsBefore = b.teams[0].hits + b.teams[1].hits;
        const double cpuBefore = threadCpuMs();
        timer.start();
        rebuildBulletGrid(b);
        bulletPass(b, world.map.get(), world.motionHooks, world.combatHooks, kStepsPerTick, bodies);
        work += double(timer.nsecsElapsed()) / 1e6;
        cpu += threadCpuMs() - cpuBefore;
        hits += b.teams[0].hits + b.teams[1].hits - hitsBefore;
    }
    const double mean = work / ticks;
    std::printf("units: %zu of %d slots, map %.0f x %.0f\n", units.size(), Battle::kUnitSlots, width, height);
    std::printf("ticks: %d of 14 ms, %.0f bullets in flight on average, %.1f unit hits a tick\n", ticks,
                double(inFlight) / ticks, double(hits) / ticks);
    std::printf("bullet grid and bullet pass: %.3f ms a tick = %.2f %% of the 14 ms slice on one core\n", mean,
                mean / 14.0 * 100.0);
    std::printf("the same in the thread's time on a core: %.3f ms a tick\n", cpu / ticks);
    std::printf("battle hash after %d ticks: %016llx\n", ticks, static_cast<unsigned long long>(battleHash(b)));
    // The bullets share their 5 % of a core with the units' motion and contact: measured here on
    // the same 512 units after the hash, so that the hash stays the bullets' alone.
    double motionCpu = 0.0;
    const double motion = bench.motionAndContact(ticks, motionCpu);
    std::printf("motion and contact of the same units: %.3f ms a tick, %.3f ms in the thread's time\n", motion,
                motionCpu);
    const double together = mean + motion, togetherCpu = cpu / ticks + motionCpu;
    std::printf("bullets and motion together: %.3f ms = %.2f %% of one core (%.3f ms = %.2f %% in the thread's "
                "time)\n",
                together, together / 14.0 * 100.0, togetherCpu, togetherCpu / 14.0 * 100.0);
    std::printf("goal: bullets and motion together at most 5 %% of one core: %s\n",
                togetherCpu / 14.0 <= 0.05 ? "met" : "NOT met");
    return 0;
}
