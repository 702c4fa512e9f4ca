#pragma once

#include "math/CVec3.h"
#include "math/ScreenRay.h"

#include <QString>

// The four cameras of the editor's views. The model's up axis is z.
enum GLView : int {
    ViewUser = 0,
    ViewFront = 1,
    ViewSide = 2,
    ViewTop = 3
};

// The view's name as its label shows it: "User", "Front", "Side" or "Top", then "(Ortho)".
QString viewLabel(GLView view, bool ortho);

// The box of an orthographic projection (glOrtho's arguments).
struct OrthoBox {
    double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0, nearPlane = 0.1, farPlane = 50.0;
};

// A view's camera: where the eye is, what it looks at and how orbiting left it. Mouse
// steps are pixel differences (x grows rightwards, y downwards, as the widget reports them).
struct ViewCamera {
    static constexpr float kNear = 0.1f;
    static constexpr float kFar = 50.0f;
    static constexpr float kNearestDistance = 0.1f;

    CVec3 eye{2.0f, 2.0f, 2.0f};
    CVec3 centre;
    CVec3 up;
    float elevation = 0.0f;
    float azimuth = 0.0f;

    ViewCamera() { reset(ViewUser); }
    // The placement every view starts from.
    void reset(GLView view);
    float distance() const { return eye.minus(centre).length(); }

    // Left drag in view control: eye and centre slide so that the scene follows the mouse.
    void pan(int dx, int dy);
    // Right drag: turn about the centre, keeping the distance.
    void orbit(int dx, int dy);
    // Middle drag: move toward or away from the centre, never nearer than 0.1.
    void dolly(int dy);
    // Wheel turned away from the user (true) or toward the user.
    void wheel(bool away);
    // Puts the eye at distance d from the centre, along the present view direction.
    void setDistance(float d);

    OrthoBox orthoBox(int width, int height) const;
    // Look-at, projection and viewport for a widget of width x height pixels.
    CameraMatrices matrices(int width, int height, bool ortho) const;
};

// The ray through a widget point (x right, y down from the top-left corner).
struct PickRay {
    CVec3 origin;
    CVec3 direction; // not normalised: from the near plane to the far plane
    bool valid = false;
};
PickRay rayThrough(const CameraMatrices &m, double x, double y);
// A world point in widget pixels (y down); false when it is behind the eye or the matrices fail.
bool projectToWidget(const CameraMatrices &m, const CVec3 &p, double *x, double *y, double *depth = nullptr);
