#pragma once

#include "fx/EffectInstance.h"
#include "fx/EffectQuad.h"
#include "math/CVec3.h"
#include "model/ModelFile.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class Random;
struct GraphicEffectDefinition;

// Where an owner of attached effects stands this tick: its position, its angles (degrees;
// marker points are turned by the roll about y, then the pitch about x, then the yaw about z)
// and the vector its undirected effects point along.
struct EffectPlacement {
    CVec3 position;
    float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
    CVec3 vector;
};

// The seat of a turret on its owner: its offset and its own yaw and pitch (degrees).
struct EffectMount {
    CVec3 offset;
    float turretYaw = 0.0f, turretPitch = 0.0f;
};

// What one frame of effects is drawn from.
struct EffectFrameInput {
    float effectTime = 0.0f; // the frame's milliseconds over the effects' divisor
    bool paused = false;
    CVec3 eye, center, up{0, 0, 1};
    // The share (0 … 1) of a halo's depth samples round the projected point that are not
    // hidden; 0 also when the point is off screen. A square of `sampleSize` pixels a side.
    // Unset: every halo is fully seen.
    std::function<float(const CVec3 &point, int sampleSize)> haloVisibility;
};

// The window's 10 000 graphic effects: explosions, flashes, trails and halos. Instances are
// spawned by the battle, kept on the marker points of models by the attach calls, and aged,
// moved and turned into quads once a displayed frame. Nothing here draws.
class EffectTable {
public:
    static constexpr int kSlots = 10000;
    // A replace chain longer than the definition table loops: it shows nothing.
    static constexpr int kMaxReplaceSteps = 512;
    // The depth samples of a halo fit a buffer of 1000 values.
    static constexpr int kMaxHaloSampleSize = 31;

    using DefinitionLookup = std::function<const GraphicEffectDefinition *(int effect)>;

    // Start angles, spins, particle and chaos directions are drawn from `random`.
    explicit EffectTable(Random &random);

    // The effect shown for a request of effect n at the current level; −1 for nothing.
    int shownEffect(int n) const;
    // A new instance of effect n (after the level replacement) at `position`, its end at
    // position + vector, with its begin-with effect. The slot, or −1 when nothing was made.
    int spawnEffect(int n, const CVec3 &position, const CVec3 &vector);
    // Keeps the effects carried by the marker points of a model's frame on their points:
    // `references` holds one slot per point (−1 none) and is updated; points past its length
    // carry nothing.
    void attachEffects(const std::vector<ModelMarkerPoint> &points, const EffectPlacement &placement,
                       std::span<int> references);
    // The same for a turret on its owner. Only an `active` turret (it fired this tick)
    // starts new instances and refreshes the life of kept ones.
    void attachMountedEffects(const std::vector<ModelMarkerPoint> &points, const EffectPlacement &placement,
                              const EffectMount &mount, std::span<int> references, bool active);
    // The owner is gone: its instances that are not kept end at the next frame.
    void releaseAttachedEffects(std::span<const int> references);
    // Every instance goes, without its end-with effect.
    void clear();

    // Ages, moves and sprays every instance and appends the quads of the ones shown, in
    // slot order. A paused frame moves only the followers of a parent and draws everything
    // as it stands.
    void framePass(const EffectFrameInput &input, std::vector<EffectQuad> &quads);

    EffectInstance *instance(int slot);
    const EffectInstance *instance(int slot) const;
    int count() const { return m_count; }

    DefinitionLookup definitions;
    int effectLevel = 4;

private:
    const GraphicEffectDefinition *definition(int effect) const;
    int takeSlot();
    void remove(int slot);
    int create(int effect, const GraphicEffectDefinition &d, const CVec3 &start, const CVec3 &end);
    void attachPoints(const std::vector<ModelMarkerPoint> &points, const EffectPlacement &placement,
                      const EffectMount *mount, std::span<int> references, bool active);
    bool update(int slot, EffectInstance &e, const EffectFrameInput &input);
    void spray(int slot, const EffectFrameInput &input);
    CVec3 randomDirection();

    Random &m_random;
    std::vector<EffectInstance> m_slots;
    std::vector<std::uint8_t> m_used;
    // No slot below this one is empty: the search for the first empty slot starts here.
    int m_firstFree = 0;
    int m_count = 0;
    std::vector<int> m_drawList;
};
