#pragma once

#include <cstdint>

class Battle;

// A 64-bit digest of everything the simulation carries from one tick to the next: the units
// in the table, the teams, the commanders, the clock and the generator. Two runs that agree
// on it agree on the battle, so a changed hash for the same seed and inputs shows that
// something drew on a source other than the tick and the generator. Values are fed in a
// fixed byte order and floats as their bits, so one build gives one hash on every machine.
// A field added to the battle's records belongs here too, unless it only feeds drawing.
std::uint64_t battleHash(const Battle &battle);
