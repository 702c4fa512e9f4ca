// The map editor's mouse tools, one step at a time.
#include "world/mapedit/EditorMouse.h"

#include "world/map/GameMap.h"
#include "world/mapedit/AsteroidEdit.h"
#include "world/mapedit/MapEditor.h"
#include "world/mapedit/WayPointEdit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.1416;
constexpr float kHaloDistance = 100.0f;
constexpr double kHaloTurn = 90.0;

// The step's positions, y upwards, and the viewport they live in.
struct Step {
    double px, py, x, y; // press and current
    double up;           // current y − press y
    double vw, vh;
};

// The eye sits on a sphere of radius `distance` around the centre. With yaw and pitch 0 and
// distance 100 it is at x + 100, level with the centre.
CVec3 eyeOf(const EditorCamera &c)
{
    const double cp = std::cos(double(c.pitch));
    return CVec3(c.x + float(cp * std::cos(double(c.yaw)) * c.distance),
                 c.y + float(cp * std::sin(double(c.yaw)) * c.distance),
                 c.z + float(std::sin(double(c.pitch)) * c.distance));
}

// A point's window position when it lies on screen: depth strictly between 0 and 1, x in
// [0, width) and y in [0, height].
bool onScreen(const EditorMouseInput &in, const Step &s, const CVec3 &p, double *wx, double *wy)
{
    // Without matrices, or when the projection fails, the point counts as off screen. Callers use
    // wx and wy only after a true result.
    double wz = 0.0;
    if (!in.matricesKnown || !projectPoint(in.matrices, p, wx, wy, &wz))
        return false;
    return wz > 0.0 && wz < 1.0 && *wx >= 0.0 && *wx < s.vw && *wy >= 0.0 && *wy <= s.vh;
}

// The mouse's movement on the ground: sideways and forwards as the camera looks.
void groundDrag(const EditorCamera &c, const Step &s, float *dx, float *dy)
{
    // The height is dropped before normalizing, so a steeply tilted camera moves things as far as
    // a flat one. Callers must make sure that the viewport's width and height are above 0.
    CVec3 forward = CVec3(c.x, c.y, c.z).minus(eyeOf(c));
    forward.z = 0.0f;
    forward = forward.normalized();
    const CVec3 right = forward.cross(CVec3(0, 0, 1)).normalized();
    // A drag across the whole width moves by the camera distance: 80 of 800 pixels at distance 500
    // give 50 units.
    const float side = float((s.x - s.px) / s.vw * c.distance);
    const float ahead = float(s.up / s.vh * c.distance);
    *dx = right.x * side + forward.x * ahead;
    *dy = right.y * side + forward.y * ahead;
}

// The left button turns the camera by the movement across the terrain's cell counts.
void turn(const GameMap &map, EditorCamera &c, const Step &s, EditorMouseResult &result)
{
    // Guards the divisions. On a map of 100 columns, a drag of 100 pixels to the left adds about
    // π/4, or 45°, to the yaw.
    if (map.columns > 0 && map.rows > 0) {
        c.yaw += float((s.px - s.x) / map.columns * kPi * 0.25);
        c.pitch += float(-s.up / map.rows * kPi * 0.125);
    }
    // The caller then takes the current position as the press position, so the next step sees only
    // new movement. Without this the whole drag would be added again at each step.
    result.resetPress = true;
}

void lift(EditorCamera &c, const Step &s, EditorMouseResult &result)
{
    // A drag over the full height lifts the centre by the camera distance. The height is 0 while
    // the matrices are unknown.
    if (s.vh > 0.0)
        c.z += float(s.up / s.vh * c.distance);
    result.resetPress = true;
}

void pickAsteroid(GameMap &map, const EditorMouseInput &in, const Step &s)
{
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    // Finds the asteroid drawn nearest to the click, with no limit on how far away it may be.
    // Without Shift the marks are cleared before the screen test, so asteroids off screen lose
    // theirs too.
    for (size_t i = 0; i < map.asteroids.size(); ++i) {
        Asteroid &a = map.asteroids[i];
        if (!in.shift)
            a.selected = false;
        double wx = 0, wy = 0;
        if (!onScreen(in, s, CVec3(a.x, a.y, a.z), &wx, &wy))
            continue;
        const double d = std::hypot(wx - s.x, wy - s.y);
        // Strictly less, so of two asteroids equally near the one with the lower index wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    // With nothing on screen the current asteroid stays as it was, though the marks may already be
    // cleared.
    if (best < 0)
        return;
    Asteroid &a = map.asteroids[size_t(best)];
    a.selected = in.shift ? !a.selected : true;
    map.currentAsteroid = best;
}

void selectRectangle(GameMap &map, const EditorMouseInput &in, const Step &s)
{
    // Sorted, so the rectangle can be dragged in either direction.
    const double x1 = std::min(s.px, s.x), x2 = std::max(s.px, s.x);
    const double y1 = std::min(s.py, s.y), y2 = std::max(s.py, s.y);
    for (size_t i = 0; i < map.asteroids.size(); ++i) {
        Asteroid &a = map.asteroids[i];
        double wx = 0, wy = 0, wz = 0;
        // The left edge counts as inside and the right edge does not; both horizontal edges count.
        const bool inside = in.matricesKnown && projectPoint(in.matrices, CVec3(a.x, a.y, a.z), &wx, &wy, &wz)
                            && wz > 0.0 && wz < 1.0 && x1 <= wx && wx < x2 && y1 <= wy && wy <= y2;
        if (inside) {
            a.selected = in.shift ? !a.selected : true;
            // Overwritten for each hit, so the last asteroid inside becomes the current one, even
            // if Shift has just unmarked it.
            map.currentAsteroid = int(i);
        } else if (!in.shift) {
            a.selected = false;
        }
    }
}

void asteroidTool(GameMap &map, MapEditor &editor, EditorCamera &c, const EditorMouseInput &in, const Step &s,
                  EditorMouseResult &result)
{
    if (in.leftDown) {
        // The press position is not reset here, because it remains the fixed corner of the
        // rectangle until the button is released.
        editor.rubberBand = MapEditor::RubberBand{true, float(s.px), float(s.py), float(s.x), float(s.y)};
    } else if (in.leftReleased) {
        // The same x or the same y: the rectangle has no area, which is a click.
        if (s.px == s.x || s.py == s.y)
            pickAsteroid(map, in, s);
        else
            selectRectangle(map, in, s);
    } else if (in.middleDown) {
        // groundDrag divides by both sizes.
        if (s.vw > 0.0 && s.vh > 0.0) {
            float dx = 0, dy = 0;
            groundDrag(c, s, &dx, &dy);
            moveSelection(map, dx, dy, 0.0f);
        }
        result.resetPress = true;
    } else if (in.rightDown) {
        if (s.vh > 0.0)
            moveSelection(map, 0.0f, 0.0f, float(s.up / s.vh * c.distance));
        result.resetPress = true;
    }
}

void wayPointTool(GameMap &map, MapEditor &editor, EditorCamera &c, const EditorMouseInput &in, const Step &s,
                  EditorMouseResult &result)
{
    float gx = 0, gy = 0;
    // gx and gy may be used only when this is true.
    const bool onGround = in.matricesKnown && cursorOnGround(in.matrices, s.x, s.y, &gx, &gy);
    const int current = map.currentWayPoint;
    const bool currentExists = current >= 0 && size_t(current) < map.wayPoints.size();
    if (in.leftDown) {
        // turn() asks for the press position to be reset, so the comparison below sees one step's
        // movement only. wayPointDrag therefore keeps the fact that the mouse has moved until the
        // release.
        turn(map, c, s, result);
        if (s.px != s.x || s.py != s.y)
            editor.wayPointDrag = true;
    } else if (in.leftReleased) {
        // Only a press without movement is a click. A click that meets no way-point, or misses the
        // ground, clears the current one.
        if (!editor.wayPointDrag) {
            map.currentWayPoint = onGround ? wayPointAt(map, gx, gy) : -1;
            if (map.currentWayPoint >= 0)
                result.pickedWayPoint = map.currentWayPoint;
        }
        editor.wayPointDrag = false;
    } else if (in.middleDown) {
        if (currentExists && s.vw > 0.0 && s.vh > 0.0) {
            float dx = 0, dy = 0;
            groundDrag(c, s, &dx, &dy);
            map.wayPoints[size_t(current)].x += dx;
            map.wayPoints[size_t(current)].y += dy;
        }
        result.resetPress = true;
    } else if (in.rightDown && currentExists && onGround) {
        WayPoint &w = map.wayPoints[size_t(current)];
        if (in.shift) {
            // With Shift the circle is drawn out to the cursor: the radius becomes the distance
            // from the way-point to the ground point under it.
            w.radius = float(std::hypot(double(gx) - w.x, double(gy) - w.y));
        } else {
            // Holding the button keeps finding the same pair, which is linked only once.
            const int other = wayPointAt(map, gx, gy, true, current);
            if (other >= 0)
                linkWayPoints(map, current, other);
        }
    }
}

CVec3 haloPoint(const CVec3 &eye, const Halo &h)
{
    // Angles a and b, in degrees, give a direction: a around the vertical, b above the horizontal.
    // The point lies at a fixed distance from the eye, so the halo moves with the camera and only
    // its direction counts.
    const double a = h.a * kPi / 180.0, b = h.b * kPi / 180.0;
    return eye.plus(CVec3(float(std::cos(b) * std::cos(a)), float(std::cos(b) * std::sin(a)), float(std::sin(b)))
                        .scaled(kHaloDistance));
}

void haloTool(GameMap &map, MapEditor &editor, EditorCamera &c, const EditorMouseInput &in, const Step &s,
              EditorMouseResult &result)
{
    const CVec3 eye = eyeOf(c);
    const int current = map.currentHalo;
    const bool currentExists = current >= 0 && size_t(current) < map.halos.size();
    if (in.leftDown) {
        turn(map, c, s, result);
        if (s.px != s.x || s.py != s.y)
            editor.haloDrag = true;
    } else if (in.leftReleased) {
        // A click picks the halo drawn nearest to it, however far away. When no halo is on screen
        // the current one stays, unlike with way-points.
        if (!editor.haloDrag) {
            double bestDistance = std::numeric_limits<double>::infinity();
            for (size_t i = 0; i < map.halos.size(); ++i) {
                double hx = 0, hy = 0;
                if (!onScreen(in, s, haloPoint(eye, map.halos[i]), &hx, &hy))
                    continue;
                const double d = std::hypot(hx - s.x, hy - s.y);
                if (d < bestDistance) {
                    bestDistance = d;
                    map.currentHalo = int(i);
                }
            }
        }
        editor.haloDrag = false;
    } else if (in.middleDown) {
        // In an 800 × 600 viewport, 60 pixels to the left add 9° to a, and 80 pixels upwards add
        // 9° to b.
        if (currentExists && s.vw > 0.0 && s.vh > 0.0) {
            // As the game always turned them: across by the height, up by the width.
            map.halos[size_t(current)].a += float((s.px - s.x) / s.vh * kHaloTurn);
            map.halos[size_t(current)].b += float(s.up / s.vw * kHaloTurn);
        }
        result.resetPress = true;
    } else if (in.rightDown) {
        if (currentExists) {
            Halo &h = map.halos[size_t(current)];
            double hx = 0, hy = 0;
            if (onScreen(in, s, haloPoint(eye, h), &hx, &hy)) {
                // The radius grows by the ratio of the cursor's distances from the halo's centre,
                // now and at the press: going from 50 to 60 pixels away makes 10 into 12. As the
                // press position is reset after each step, the ratios multiply up over the drag.
                const double d1 = std::hypot(s.px - hx, s.py - hy), d2 = std::hypot(s.x - hx, s.y - hy);
                // Pressed on the centre itself there is no scale to take: the radius stays.
                if (d1 > 0.0)
                    h.radius = float(h.radius * d2 / d1);
            }
        }
        result.resetPress = true;
    }
}

} // namespace

bool cursorOnGround(const CameraMatrices &matrices, double x, double y, float *gx, float *gy)
{
    CVec3 nearEnd, farEnd;
    // The points under the cursor at depth 0 and depth 1 span the line of sight.
    if (!unprojectPoint(matrices, x, y, 0.0, &nearEnd) || !unprojectPoint(matrices, x, y, 1.0, &farEnd))
        return false;
    const double dz = double(farEnd.z) - nearEnd.z;
    // Both ends at the same height: the line runs parallel to the ground and no crossing can be
    // computed. gx and gy are left untouched.
    if (dz == 0.0)
        return false;
    // The share of the way from the near to the far end at which z reaches 0: from 30 down to −70
    // it is 0.3. It is not limited to 0–1, so a crossing beyond either end is returned as well.
    const double t = -double(nearEnd.z) / dz;
    *gx = float(nearEnd.x + t * (double(farEnd.x) - nearEnd.x));
    *gy = float(nearEnd.y + t * (double(farEnd.y) - nearEnd.y));
    return true;
}

EditorMouseResult editorMouseStep(GameMap &map, MapEditor &editor, EditorCamera &camera, const EditorMouseInput &input)
{
    // Cleared at each step and set again by the asteroid tool while the left button is held, so
    // the band vanishes on release or a change of tool.
    editor.rubberBand.active = false;
    EditorMouseResult result;
    Step s{};
    // Sizes of 0 stand for unknown matrices, which is why the tools test them before dividing.
    s.vw = input.matricesKnown ? input.matrices.viewport[2] : 0.0;
    s.vh = input.matricesKnown ? input.matrices.viewport[3] : 0.0;
    s.px = input.pressX;
    s.x = input.x;
    // Turns the mouse's downward y into the viewport's upward y: at height 600, y 100 becomes 500.
    // `up` is then positive when the mouse moves up the screen.
    s.py = s.vh - input.pressY;
    s.y = s.vh - input.y;
    s.up = s.y - s.py;

    // Tools 2 and 4 behave alike here. A number without a tool of its own leaves the left button
    // to turn the camera and the right one to lift it.
    switch (editor.currentTool) {
    case 1: asteroidTool(map, editor, camera, input, s, result); break;
    case 2:
    case 4: wayPointTool(map, editor, camera, input, s, result); break;
    case 3: haloTool(map, editor, camera, input, s, result); break;
    default:
        if (input.leftDown)
            turn(map, camera, s, result);
        else if (input.rightDown)
            lift(camera, s, result);
        break;
    }
    // Asked for whichever tool is active, once the drag is over and not at each of its steps.
    if (input.middleReleased)
        result.rebuildCollision = true;
    return result;
}
