#pragma once

// The window's frame clock: wall-clock seconds within the minute and milliseconds. A
// frame that crosses the minute wraps the seconds so the frame time stays positive.
struct FrameClock {
    int lastSecond = 0;
    int lastMillisecond = 0;
    int frameMilliseconds = 0;

    void reset(int second, int millisecond)
    {
        lastSecond = second;
        lastMillisecond = millisecond;
    }
    // Returns true when the second changed (the moment to refresh the title).
    bool tick(int second, int millisecond);
    // 1000 / frame time in whole frames per second; the frame that changed the second
    // lasted at least a millisecond.
    unsigned framesPerSecond() const;
};
