/*
 * Creates and removes units, bullets and commanders in the battle's tables and sizes its grids.
 * Active units are also chained through `next` from firstUnit: createUnit links a slot after
 * filling it, and removeUnit unlinks it before the reset, because both overwrite `next`. Other
 * tables name units by bare index, so removal clears those references too.
 */
#include "sim/Battle.h"

#include "data/AttributeRepository.h"

Battle::Battle(std::uint32_t seed) : random(seed)
{}

int Battle::createUnit(int type, int team, float x, float y, float z, float yaw)
{
    const UnitDefinition *def = definitions ? definitions->unit(type) : nullptr;
    if (!def || team < 0 || team >= kTeams || !teams[size_t(team)].exists || type >= Team::kUnitTypes
        || !teams[size_t(team)].allowed[size_t(type)])
        return -1;
    // The lowest free slot is taken: with 0, 1 and 3 active the new unit gets 2. A full table
    // returns −1 with nothing changed.
    int index = -1;
    for (int i = 0; i < kUnitSlots; ++i)
        if (!units[size_t(i)].active) {
            index = i;
            break;
        }
    if (index < 0)
        return -1;

    Unit &u = units[size_t(index)];
    u = Unit{};
    u.active = true;
    u.type = type;
    u.team = team;
    u.x = u.homeX = x;
    u.y = u.homeY = y;
    u.z = u.homeZ = z;
    u.a = yaw;
    u.durability = def->durability;
    u.effects.fill(-1);
    for (int s = 0; s < UnitDefinition::SlotCapacity && s < Unit::kPlugSlots; ++s) {
        PlugInstance &p = u.plugs[size_t(s)];
        p.effects.fill(-1);
        const auto &slot = def->slotEntries[size_t(s)];
        const PlugDefinition *plug = slot ? definitions->plug(slot->initplug) : nullptr;
        // A slot without an entry or with an undefined plug keeps the default PlugInstance, apart
        // from its effects set to −1.
        if (!plug)
            continue;
        p.plug = slot->initplug;
        p.azimuth = slot->a;
        p.bulletType = int(plug->initbullet);
        p.bullets = int(plug->maxbulletcount);
        p.durability = plug->durability;
    }
    link(index);
    return index;
}

void Battle::removeUnit(int index)
{
    if (!unit(index))
        return;
    unlink(index);
    units[size_t(index)] = Unit{};
    // The slot is taken again by the next unit made: a shot must not credit or chase that one.
    bullets.forEach([index](int, Bullet &b) {
        if (b.source == index)
            b.source = -1;
        if (b.target == index)
            b.target = -1;
    });
    if (playerUnit == index)
        playerUnit = -1;
    for (CommanderSlot &c : commanders)
        if (c.unit == index)
            c.unit = -1;
    // A strategic target that is gone is no target: its point stays where the fight was.
    for (Team &t : teams)
        if (t.strategicUnit == index)
            t.strategicUnit = -1;
}

void Battle::clearTables()
{
    units.fill(Unit{});
    // The list head must be reset with the units, or a walk would start at an inactive slot.
    firstUnit = -1;
    bullets.clear();
    teams.fill(Team{});
    commanders.fill(CommanderSlot{});
    skillAreas.clear();
    playerUnit = -1;
    strategyClock = 0.0;
}

int Battle::addCommander(int team, const QString &name)
{
    // Takes the lowest unused slot; −1 means all are used. Equal names are not rejected.
    for (int i = 0; i < kCommanderSlots; ++i) {
        CommanderSlot &c = commanders[size_t(i)];
        if (c.used)
            continue;
        c = CommanderSlot{};
        c.used = true;
        c.team = team;
        c.name = name;
        return i;
    }
    return -1;
}

void Battle::resizeGrids(float width, float height)
{
    // The extra cell covers the part the cast cuts off and the far edge itself: a width of 2.5
    // cells gives 3 columns, and exactly 2 cells also gives 3.
    const int columns = int(width / kGridCellSize) + 1, rows = int(height / kGridCellSize) + 1;
    contactGrid.resize(columns, rows, kGridCellSize, kUnitSlots);
    searchGrid.resize(columns, rows, kGridCellSize, kUnitSlots);
    bulletGrid.resize(columns, rows, kGridCellSize, kBulletSlots);
}

int Battle::spawnBullet(int type, int source, int target, const CVec3 &position, float yaw, float pitch,
                        const CVec3 &carried)
{
    const BulletDefinition *def = definitions ? definitions->bullet(type) : nullptr;
    if (!def)
        return -1;
    const Unit *firing = unit(source);
    Bullet b;
    b.definition = type;
    b.source = firing ? source : -1;
    b.target = unit(target) ? target : -1;
    // The team is copied at firing, so the bullet keeps its side after removeUnit has set its
    // source to −1.
    b.team = firing ? firing->team : -1;
    b.x = position.x;
    b.y = position.y;
    b.z = position.z;
    b.yaw = yaw;
    b.pitch = pitch;
    b.carried = carried;
    b.speed = def->initspeed;
    b.life = def->durability;
    b.strength = def->strength;
    return bullets.add(b);
}

int Battle::unitCount() const
{
    int n = 0;
    forEachUnit([&n](int, const Unit &) { ++n; });
    return n;
}

void Battle::link(int index)
{
    // The active list stays in index order: the new unit goes after the last active unit
    // below it.
    int previous = -1;
    // With 0, 2 and 5 active, linking 3 stops at previous = 2, giving 2 → 3 → 5. An index below
    // firstUnit, or an empty list, leaves previous at −1 and the unit becomes the head.
    for (int i = firstUnit; i >= 0 && i < index; i = units[size_t(i)].next)
        previous = i;
    Unit &u = units[size_t(index)];
    if (previous < 0) {
        u.next = firstUnit;
        firstUnit = index;
    } else {
        u.next = units[size_t(previous)].next;
        units[size_t(previous)].next = index;
    }
}

void Battle::unlink(int index)
{
    const int next = units[size_t(index)].next;
    if (firstUnit == index) {
        firstUnit = next;
        return;
    }
    // Links run one way, so the predecessor has to be searched for: removing 2 from 0 → 2 → 5
    // points 0 at 5. An index that is not in the list changes nothing.
    for (int i = firstUnit; i >= 0; i = units[size_t(i)].next)
        if (units[size_t(i)].next == index) {
            units[size_t(i)].next = next;
            return;
        }
}
