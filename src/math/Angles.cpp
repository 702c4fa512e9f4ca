#include "math/Angles.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

thread_local constinit std::array<KeptSineCosine, size_t(1) << kKeptAngleBits> keptSines{};

void keepSineCosine(KeptSineCosine &k, std::uint32_t bits, float degrees)
{
    const double r = degreesToRadians(degrees);
    k.sine = std::sin(r);
    k.cosine = std::cos(r);
    k.bits = bits;
    k.kept = true;
}

CVec3 forwardVector(float yaw, float pitch)
{
    double sa, ca, sb, cb;
    sineCosineOfDegrees(yaw, &sa, &ca);
    sineCosineOfDegrees(pitch, &sb, &cb);
    return {static_cast<float>(-sa * cb), static_cast<float>(ca * cb), static_cast<float>(sb)};
}

namespace {

constexpr int kWholeDegrees = 360;

// The sines and cosines that forwardVector takes of each whole degree, in double precision.
struct WholeDegrees {
    std::array<double, kWholeDegrees> sine{}, cosine{};
    WholeDegrees()
    {
        for (int degrees = 0; degrees < kWholeDegrees; ++degrees) {
            const double a = degreesToRadians(degrees);
            sine[size_t(degrees)] = std::sin(a);
            cosine[size_t(degrees)] = std::cos(a);
        }
    }
};

} // namespace

CVec3 forwardVectorOfWholeDegrees(int yaw, int pitch)
{
    // Angles outside the table, such as a pitch of -10, are not wrapped but worked out directly.
    if (yaw < 0 || yaw >= kWholeDegrees || pitch < 0 || pitch >= kWholeDegrees)
        return forwardVector(float(yaw), float(pitch));
    // Built on the first call that needs it; later calls only read it.
    static const WholeDegrees table;
    const double sa = table.sine[size_t(yaw)], ca = table.cosine[size_t(yaw)];
    const double sb = table.sine[size_t(pitch)], cb = table.cosine[size_t(pitch)];
    return {static_cast<float>(-sa * cb), static_cast<float>(ca * cb), static_cast<float>(sb)};
}

namespace {

// The arc tangent in radians, for any float (±π/2 at the infinities).
float arcTangent(float t)
{
    // Folded onto |t| ≤ tan(π/8) by atan t = π/2 − atan(1/t) and atan t = π/4 + atan((t − 1) /
    // (t + 1)), where an odd polynomial of degree 9 is enough for single precision.
    constexpr float kTanEighth = 0.414213562f, kTanThreeEighths = 2.414213562f;
    constexpr float kHalfPi = 1.57079632679f, kQuarterPi = 0.785398163397f;
    const float a = std::fabs(t);
    float base = 0.0f, x = a;
    // Folding leaves a small x whose arc tangent is added to base: for a = 1, x is 0 and the
    // result is π/4 itself.
    if (a > kTanThreeEighths) {
        base = kHalfPi;
        x = -1.0f / a;
    } else if (a > kTanEighth) {
        base = kQuarterPi;
        x = (a - 1.0f) / (a + 1.0f);
    }
    const float z = x * x;
    const float odd = (((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f);
    const float r = base + (odd * z * x + x);
    return t < 0.0f ? -r : r;
}

} // namespace

void anglesOfDirection(const CVec3 &d, float *yaw, float *pitch)
{
    // Radians to the game's degrees, with its pi.
    constexpr float kDegrees = float(180.0 / kGamePi);
    // With no horizontal part, the division below gives an infinity that arcTangent turns into
    // ±90; only 0 / 0 has to be caught beforehand.
    const float horizontal = std::sqrt(d.x * d.x + d.y * d.y);
    *pitch = horizontal == 0.0f && d.z == 0.0f ? 0.0f : arcTangent(d.z / horizontal) * kDegrees;
    if (d.y == 0.0f) {
        *yaw = d.x < 0.0f ? 90.0f : 270.0f;
        return;
    }
    // The quotient loses the sign of y, so (-1, -1) first gives about -45 and the half turn makes
    // it 135.
    const float a = arcTangent(-d.x / d.y) * kDegrees;
    *yaw = d.y < 0.0f ? a + 180.0f : a;
}

CVec3 rightVector(float yaw)
{
    double s, c;
    sineCosineOfDegrees(yaw, &s, &c);
    return {static_cast<float>(c), static_cast<float>(s), 0.0f};
}
