#pragma once

// A battle with small hand-made weapons, bullets and units whose numbers the combat tests can
// work out by hand, read by the real repository from files in a temporary mod directory.
#include "data/AttributeRepository.h"
#include "sim/Battle.h"
#include "sim/BulletPass.h"
#include "sim/CombatHooks.h"
#include "sim/MotionHooks.h"
#include "support/RecordingLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class GameMap;

namespace combat {

// Bullet numbers of kBullets.
enum BulletType {
    Slug,   // speed 2, attack 10, radius 0.5; hit effect 21, not shown when it expires (fakebingo 0)
    Kick,   // speed 2, attack 10, recoil 1, blast 1; fakebingo 0
    Seeker, // speed 2, guide 0.5 after 50, destroyable with strength 8; skill 3 where it stops
    Needle, // speed 4, attack 10; effects 11 … 14, skill 7
    Drift,  // from 1 up to 4 by 2 a step, carrying its unit's velocity; attack 1
    Ghost,  // speed 2, flies through asteroids
    Wild,   // a mod's typo: guide 2 and chaos 3, homing at once, from 1 up to 2
};
inline const char *kBullets =
    "<bullets>"
    "<bullet name=\"slug\" maxspeed=\"2\" initspeed=\"2\" attack=\"10\" radius=\"0.5\" fakebingo=\"0\""
    " bingogeffect=\"21\"/>"
    "<bullet name=\"kick\" maxspeed=\"2\" initspeed=\"2\" attack=\"10\" recoil=\"1\" blast=\"1\" fakebingo=\"0\"/>"
    "<bullet name=\"seeker\" maxspeed=\"2\" initspeed=\"2\" guide=\"0.5\" guidedistance=\"50\" destroyable=\"1\""
    " strength=\"8\" skill=\"3\" attack=\"30\"/>"
    "<bullet name=\"needle\" maxspeed=\"4\" initspeed=\"4\" attack=\"10\" firegeffect=\"11\" fireaeffect=\"12\""
    " bingogeffect=\"13\" bingoaeffect=\"14\" skill=\"7\"/>"
    "<bullet name=\"drift\" maxspeed=\"4\" initspeed=\"1\" accerlation=\"2\" inertia=\"1\"/>"
    "<bullet name=\"ghost\" maxspeed=\"2\" initspeed=\"2\" ignoreasteroid=\"1\"/>"
    "<bullet name=\"wild\" maxspeed=\"2\" initspeed=\"1\" accerlation=\"0.5\" guide=\"2\" chaos=\"3\""
    " guidedistance=\"0\"/>"
    "</bullets>";

// Plug numbers of kPlugs.
enum PlugType {
    Pair,     // a magazine of 1, two muzzles side by side, reload 10
    Triple,   // three muzzles in turn, reload 10, 50 after the third
    Kicker,   // one muzzle, fires kicks
    Launcher, // one muzzle, fires seekers
    Needler,  // one muzzle, fires needles, turn rate 0.5, radius 2
    Mute,     // no muzzle at all
};
inline const char *kPlugs = "<plugs>"
                            "<plug name=\"pair\" initbullet=\"0\" maxbulletcount=\"1\" reloadtime=\"10\">"
                            "<muzzle x=\"-0.5\" y=\"1\"/><muzzle x=\"0.5\" y=\"1\"/></plug>"
                            "<plug name=\"triple\" initbullet=\"0\" cyclemuzzle=\"1\" reloadtime=\"10\""
                            " totalreloadtime=\"50\">"
                            "<muzzle x=\"-1\" y=\"1\"/><muzzle y=\"1\"/><muzzle x=\"1\" y=\"1\"/></plug>"
                            "<plug name=\"kicker\" initbullet=\"1\"><muzzle y=\"1\"/></plug>"
                            "<plug name=\"launcher\" initbullet=\"2\"><muzzle y=\"1\"/></plug>"
                            "<plug name=\"needler\" initbullet=\"3\" turnrate=\"0.5\" radius=\"2\">"
                            "<muzzle y=\"1\"/></plug>"
                            "<plug name=\"mute\" initbullet=\"0\"/>"
                            "</plugs>";

// Unit numbers of kUnits.
enum UnitType {
    Target,    // radius 3, durability 1000, solid defence 100, mass 2, exp × 2, points × 3, class 0
    PairGun,   // a pair on slot 0 at the centre
    TripleGun, // a triple on slot 0 at the centre
    KickGun,   // a kicker on slot 0 at (1, 0, 0); mass 2
    Launch,    // a launcher on slot 0 at the centre
    Dummy,     // fake, radius 3
    Lance,     // cylinder test: radius 10 along its axis, cylinder radius 1
    Turret,    // a needler on slot 0 at (0, 0, 2): arc ±40, up 30, down 10; class 2, sight 100
    Fixed,     // a needler on a slot that does not adjust
    Weak,      // durability 1000 and every defence 0
    Massless,  // mass 0 (a mod's typo), a kicker on slot 0 at (1, 0, 0) and a mute plug on slot 1
};
inline const char *kUnits =
    "<units>"
    "<unit name=\"target\" radius=\"3\" durability=\"1000\" soliddefence=\"100\" mass=\"2\" expmultiplier=\"2\""
    " pointmultiplier=\"3\"/>"
    "<unit name=\"pairgun\"><slot initplug=\"0\"/></unit>"
    "<unit name=\"triplegun\"><slot initplug=\"1\"/></unit>"
    "<unit name=\"kickgun\" mass=\"2\"><slot x=\"1\" initplug=\"2\"/></unit>"
    "<unit name=\"launch\"><slot initplug=\"3\"/></unit>"
    "<unit name=\"dummy\" fake=\"1\" radius=\"3\"/>"
    "<unit name=\"lance\" cylinderjudge=\"1\" radius=\"10\" cylinderradius=\"1\"/>"
    "<unit name=\"turret\" type=\"2\" sightrange=\"100\">"
    "<slot z=\"2\" angle=\"40\" upangle=\"30\" downangle=\"10\" initplug=\"4\"/></unit>"
    "<unit name=\"fixed\"><slot adjust=\"0\" initplug=\"4\"/></unit>"
    "<unit name=\"weak\" durability=\"1000\" soliddefence=\"0\" raydefence=\"0\" forcedefence=\"0\""
    " particledefence=\"0\"/>"
    "<unit name=\"massless\" mass=\"0\"><slot x=\"1\" initplug=\"2\"/><slot initplug=\"5\"/></unit>"
    "</units>";

// Pilot 0 doubles attack and halves defence; pilot 1 widens the S-shot angle by 1.2.
inline const char *kPilots = "<pilots>"
                             "<pilot attackmultiplier=\"2\" defencemultiplier=\"0.5\"/>"
                             "<pilot sshotanglemultiplier=\"1.2\"/>"
                             "</pilots>";

// What the hooks were asked to show, play and trigger.
struct Recorded {
    struct Shown {
        int effect;
        CVec3 at;
    };
    struct Cast {
        int skill, source, target;
        CVec3 from, at;
    };
    std::vector<Shown> effects, sounds;
    std::vector<Cast> skills;
};

struct Fixture {
    QTemporaryDir dir;
    RecordingLog log;
    std::unique_ptr<AttributeRepository> repository;
    Battle battle{11};
    MotionHooks motionHooks;
    CombatHooks hooks;
    Recorded recorded;
    // The map the bullet pass flies over; none unless a test sets one.
    GameMap *map = nullptr;

    Fixture()
    {
        write("unit.xml", kUnits);
        write("plug.xml", kPlugs);
        write("bullet.xml", kBullets);
        write("pilot.xml", kPilots);
        repository = std::make_unique<AttributeRepository>(log, dir.path());
        EXPECT_TRUE(repository->readUnits());
        EXPECT_TRUE(repository->readPlugs());
        EXPECT_TRUE(repository->readBullets());
        EXPECT_TRUE(repository->readPilots());
        battle.definitions = repository.get();
        for (int t = 0; t < 3; ++t) {
            battle.teams[size_t(t)].exists = true;
            battle.teams[size_t(t)].allowAll();
        }
        battle.resizeGrids(400.0f, 400.0f);
        hooks.spawnEffect = [this](int e, const CVec3 &at, const CVec3 &) { recorded.effects.push_back({e, at}); };
        hooks.playSound = [this](int e, const CVec3 &at, const CVec3 &) {
            recorded.sounds.push_back({e, at});
            return -1;
        };
        hooks.triggerSkill = [this](int skill, int source, int target, const CVec3 &from, const CVec3 &at) {
            recorded.skills.push_back({skill, source, target, from, at});
            return int(recorded.skills.size()) - 1;
        };
    }

    void write(const char *name, const char *text)
    {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // A unit at rest at the point, computer-driven; its index.
    int make(int type, float x = 100.0f, float y = 100.0f, float z = 0.0f, float yaw = 0.0f, int team = 0)
    {
        const int i = battle.createUnit(type, team, x, y, z, yaw);
        EXPECT_GE(i, 0);
        if (i >= 0)
            battle.units[size_t(i)].ai = true;
        return i;
    }
    Unit &unit(int index) { return battle.units[size_t(index)]; }
    // A bullet at a point heading along yaw and pitch.
    int shoot(int type, int source, float x, float y, float z, float yaw, float pitch = 0.0f, int target = -1)
    {
        return battle.spawnBullet(type, source, target, CVec3(x, y, z), yaw, pitch, CVec3());
    }
    Bullet &bullet(int index) { return *battle.bullets.get(index); }

    // The grids as the tick rebuilds them, then one bullet pass of dt steps.
    bool pass(float dt = 1.0f)
    {
        battle.contactGrid.clear();
        battle.searchGrid.clear();
        battle.forEachUnit([this](int i, const Unit &u) {
            battle.contactGrid.insert(i, u.x, u.y);
            battle.searchGrid.insert(i, u.x, u.y);
        });
        rebuildBulletGrid(battle);
        return bulletPass(battle, map, motionHooks, hooks, dt);
    }
};

} // namespace combat
