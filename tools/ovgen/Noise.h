#pragma once

#include <cstdint>

// Deterministic randomness for generated content: the same build gives the same mod.
class Random {
public:
    explicit Random(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // 0 <= value < 1
    float unit() { return float(next() & 0xFFFFFF) / float(0x1000000); }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

private:
    uint32_t state;
};

// Smooth value noise in 2-D and 3-D, about -1 ... 1, repeating every `period` cells in 2-D
// so that textures tile.
float valueNoise2(float x, float y, int period, uint32_t seed);
float fractalNoise2(float x, float y, int period, int octaves, uint32_t seed);
float valueNoise3(float x, float y, float z, uint32_t seed);
