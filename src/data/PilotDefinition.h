/*
 * Plain record of one pilot, filled by the pilot reader. Single values come from attributes, the
 * two lists from child elements.
 */
#pragma once

#include <QString>

#include <vector>

// A character who flies units and modifies them, from "pilot.xml".
struct PilotDefinition {
    QString name = QStringLiteral("name");
    int id = 0;
    bool elite = false;
    unsigned type = 0;
    int level = 0;
    // Multipliers default to 1 and adders to 0, the values that leave a figure unchanged.
    float attackmultiplier = 1.0f;
    float defencemultiplier = 1.0f;
    float speedadder = 0.0f;
    float backspeedadder = 0.0f;
    float strafespeedadder = 0.0f;
    float turnspeedadder = 0.0f;
    float draftadder = 0.0f;
    float rolladder = 0.0f;
    float turboadder = 0.0f;
    float sightrangeadder = 0.0f;
    float radaradder = 0.0f;
    float antiradaradder = 0.0f;
    float strengthadder = 0.0f;
    float liftangleadder = 0.0f;
    float liftspeedadder = 0.0f;
    float accelerationadder = 0.0f;
    float strafeaccelerationadder = 0.0f;
    float turnaccelerationadder = 0.0f;
    float draftrestoreradder = 0.0f;
    float rollrestoreradder = 0.0f;
    bool useskill = false;
    float sshotanglemultiplier = 1.0f;
    bool multitarget = false;
    float basicexp = 0.0f;
    // A reference of -1 names nothing; DefinitionTable::at() answers a negative number with
    // nullptr.
    int upgradeto = -1;
    int upgradegeffect = -1;
    int upgradeaeffect = -1;
    int ancestor = -1;
    // Unsigned with default 0, so a missing attribute cannot be told from an explicit 0.
    unsigned startunit = 0;
    // Both lists grow freely and hold only ids of 0 or more, in file order.
    std::vector<int> units;
    std::vector<int> soldiers;
    float callpoint = 0.0f;
};
