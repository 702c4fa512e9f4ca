#pragma once

#include "ovgen/MeshBuilder.h"

class GenOutput;

// Effect numbers carried by marker surfaces (texture number 200 + n). They are the first
// entries of geffect.xml, which is why marker effects stay below 56.
namespace MarkerEffect {
constexpr int EngineUnion = 0;
constexpr int EngineJade = 1;
constexpr int EngineCrimson = 2;
constexpr int Thruster = 3;
constexpr int MuzzleFlash = 4;
constexpr int MissileTrail = 5;
constexpr int WingRibbon = 6;
constexpr int Beacon = 7;
constexpr int TorpedoGlow = 8;
} // namespace MarkerEffect

// Texture numbers of the shared picture sets (see ModelTextures.cpp).
namespace HullTexture {
constexpr int Plates = 0;
constexpr int Accent = 1;
constexpr int Dark = 2;
constexpr int Windows = 3;
constexpr int LightMap = 4; // only sampled by the hull shader as its extra texture
} // namespace HullTexture
namespace WeaponTexture {
constexpr int Metal = 0;
constexpr int Stripes = 1;
constexpr int Glow = 2;
constexpr int Missile = 3;
} // namespace WeaponTexture
namespace RockTexture {
constexpr int Rock = 0;
constexpr int Crystal = 1;
constexpr int Detail = 2;
} // namespace RockTexture

// Race 0 is the neutral side; 1-3 the playable ones.
struct RaceLook {
    int hull, accent, dark, glow, window;
    int engineEffect;
};
RaceLook addRaceMaterials(MeshBuilder &b, int race);

// Vehicle roles, in the order of each race's unit list.
enum VehicleRole {
    Fighter,
    Gunship,
    Frigate,
    Cruiser,
    Drone,
    Capsule
};
// Building kinds: the build types 1-4, then the two neutral structures.
enum BuildingKind {
    Base = 1,
    Shipyard = 2,
    Refinery = 3,
    Tower = 4,
    Derelict = 5,
    Sentry = 6
};

void buildAsteroid(MeshBuilder &b, int shape);
void buildVehicle(MeshBuilder &b, int race, VehicleRole role);
void buildBuilding(MeshBuilder &b, int race, BuildingKind kind);
void buildPlug(MeshBuilder &b, int kind);
void buildBullet(MeshBuilder &b, int kind);

// Picture sets written into a model's "-texture" folder; other models share them through
// `externtexture` in model.xml.
enum class TextureSet {
    None,
    Rock,
    Weapon,
    Race1,
    Race2,
    Race3
};
void writeTextureSet(GenOutput &out, const QString &folder, TextureSet set);

void writeModels(GenOutput &out);
