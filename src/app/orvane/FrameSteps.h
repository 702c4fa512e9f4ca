#pragma once

// The engine's step limit: twice the fixed half-step of 7 ms. It never follows the
// simulation's slow-motion divisor.
constexpr int kHalfStepMilliseconds = 7;
constexpr int kStepLimitMilliseconds = 2 * kHalfStepMilliseconds;

// Cuts a frame of `elapsed` milliseconds into steps of at most 14 ms and calls
// step(length, last) for each. A frame of 0 ms still runs one 0 ms step, and a frame that
// is an exact multiple of 14 ms ends with an extra 0 ms step; both of the final two
// steps then carry the last flag, which the game tick relies on.
template <class Step>
void forEachFrameStep(int elapsed, Step step)
{
    int remainder = elapsed;
    while (remainder >= 0) {
        if (remainder > kStepLimitMilliseconds)
            step(kStepLimitMilliseconds, false);
        else
            step(remainder, true);
        remainder -= kStepLimitMilliseconds;
    }
}
