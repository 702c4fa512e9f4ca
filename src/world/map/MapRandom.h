#pragma once

#include <cmath>
#include <cstdlib>
#include <limits>

// A pseudo-random whole number below trunc(limit), by the remainder rule. A limit whose
// whole part is 0 (or that is not a number) gives 0 instead of dividing by zero.
inline int randomBelow(double limit)
{
    if (!(std::fabs(limit) >= 1.0))
        return 0;
    const double whole = std::fmin(std::fabs(limit), double(std::numeric_limits<int>::max()));
    return std::rand() % int(whole);
}

// The game's random fractions divide by 32767, the generator's range where the game was
// first made; glibc's is far larger, so the number is first reduced into that range.
inline double randomFraction()
{
    return double(std::rand() % 32768) / 32767.0;
}
