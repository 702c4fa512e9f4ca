#pragma once

#include "math/CVec3.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

#ifdef __SSE__
#include <xmmintrin.h>
#endif

// Balls round what a bullet's step may meet, asked four at a time whether the step comes
// near them: most of what lies in range of a step is far from it, and this first question
// turns it away without a branch for each. Centres and reaches are kept a coordinate to an
// array, with three balls more at the end that are near nothing, so that the last four can
// always be read.
struct NearBalls {
    std::vector<float> xs, ys, zs, reaches;

    // Empties the balls and makes room for `count`.
    void clear(std::size_t count)
    {
        for (std::vector<float> *values : {&xs, &ys, &zs, &reaches}) {
            values->clear();
            values->reserve(count + 3);
        }
    }
    void add(const CVec3 &centre, float reach)
    {
        xs.push_back(centre.x);
        ys.push_back(centre.y);
        zs.push_back(centre.z);
        reaches.push_back(reach);
    }
    // After the last ball. No number is near anything.
    void close()
    {
        for (int i = 0; i < 3; ++i)
            add(CVec3(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f), 0.0f);
    }

    // Calls visit(i) for every ball i of from … to − 1, in order, that a step with this middle
    // and half length comes near: within the ball's reach plus half the step, with the same
    // slack and the same sums as the hit tests' one-at-a-time question.
    template <class Visit>
    void forEachNear(std::size_t from, std::size_t to, const CVec3 &middle, float half, Visit visit) const
    {
        for (std::size_t k = from; k < to; k += 4)
            for (unsigned near = nearFour(k, middle, half) & ((1u << std::min<std::size_t>(to - k, 4)) - 1); near != 0;
                 near &= near - 1)
                visit(k + std::size_t(std::countr_zero(near)));
    }

    // The same, until visit(i) returns true; whether one did.
    template <class Visit>
    bool findNear(std::size_t from, std::size_t to, const CVec3 &middle, float half, Visit visit) const
    {
        for (std::size_t k = from; k < to; k += 4)
            for (unsigned near = nearFour(k, middle, half) & ((1u << std::min<std::size_t>(to - k, 4)) - 1); near != 0;
                 near &= near - 1)
                if (visit(k + std::size_t(std::countr_zero(near))))
                    return true;
        return false;
    }

private:
    // Four floats side by side: the compiler's vectors, which do the same sums as plain
    // floats, one at each place.
    using Four = float __attribute__((vector_size(16)));

    static Four four(const std::vector<float> &values, std::size_t k)
    {
        Four v;
        std::memcpy(&v, values.data() + k, sizeof v);
        return v;
    }
    // Bit i for ball k + i.
    unsigned nearFour(std::size_t k, const CVec3 &middle, float half) const
    {
        const Four dx = four(xs, k) - middle.x, dy = four(ys, k) - middle.y, dz = four(zs, k) - middle.z;
        const Four r = (four(reaches, k) + half) * 1.001f + 1e-3f;
        const auto in = dx * dx + dy * dy + dz * dz <= r * r;
#ifdef __SSE__
        // The lanes' sign bits in one instruction.
        return unsigned(_mm_movemask_ps(__m128(in)));
#else
        return unsigned(in[0] & 1) | unsigned(in[1] & 2) | unsigned(in[2] & 4) | unsigned(in[3] & 8);
#endif
    }
};
