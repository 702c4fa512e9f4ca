// The attach calls: effects that sit on the marker points of a model while its owner lives.
#include "fx/EffectTable.h"

#include "data/GraphicEffectDefinition.h"
#include "math/Angles.h"

#include <cmath>

namespace {

// Below these distances a trail point or a ribbon edge has not moved enough for a new piece.
constexpr float kTrailStep = 0.5f;
constexpr float kRibbonStep = 0.05f;

CVec3 turnZ(const CVec3 &v, float degrees)
{
    const double a = degreesToRadians(degrees), c = std::cos(a), s = std::sin(a);
    return {float(v.x * c - v.y * s), float(v.x * s + v.y * c), v.z};
}

CVec3 turnX(const CVec3 &v, float degrees)
{
    const double a = degreesToRadians(degrees), c = std::cos(a), s = std::sin(a);
    return {v.x, float(v.y * c - v.z * s), float(v.y * s + v.z * c)};
}

CVec3 turnY(const CVec3 &v, float degrees)
{
    const double a = degreesToRadians(degrees), c = std::cos(a), s = std::sin(a);
    return {float(v.x * c + v.z * s), v.y, float(-v.x * s + v.z * c)};
}

// A point of the model in the world: turned as the model is drawn, the turret first.
CVec3 place(const CVec3 &p, const EffectPlacement &at, const EffectMount *mount)
{
    CVec3 v = p;
    if (mount)
        v = mount->offset.plus(turnZ(turnX(v, mount->turretPitch), mount->turretYaw));
    return at.position.plus(turnZ(turnX(turnY(v, at.roll), at.pitch), at.yaw));
}

} // namespace

void EffectTable::attachEffects(const std::vector<ModelMarkerPoint> &points, const EffectPlacement &placement,
                                std::span<int> references)
{
    attachPoints(points, placement, nullptr, references, true);
}

void EffectTable::attachMountedEffects(const std::vector<ModelMarkerPoint> &points, const EffectPlacement &placement,
                                       const EffectMount &mount, std::span<int> references, bool active)
{
    attachPoints(points, placement, &mount, references, active);
}

void EffectTable::attachPoints(const std::vector<ModelMarkerPoint> &points, const EffectPlacement &placement,
                               const EffectMount *mount, std::span<int> references, bool active)
{
    const bool mounted = mount != nullptr;
    const size_t n = std::min(points.size(), references.size());
    for (size_t i = 0; i < n; ++i) {
        int &r = references[i];
        const int shown = shownEffect(points[i].number);
        const GraphicEffectDefinition *d = definition(shown);
        if (!d) {
            r = -1;
            continue;
        }
        const CVec3 p = place(points[i].position, placement, mount);
        const CVec3 q = d->direction ? place(points[i].second, placement, mount) : p.plus(placement.vector);
        if (EffectInstance *e = instance(r); e && e->effect == shown) {
            if (e->keep) {
                if (!mounted || active)
                    e->life = int(d->durability);
                e->start = p;
                if (d->type != 2 && d->type != 6)
                    e->end = q;
                continue;
            }
            if (d->type == 2 && e->start.minus(e->end).length() < kTrailStep) {
                e->life = int(d->durability);
                e->start = p;
                continue;
            }
            if (d->type == 6 && e->end.minus(q).length() < kRibbonStep) {
                e->life = int(d->durability);
                continue;
            }
        }
        if (mounted && !active)
            continue;
        const int slot = create(shown, *d, p, q);
        // The piece laid before leads on to the new one (trails and ribbons draw between them).
        if (slot >= 0)
            if (EffectInstance *previous = instance(r))
                previous->chain = slot;
        r = slot;
        if (slot >= 0 && d->beginwith >= 0)
            spawnEffect(d->beginwith, placement.position, placement.vector);
    }
}
