#pragma once

// A battle with a handful of unit types made for motion tests, read by the real repository
// from files in a temporary mod directory.
#include "data/AttributeRepository.h"
#include "sim/Battle.h"
#include "sim/MotionHooks.h"
#include "support/RecordingLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace motion {

// Type numbers of kUnits.
enum Type {
    Flyer,  // the defaults, with a model, eight motions from frame 1 and a robot's lean
    Heavy,  // mass 10
    Anchor, // mass 99999
    Dummy,  // fake
    Lance,  // cylinder test: radius 10 along its axis, cylinder radius 1
    Depot,  // building type 1 (types 2 and 3 follow, then 4)
    Yard,
    Dock,
    Tower,
    Rigid, // every motion limit 0
    Fast,  // top speed 0.4, reached in one step; mass 10
};

inline const char *kUnits = "<units>"
                            "<unit name=\"flyer\" model=\"5\" motionforward=\"10\" motionback=\"11\" motionleft=\"12\""
                            " motionright=\"13\" motionforwardleft=\"14\" motionforwardright=\"15\""
                            " motionbackleft=\"16\" motionbackright=\"17\" framestart=\"1\" robotangle=\"12\"/>"
                            "<unit name=\"heavy\" mass=\"10\"/>"
                            "<unit name=\"anchor\" mass=\"99999\"/>"
                            "<unit name=\"dummy\" fake=\"1\"/>"
                            "<unit name=\"lance\" cylinderjudge=\"1\" radius=\"10\" cylinderradius=\"1\"/>"
                            "<unit name=\"depot\" buildingtype=\"1\"/>"
                            "<unit name=\"yard\" buildingtype=\"2\"/>"
                            "<unit name=\"dock\" buildingtype=\"3\"/>"
                            "<unit name=\"tower\" buildingtype=\"4\"/>"
                            "<unit name=\"rigid\" maxspeed=\"0\" maxbackspeed=\"0\" maxstrafespeed=\"0\""
                            " maxturnspeed=\"0\" maxdraft=\"0\" maxroll=\"0\" maxturbo=\"0\" maxliftspeed=\"0\"/>"
                            "<unit name=\"fast\" maxspeed=\"0.4\" acceleration=\"0.4\" mass=\"10\"/>"
                            "</units>";

// Pilot 0 adds a distinct amount to every motion constant, pilot 1 nothing.
inline const char *kPilots = "<pilots>"
                             "<pilot speedadder=\"0.01\" backspeedadder=\"0.02\" strafespeedadder=\"0.03\""
                             " turnspeedadder=\"0.04\" accelerationadder=\"0.05\" strafeaccelerationadder=\"0.06\""
                             " turnaccelerationadder=\"0.07\" liftspeedadder=\"0.08\" liftangleadder=\"9\""
                             " draftadder=\"0.1\" draftrestoreradder=\"0.11\" rolladder=\"0.12\""
                             " rollrestoreradder=\"0.13\" turboadder=\"0.14\" strengthadder=\"150\"/>"
                             "<pilot/>"
                             "</pilots>";

struct Fixture {
    QTemporaryDir dir;
    RecordingLog log;
    std::unique_ptr<AttributeRepository> repository;
    Battle battle{11};
    MotionHooks hooks;

    explicit Fixture(const char *units = kUnits)
    {
        write("unit.xml", units);
        write("pilot.xml", kPilots);
        repository = std::make_unique<AttributeRepository>(log, dir.path());
        EXPECT_TRUE(repository->readUnits());
        EXPECT_TRUE(repository->readPilots());
        battle.definitions = repository.get();
        for (int t = 0; t < 2; ++t) {
            battle.teams[size_t(t)].exists = true;
            battle.teams[size_t(t)].allowAll();
        }
        battle.resizeGrids(400.0f, 400.0f);
    }

    void write(const char *name, const char *text)
    {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // A unit at rest at the point; its index.
    int make(int type, float x = 100.0f, float y = 100.0f, float z = 0.0f, float yaw = 0.0f, int team = 0)
    {
        const int i = battle.createUnit(type, team, x, y, z, yaw);
        EXPECT_GE(i, 0);
        return i;
    }
    Unit &unit(int index) { return *battle.unit(index); }
    const UnitDefinition &definition(int type) const { return *repository->unit(type); }

    // The contact grid as the tick rebuilds it.
    void fillGrid()
    {
        battle.contactGrid.clear();
        battle.forEachUnit([this](int i, const Unit &u) { battle.contactGrid.insert(i, u.x, u.y); });
    }
};

} // namespace motion
