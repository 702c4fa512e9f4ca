#pragma once

#include <QString>

#include <array>

// A side's faction, from "race.xml": its pilots and what it can build.
struct RaceDefinition {
    static constexpr int PilotCapacity = 6;
    static constexpr int BuildingCapacity = 12;

    int id = 0;
    QString name = QStringLiteral("name");
    int pilotCount = 0;
    std::array<int, PilotCapacity> pilots = {-1, -1, -1, -1, -1, -1};
    unsigned capsule = 0;
    std::array<int, BuildingCapacity> buildings = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
