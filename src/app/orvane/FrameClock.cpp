/*
 * Measures a frame as the difference between two clock readings; framesPerSecond() uses the length
 * the latest tick() stored.
 */
#include "app/orvane/FrameClock.h"

bool FrameClock::tick(int second, int millisecond)
{
    // From 59 s 990 ms to 0 s 6 ms: 1 * 1000 + 6 - 990 = 16 ms.
    const int seconds = second < lastSecond ? second - lastSecond + 60 : second - lastSecond;
    frameMilliseconds = seconds * 1000 + millisecond - lastMillisecond;
    const bool newSecond = second != lastSecond;
    lastSecond = second;
    lastMillisecond = millisecond;
    return newSecond;
}

unsigned FrameClock::framesPerSecond() const
{
    // Keeps the division from a zero frame time.
    if (frameMilliseconds <= 0)
        return 0;
    return 1000u / static_cast<unsigned>(frameMilliseconds);
}
