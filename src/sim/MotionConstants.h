#pragma once

#include "math/CVec3.h"

class Battle;
struct PilotDefinition;
struct Unit;
struct UnitDefinition;

// The motion constants a unit flies with: its definition's value plus its pilot's adder.
struct MotionConstants {
    float maxSpeed = 0.0f;           // maxspeed + speedadder
    float maxBackSpeed = 0.0f;       // maxbackspeed + backspeedadder
    float maxStrafeSpeed = 0.0f;     // maxstrafespeed + strafespeedadder
    float maxTurnSpeed = 0.0f;       // maxturnspeed + turnspeedadder
    float acceleration = 0.0f;       // acceleration + accelerationadder
    float strafeAcceleration = 0.0f; // strafeacceleration + strafeaccelerationadder
    float turnAcceleration = 0.0f;   // turnacceleration + turnaccelerationadder
    float liftSpeed = 0.0f;          // maxliftspeed + liftspeedadder
    float liftAngle = 0.0f;          // maxliftangle + liftangleadder
    float maxDraft = 0.0f;           // maxdraft + draftadder
    float draftRestorer = 0.0f;      // draftrestorer + draftrestoreradder
    float maxRoll = 0.0f;            // maxroll + rolladder
    float rollRestorer = 0.0f;       // rollrestorer + rollrestoreradder
    float maxTurbo = 0.0f;           // maxturbo + turboadder
    float strength = 0.0f;           // the weariness limit: strength + strengthadder
};

// Without a pilot the definition's values stand alone.
MotionConstants motionConstants(const UnitDefinition &definition, const PilotDefinition *pilot);

// The unit's definition, or nullptr when its type is not (or no longer) defined.
const UnitDefinition *unitDefinition(const Battle &battle, const Unit &unit);
// The constants of a unit of the battle; false (and *constants untouched) without a definition.
bool motionConstantsOf(const Battle &battle, const Unit &unit, MotionConstants *constants);

// The velocity the unit drives itself with: forward × (speed + turbo) + right × (strafe speed +
// roll). Collisions, drifts and shots measure against it; the inertial velocity is apart.
CVec3 drivenVelocity(const Unit &unit);
