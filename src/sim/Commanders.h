#pragma once

class Battle;

// The units around the commanders: flagships and their escorts, buildings and type changes.
// All draws come from the battle's generator.

// Creates every commander's flagship beside its team's start point: the human slot's from
// `humanPilot`, the others from pilots drawn without repetition within their team; each
// flagship gets its escort. With `humanPilot` −1 nobody plays: slot 0 draws its pilot and is
// flown by the computer like the others. `fallbackX`/`fallbackY` stand in for a team that got
// no start point.
void deployCommanders(Battle &battle, int humanPilot, float fallbackX, float fallbackY);
// Removes the unit's followers and makes its pilot's escort around it.
void launchFollowers(Battle &battle, int unit);
// A building of `type` for `team`: −1 while the team's build cooldown runs, when it cannot pay
// or when a unit stands too close; otherwise the new unit, started at a quarter of its
// durability, with the cost paid and the cooldown started.
int buildUnit(Battle &battle, int type, int team, float x, float y, float z, float yaw);
// The unit replaced by a new one of `type` at its place, keeping pilot, experience, points
// and docking; −1 when it already is of that type or no unit could be made.
int replaceUnit(Battle &battle, int unit, int type);
