#pragma once

#include <cstdint>

// A seeded pseudo-random generator whose sequence is the same on every machine and build,
// so that a seed reproduces a battle or a generated map exactly. The game's rules draw
// "a random number mod n"; `below(n)` is that one short call.
class Random {
public:
    // The largest number `next` returns, as for the C library's rand() on the platform the
    // game's rules were tuned on; it keeps the rules' fractions and distributions.
    static constexpr int kMax = 32767;

    explicit Random(std::uint32_t seed = 1) { reseed(seed); }
    void reseed(std::uint32_t seed);

    // A number from 0 to kMax.
    int next();
    // next() mod n; 0 when n is not positive.
    int below(int n) { return n > 0 ? next() % n : 0; }
    // next() / kMax: a fraction from 0 to 1, both included.
    double fraction() { return double(next()) / double(kMax); }

    std::uint64_t state() const { return m_state; }
    // Puts the generator back where `state()` found it (a replay starts the battle from there).
    void setState(std::uint64_t state) { m_state = state; }

private:
    std::uint64_t m_state = 0;
};
