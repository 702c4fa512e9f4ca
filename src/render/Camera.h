#pragma once

#include "math/CVec3.h"

// The scene's camera: an orbit of `distance` around `center`, angles in radians, with the
// far plane the scene computes every frame.
class Camera {
public:
    void set(float centerX, float centerY, float centerZ, float yaw, float pitch, float distance);
    // Loads the perspective (40° vertical field of view) and the look-at matrices.
    void apply(double aspect) const;

    CVec3 eye, center, up{0, 0, 1};
    float yaw = 0.0f, pitch = 0.0f, distance = 0.0f;
    float farPlane = 300.0f;
};
