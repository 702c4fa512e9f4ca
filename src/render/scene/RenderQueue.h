#pragma once

#include <array>

// One model instance to draw this frame. Plain items use parameters 0..3 (rotation about z,
// x, y in degrees and the scale); mounted items carry every parameter of a mounted draw:
// rotation z, x, y, mount x, y, z, mount rotation z, x, then the scale.
struct RenderItem {
    int model = -1;
    bool mounted = false;
    int motion = 0;
    int frame = 0;
    float x = 0, y = 0, z = 0;
    std::array<float, 12> parameters{};
    bool visible = false;
};

// An overlay mark: unit highlights, arrows, rings and placement previews.
struct Marker {
    float size = 0;
    float x = 0, y = 0, z = 0;
    int relation = 0;
    int kind = 0;
    bool flag = false;
    int unit = -1; // the unit's slot in the battle world, -1 for none
};

// A fixed-size queue refilled every frame.
template <class Item, int Capacity>
struct FrameQueue {
    static constexpr int kCapacity = Capacity;
    std::array<Item, Capacity> items{};
    int count = 0;

    Item *append()
    {
        if (count >= Capacity)
            return nullptr;
        items[count] = Item{};
        return &items[count++];
    }
    void clear() { count = 0; }
};
