// The battle's unit table: making units from their definitions, the slots and the active list.
#include "sim/Battle.h"
#include "data/AttributeRepository.h"
#include "support/RecordingLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Returns void because ASSERT_TRUE needs it. A failed open leaves only this helper, so the caller
// carries on and its own checks on reading the definitions have to catch the missing file. The
// QFile closes when it goes out of scope, so the bytes are on disk before the repository reads
// them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Two unit types: a fighter with a gun on slot 0, an empty slot 1 and a launcher on slot 2;
// a rock without slots.
struct Definitions {
    // The member order matters: members are destroyed in reverse, so the battle goes before the
    // repository it points to, and the directory goes last.
    QTemporaryDir dir;
    RecordingLog log;
    std::unique_ptr<AttributeRepository> repository;
    Battle battle{7};

    Definitions()
    {
        // A unit's position here is the type number the tests pass: fighter 0, rock 1. The model
        // numbers 3 and 4 differ from these, so the two cannot be mixed up unnoticed. Likewise
        // initplug counts the plugs below: 0 is the gun, 1 the launcher.
        writeFile(dir.filePath("unit.xml"), "<units>"
                                            "<unit name=\"fighter\" model=\"3\" durability=\"250\">"
                                            "<slot name=\"gun\" x=\"1\" a=\"30\" initplug=\"0\"/>"
                                            "<slot name=\"empty\"/>"
                                            "<slot name=\"launcher\" x=\"-1\" a=\"-90\" initplug=\"1\"/>"
                                            "</unit>"
                                            "<unit name=\"rock\" model=\"4\" durability=\"9000\"/>"
                                            "</units>");
        writeFile(dir.filePath("plug.xml"), "<plugs>"
                                            "<plug name=\"gun\" initbullet=\"2\" durability=\"40\"/>"
                                            "<plug name=\"launcher\" initbullet=\"5\" maxbulletcount=\"8\"/>"
                                            "</plugs>");
        repository = std::make_unique<AttributeRepository>(log, dir.path());
        EXPECT_TRUE(repository->readUnits());
        EXPECT_TRUE(repository->readPlugs());
        battle.definitions = repository.get();
        // Only teams 0 and 1 take part, so creating a unit for team 2 has to fail.
        for (int t = 0; t < 2; ++t) {
            battle.teams[size_t(t)].exists = true;
            battle.teams[size_t(t)].allowAll();
        }
    }
    // Keeps the order in which the battle visits its units, so comparing the lists checks the
    // order as well as the members.
    std::vector<int> active() const
    {
        std::vector<int> list;
        battle.forEachUnit([&](int i, const Unit &) { list.push_back(i); });
        return list;
    }
};

} // namespace

TEST(Battle, ANewUnitTakesItsDefinitionsDurabilityAndPlugsAndRestsWhereItIsMade)
{
    Definitions d;
    const int i = d.battle.createUnit(0, 1, 10, 20, 3, 45);
    ASSERT_EQ(i, 0);
    const Unit &u = *d.battle.unit(i);
    EXPECT_EQ(u.type, 0);
    EXPECT_EQ(u.team, 1);
    EXPECT_EQ(u.durability, 250.0f);
    EXPECT_EQ(u.a, 45.0f);
    EXPECT_EQ(u.b, 0.0f);
    EXPECT_EQ(u.c, 0.0f);
    EXPECT_EQ(u.speed, 0.0f);
    EXPECT_EQ(u.homeX, 10.0f);
    EXPECT_EQ(u.homeY, 20.0f);
    EXPECT_EQ(u.homeZ, 3.0f);
    EXPECT_TRUE(u.finished());
    for (int e : u.effects)
        EXPECT_EQ(e, -1);

    // Slot 0: the gun, aimed along its slot, loaded with its first bullet kind, no magazine.
    EXPECT_EQ(u.plugs[0].plug, 0);
    // The slot's own 30, not 75: the unit's heading of 45 is not added to it.
    EXPECT_EQ(u.plugs[0].azimuth, 30.0f);
    EXPECT_EQ(u.plugs[0].elevation, 0.0f);
    EXPECT_EQ(u.plugs[0].bulletType, 2);
    EXPECT_EQ(u.plugs[0].bullets, 0);
    EXPECT_EQ(u.plugs[0].durability, 40.0f);
    EXPECT_EQ(u.plugs[0].reload, 0.0f);
    // Slot 1 is defined without an initplug and slot 3 is not defined at all; both end up
    // unmounted.
    EXPECT_FALSE(u.plugs[1].mounted());
    // Slot 2: a full magazine.
    EXPECT_EQ(u.plugs[2].plug, 1);
    EXPECT_EQ(u.plugs[2].bullets, 8);
    EXPECT_EQ(u.plugs[2].bulletType, 5);
    EXPECT_FALSE(u.plugs[3].mounted());
}

TEST(Battle, UnitsThatCannotBeMadeGiveMinusOne)
{
    Definitions d;
    // Takes the rock from team 1 only; team 0 may still field it and fills the table below.
    d.battle.teams[1].allowed[1] = false;
    EXPECT_EQ(d.battle.createUnit(1, 1, 0, 0, 0, 0), -1) << "the team may not field the type";
    EXPECT_EQ(d.battle.createUnit(0, 2, 0, 0, 0, 0), -1) << "no such team in this battle";
    EXPECT_EQ(d.battle.createUnit(0, 7, 0, 0, 0, 0), -1) << "no such team at all";
    EXPECT_EQ(d.battle.createUnit(9, 0, 0, 0, 0, 0), -1) << "no such type";
    EXPECT_EQ(d.battle.createUnit(-1, 0, 0, 0, 0, 0), -1);
    // Starting at index 0 also shows that the refused calls above used up no slot.
    for (int i = 0; i < Battle::kUnitSlots; ++i)
        ASSERT_EQ(d.battle.createUnit(1, 0, 0, 0, 0, 0), i);
    EXPECT_EQ(d.battle.createUnit(1, 0, 0, 0, 0, 0), -1) << "all 512 slots are taken";
    EXPECT_EQ(d.battle.unitCount(), Battle::kUnitSlots);
}

TEST(Battle, TheFirstFreeSlotIsReusedAndTheActiveListStaysInIndexOrder)
{
    Definitions d;
    for (int i = 0; i < 5; ++i)
        d.battle.createUnit(1, 0, float(i), 0, 0, 0);
    // Both references name unit 1, so its removal has to reset each of them.
    d.battle.commanders[3].unit = 1;
    d.battle.playerUnit = 1;
    d.battle.removeUnit(1);
    d.battle.removeUnit(3);
    EXPECT_EQ(d.active(), std::vector<int>({0, 2, 4}));
    EXPECT_EQ(d.battle.commanders[3].unit, -1) << "nobody flies a removed unit";
    EXPECT_EQ(d.battle.playerUnit, -1);
    EXPECT_EQ(d.battle.unit(1), nullptr);
    // The lowest free slot goes first, not the one freed last: 1, then 3, then 5, since 0, 2 and 4
    // are still taken.
    EXPECT_EQ(d.battle.createUnit(0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(d.battle.createUnit(0, 0, 0, 0, 0, 0), 3);
    EXPECT_EQ(d.battle.createUnit(0, 0, 0, 0, 0, 0), 5);
    // Listing by order of creation would give 0, 2, 4, 1, 3, 5 instead.
    EXPECT_EQ(d.active(), std::vector<int>({0, 1, 2, 3, 4, 5}));
    d.battle.removeUnit(0);
    EXPECT_EQ(d.active(), std::vector<int>({1, 2, 3, 4, 5}));

    // Clears teams and commanders along with the units, so a team must be set up again before it
    // can field anything.
    d.battle.clearTables();
    EXPECT_TRUE(d.active().empty());
    EXPECT_FALSE(d.battle.teams[0].exists);
    EXPECT_FALSE(d.battle.commanders[3].used);
}

TEST(Battle, CommanderSlotsAreHandedOutInOrderUpTo24)
{
    Definitions d;
    EXPECT_EQ(d.battle.addCommander(0, "player"), 0);
    // The player holds slot 0, so these calls fill 1 to 23 and the next one finds no room.
    for (int i = 1; i < Battle::kCommanderSlots; ++i)
        ASSERT_EQ(d.battle.addCommander(1, "CPU"), i);
    EXPECT_EQ(d.battle.addCommander(1, "CPU"), -1);
    EXPECT_EQ(d.battle.commanders[5].team, 1);
    EXPECT_EQ(d.battle.commanders[5].unit, -1);
}
