/*
 * Records the steps forEachFrameStep cuts a frame into and compares them with a table, order and
 * last flag included.
 */
#include "app/orvane/FrameSteps.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int, bool>> stepsOf(int elapsed)
{
    std::vector<std::pair<int, bool>> steps;
    forEachFrameStep(elapsed, [&](int step, bool last) { steps.emplace_back(step, last); });
    return steps;
}

} // namespace

TEST(FrameSteps, SlicingTable)
{
    using Steps = std::vector<std::pair<int, bool>>;
    // A slice is at most 14 ms. A positive multiple of 14 flags its final slice as last and then
    // adds an empty step, also last: 28 gives 14, 14, 0.
    const struct {
        int elapsed;
        Steps steps;
    } cases[] = {
        {0, {{0, true}}},
        {14, {{14, true}, {0, true}}},
        {15, {{14, false}, {1, true}}},
        {28, {{14, false}, {14, true}, {0, true}}},
        {30, {{14, false}, {14, false}, {2, true}}},
        {7, {{7, true}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(stepsOf(c.elapsed), c.steps) << c.elapsed << " ms";
}

TEST(FrameSteps, NegativeFrameRunsNothing)
{
    EXPECT_TRUE(stepsOf(-1).empty());
}
