#include "sim/Battle.h"

Battle::Battle(std::uint32_t seed) : random(seed)
{}
