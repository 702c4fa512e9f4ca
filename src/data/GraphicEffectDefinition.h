/*
 * Plain record that the effect reader fills and the attach code of EffectTable consults. The
 * initialisers equal the defaults in the reader's attribute table.
 */
#pragma once

// One visual effect of "geffect.xml".
struct GraphicEffectDefinition {
    int id = 0;
    unsigned type = 0;
    unsigned texture = 0;
    unsigned durability = 0;
    bool keep = false;
    // When set, an attached effect ends at the marker's second point; otherwise it ends at its
    // start plus the placement vector.
    bool direction = false;
    bool twocolors = false;
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    float r2 = 1.0f, g2 = 1.0f, b2 = 1.0f, a2 = 0.0f;
    unsigned level = 0;
    int replace = -1;
    float radius = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    float speed = 0.0f;
    int particle = -1;
    float particledist = 0.0f;
    unsigned particlecount = 1;
    float particledelay = 0.0f;
    float firstparticledelay = 0.0f;
    bool particlefollow = false;
    unsigned particlespraycount = 65536;
    float chaos = 0.0f;
    unsigned uframe = 1;
    unsigned vframe = 1;
    unsigned framecount = 1;
    bool twosizes = false;
    float size = 1.0f;
    float size2 = 1.0f;
    unsigned halosamplesize = 8;
    bool randomrotate = false;
    float rotatespeed = 0.0f;
    // Number of a further effect spawned at the owner's placement when an attach creates this one;
    // a negative number spawns none.
    int beginwith = -1;
    int endwith = -1;
};
