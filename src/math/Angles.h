#pragma once

#include "math/CVec3.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

// Game angles are degrees; the conversions use pi as the decimal 3.1416 throughout, so
// that every rate and arc of the data files means the same as it always has.
constexpr double kGamePi = 3.1416;

// Inline, like the few below: every aim and every turn asks for them, several times over.
inline double degreesToRadians(double degrees)
{
    return degrees * kGamePi / 180.0;
}
inline double radiansToDegrees(double radians)
{
    return radians * 180.0 / kGamePi;
}

// One correction into -180..180: above 180 subtract 360, below -180 add 360.
inline float wrapAngle(float degrees)
{
    if (degrees > 180.0f)
        return degrees - 360.0f;
    if (degrees < -180.0f)
        return degrees + 360.0f;
    return degrees;
}
// The target to turn towards so that the turn goes the shorter way round.
inline float turnTarget(float current, float target)
{
    if (target - current >= 180.0f)
        return target - 360.0f;
    if (current - target >= 180.0f)
        return target + 360.0f;
    return target;
}

// The sine and cosine of an angle in degrees, exactly std::sin and std::cos of
// degreesToRadians(degrees). A tick asks for the same few hundred angles (each unit's yaw,
// pitch and bank, for its frame, its velocity and every plug) many times over, so the last
// answers are kept by the angle's bits; the same bits give the same answer either way. They
// are kept per thread, by a hash of the bits; the look-up is inline, the trigonometry of a new
// angle is not.
struct KeptSineCosine {
    std::uint32_t bits = 0;
    bool kept = false;
    double sine = 0.0, cosine = 0.0;
};
inline constexpr int kKeptAngleBits = 12;
extern thread_local constinit std::array<KeptSineCosine, size_t(1) << kKeptAngleBits> keptSines;
void keepSineCosine(KeptSineCosine &kept, std::uint32_t bits, float degrees);

inline void sineCosineOfDegrees(float degrees, double *sine, double *cosine)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(degrees);
    KeptSineCosine &k = keptSines[size_t((bits * 2654435761u) >> (32 - kKeptAngleBits))];
    if (!k.kept || k.bits != bits) [[unlikely]]
        keepSineCosine(k, bits, degrees);
    *sine = k.sine;
    *cosine = k.cosine;
}

// Yaw a (0 faces +y, positive turns towards -x) and pitch b, in degrees.
CVec3 forwardVector(float yaw, float pitch);
// forwardVector for whole degrees 0 … 359 (what random turns draw), from a table of their sines
// and cosines: the same vector bit for bit without the trigonometry. Other angles are worked
// out.
CVec3 forwardVectorOfWholeDegrees(int yaw, int pitch);
CVec3 rightVector(float yaw);

// The yaw and pitch (degrees) of a direction: the angles forwardVector turns back into it.
// Yaw is atan(−x / y), plus 180 where y < 0, and 90 or 270 where y is 0 (for x < 0 and
// otherwise); pitch is the elevation over the horizontal length (±90 straight up or down, 0
// for the zero vector). Worked out in single precision by a rational approximation of the arc
// tangent, good to a few units in the last place of the radians: a turning bullet needs its
// angles every step, for the renderer, and the library's arc functions in double precision
// cost several times as much. Only sums, products, quotients and a square root, so every
// machine gets the same bits.
void anglesOfDirection(const CVec3 &direction, float *yaw, float *pitch);

// Heading of a horizontal offset, in degrees, wrapped once.
inline float headingOf(float dx, float dy)
{
    double r = std::sqrt(double(dx) * dx + double(dy) * dy);
    if (r == 0.0)
        r = 0.000001;
    double heading;
    if (dy < 0.0f)
        heading = radiansToDegrees(std::asin(dx / r));
    else
        heading = radiansToDegrees(std::asin(-dx / r) + kGamePi);
    return wrapAngle(static_cast<float>(heading));
}
// Elevation of an offset with vertical part dz over horizontal length r, in degrees.
inline float elevationOf(float dz, float r)
{
    double rr = r;
    if (rr == 0.0)
        rr = 0.000001;
    return static_cast<float>(-radiansToDegrees(std::atan(dz / rr)));
}
