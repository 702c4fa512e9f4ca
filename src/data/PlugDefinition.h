#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

// Where a plug's shot leaves it, in the plug's model coordinates.
struct MuzzleDefinition {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float a = 0.0f; // heading, degrees
    float b = 0.0f; // elevation, degrees
    float sx = 0.0f, sy = 0.0f, sz = 0.0f;
};

// A weapon or device mounted on a unit's slot, from "plug.xml".
struct PlugDefinition {
    static constexpr int MuzzleCapacity = 12;

    QString name = QStringLiteral("name");
    int id = 0;
    unsigned model = 0;
    float radius = 2.0f;
    std::array<std::optional<MuzzleDefinition>, MuzzleCapacity> muzzles;
    int muzzleCount = 0;
    float reloadtime = 10.0f;
    float totalreloadtime = 10.0f;
    unsigned initbullet = 0;
    unsigned maxbulletcount = 0;
    float turnrate = 0.1f;
    float durability = 10.0f;
    bool secondary = false;
    bool cyclemuzzle = false;
    // Parallel lists: bullets[i] may be loaded, and loading it changes the plug to
    // changeplugs[i] (-1: stays the same plug).
    std::vector<int> bullets;
    std::vector<int> changeplugs;
};
