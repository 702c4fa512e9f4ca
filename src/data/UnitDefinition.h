/*
 * Plain records for a unit and its mounting places, filled by the unit reader. Single values come
 * from attributes, while slots and skills come from child elements and sit in fixed arrays, each
 * with a count of the places taken. The initialisers agree with the defaults of the reader's
 * attribute tables, after conversion where the unit of measure differs.
 */
#pragma once

#include "math/Angles.h"

#include <QString>

#include <array>
#include <optional>

// A mounting place on a unit for one plug.
struct SlotDefinition {
    QString name;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float a = 0.0f; // degrees, kept within -180..180 by one wrap when read
    bool shielded = false;
    float upangle = 90.0f;
    float downangle = 90.0f;
    // Number of a plug, or -1 for none; it is not checked against the plug table when read.
    int initplug = -1;
    float angle = 180.0f;
    bool adjust = true;
    bool show = true;
};

// One vehicle, turret, building or capsule type of "unit.xml".
struct UnitDefinition {
    // Children beyond these capacities are left out and counted as dropped. Raising SkillCapacity
    // also means extending the initialiser of skills, since array elements without a value would
    // start as 0, a valid number, instead of -1.
    static constexpr int SlotCapacity = 12;
    static constexpr int SkillCapacity = 10;

    int id = 0;
    QString name = QStringLiteral("name");
    QString profile;
    QString detail = QStringLiteral("/n//n//n/<暂无详细资料>");
    int model = -1;
    unsigned type = 0;
    float maxspeed = 0.2f;
    float maxbackspeed = 0.05f;
    float maxstrafespeed = 0.075f;
    float maxturnspeed = 0.5f;
    float acceleration = 0.002f;
    float strafeacceleration = 0.001f;
    float turnacceleration = 0.01f;
    // Kept as the file gives it; of the unit's own angles only sshotangle is converted when read.
    float maxturnangle = 30.0f;
    float maxstrafeangle = 15.0f;
    float maxdraft = 1.5f;
    float draftrestorer = 0.01f;
    float maxroll = 0.12f;
    float rollrestorer = 0.0008f;
    float maxliftspeed = 0.02f;
    float maxliftangle = 30.0f;
    float maxturbo = 0.2f;
    int motionforward = -1;
    int motionback = -1;
    int motionleft = -1;
    int motionright = -1;
    int motionforwardleft = -1;
    int motionforwardright = -1;
    int motionbackleft = -1;
    int motionbackright = -1;
    int framestart = 0;
    float radius = 3.0f;
    float durability = 100.0f;
    float mass = 1.0f;
    int explodegeffect = -1;
    int explodeaeffect = -1;
    int resistgeffect = -1;
    int aeffect = -1;
    float sightrange = 50.0f;
    float radar = 100.0f;
    float antiradar = 25.0f;
    float aitophint = 5.0f;
    float aibottomhint = -5.0f;
    float strength = 1000.0f;
    float soliddefence = 1.0f;
    float raydefence = 1.0f;
    float forcedefence = 1.0f;
    float particledefence = 1.0f;
    bool fake = false;
    bool cylinderjudge = false;
    float cylinderradius = 2.0f;
    // Equals what the reader produces for a missing attribute, whose default text is 80 degrees,
    // or about 1.396 radians.
    float sshotangle = float(80.0 * kGamePi / 180.0); // radians (the file gives degrees)
    bool showaimguide = true;
    float damagethreshold = 50.0f;
    bool robot = false;
    float robotangle = 0.0f;
    unsigned buildingtype = 0;
    float playerdelay = 0.0f;
    float teamdelay = 0.0f;
    float buildtime = 10000.0f;
    float builddelay = 10000.0f;
    int capsule = -1;
    float expmultiplier = 1.0f;
    float pointmultiplier = 1.0f;
    unsigned race = 0;
    float resource = 100.0f;

    // The first slotCount entries hold a value and the rest are empty.
    std::array<std::optional<SlotDefinition>, SlotCapacity> slotEntries; // "slots" is a Qt keyword
    int slotCount = 0;
    // Places from skillCount on are -1, but a place below it can be -1 too, when its element had
    // no id. Test the id as well as the count.
    std::array<int, SkillCapacity> skills = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int skillCount = 0;
};
