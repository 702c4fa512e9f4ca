#pragma once

class Battle;

// How the computer commanders weigh forces. A ratio above 1 means the first side is the
// stronger; a side that can do no harm at all faces a ratio of kOverwhelming.
constexpr float kOverwhelming = 99999.9f;

// Unit A against unit B: the square root of (A's durability × A's firepower on B) over
// (B's durability × B's firepower on A), firepower summing over the mounted plugs their
// facing, hit, ammunition, rate and agility against the other unit.
float unitStrengthRatio(const Battle &battle, int a, int b);

// Team A against team B at (x, y): every unit of either team weighs its plugs' firepower and
// its durability by its nearness to the point (for team A the distance beyond A's unit nearest
// to it, at least 1).
float localStrengthRatio(const Battle &battle, int teamA, int teamB, float x, float y);
