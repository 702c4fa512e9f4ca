#pragma once

#include "math/CVec3.h"

#include <array>
#include <vector>

struct SkillDefinition;

// One triggered skill: where it was cast from and at, how long it still lasts, and what the
// skill script made and remembers for it.
struct SkillArea {
    static constexpr int kDataCount = 10;

    int skill = -1;
    const SkillDefinition *definition = nullptr;
    int source = -1; // unit indices, −1 for none (a unit that is gone is forgotten)
    int target = -1;
    // The source's team when the skill was cast: friend and foe stay what they were when the
    // source is destroyed while the area lasts. −1 without a source.
    int team = -1;
    CVec3 sourcePoint;
    CVec3 targetPoint;
    float time = 0.0f; // steps left
    // Units the skill script created for this area; they are killed when it ends.
    std::vector<int> created;
    // The skill script's own numbers for this area, 0 when it starts.
    std::array<float, kDataCount> data{};
};
