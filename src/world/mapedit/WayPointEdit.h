#pragma once

class GameMap;

// The map editor's operations on way-points and start points.

constexpr float kNewWayPointRadius = 25.0f;

// Appends a way-point of radius 25 at (x, y) without neighbours; returns its number.
int insertWayPoint(GameMap &map, float x, float y);
// Removes way-point `n`: the other lists lose their entries n and count down those above;
// start points on it go and those above count down too. Forgets the current way-point.
// False when there is no such way-point.
bool deleteWayPoint(GameMap &map, int n);
// Links two different way-points once (each gains the other); false when they already were
// or either does not exist.
bool linkWayPoints(GameMap &map, int first, int second);
// The last way-point (or with `first` the first one, skipping `except`) whose circle holds
// (x, y); −1 for none.
int wayPointAt(const GameMap &map, float x, float y, bool first = false, int except = -1);

// Way-point n becomes a start point unless it is one; false when n < 0 or it already was.
bool addStartPoint(GameMap &map, int n);
// The first start point on way-point n goes; false when there is none.
bool removeStartPoint(GameMap &map, int n);
