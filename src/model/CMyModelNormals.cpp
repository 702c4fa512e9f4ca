#include "model/CMyModel.h"

#include <cmath>

CVec3 CMySurface::centroid() const
{
    // The sum first, then one division, as the game places its marker points.
    const float sx = vertex[0]->x + vertex[1]->x + vertex[2]->x;
    const float sy = vertex[0]->y + vertex[1]->y + vertex[2]->y;
    const float sz = vertex[0]->z + vertex[1]->z + vertex[2]->z;
    return {static_cast<float>(sx / 3.0), static_cast<float>(sy / 3.0), static_cast<float>(sz / 3.0)};
}

namespace {

// smoothNormal = (smoothNormal * n + f) / (n + 1), n the count so far. The three components
// are divided side by side where the compiler has vectors: the division is the cost of a
// large model's smoothing, and each lane is divided exactly as alone.
inline void addToMean(CMyVector &v, const CVec3 &f)
{
    const float n = static_cast<float>(v.smoothCount);
#if defined(__GNUC__) || defined(__clang__)
    using Four = float __attribute__((vector_size(16)));
    const Four mean{v.smoothNormal.x, v.smoothNormal.y, v.smoothNormal.z, 0.0f};
    const Four face{f.x, f.y, f.z, 0.0f};
    const Four next = (mean * n + face) / (n + 1.0f);
    v.smoothNormal = CVec3(next[0], next[1], next[2]);
#else
    v.smoothNormal = CVec3((v.smoothNormal.x * n + f.x) / (n + 1.0f), (v.smoothNormal.y * n + f.y) / (n + 1.0f),
                           (v.smoothNormal.z * n + f.z) / (n + 1.0f));
#endif
    ++v.smoothCount;
}

} // namespace

void CMyModel::refreshNormalsAfterAppend(int firstAppendedSurface, int firstAppendedVertex)
{
    touch();
    for (int i = 0; i < firstAppendedSurface; ++i) {
        CMySurface &s = *surfaces[i];
        if (s.usesSelectedVertex())
            s.computeFaceNormal();
        s.smoothed = false;
    }

    // Every smoothing group starts from cleared vertex sums. Clearing all vertices once and
    // then only those the previous group touched gives the same state at a fraction of the
    // cost of clearing every vertex per group.
    bool anySmoothing = false;
    for (const auto &g : groups)
        anySmoothing = anySmoothing || g->isSmoothing();
    if (!anySmoothing)
        return;
    for (int i = 0; i < firstAppendedVertex; ++i) {
        vertices[i]->smoothCount = 0;
        vertices[i]->smoothNormal = CVec3();
    }
    const CMyGroup *previous = nullptr;
    for (const auto &g : groups) {
        if (!g->isSmoothing())
            continue;
        if (previous) {
            for (CMySurface *s : previous->members)
                for (CMyVector *v : s->vertex) {
                    v->smoothCount = 0;
                    v->smoothNormal = CVec3();
                }
        }
        for (CMySurface *s : g->members) {
            s->smoothed = true;
            for (CMyVector *v : s->vertex)
                addToMean(*v, s->faceNormal);
        }
        for (CMySurface *s : g->members)
            for (int c = 0; c < 3; ++c)
                s->corner[c].normal = s->vertex[c]->smoothNormal;
        previous = g.get();
    }
}
