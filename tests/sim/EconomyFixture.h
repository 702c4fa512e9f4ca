#pragma once

// A small mod of flagships, a capsule, a base and two pilots, whose numbers the economy and
// career tests work out by hand, read by the real repository from a temporary directory.
#include "data/AttributeRepository.h"
#include "sim/Battle.h"
#include "sim/CommanderHooks.h"
#include "support/RecordingLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace economy {

// Unit numbers of kUnits.
enum UnitType {
    Flagship, // durability 100, points × 2, capsule 1, a magazine of 4 slugs (point 3)
    Capsule,  // durability 10, radius 1, no capsule of its own
    Base,     // building type 1, durability 1000, radius 5, build time 100, cost 300
    Frigate,  // durability 50, capsule 1: the other unit of the rookie's list
};
inline const char *kUnits = "<units>"
                            "<unit name=\"flagship\" durability=\"100\" pointmultiplier=\"2\" capsule=\"1\">"
                            "<slot initplug=\"0\"/></unit>"
                            "<unit name=\"capsule\" durability=\"10\" radius=\"1\"/>"
                            "<unit name=\"base\" buildingtype=\"1\" durability=\"1000\" radius=\"5\" buildtime=\"100\""
                            " resource=\"300\" builddelay=\"50\"/>"
                            "<unit name=\"frigate\" durability=\"50\" capsule=\"1\"/>"
                            "</units>";
inline const char *kPlugs = "<plugs><plug name=\"clip\" maxbulletcount=\"4\"><muzzle y=\"1\"/></plug></plugs>";
inline const char *kBullets = "<bullets><bullet name=\"slug\" point=\"3\"/></bullets>";

// Pilot numbers of kPilots.
enum PilotType {
    Rookie,  // promoted to the veteran (effect 7, sound 8); starts in a flagship; flies flagships and frigates
    Veteran, // basic experience 100
};
inline const char *kPilots = "<pilots>"
                             "<pilot name=\"rookie\" upgradeto=\"1\" upgradegeffect=\"7\" upgradeaeffect=\"8\""
                             " startunit=\"0\"><unit id=\"0\"/><unit id=\"3\"/></pilot>"
                             "<pilot name=\"veteran\" basicexp=\"100\" startunit=\"0\"/>"
                             "</pilots>";

// The definition files of a fixture; other tests swap some of them.
struct ModTexts {
    const char *units = kUnits;
    const char *plugs = kPlugs;
    const char *bullets = kBullets;
    const char *pilots = kPilots;
    const char *skills = nullptr;
};

struct Fixture {
    QTemporaryDir dir;
    RecordingLog log;
    std::unique_ptr<AttributeRepository> repository;
    Battle battle{5};
    CommanderHooks hooks;
    std::vector<int> effects, sounds, hangars;
    struct Trip {
        int unit;
        float x, y;
    };
    std::vector<Trip> trips;

    explicit Fixture(const ModTexts &mod = {})
    {
        write("unit.xml", mod.units);
        write("plug.xml", mod.plugs);
        write("bullet.xml", mod.bullets);
        write("pilot.xml", mod.pilots);
        repository = std::make_unique<AttributeRepository>(log, dir.path());
        if (mod.skills) {
            write("skill.xml", mod.skills);
            EXPECT_TRUE(repository->readSkills());
        }
        EXPECT_TRUE(repository->readUnits());
        EXPECT_TRUE(repository->readPlugs());
        EXPECT_TRUE(repository->readBullets());
        EXPECT_TRUE(repository->readPilots());
        battle.definitions = repository.get();
        for (int t = 0; t < Battle::kTeams; ++t) {
            battle.teams[size_t(t)].exists = true;
            battle.teams[size_t(t)].number = t;
            battle.teams[size_t(t)].allowAll();
        }
        battle.resizeGrids(400.0f, 400.0f);
        hooks.spawnEffect = [this](int e, const CVec3 &) { effects.push_back(e); };
        hooks.playSound = [this](int e, const CVec3 &) { sounds.push_back(e); };
        hooks.setDestination = [this](int u, float x, float y) { trips.push_back({u, x, y}); };
        hooks.openHangar = [this](int u) { hangars.push_back(u); };
    }

    void write(const char *name, const char *text)
    {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    int make(int type, int team = 0, float x = 100.0f, float y = 100.0f)
    {
        const int i = battle.createUnit(type, team, x, y, 0.0f, 0.0f);
        EXPECT_GE(i, 0);
        return i;
    }
    // A commander slot of `team` flying a new unit of `type` with `pilot`; the slot's number.
    int commander(int type, int pilot, int team = 0, float x = 100.0f, float y = 100.0f)
    {
        const int slot = battle.addCommander(team, QStringLiteral("CPU"));
        const int u = make(type, team, x, y);
        battle.units[size_t(u)].pilot = pilot;
        battle.units[size_t(u)].ai = true;
        battle.commanders[size_t(slot)].unit = u;
        return slot;
    }
    Unit &unit(int index) { return battle.units[size_t(index)]; }
    Unit &flown(int slot) { return unit(battle.commanders[size_t(slot)].unit); }
};

} // namespace economy
