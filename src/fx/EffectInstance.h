#pragma once

#include "math/CVec3.h"

struct GraphicEffectDefinition;

// One live graphic effect: an occupied slot of the effect table.
struct EffectInstance {
    const GraphicEffectDefinition *definition = nullptr;
    int effect = -1; // the definition's number (after the level replacement)
    CVec3 start;     // where it is
    CVec3 end;       // end − start is its direction; the length is not normalised
    int life = 0;
    int chain = -1; // the next segment of a trail or ribbon
    bool keep = false;
    float particleTimer = 0.0f;
    int parent = -1; // the effect a following particle moves with
    int spraysLeft = 0;
    float angle = 0.0f; // start rotation, degrees
    bool ended = false; // hidden; removed at the next frame
    int spin = 1;
};
