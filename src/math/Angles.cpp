#include "math/Angles.h"

#include <array>
#include <cmath>

double degreesToRadians(double degrees)
{
    return degrees * kGamePi / 180.0;
}
double radiansToDegrees(double radians)
{
    return radians * 180.0 / kGamePi;
}

float wrapAngle(float degrees)
{
    if (degrees > 180.0f)
        return degrees - 360.0f;
    if (degrees < -180.0f)
        return degrees + 360.0f;
    return degrees;
}

float turnTarget(float current, float target)
{
    if (target - current >= 180.0f)
        return target - 360.0f;
    if (current - target >= 180.0f)
        return target + 360.0f;
    return target;
}

CVec3 forwardVector(float yaw, float pitch)
{
    const double a = degreesToRadians(yaw);
    const double b = degreesToRadians(pitch);
    return {static_cast<float>(-std::sin(a) * std::cos(b)), static_cast<float>(std::cos(a) * std::cos(b)),
            static_cast<float>(std::sin(b))};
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
    if (yaw < 0 || yaw >= kWholeDegrees || pitch < 0 || pitch >= kWholeDegrees)
        return forwardVector(float(yaw), float(pitch));
    static const WholeDegrees table;
    const double sa = table.sine[size_t(yaw)], ca = table.cosine[size_t(yaw)];
    const double sb = table.sine[size_t(pitch)], cb = table.cosine[size_t(pitch)];
    return {static_cast<float>(-sa * cb), static_cast<float>(ca * cb), static_cast<float>(sb)};
}

CVec3 rightVector(float yaw)
{
    const double a = degreesToRadians(yaw);
    return {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), 0.0f};
}

float headingOf(float dx, float dy)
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

float elevationOf(float dz, float r)
{
    double rr = r;
    if (rr == 0.0)
        rr = 0.000001;
    return static_cast<float>(-radiansToDegrees(std::atan(dz / rr)));
}
