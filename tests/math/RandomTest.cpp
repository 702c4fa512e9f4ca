#include "math/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

std::vector<int> draws(Random &random, int count)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(random.next());
    return out;
}

} // namespace

// A recorded battle or a seeded map replays only if the sequence never changes between
// builds and machines: the first draws of seed 1 are pinned here.
TEST(Random, SequenceIsFixedForASeed)
{
    Random a(1), b(1), c(2);
    const std::vector<int> first = draws(a, 8);
    EXPECT_EQ(first, draws(b, 8));
    EXPECT_NE(first, draws(c, 8));
    Random pinned(1);
    EXPECT_EQ(draws(pinned, 4), (std::vector<int>{10778, 13665, 948, 15019}));
    a.reseed(1);
    EXPECT_EQ(draws(a, 8), first);
}

TEST(Random, RangesAndRemainders)
{
    Random random(12345);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int n = random.next();
        ASSERT_GE(n, 0);
        ASSERT_LE(n, Random::kMax);
        const int r = random.below(7);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 7);
        seen.insert(r);
        const double f = random.fraction();
        ASSERT_GE(f, 0.0);
        ASSERT_LE(f, 1.0);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(random.below(0), 0);
    EXPECT_EQ(random.below(-3), 0);
}
