#include "app/modrel/FacingEdges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

// Three surfaces in a strip: 0 (v0 v1 v2), 1 (v2 v1 v3), 2 (v2 v3 v4); surface 1 shares the
// edge v1-v2 with surface 0 and v2-v3 with surface 2. Corners are three a surface in order.
const std::vector<int> kCornerVertices = {0, 1, 2, 2, 1, 3, 2, 3, 4};

// The lines as (vertex, vertex) pairs, lower first, with the surface each came from.
std::set<std::pair<std::pair<int, int>, int>> linesOf(const std::vector<std::vector<GLuint>> &perRun)
{
    std::set<std::pair<std::pair<int, int>, int>> out;
    for (const std::vector<GLuint> &lines : perRun)
        for (size_t i = 0; i + 1 < lines.size(); i += 2) {
            const int a = kCornerVertices[lines[i]], b = kCornerVertices[lines[i + 1]];
            EXPECT_EQ(lines[i] / 3, lines[i + 1] / 3) << "a line's corners belong to one surface";
            out.insert({{std::min(a, b), std::max(a, b)}, int(lines[i] / 3)});
        }
    return out;
}

} // namespace

TEST(FacingEdges, EachEdgeOnceFromTheLastSurfaceThatDrawsIt)
{
    FacingEdges edges;
    // Two runs, as two materials would give.
    edges.build({{0, 6}, {6, 3}}, kCornerVertices);
    std::vector<std::vector<GLuint>> perRun;
    using F = FacingEdges;
    struct Case {
        const char *name;
        std::vector<quint8> facing; // empty: every surface draws
        F::Facing wanted;
        std::set<std::pair<std::pair<int, int>, int>> expected;
    };
    const Case cases[] = {
        {"all drawn: shared edges from the later surface",
         {},
         F::Toward,
         {{{0, 1}, 0}, {{1, 2}, 1}, {{1, 3}, 1}, {{2, 3}, 2}, {{3, 4}, 2}, {{2, 4}, 2}, {{0, 2}, 0}}},
        // Surface 1 turned away: its own edge v1-v3 goes, the shared ones come from 0 and 2.
        {"a surface turned away",
         {F::Toward, F::Away, F::Toward},
         F::Toward,
         {{{0, 1}, 0}, {{1, 2}, 0}, {{0, 2}, 0}, {{2, 3}, 2}, {{3, 4}, 2}, {{2, 4}, 2}}},
        // A doubtful surface outlines itself as a triangle when OpenGL finds it facing, but the
        // edges it shares must still come from the clearly facing surface before it.
        {"a doubtful surface after a facing one",
         {F::Toward, F::Doubtful, F::Away},
         F::Toward,
         {{{0, 1}, 0}, {{1, 2}, 0}, {{0, 2}, 0}}},
        {"the backs' outlines",
         {F::Toward, F::Away, F::Away},
         F::Away,
         {{{1, 2}, 1}, {{1, 3}, 1}, {{2, 3}, 2}, {{3, 4}, 2}, {{2, 4}, 2}}},
    };
    for (const Case &c : cases) {
        edges.collect(c.facing.empty() ? nullptr : c.facing.data(), c.wanted, perRun);
        ASSERT_EQ(perRun.size(), 2u) << c.name;
        EXPECT_EQ(linesOf(perRun), c.expected) << c.name;
        // Lines stay with the run of their surface (its material and texture).
        for (size_t i = 0; i < perRun[1].size(); ++i)
            EXPECT_GE(perRun[1][i], 6u) << c.name;
        size_t total = 0;
        for (const auto &lines : perRun)
            total += lines.size() / 2;
        EXPECT_EQ(total, c.expected.size()) << c.name << ": an edge drawn twice";
    }
}
