#pragma once

#include <QString>

// The map-script lines the editor's script page writes for the mod maker to paste: a unit
// created at the camera centre, and a unit sent there. Name and group are Lua strings.

// yaw in radians; the unit faces yaw in degrees + 90.
QString createUnitLine(const QString &name, const QString &group, int unitType, int side, float x, float y, float z,
                       float yaw);
QString moveUnitLine(const QString &name, const QString &group, float x, float y);
// The heading in degrees of a unit created by the editor while the camera has `yaw`.
float editorUnitHeading(float yaw);
