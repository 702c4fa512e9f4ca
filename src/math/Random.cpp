#include "math/Random.h"

// PCG32 (XSH RR): a 64-bit linear congruential state with a permuted 32-bit output; small,
// fast and statistically sound, and fully specified, unlike the C library's rand().
namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
constexpr std::uint64_t kIncrement = 1442695040888963407ull;
} // namespace

void Random::reseed(std::uint32_t seed)
{
    m_state = 0;
    next();
    m_state += seed;
    next();
}

int Random::next()
{
    const std::uint64_t old = m_state;
    m_state = old * kMultiplier + kIncrement;
    const auto xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
    const auto rot = std::uint32_t(old >> 59u);
    const std::uint32_t out = (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    // The top bits of the output are the best ones.
    return int(out >> 17u);
}
