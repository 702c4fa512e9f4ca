#pragma once

#include <QString>

#include <array>

// A plug mounted on one slot of a unit: its turret angles, reload and magazine.
struct PlugInstance {
    static constexpr int kAttachedEffects = 12;

    int plug = -1;          // plug definition, −1 when the slot is empty
    float azimuth = 0.0f;   // degrees, relative to the unit; starts at the slot's heading
    float elevation = 0.0f; // degrees
    float reload = 0.0f;    // steps until it may fire again
    int bulletType = -1;    // bullet definition loaded
    int bullets = 0;        // shots left in the magazine; a plug without magazine keeps 0
    int muzzle = 0;         // next muzzle of a cycling plug
    int ownTarget = -1;     // unit chosen for this plug alone
    float durability = 0.0f;
    std::array<int, kAttachedEffects> effects{};

    bool mounted() const { return plug >= 0; }
};

// One slot of the battle's unit table. The names follow those the map scripts see.
struct Unit {
    static constexpr int kPlugSlots = 12;
    static constexpr int kSkillSlots = 10;
    static constexpr int kAttachedEffects = 24;
    static constexpr int kTeams = 4;

    bool active = false;
    int type = -1; // unit definition
    int team = 0;
    int pilot = -1; // pilot definition, −1 for none

    // Motion state.
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float a = 0.0f; // yaw, degrees
    float b = 0.0f; // pitch
    float c = 0.0f; // bank, derived
    float lean = 0.0f;
    float sx = 0.0f, sy = 0.0f, sz = 0.0f;
    float sa = 0.0f, sb = 0.0f;
    float speed = 0.0f, strafespeed = 0.0f, turnspeed = 0.0f;
    bool lt = false, rt = false, up = false, dn = false, fd = false, bk = false, sl = false, sr = false;
    float draft = 0.0f, roll = 0.0f, turbo = 0.0f;
    bool damping = true;
    float weariness = 0.0f;
    int motion = -1;
    float motionFrame = 0.0f;
    float homeX = 0.0f, homeY = 0.0f, homeZ = 0.0f;

    // Condition and career.
    float durability = 0.0f;
    float damage = 0.0f;
    // S-shots in a row and the time left to add to them (steps; −200 when idle).
    int sshotCount = 0;
    float sshotTimer = -200.0f;
    float exp = 0.0f;
    float points = 0.0f;
    float buildTimeLeft = 0.0f; // steps; 0 when finished
    int dockedIn = -1;
    // Replaced by a unit of another type: it leaves with the next sweep without exploding.
    bool retired = false;

    // Command.
    bool ai = false;
    int captain = -1;
    int order = 0;
    int target = -1;
    std::array<int, kTeams> sight{}; // what each team sees of it, 0 … 3

    // The computer pilot (UnitThink.h). The route is a queue of way-points, −1 standing for
    // home; mode 0 travels along it, 1 fights.
    static constexpr int kRouteCapacity = 64;
    std::array<int, kRouteCapacity> route{};
    int routeLength = 0;
    // Progress towards the route's first entry: the entry, the closest the unit has come to
    // it and the steps since it last came closer.
    int stallEntry = -2;
    float stallClosest = 0.0f;
    int stallSteps = 0;
    int mode = 0;
    unsigned planFlags = 0; // ManoeuvreFlag bits
    float planTimer = 0.0f; // milliseconds at normal speed
    bool retaliate = false;
    int aimedPlug = -1;

    std::array<PlugInstance, kPlugSlots> plugs{};
    // Per skill slot of the definition: casts left, and steps until the skill may be cast again.
    std::array<int, kSkillSlots> skillUses{};
    std::array<float, kSkillSlots> skillReloads{};
    std::array<int, kAttachedEffects> effects{};

    // Scripts name units, put them in groups and can show them to every side. Empty: none.
    bool alwaysshow = false;
    QString scriptName;
    QString scriptGroup;

    // The next active unit in index order, −1 at the end.
    int next = -1;

    bool finished() const { return buildTimeLeft <= 0.0f; }
};
