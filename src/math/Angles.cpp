#include "math/Angles.h"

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
