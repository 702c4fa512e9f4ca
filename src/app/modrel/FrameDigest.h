#pragma once

#include <QtGlobal>

#include <bit>

// A 64-bit digest built word by word (the splitmix64 finaliser at each step): what the views
// use to tell that a frame would come out the same as the one on screen.
struct FrameDigest {
    quint64 h = 0x9e3779b97f4a7c15ull;

    void add(quint64 v)
    {
        quint64 z = h + v + 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        h = z ^ (z >> 31);
    }
    void add(float f) { add(quint64(std::bit_cast<quint32>(f))); }
    void add(int i) { add(quint64(quint32(i))); }
    void add(bool b) { add(quint64(b)); }
};
