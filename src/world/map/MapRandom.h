#pragma once

#include "math/Random.h"

#include <cmath>
#include <limits>

// A pseudo-random whole number below trunc(limit), by the remainder rule. A limit whose
// whole part is 0 (or that is not a number) gives 0 instead of dividing by zero.
inline int randomBelow(Random &random, double limit)
{
    if (!(std::fabs(limit) >= 1.0))
        return 0;
    const double whole = std::fmin(std::fabs(limit), double(std::numeric_limits<int>::max()));
    return random.below(int(whole));
}
