/*
 * Raises the grades that an observer's team holds of the units around it. SightTerrain takes the
 * gap value under the units, SightBoard packs what the grading needs in grid cell order, and
 * gradeSight turns the observer into a Look and passes runs of board entries to the four- or
 * eight-lane loop. Both loops write through raise, which keeps unit and board equal, so observers
 * sharing a board profit from each other's results. The terrain must be read before the board, and
 * a unit that moves between two observers has to be reported through moved.
 */
#include "sim/Sight.h"

#include "data/AttributeRepository.h"
#include "sim/Battle.h"
#include "world/map/GameMap.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#ifdef __SSE__
#include <xmmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

using Four = float __attribute__((vector_size(16)));
using FourInts = int __attribute__((vector_size(16)));

Four four(const float *at)
{
    Four v;
    // Copying the bytes lets the load start at any entry; a run seldom begins on a 16-byte
    // boundary.
    std::memcpy(&v, at, sizeof v);
    return v;
}

FourInts fourInts(const int *at)
{
    FourInts v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

Four sqrtFour(Four v)
{
#ifdef __SSE__
    return Four(_mm_sqrt_ps(__m128(v)));
#else
    for (int i = 0; i < 4; ++i)
        v[i] = std::sqrt(v[i]);
    return v;
#endif
}

// Bit i set for lane i of a mask.
unsigned laneBits(FourInts mask)
{
#ifdef __SSE__
    // Takes the sign bit of each lane, so it needs lanes that are 0 or −1, as vector comparisons
    // give.
    return unsigned(_mm_movemask_ps(__m128(mask)));
#else
    return unsigned(mask[0] & 1) | unsigned(mask[1] & 2) | unsigned(mask[2] & 4) | unsigned(mask[3] & 8);
#endif
}

// The gap channel under a point, or nothing outside the map.
float gapAt(const GameMap *map, float x, float y, bool *inside)
{
    *inside = false;
    // The far edges are outside: with 100 columns of size 2, x = 200 is already off the map.
    if (!map || x < 0.0f || y < 0.0f || x >= float(map->columns) * map->cellSize
        || y >= float(map->rows) * map->cellSize)
        return 0.0f;
    const auto cell = map->cellUnder(x, y);
    if (!cell)
        return 0.0f;
    *inside = true;
    return (*cell)[1];
}

} // namespace

void SightTerrain::read(const Battle &b, const GameMap *map)
{
    // Slots that are not visited keep the values they had before.
    b.forEachUnit([&](int i, const Unit &u) {
        bool in = false;
        gap[size_t(i)] = gapAt(map, u.x, u.y, &in);
        inside[size_t(i)] = in;
    });
}

void gradeSight(Battle &b, int observer, const GameMap *map, bool allInSight)
{
    // Reads the terrain for this one call; a pass over many observers reads it once and uses the
    // overload that takes it.
    SightTerrain terrain;
    terrain.read(b, map);
    gradeSight(b, observer, terrain, allInSight);
}

void SightBoard::read(const Battle &b, const SightTerrain &terrain)
{
    const CSpatialGrid &grid = b.searchGrid;
    const size_t cells = size_t(std::max(grid.columns, 0)) * size_t(std::max(grid.rows, 0));
    // The extra element holds the end of the last cell, so start[cell + 1] is valid for each cell.
    start.resize(cells + 1);
    entryOf.fill(-1);
    int n = 0;
    // Cells are numbered down the columns: column by column, row by row is their order.
    for (size_t cell = 0, column = 0, row = 0; cell < cells; ++cell) {
        start[cell] = n;
        // Once the board is full, further units are left off and keep −1 in entryOf; the remaining
        // cells come out empty.
        for (int u = grid.cellHead(int(column), int(row)); u >= 0 && n < kEntries; u = grid.next(u)) {
            const Unit &unitHere = b.units[size_t(u)];
            unit[size_t(n)] = u;
            x[size_t(n)] = unitHere.x;
            y[size_t(n)] = unitHere.y;
            z[size_t(n)] = unitHere.z;
            // A factor on the distance: a gap of 0.5 makes the unit count as half as far away
            // again.
            hidden[size_t(n)] = terrain.inside[size_t(u)] ? 1.0f + terrain.gap[size_t(u)] : 1.0f;
            const UnitDefinition *vd = b.definitions ? b.definitions->unit(unitHere.type) : nullptr;
            const PilotDefinition *vp = vd ? b.definitions->pilot(unitHere.pilot) : nullptr;
            // All bits set, so the grading can AND it straight into its lane masks.
            defined[size_t(n)] = vd ? -1 : 0;
            definition[size_t(n)] = vd;
            stealth[size_t(n)] = vd ? vd->antiradar + (vp ? vp->antiradaradder : 0.0f) : 0.0f;
            for (size_t t = 0; t < seen.size(); ++t)
                seen[t][size_t(n)] = unitHere.sight[t];
            entryOf[size_t(u)] = n++;
        }
        // With 3 rows, cell 4 is column 1, row 1. The numbering must match the grid's, since
        // gradeSight looks up start by the grid's cell numbers.
        if (++row == size_t(grid.rows)) {
            row = 0;
            ++column;
        }
    }
    start[cells] = n;
}

void SightBoard::moved(const Battle &b, int index)
{
    // Only the position is refreshed. The entry stays in the run of the cell it was read from and
    // keeps its terrain factor.
    const int e = entryOf[size_t(index)];
    if (e < 0)
        return;
    const Unit &u = b.units[size_t(index)];
    x[size_t(e)] = u.x;
    y[size_t(e)] = u.y;
    z[size_t(e)] = u.z;
}

void gradeSight(Battle &b, int observer, const SightTerrain &terrain, bool allInSight)
{
    // This board lives for one call, so the packing is paid for again with each observer.
    SightBoard board;
    board.read(b, terrain);
    gradeSight(b, observer, terrain, board, allInSight);
}

namespace {

// What one observer brings to the grading of a run of the board.
struct Look {
    float ox, oy, oz;
    // near and reach already contain cO, the observer's terrain factor; sight does not.
    float near, reach, sight, radar, cO;
    int everything; // −1 when all is in sight, else 0
    int sees;       // −1 for a positive sight range, else 0
    int team;
};

// Raises the grade of the unit of entry e, whose grade rose.
void raise(Battle &b, SightBoard &board, int team, int e, int grade)
{
    Unit &target = b.units[size_t(board.unit[size_t(e)])];
    if (!target.active)
        return;
    int &value = target.sight[size_t(team)];
    // Grades only go up here, so the order of the observers cannot lower one.
    value = std::max(value, grade);
    // The next observer of the team compares with this copy and can skip the unit.
    board.seen[size_t(team)][size_t(e)] = value;
}

// The whole grade four at a time, with the same sums as one at a time (the compiler's vectors
// do plain float arithmetic in each lane; a square root and a quotient are exact either way).
// Only a unit whose grade rises is read itself.
void gradeRunFour(Battle &b, SightBoard &board, const Look &look, int k, int end)
{
    const int *seen = board.seen[size_t(look.team)].data();
    // Adding a scalar to a zero vector puts it in all lanes.
    const Four nearFour = Four{} + look.near, reachFour = Four{} + look.reach;
    const FourInts everything = FourInts{} + look.everything, three = FourInts{} + 3;
    const Four sightFour = Four{} + look.sight, radarFour = Four{} + look.radar, cOFour = Four{} + look.cO;
    const Four two = Four{} + 2.0f;
    const FourInts sees = FourInts{} + look.sees;
    const FourInts one = FourInts{} + 1, twoInts = FourInts{} + 2;
    for (; k < end; k += 4) {
        const FourInts held = fourInts(seen + k);
        // Most of what an observer looks at its team sees already: nothing can rise.
        if (laneBits(held == three) == 15u)
            continue;
        const Four dx = four(board.x.data() + k) - look.ox, dy = four(board.y.data() + k) - look.oy,
                   dz = four(board.z.data() + k) - look.oz;
        const Four cV = four(board.hidden.data() + k);
        const Four d = sqrtFour(dx * dx + dy * dy + dz * dz) * cV;
        // Needs no type definition, unlike the radar band, and everything overrides the distance.
        const FourInts close = (d <= nearFour) | everything;
        // sees keeps out a sight range of zero, for which the quotient below has no usable value.
        const FourInts band = ~close & (d <= reachFour) & sees & fourInts(board.defined.data() + k);
        const Four stealth = four(board.stealth.data() + k) * cV;
        // Falls from cO × radar at the sight range to nothing at twice that. With sight 100, radar
        // 10, cO 1 and d 150, q is 5: stealth 2 gives grade 2 (5 > 4), stealth 3 gives 1, stealth
        // 5 gives 0.
        const Four q = cOFour * (two - d / sightFour) * radarFour;
        const FourInts over2 = q > two * stealth, over1 = q > stealth;
        // Excluding over2 from the second term matters: 2 and 1 together would make 3, which means
        // in sight.
        const FourInts radarGrade = (over2 & twoInts) | (~over2 & over1 & one);
        const FourInts grade = (close & three) | (band & radarGrade);
        const FourInts rises = grade > held;
        // The last group may reach past the run into other cells or the spare room. With two
        // entries left the mask is 3, so only lanes 0 and 1 count. Each round clears the lowest
        // set bit.
        for (unsigned lanes = laneBits(rises) & ((1u << std::min(end - k, 4)) - 1); lanes != 0; lanes &= lanes - 1) {
            const int lane = std::countr_zero(lanes);
            raise(b, board, look.team, k + lane, int(grade[lane]));
        }
    }
}

#if defined(__x86_64__) && defined(__GNUC__)

using Eight = float __attribute__((vector_size(32)));
using EightInts = int __attribute__((vector_size(32)));

bool eightLanes()
{
    // Asked at run time, because gradeRunEight may only be entered on a processor with these
    // instructions.
    return __builtin_cpu_supports("avx2");
}

// gradeRunFour eight at a time, for processors that have the wide vectors: the same sums in
// every lane, only twice as many lanes.
__attribute__((target("avx2"))) void gradeRunEight(Battle &b, SightBoard &board, const Look &look, int k, int end)
{
    const int *seen = board.seen[size_t(look.team)].data();
    const Eight nearAll = Eight{} + look.near, reachAll = Eight{} + look.reach;
    const EightInts everything = EightInts{} + look.everything, three = EightInts{} + 3;
    const Eight sightAll = Eight{} + look.sight, radarAll = Eight{} + look.radar, cOAll = Eight{} + look.cO;
    const Eight two = Eight{} + 2.0f;
    const EightInts sees = EightInts{} + look.sees;
    const EightInts one = EightInts{} + 1, twoInts = EightInts{} + 2;
    for (; k < end; k += 8) {
        // Reads eight entries from any k below end, which is why the board has eight spare places
        // after the last.
        const EightInts held = EightInts(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(seen + k)));
        if (_mm256_movemask_ps(__m256(held == three)) == 255)
            continue;
        const Eight dx = Eight(_mm256_loadu_ps(board.x.data() + k)) - look.ox,
                    dy = Eight(_mm256_loadu_ps(board.y.data() + k)) - look.oy,
                    dz = Eight(_mm256_loadu_ps(board.z.data() + k)) - look.oz;
        const Eight cV = Eight(_mm256_loadu_ps(board.hidden.data() + k));
        const Eight d = Eight(_mm256_sqrt_ps(__m256(dx * dx + dy * dy + dz * dz))) * cV;
        const EightInts close = (d <= nearAll) | everything;
        const EightInts band =
            ~close & (d <= reachAll) & sees
            & EightInts(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(board.defined.data() + k)));
        const Eight stealth = Eight(_mm256_loadu_ps(board.stealth.data() + k)) * cV;
        const Eight q = cOAll * (two - d / sightAll) * radarAll;
        const EightInts over2 = q > two * stealth, over1 = q > stealth;
        const EightInts radarGrade = (over2 & twoInts) | (~over2 & over1 & one);
        const EightInts grade = (close & three) | (band & radarGrade);
        const EightInts rises = grade > held;
        // As in the four-lane loop, lanes past the end are dropped: three entries left give the
        // mask 7.
        for (unsigned lanes = unsigned(_mm256_movemask_ps(__m256(rises))) & ((1u << std::min(end - k, 8)) - 1);
             lanes != 0; lanes &= lanes - 1) {
            const int lane = std::countr_zero(lanes);
            raise(b, board, look.team, k + lane, int(grade[lane]));
        }
    }
}

#else

bool eightLanes()
{
    return false;
}

void gradeRunEight(Battle &b, SightBoard &board, const Look &look, int k, int end)
{
    // Lets the call in gradeSight build here too; eightLanes returns false, so that branch is not
    // taken.
    gradeRunFour(b, board, look, k, end);
}

#endif

} // namespace

void gradeSight(Battle &b, int observer, const SightTerrain &terrain, SightBoard &board, bool allInSight)
{
    const Unit *o = b.unit(observer);
    // A docked or unfinished observer contributes nothing.
    if (!o || !b.definitions || o->dockedIn >= 0 || !o->finished())
        return;
    const UnitDefinition *od = b.definitions->unit(o->type);
    if (!od)
        return;
    const PilotDefinition *op = b.definitions->pilot(o->pilot);
    const float sight = od->sightrange + (op ? op->sightrangeadder : 0.0f);
    const float radar = od->radar + (op ? op->radaradder : 0.0f);
    // A gap of 0.25 leaves 0.75: with a sight range of 100, near is 75 and reach 150.
    const float cO = terrain.inside[size_t(observer)] ? 1.0f - terrain.gap[size_t(observer)] : 1.0f;
    const int team = o->team;
    // The team indexes the grade arrays, so it must be checked before any run is graded.
    if (team < 0 || team >= Battle::kTeams)
        return;
    const float reach = 2.0f * cO * sight;
    const float near = cO * sight;
    const float ox = o->x, oy = o->y, oz = o->z;
    const size_t cells = board.start.empty() ? 0 : board.start.size() - 1;
    // The grid's cell numbers index start below; a board with a different number of cells could be
    // read out of bounds.
    if (cells != size_t(std::max(b.searchGrid.columns, 0)) * size_t(std::max(b.searchGrid.rows, 0)))
        return; // read from another grid
    const Look look{ox, oy, oz, near, reach, sight, radar, cO, allInSight ? -1 : 0, sight > 0.0f ? -1 : 0, team};
    static const bool eight = eightLanes();
    // Cells are gathered by the unscaled sight range, and the distance tests then narrow the
    // choice. Nothing filters by team, so the observer and its own side are graded as well.
    b.searchGrid.forEachColumnInRange(ox, oy, 2.0f * sight, [&](size_t first, size_t last) {
        // Cells first to last, both included, lie one after another on the board, so they form a
        // single run.
        const int k = board.start[first], end = board.start[last + 1];
        if (eight)
            gradeRunEight(b, board, look, k, end);
        else
            gradeRunFour(b, board, look, k, end);
    });
}
