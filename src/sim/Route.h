#pragma once

class Battle;
class GameMap;
struct Unit;

// Travel across the map's way-point graph.

// Twice the unit's sight range counts for searches; half of it (a quarter of its leader's
// sight range when it has one) is how close to home counts as there.
float sightRangeOf(const Battle &battle, const Unit &unit);
float arrivalRadius(const Battle &battle, const Unit &unit);

// Sends the unit home to (x, y): home moves there and, unless the unit is already within its
// arrival radius, the route becomes the shortest way along the way-points from the start
// way-point to the one nearest the point, then home. A goal that no edge reaches leaves the
// route empty. Buildings stay where they are.
void setDestination(Battle &battle, const GameMap *map, int unit, float x, float y);

// One step along the route: the unit flies forward, turns to its next way-point (or home) and,
// facing it, drifts and boosts. Reaching a way-point takes it off the queue; reaching home the
// unit looks for an enemy and fights it when it finds one.
void followRoute(Battle &battle, const GameMap *map, int unit);

// Removes the first entry of the unit's route.
void popRoute(Unit &unit);
// The signed turn (degrees, −180 … 180, positive to the left) from the unit's heading to the
// point, and the horizontal distance to it.
float bearingTo(const Unit &unit, float x, float y, float *distance = nullptr);
