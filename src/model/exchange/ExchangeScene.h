#pragma once

#include "math/CVec3.h"

#include <QString>

#include <assimp/vector3.h>

#include <array>
#include <vector>

// What the importer and the exporter agree on beyond Assimp's scene: the axes and how marker
// points are named and shaped.

// A source's y-up point in the game's z-up frame, and back; both keep the turning sense of
// triangles.
inline CVec3 exchangeFromSource(const CVec3 &p, bool yUp)
{
    return yUp ? CVec3(p.x, -p.z, p.y) : p;
}
inline CVec3 exchangeToYUp(const CVec3 &p)
{
    return CVec3(p.x, p.z, -p.y);
}

// The marker number in a node name: -1 when the name is no marker's; false with a reason
// when it is one but its number is none the game can hold.
bool exchangeMarkerNumber(const QString &name, int &number, QString &error);
// A marker of only some motions carries their numbers: "ov_marker_3@0,2". None is all of them.
QString exchangeMarkerName(int number, const std::vector<int> &motions = {});
std::vector<int> exchangeMarkerMotions(const QString &name);

// A small triangle about the origin in the x-y plane, facing +z; its centroid is the origin.
inline std::array<aiVector3D, 3> exchangeMarkerTriangle(float size)
{
    const float h = size * 0.8660254f;
    return {aiVector3D(size, 0, 0), aiVector3D(-size / 2, h, 0), aiVector3D(-size / 2, -h, 0)};
}

// The material that stands for surfaces without one, and the node of surfaces in no group:
// both come back as what they were.
inline const char kExchangeNoMaterial[] = "ov_nomaterial";
inline const char kExchangeUngrouped[] = "ov_ungrouped";
