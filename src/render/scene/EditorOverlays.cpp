// The map editor's overlays in the scene.
#include "render/scene/EditorOverlays.h"

#include "render/Camera.h"
#include "render/scene/SceneRenderer.h"
#include "world/map/GameMap.h"
#include "world/mapedit/MapEditor.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>

namespace {

constexpr double kPi = 3.1416;
// Twelve corners at the step of kPi / 6 used in drawWayPoints make one full turn (12 × 30° =
// 360°). The step is written out there, so the two have to change together or the circle no longer
// closes evenly.
constexpr int kCircleCorners = 12;
// Matches the distance at which SceneRenderer::drawSunSprites hangs its sprites. At another
// distance the same radius would look larger or smaller than the sprite it outlines.
constexpr float kHaloDistance = 100.0f;
// Marker kind 5 is the one that SceneRenderer::drawMarkers hands to drawPlacement.
constexpr int kPreviewMarker = 5;
constexpr int kWhiteRelation = 3;

struct Matrices {
    double modelView[16];
    double projection[16];
    int viewport[4];
};

// The band's corners are window coordinates in OpenGL's sense, y upwards. Each is turned back into
// a world point just behind the near plane (depth 0.1), so that drawing it through the unchanged
// camera matrices lands on the same pixel. The state set here is undone by the pop in
// drawEditorOverlays.
void drawRubberBand(const MapEditor::RubberBand &band, const Matrices &m)
{
    const double corners[4][2] = {{band.x1, band.y1}, {band.x2, band.y1}, {band.x2, band.y2}, {band.x1, band.y2}};
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(4.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    glBegin(GL_LINE_LOOP);
    for (const auto &c : corners) {
        double x = 0, y = 0, z = 0;
        if (gluUnProject(c[0], c[1], 0.1, m.modelView, m.projection, m.viewport, &x, &y, &z) == GL_TRUE)
            glVertex3d(x, y, z);
    }
    glEnd();
}

// Draws nothing itself: the markers go into the scene's queue and appear when drawMarkers runs
// later in the same frame.
void queueAsteroidMarkers(SceneRenderer &scene, const Camera &camera, const EditorOverlayState &s, bool preview)
{
    // drawScene does not empty the marker queue while paused, so queueing again each frame would
    // pile up duplicates until the queue is full.
    if (s.paused)
        return; // a paused frame keeps the markers it has
    // The flag picks the line style in drawPlacement: solid with tool 5, dashed with tool 1.
    if (preview && s.chosenModel >= 0)
        scene.queueMarker(camera.center.x, camera.center.y, camera.center.z, s.chosenModelSize, kWhiteRelation,
                          kPreviewMarker, s.editor->currentTool == 5, -1);
    if (s.editor->currentTool != 1)
        return;
    // Uses the same density limit as drawAsteroids, so an asteroid hidden by that setting gets no
    // marker. Without a size hint the size is 10, which drawPlacement turns into a square with
    // sides of 7.
    for (const Asteroid &a : s.map->asteroids)
        if (a.selected && a.density <= scene.asteroidDensity)
            scene.queueMarker(a.x, a.y, a.z, s.chosenModelSize > 0.0f ? s.chosenModelSize : 10.0f, kWhiteRelation,
                              kPreviewMarker, true, -1);
}

void wayPointColour(bool current)
{
    if (current)
        glColor4f(0.0f, 0.0f, 1.0f, 0.5f);
    else
        glColor4f(0.0f, 1.0f, 0.0f, 0.5f);
}

// Circles and links lie flat at z = 0. Labels are appended to the caller's list, which is not
// cleared here.
void drawWayPoints(const Camera &camera, const GameMap &map, const Matrices &m, int windowHeight,
                   std::vector<EditorOverlayLabel> &labels)
{
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
    glLineWidth(4.0f);
    for (size_t i = 0; i < map.wayPoints.size(); ++i) {
        const WayPoint &w = map.wayPoints[i];
        wayPointColour(int(i) == map.currentWayPoint);
        glBegin(GL_LINE_LOOP);
        for (int k = 0; k < kCircleCorners; ++k)
            glVertex3d(w.x + w.radius * std::cos(k * kPi / 6), w.y + w.radius * std::sin(k * kPi / 6), 0.0);
        glEnd();
        glBegin(GL_LINES);
        // Neighbours are indices into the same list; one outside it is passed over.
        for (int n : w.neighbours)
            if (n >= 0 && size_t(n) < map.wayPoints.size()) {
                glVertex3f(w.x, w.y, 0.0f);
                glVertex3f(map.wayPoints[size_t(n)].x, map.wayPoints[size_t(n)].y, 0.0f);
            }
        glEnd();
        double wx = 0, wy = 0, wz = 0;
        // The number is anchored one unit above the point, and dropped when that spot falls
        // outside the depth range. OpenGL counts window y upwards and the label downwards, hence
        // the subtraction: height 600 and wy 450 give 150.
        if (gluProject(w.x, w.y, 1.0, m.modelView, m.projection, m.viewport, &wx, &wy, &wz) == GL_TRUE && wz > 0.0
            && wz < 1.0)
            labels.push_back({float(wx), float(windowHeight - wy), QString::asprintf("%d", int(i))});
    }
    const CVec3 look = camera.center.minus(camera.eye);
    for (unsigned id : map.startPoints) {
        if (id >= map.wayPoints.size())
            continue;
        const WayPoint &w = map.wayPoints[id];
        const CVec3 base(w.x, w.y, 0.0f), h(0.0f, 0.0f, w.radius / 2);
        // The cross product with a vertical vector is horizontal and at right angles to the line
        // of sight, so the marker turns with the camera. It stands on its tip: radius 20 gives a
        // top edge 10 above the ground and 20 wide.
        CVec3 across = look.cross(h).normalized().scaled(w.radius / 2);
        const CVec3 left = base.plus(h).plus(across), right = base.plus(h).minus(across);
        wayPointColour(int(id) == map.currentWayPoint);
        // The same three corners are drawn twice, filled and then outlined.
        for (GLenum mode : {GLenum(GL_TRIANGLES), GLenum(GL_LINE_LOOP)}) {
            glDisable(GL_CULL_FACE);
            glBegin(mode);
            glVertex3f(base.x, base.y, base.z);
            glVertex3f(left.x, left.y, left.z);
            glVertex3f(right.x, right.y, right.z);
            glEnd();
        }
    }
}

// The chosen halo's quad, where its sun sprite hangs, outlined in white.
void drawHaloOutline(const Camera &camera, const GameMap &map)
{
    if (map.currentHalo < 0 || size_t(map.currentHalo) >= map.halos.size())
        return;
    const Halo &h = map.halos[size_t(map.currentHalo)];
    const double a = h.a * kPi / 180.0, b = h.b * kPi / 180.0;
    const CVec3 dir(float(std::cos(b) * std::cos(a)), float(std::cos(b) * std::sin(a)), float(std::sin(b)));
    const CVec3 centre = camera.eye.plus(dir.scaled(kHaloDistance));
    // For a direction parallel to z this cross product vanishes; the x axis then takes its place
    // so that the quad keeps its width.
    CVec3 right = dir.cross(CVec3(0, 0, 1)).normalized();
    if (right.length() == 0.0f)
        right = CVec3(1, 0, 0);
    const CVec3 up = right.cross(dir).normalized();
    const float r = h.radius;
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    // Nothing drawn so far can hide the outline. It also writes no depth, so the asteroids drawn
    // after it can cover it.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(4.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    glBegin(GL_LINE_LOOP);
    for (const auto &[sx, sy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
        const CVec3 p = centre.plus(right.scaled(r * float(sx))).plus(up.scaled(r * float(sy)));
        glVertex3f(p.x, p.y, p.z);
    }
    glEnd();
}

} // namespace

// Draws nothing without a map and an editor, or before the scene has stored its first matrices.
void drawEditorOverlays(SceneRenderer &scene, const Camera &camera, const EditorOverlayState &s,
                        std::vector<EditorOverlayLabel> &labels)
{
    if (!s.map || !s.editor)
        return;
    Matrices m{};
    if (!scene.lastMatrices(m.modelView, m.projection))
        return;
    for (int i = 0; i < 4; ++i)
        m.viewport[i] = scene.viewport[i];
    // The helpers change lighting, fog, blending, depth test, culling and line width without
    // restoring them; this push and the pop below do it for all of them.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    switch (s.editor->currentTool) {
    case 1:
        if (s.editor->rubberBand.active)
            drawRubberBand(s.editor->rubberBand, m);
        queueAsteroidMarkers(scene, camera, s, true);
        break;
    case 2:
    case 4: drawWayPoints(camera, *s.map, m, m.viewport[3], labels); break;
    case 3: drawHaloOutline(camera, *s.map); break;
    case 5: queueAsteroidMarkers(scene, camera, s, true); break;
    default: break;
    }
    glPopAttrib();
    // The pop brings back whatever colour was current before; white keeps it from tinting what is
    // drawn next.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
