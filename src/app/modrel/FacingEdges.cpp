#include "app/modrel/FacingEdges.h"

#include <algorithm>
#include <numeric>

void FacingEdges::build(const std::vector<Run> &runs, const std::vector<int> &vertexOfCorner)
{
    struct Entry {
        quint64 key; // the two vertex numbers, lower first
        Use use;
    };
    std::vector<Entry> entries;
    size_t corners = 0;
    for (const Run &run : runs)
        corners += size_t(run.count);
    entries.reserve(corners);
    for (int r = 0; r < int(runs.size()); ++r)
        for (int corner = runs[size_t(r)].first; corner < runs[size_t(r)].first + runs[size_t(r)].count; corner += 3)
            for (int k = 0; k < 3; ++k) {
                const GLuint a = GLuint(corner + k), b = GLuint(corner + (k + 1) % 3);
                const quint32 va = quint32(vertexOfCorner[a]), vb = quint32(vertexOfCorner[b]);
                const quint64 key = va < vb ? quint64(va) << 32 | vb : quint64(vb) << 32 | va;
                entries.push_back({key, {a, b, corner / 3, r}});
            }
    // Entries were made in drawing order; the stable sort keeps it among the uses of an edge.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &x, const Entry &y) { return x.key < y.key; });
    uses.resize(entries.size());
    std::vector<quint32> begins, ends;
    for (size_t i = 0; i < entries.size(); ++i) {
        uses[i] = entries[i].use;
        if (i == 0 || entries[i - 1].key != entries[i].key)
            begins.push_back(quint32(i));
        if (i + 1 == entries.size() || entries[i + 1].key != entries[i].key)
            ends.push_back(quint32(i + 1));
    }
    std::vector<quint32> order(begins.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&](quint32 x, quint32 y) { return uses[ends[x] - 1].first < uses[ends[y] - 1].first; });
    edgeBegin.resize(order.size());
    edgeEnd.resize(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        edgeBegin[i] = begins[order[i]];
        edgeEnd[i] = ends[order[i]];
    }
    runCount = int(runs.size());
}

void FacingEdges::collect(const quint8 *facing, Facing wanted, std::vector<std::vector<GLuint>> &linesPerRun) const
{
    linesPerRun.resize(size_t(runCount));
    for (std::vector<GLuint> &lines : linesPerRun)
        lines.clear();
    // A doubtful surface draws its own outline as a triangle when OpenGL finds it facing the
    // right way; the edge is still drawn from the last surface that clearly does, as it would
    // be among the triangles.
    for (size_t e = 0; e < edgeBegin.size(); ++e)
        for (quint32 i = edgeEnd[e]; i-- > edgeBegin[e];) {
            const Use &use = uses[i];
            if (facing && facing[use.surface] != wanted)
                continue;
            std::vector<GLuint> &lines = linesPerRun[size_t(use.run)];
            lines.push_back(use.first);
            lines.push_back(use.second);
            break;
        }
}
