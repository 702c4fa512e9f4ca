// The battle's state hash: what changes it and what does not.
#include "sim/BattleHash.h"
#include "CombatFixture.h"
#include "data/AttributeRepository.h"
#include "sim/Battle.h"
#include "sim/PlugAim.h"
#include "sim/PlugFire.h"
#include "support/RecordingLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Two teams with a fighter each (a gun on its first slot).
struct SmallBattle {
    // Members are destroyed in reverse order: the battle goes first, then the repository it points
    // to, then the log and the directory. Keep the battle below the repository.
    QTemporaryDir dir;
    RecordingLog log;
    std::unique_ptr<AttributeRepository> repository;
    // Each instance starts from the same constant, so two untouched instances can be compared by
    // hash.
    Battle battle{7};

    SmallBattle()
    {
        QFile units(dir.filePath("unit.xml"));
        EXPECT_TRUE(units.open(QIODevice::WriteOnly));
        units.write("<units><unit name=\"fighter\" durability=\"250\"><slot initplug=\"0\"/></unit></units>");
        // Closing writes out what QFile still buffers, so the repository reads the whole text
        // further down.
        units.close();
        QFile plugs(dir.filePath("plug.xml"));
        EXPECT_TRUE(plugs.open(QIODevice::WriteOnly));
        plugs.write("<plugs><plug name=\"gun\" initbullet=\"2\" maxbulletcount=\"8\"/></plugs>");
        plugs.close();
        repository = std::make_unique<AttributeRepository>(log, dir.path());
        EXPECT_TRUE(repository->readUnits());
        EXPECT_TRUE(repository->readPlugs());
        // The battle gets a bare pointer; the unique_ptr above keeps ownership.
        battle.definitions = repository.get();
        for (int t = 0; t < 2; ++t) {
            battle.teams[size_t(t)].exists = true;
            battle.teams[size_t(t)].allowAll();
            battle.teams[size_t(t)].resources = 500;
            battle.addCommander(t, "CPU");
        }
        // The indices are checked because the cases below reach straight for units[0] and
        // units[1]. They also build on these numbers: x = 10 is nudged by one bit and yaw 45
        // becomes 46.
        EXPECT_EQ(battle.createUnit(0, 0, 10, 20, 0, 45), 0);
        EXPECT_EQ(battle.createUnit(0, 1, 90, 20, 0, 225), 1);
    }
};

} // namespace

// Each case makes one change to a fresh battle and compares its hash with that of an untouched
// one.
TEST(BattleHash, EverySimulatedFieldCountsAndDrawingOnlyStateDoesNot)
{
    SmallBattle base;
    const std::uint64_t start = battleHash(base.battle);
    // The temporary lives until the end of the full expression, so its battle is still there while
    // it is hashed.
    EXPECT_EQ(battleHash(SmallBattle().battle), start) << "the same battle, the same hash";

    struct Case {
        const char *what;
        std::function<void(Battle &)> change;
        // True when the hash must differ after the change, false when it must stay the same.
        bool counts;
    };
    // A counting case has to write a value the fixture does not already hold, such as resources
    // 499.5 against 500, or the hashes would match. Zero and minus zero compare equal as floats,
    // so that case passes only if the hash tells their sign bits apart. The team swap keeps the
    // same set of values and moves them between units. Units 0 and 1 are the only ones made, so
    // slot 7 is free.
    const Case cases[] = {
        {"a position by one bit", [](Battle &b) { b.units[0].x = std::nextafter(10.0f, 11.0f); }, true},
        {"zero and minus zero", [](Battle &b) { b.units[1].z = -0.0f; }, true},
        {"a velocity", [](Battle &b) { b.units[1].sy = 0.5f; }, true},
        {"a yaw", [](Battle &b) { b.units[0].a = 46; }, true},
        {"durability", [](Battle &b) { b.units[1].durability -= 1; }, true},
        {"the pilot", [](Battle &b) { b.units[0].pilot = 3; }, true},
        {"experience", [](Battle &b) { b.units[0].exp = 1; }, true},
        {"points", [](Battle &b) { b.units[0].points = 1; }, true},
        {"a magazine", [](Battle &b) { b.units[0].plugs[0].bullets -= 1; }, true},
        {"a bullet type", [](Battle &b) { b.units[0].plugs[0].bulletType = 3; }, true},
        {"a plug", [](Battle &b) { b.units[0].plugs[1].plug = 0; }, true},
        {"a target", [](Battle &b) { b.units[0].target = 1; }, true},
        {"the units swapping teams", [](Battle &b) { std::swap(b.units[0].team, b.units[1].team); }, true},
        {"a unit removed", [](Battle &b) { b.removeUnit(1); }, true},
        {"resources", [](Battle &b) { b.teams[1].resources = 499.5f; }, true},
        {"a build cooldown", [](Battle &b) { b.teams[0].buildCooldown = 1; }, true},
        {"an alliance", [](Battle &b) { b.teams[0].alliance = 0; }, true},
        {"a race", [](Battle &b) { b.teams[1].race = 2; }, true},
        {"a commander's unit", [](Battle &b) { b.commanders[1].unit = 1; }, true},
        {"a commander's timer", [](Battle &b) { b.commanders[0].timer = 14; }, true},
        {"one draw from the generator", [](Battle &b) { b.random.next(); }, true},
        {"the time divisor", [](Battle &b) { b.timeDivisor = 8; }, true},
        {"an attached effect", [](Battle &b) { b.units[0].effects[3] = 17; }, false},
        {"a plug's attached effect", [](Battle &b) { b.units[1].plugs[0].effects[0] = 5; }, false},
        {"a free slot's leftovers", [](Battle &b) { b.units[7].x = 99; }, false},
        {"the building lists", [](Battle &b) { b.teams[0].buildings[0].push_back(0); }, false},
    };
    for (const Case &c : cases) {
        // Built anew for every case, so changes do not pile up and a failure points at one field.
        SmallBattle changed;
        c.change(changed.battle);
        if (c.counts)
            EXPECT_NE(battleHash(changed.battle), start) << c.what;
        else
            EXPECT_EQ(battleHash(changed.battle), start) << c.what;
    }
}

namespace {

// Five units a side of the default mod's first types, 60 apart, every plug aiming with lead at
// the unit across and firing whenever it can, for 400 passes of 2 steps.
struct Fight {
    std::uint64_t hash = 0;
    int shots = 0, hits = 0;
};
Fight fight(std::uint32_t seed)
{
    combat::Fixture f;
    AttributeRepository real(f.log, QStringLiteral(OV_DEFAULT_MOD));
    EXPECT_TRUE(real.readUnits() && real.readPlugs() && real.readBullets() && real.readPilots());
    f.battle.definitions = &real;
    // Reseeded before the units are made, so anything drawn from here on follows from the seed.
    f.battle.random.reseed(seed);
    int sides[2][5];
    for (int i = 0; i < 5; ++i) {
        sides[0][i] = f.make(i % real.unitCount(), 100.0f + 20.0f * float(i), 100.0f, 0.0f, 0.0f, 0);
        // The remainder wraps the type when the mod has fewer than ten: with 7 types, i = 3 gives
        // (3 + 5) % 7 = 1. Yaw 180 turns this side towards the other, which looks along +y.
        sides[1][i] = f.make((i + 5) % real.unitCount(), 100.0f + 20.0f * float(i), 160.0f, 0.0f, 180.0f, 2);
    }
    for (int pass = 0; pass < 400; ++pass) {
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < 5; ++i) {
                const int u = sides[s][i], enemy = sides[1 - s][i];
                // A unit lost in an earlier pass keeps its entry in sides, so it is looked up
                // again each time.
                if (!f.battle.unit(u))
                    continue;
                f.unit(u).target = f.battle.unit(enemy) ? enemy : -1;
                for (int slot = 0; slot < Unit::kPlugSlots; ++slot) {
                    PlugInstance &p = f.unit(u).plugs[size_t(slot)];
                    // Counted down by the same 2 steps the pass below advances; change both
                    // together.
                    p.reload -= 2.0f;
                    if (p.mounted() && plugAimLead(f.battle, u, slot, enemy, f.hooks))
                        plugFire(f.battle, u, slot, f.hooks);
                }
            }
        // Runs once both sides have had their turn, so bullets and units move on together.
        f.pass(2.0f);
    }
    return {battleHash(f.battle), f.battle.teams[0].shots + f.battle.teams[2].shots,
            f.battle.teams[0].hits + f.battle.teams[2].hits};
}

} // namespace

TEST(BattleHash, BulletsCountAndTheSameSeedFightsTheSameBattle)
{
    combat::Fixture f;
    const std::uint64_t empty = battleHash(f.battle);
    const int b = f.shoot(combat::Slug, -1, 100, 100, 0, 0);
    const std::uint64_t one = battleHash(f.battle);
    EXPECT_NE(one, empty);
    f.bullet(b).sound = 3;
    EXPECT_EQ(battleHash(f.battle), one) << "the sound that follows it is the window's";
    f.bullet(b).y = std::nextafter(100.0f, 101.0f);
    EXPECT_NE(battleHash(f.battle), one);
    // Put back so that the next difference can only come from the shot count.
    f.bullet(b).y = 100.0f;
    f.battle.teams[0].shots = 1;
    EXPECT_NE(battleHash(f.battle), one);

    const Fight a = fight(42), again = fight(42), other = fight(43);
    // Without these two checks, fights in which nobody fired could also give equal hashes and
    // prove little.
    EXPECT_GT(a.shots, 20);
    EXPECT_GT(a.hits, 5);
    EXPECT_EQ(again.hash, a.hash);
    EXPECT_NE(other.hash, a.hash) << "the spread of the shots comes from the seed";
}
