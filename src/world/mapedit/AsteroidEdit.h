#pragma once

class GameMap;

// The map editor's operations on the asteroids and asteroid types of a map. Model slots get
// their durability through the map's hooks.

// An angle in degrees brought back once into range: below 0 gains 360, above 360 loses 360;
// 360 itself stays.
float wrapEditorAngle(float degrees);

// Turns every selected asteroid's angles by (da, db, dc) degrees and its position about the
// selection's mean: da about the vertical, db in the y–z plane, dc in the z–x plane.
void rotateSelection(GameMap &map, float da, float db, float dc);

// A new unselected asteroid of level 0 at (x, y, z) with angles (a, b, c), in both lists;
// the grids are chained again. Returns its index, −1 without a model (model < 0).
int insertAsteroid(GameMap &map, int model, float x, float y, float z, float a, float b, float c);

// Every selected asteroid gets a selected copy on the same spot and loses its own mark.
void copySelection(GameMap &map);

// Removes the selected asteroids from the asteroid list (their fixed copies stay, named by
// nobody) and forgets the current asteroid.
void deleteSelection(GameMap &map);

// Chains the grids again from the asteroid list.
void rebuildCollision(GameMap &map);

// Appends model m to the asteroid types; every asteroid of model 0 or of a listed type is
// drawn a new type from the list.
void addAsteroidType(GameMap &map, int model);
// Removes the first type equal to m; every asteroid of model 0 or of a type listed before is
// drawn again from what is left (model 0 when nothing is).
void deleteAsteroidType(GameMap &map, int model);

// Sets the first, second or third angle (which 0, 1, 2) of every selected asteroid.
void setSelectionAngle(GameMap &map, int which, float degrees);

// Moves the selected asteroids by (dx, dy, dz), their fixed copies with them.
void moveSelection(GameMap &map, float dx, float dy, float dz);
