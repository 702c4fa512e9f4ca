#pragma once

// Timing shared by the load benchmarks.
#include <QElapsedTimer>

#include <malloc.h>

#include <algorithm>
#include <functional>

// Freed memory stays with the process, as in a program that loads file after file, so that
// the figures show the work of reading rather than how this machine hands out fresh pages
// (which can cost more than everything else together).
inline void keepFreedMemory()
{
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

// The best of `runs` timings, in seconds.
inline double best(int runs, const std::function<void()> &work)
{
    double result = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        result = std::min(result, t.nsecsElapsed() / 1e9);
    }
    return result;
}
