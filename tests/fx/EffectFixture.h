/*
 * Gives effect tests a table whose definitions they write themselves, and a fixed camera to run
 * frames with. A test calls define() for its effects, spawns them into the table, then calls
 * frame() to run one frame pass and get the quads it drew. The table finds definitions through a
 * callback into defs, so an effect's number is its position in that vector. The fixed random seed
 * makes a run repeatable.
 */
#pragma once

#include "data/GraphicEffectDefinition.h"
#include "fx/EffectTable.h"
#include "math/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace fx {

// A table over definitions a test writes itself; each frame lasts one unit of effect time.
struct Fixture {
    Fixture()
    {
        // The callback captures this, so a copied or moved fixture would go on looking into the
        // defs of the original.
        table.definitions = [this](int n) -> const GraphicEffectDefinition * {
            return n >= 0 && n < int(defs.size()) ? &defs[size_t(n)] : nullptr;
        };
    }
    // A new definition, numbered in order.
    GraphicEffectDefinition &define(unsigned type = 3, unsigned durability = 10)
    {
        defs.emplace_back();
        GraphicEffectDefinition &d = defs.back();
        d.id = int(defs.size()) - 1;
        d.type = type;
        d.durability = durability;
        d.radius = 1.0f;
        return d;
    }
    std::vector<EffectQuad> frame(bool paused = false, float effectTime = 1.0f)
    {
        EffectFrameInput in;
        in.effectTime = effectTime;
        in.paused = paused;
        in.eye = CVec3(-10, 0, 0);
        in.center = CVec3(0, 0, 0);
        in.up = CVec3(0, 0, 1);
        in.haloVisibility = haloVisibility;
        std::vector<EffectQuad> quads;
        table.framePass(in, quads);
        return quads;
    }
    int occupied(int effect) const
    {
        int n = 0;
        for (int i = 0; i < EffectTable::kSlots; ++i)
            if (const EffectInstance *e = table.instance(i); e && e->effect == effect)
                ++n;
        return n;
    }

    // Reserved so that the table's pointers into it stay valid.
    std::vector<GraphicEffectDefinition> defs = [] {
        std::vector<GraphicEffectDefinition> v;
        v.reserve(64);
        return v;
    }();
    Random random{7};
    EffectTable table{random};
    std::function<float(const CVec3 &, int)> haloVisibility;
};

inline float distance(const CVec3 &a, const CVec3 &b)
{
    return a.minus(b).length();
}

} // namespace fx
