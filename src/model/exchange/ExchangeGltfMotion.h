#pragma once

#include <QString>

#include <vector>

// Assimp writes a glTF's morph targets but not the animations that weigh them in, so the
// motions are added to the written file here: one animation per motion, stepping from target
// to target at the frames' times.
struct GltfMorphTrack {
    QString motion;
    std::vector<QString> nodes; // the nodes whose meshes carry the targets
    std::vector<float> times;   // seconds, one per key
    std::vector<float> weights; // per key, one weight per target
    int targets = 0;
};

bool addGltfMorphTracks(const QString &file, bool binary, const std::vector<GltfMorphTrack> &tracks, QString &error);
