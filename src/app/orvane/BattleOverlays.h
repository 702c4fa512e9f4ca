#pragma once

class CVec3;
class GameWorld;
class GameMap;
struct MarkerUnit;

// What the scene's markers need of a battle unit: false when the slot holds no unit.
bool markerUnitOf(const GameWorld &world, int unit, MarkerUnit &out);
// The position of the player's unit: false when there is none.
bool playerPositionOf(const GameWorld &world, CVec3 &out);
// The units on the HUD minimap, as points coloured by side in the minimap's unit square
// (−0.5 to 0.5 over the map's larger side, centred on the map). Only units the player's
// side knows of are shown, unless everything is revealed.
void drawMinimapUnits(const GameWorld &world, const GameMap &map);
