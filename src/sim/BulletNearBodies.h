#pragma once

#include "math/CVec3.h"

#include <cstddef>
#include <cstring>

#ifdef __SSE__
#include <xmmintrin.h>
#endif

// Four bodies of a cell's near list side by side, with all that the first questions about a
// step need: the ball round each (centre and reach) and, for a capsule, its axis from the tail
// and the reach round it. A list is padded with empty places to a whole number of fours, so
// that every four is read in one go from its own cache lines and asked without a branch for
// each body. An empty place's centre is no number, near nothing; a sphere's axis reach is no
// number, which the axis question never turns away.
struct alignas(64) NearFour {
    float x[4], y[4], z[4], reach[4];
    float tailX[4], tailY[4], tailZ[4], axisX[4];
    float axisY[4], axisZ[4], inverse[4], across[4];
    float apart[4]; // |cylinder radius| × 1.01 + 0.001, the slack of the lines' question
    int body[4];    // the body of each place, −1 for an empty one

    // Bit i for place i when a step from `from` along `travel`, with this middle and half
    // length, comes near body i by all the questions the hit tests ask one at a time before
    // the exact one: within the ball's reach plus half the step (Step::near), and for a
    // capsule within its axis reach plus half the step of the axis (Step::nearSegment) and
    // not surely apart from the axis' line (linesApart). The sums are those of the
    // one-at-a-time questions, done by the compiler's vectors, which do the same float and
    // double sums at each place.
    unsigned near(const CVec3 &from, const CVec3 &travel, const CVec3 &middle, float half) const
    {
        const Four mx = Four{} + middle.x, my = Four{} + middle.y, mz = Four{} + middle.z;
        const Four dx = load(x) - mx, dy = load(y) - my, dz = load(z) - mz;
        const Four r = (load(reach) + half) * 1.001f + 1e-3f;
        const Mask ball = dx * dx + dy * dy + dz * dz <= r * r;

        const Four ax = load(axisX), ay = load(axisY), az = load(axisZ);
        const Four px = mx - load(tailX), py = my - load(tailY), pz = mz - load(tailZ);
        const Four along = (px * ax + py * ay + pz * az) * load(inverse);
        // std::clamp(along, 0, 1), with its answer for no number (the number itself).
        const Four zero = Four{}, one = Four{} + 1.0f;
        const Four low = along < zero ? zero : along;
        const Four t = one < low ? one : low;
        const Four ox = px - ax * t, oy = py - ay * t, oz = pz - az * t;
        const Four s = (load(across) + half) * 1.01f + 1e-2f;
        const Mask axis = ~(ox * ox + oy * oy + oz * oz > s * s);

        // The step's line and the axis' line: the part of the gap between them across both,
        // squared, against the radius' slack, in doubles.
        const Four sx = Four{} + travel.x, sy = Four{} + travel.y, sz = Four{} + travel.z;
        const Four nx = sy * az - sz * ay, ny = sz * ax - sx * az, nz = sx * ay - sy * ax;
        const Four qx = load(tailX) - from.x, qy = load(tailY) - from.y, qz = load(tailZ) - from.z;
        const Wide gap = __builtin_convertvector(qx * nx + qy * ny + qz * nz, Wide);
        const Wide slack = __builtin_convertvector(load(apart), Wide);
        const Wide normal = __builtin_convertvector(nx * nx + ny * ny + nz * nz, Wide);
        const WideMask apartLines = gap * gap > slack * slack * normal * 1.0001 + 1e-12;
        return bits(ball & axis & ~__builtin_convertvector(apartLines, Mask));
    }

private:
    using Four = float __attribute__((vector_size(16)));
    using Mask = int __attribute__((vector_size(16)));
    using Wide = double __attribute__((vector_size(32)));
    using WideMask = long long __attribute__((vector_size(32)));

    // Bit i for place i of a mask.
    static unsigned bits(Mask in)
    {
#ifdef __SSE__
        // The places' sign bits in one instruction.
        return unsigned(_mm_movemask_ps(__m128(in)));
#else
        return unsigned(in[0] & 1) | unsigned(in[1] & 2) | unsigned(in[2] & 4) | unsigned(in[3] & 8);
#endif
    }
    static Four load(const float (&values)[4])
    {
        Four v;
        std::memcpy(&v, values, sizeof v);
        return v;
    }
};
