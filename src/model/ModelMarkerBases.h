#pragma once

#include "model/ModelFile.h"

#include <vector>

// A hidden surface with a texture number from this on marks a point.
constexpr int kMarkerTextureBase = 200;

// What a motion's base pose decides for its marker points: which surfaces mark points, in the
// order of the base keys, and whether the base pose is as recorded (key k naming element k,
// as the editor writes it). Finding this means a pass over every base key, which the file
// reader makes anyway while it decodes them.
struct ModelMarkerBase {
    std::vector<int> surfaces;
    bool recorded = true;

    // Takes base key number `k` in its turn.
    void addSurfaceKey(const CMySurfaceKey &key, size_t k, int surfaceCount)
    {
        recorded = recorded && key.surfaceNumber == int(k);
        if (key.textureNumber >= kMarkerTextureBase && !key.visible && key.surfaceNumber >= 0
            && key.surfaceNumber < surfaceCount)
            surfaces.push_back(key.surfaceNumber);
    }
    void addVertexKey(const CMyVertexKey &key, size_t k) { recorded = recorded && key.vertexNumber == int(k); }
};

// One per motion of the document, by a pass over the base keys.
std::vector<ModelMarkerBase> scanMarkerBases(const CMyModel &model);
// The points of every motion and frame, given what the base poses decide.
ModelMarkerTable markerPointsFrom(const CMyModel &model, const std::vector<ModelMarkerBase> &bases);
