/*
 * Turns orbit angles into an eye position and loads the projection and view matrices from it, so
 * set comes before apply.
 */
#include "render/Camera.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>

void Camera::set(float cx, float cy, float cz, float yaw_, float pitch_, float distance_)
{
    yaw = yaw_;
    pitch = pitch_;
    distance = distance_;
    center.set(cx, cy, cz);
    // Yaw 0, pitch 0 and distance 10 put the eye at center + (10, 0, 0).
    const double cp = std::cos(double(pitch));
    eye = center.plus(
        CVec3(float(cp * std::cos(double(yaw))), float(cp * std::sin(double(yaw))), float(std::sin(double(pitch))))
            .scaled(distance));
    up.set(0, 0, 1);
}

void Camera::apply(double aspect) const
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, aspect, 0.1, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, center.x, center.y, center.z, up.x, up.y, up.z);
}
