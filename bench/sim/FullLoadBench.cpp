// The whole battle tick at full load, headless: the default skirmish map with four sides of six
// computer commanders (all 24 commander slots), the unit table kept at 512 units flown by the
// computer, 2048 bullets in flight and skill areas going off, for 5 000 ticks of 14 ms. The
// table, the bullets and the areas are topped up between the ticks, outside the time taken.
// Prints the mean, 99th percentile and longest tick, the share of one core at real time (one
// tick every 14 ms), and the battle's hash at the end: a faster tick must leave the same hash.
// Run from the build directory (it needs the built mod):
//   build/full_load_bench [TICKS]
#include "SkirmishBench.h"
#include "sim/BattleHash.h"
#include "sim/SkillAreas.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSides = 4;
constexpr int kCommandersPerSide = 6;
constexpr int kActiveAreas = 64;
constexpr double kSliceMs = 14.0;
constexpr double kGoalShare = 0.05;
constexpr double kGoalLongestMs = 2.0;

struct Figures {
    double mean = 0, p99 = 0, longest = 0;
};

Figures figures(std::vector<double> times)
{
    Figures f;
    if (times.empty())
        return f;
    double sum = 0;
    for (double t : times)
        sum += t;
    f.mean = sum / double(times.size());
    std::sort(times.begin(), times.end());
    f.p99 = times[std::min(times.size() - 1, size_t(double(times.size()) * 0.99))];
    f.longest = times.back();
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int ticks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    SkirmishBench bench("full_load_bench");
    if (!bench.start(kSides, kCommandersPerSide))
        return 1;
    GameWorld &world = bench.world;
    AttributeRepository &repository = bench.repository;
    Battle &b = bench.battle();
    int commanders = 0;
    for (const CommanderSlot &c : b.commanders)
        commanders += c.used ? 1 : 0;

    const auto topUp = [&] {
        bench.fillUnits([&](int u) { b.units[size_t(u)].ai = true; }, kSides);
        std::vector<int> units;
        b.forEachUnit([&](int i, const Unit &) { units.push_back(i); });
        if (units.empty())
            return;
        const auto anyUnit = [&] { return units[size_t(b.random.below(int(units.size())))]; };
        while (b.bullets.count() < Battle::kBulletSlots) {
            const int from = anyUnit();
            const Unit &u = b.units[size_t(from)];
            b.spawnBullet(b.random.below(repository.bulletCount()), from, anyUnit(), CVec3(u.x, u.y, u.z + 4.0f),
                          float(b.random.below(360)), float(b.random.below(20)) - 10.0f, CVec3());
        }
        for (int tries = 0; b.skillAreas.count() < kActiveAreas && tries < kActiveAreas; ++tries) {
            const int from = anyUnit(), at = anyUnit();
            const Unit &s = b.units[size_t(from)], &t = b.units[size_t(at)];
            triggerSkill(b, b.random.below(repository.skillCount()), from, at, CVec3(s.x, s.y, s.z),
                         CVec3(t.x, t.y, t.z));
        }
    };

    std::vector<double> wall, cpu;
    wall.reserve(size_t(ticks));
    cpu.reserve(size_t(ticks));
    long long units = 0, bullets = 0, areas = 0;
    QElapsedTimer timer;
    for (int t = 0; t < ticks; ++t) {
        topUp();
        units += b.unitCount();
        bullets += b.bullets.count();
        areas += b.skillAreas.count();
        const double cpuBefore = threadCpuMs();
        timer.start();
        world.tick(14, true);
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(threadCpuMs() - cpuBefore);
    }
    const Figures w = figures(wall), c = figures(cpu);
    std::printf("full load: %d commanders, on average %.0f units, %.0f bullets, %.1f skill areas a tick, %d ticks\n",
                commanders, double(units) / ticks, double(bullets) / ticks, double(areas) / ticks, ticks);
    std::printf("tick on the clock:      mean %.3f ms, 99th percentile %.3f ms, longest %.3f ms\n", w.mean, w.p99,
                w.longest);
    std::printf("tick in the thread's time on a core: mean %.3f ms, 99th percentile %.3f ms, longest %.3f ms\n", c.mean,
                c.p99, c.longest);
    std::printf("share of one core at real time (a tick every 14 ms): %.2f %% (%.2f %% on the clock)\n",
                c.mean / kSliceMs * 100.0, w.mean / kSliceMs * 100.0);
    std::printf("battle hash after the ticks: %016llx\n", static_cast<unsigned long long>(battleHash(b)));
    const bool met = c.mean / kSliceMs <= kGoalShare && c.longest <= kGoalLongestMs;
    std::printf("goal: at most 5 %% of one core on average and no tick above 2 ms: %s\n", met ? "met" : "not met");
    return 0;
}
