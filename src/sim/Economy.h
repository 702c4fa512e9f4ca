#pragma once

struct TerrainCell;
struct Unit;
struct UnitDefinition;

// The per-unit economy of the tick's upkeep: buildings going up and bases earning resources.

// A unit under construction: its build time left falls by dt and its durability grows so that
// a building placed at a quarter of its durability is whole when the time is up.
void constructionStep(Unit &unit, const UnitDefinition &def, float dt);
// What a finished base earns per 100 ms on `cell` (the cell's asteroid, gap and third channels
// weighted 7, 5 and 10); `doubled` for the computer's teams in a skirmish.
float incomeRate(const TerrainCell *cell, bool doubled);
