#pragma once

#include <QString>

class Battle;
struct CommanderHooks;

// What happens to the commanders' units around the fighting: promotion, escape in a capsule
// and the way back, and repairs at a base. Every draw comes from the battle's generator.

// The experience a capsule keeps: the pilot's own basic experience and half of what the unit
// earned above it.
float capsuleExperience(float exp, float basicexp);

// Promotes the unit's pilot to its `upgradeto` pilot once the unit's experience reaches that
// pilot's `basicexp`, with the promotion's effect and sound; true when it did.
bool promotePilot(Battle &battle, int unit, const CommanderHooks &hooks);

// The flagship of `slot` was destroyed: a capsule of its type's `capsule` comes out at its
// place with its pilot, half its points and the capsule's share of its experience, and the
// slot flies it. A computer's capsule heads for a random base of its team. The capsule, or −1
// when the type has none or no unit could be made.
int launchCapsule(Battle &battle, int slot, const CommanderHooks &hooks);

// A capsule (a unit without a capsule of its own) on its way home, and a computer's new unit
// waiting in the base: the human's capsule near a finished base of its team becomes its
// pilot's `startunit` docked there and opens the hangar; a computer's capsule at the end of its
// route becomes that unit docked at the nearest base and waits there, then leaves, sometimes
// in another unit of its pilot.
void capsuleStep(Battle &battle, int slot, int elapsed, const CommanderHooks &hooks);

// One turn of every commander slot with a unit: promotion, the capsule's way home, destruction
// into a capsule. The computer's strategy is not part of it.
void commanderTurns(Battle &battle, int elapsed, const CommanderHooks &hooks);

// What the hangar shows for the human's new unit.
struct HangarOffer {
    int unit = -1;
    float cost = 0.0f; // the type's `pointmultiplier` × `durability` × 10
    QString caption;   // name and profile
    QString detail;
    QString stats; // experience and points
};
HangarOffer hangarOffer(const Battle &battle, int unit);

// A flagship repaired in a base: it pays the missing durability from its points (as much as
// they cover), its magazines are refilled, every skill gets five uses and its escort comes out
// anew. The docking time it has to wait, in milliseconds.
struct RepairBill {
    float paid = 0.0f;
    float ammunition = 0.0f; // what the bullets put back into the magazines are worth
    float dockingTime = 0.0f;
};
RepairBill repairAtBase(Battle &battle, int unit);

// A base (`buildingtype` 1, not destroyed) of `team`: the nearest to a point (only finished
// ones with `finishedOnly`), or one drawn at random; −1 when the team has none.
int nearestBase(const Battle &battle, int team, float x, float y, bool finishedOnly);
int randomBase(Battle &battle, int team);
