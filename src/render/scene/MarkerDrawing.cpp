// The overlay markers of a frame: unit highlights and the arrows towards units off screen,
// arrowheads, rings and placement previews. They are drawn over the scene without writing
// depth, so they never hide what lies behind them.
#include "render/scene/SceneRenderer.h"

#include "math/Angles.h"
#include "render/COvModel.h"
#include "render/Camera.h"
#include "render/GameRenderer.h"
#include "world/map/GameMap.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// With a repeat factor of 1, this draws eight pixels and skips the next eight.
constexpr unsigned short kStipple = 0x00FF;
constexpr int kUnitlessRingCorners = 16;
constexpr int kScreenRingCorners = 32;
constexpr float kHighlightAlpha = 0.25f;
// Caps the unit size used for an off-screen arrow, so a huge unit does not get an arrow that fills
// the view.
constexpr float kMaxArrowSize = 10.0f;

struct Rgb {
    float r, g, b;
};

// The flag matters only for relations other than 0, 1 and 3, where it turns red into orange.
Rgb paletteColour(int relation, bool flag)
{
    switch (relation) {
    case 0: return {0.0f, 0.5f, 1.0f};
    case 1: return {0.0f, 1.0f, 0.0f};
    case 3: return {1.0f, 1.0f, 1.0f};
    default: return flag ? Rgb{1.0f, 0.5f, 0.0f} : Rgb{1.0f, 0.0f, 0.0f};
    }
}

void setColour(const Rgb &c, float alpha)
{
    glColor4f(c.r, c.g, c.b, alpha);
}

void vertex(const CVec3 &p)
{
    glVertex3f(p.x, p.y, p.z);
}

// The vector is taken by value, so the caller's own is not changed.
CVec3 withLength(CVec3 v, float length)
{
    v.setLength(length);
    return v;
}

// An arrow as a lined triangle with a filled one of half its size inside: the base corners
// fade out, the tip is opaque.
void drawArrow(const CVec3 &base, const CVec3 &across, const CVec3 &tip, const Rgb &colour)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_TRIANGLES);
    setColour(colour, 0.0f);
    vertex(base.minus(across));
    vertex(base.plus(across));
    setColour(colour, 1.0f);
    vertex(base.plus(tip));
    glEnd();
    // Fill mode stays set for both faces afterwards. drawHighlight therefore sets both modes
    // itself, and the pop in drawMarkers brings back the scene's.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBegin(GL_TRIANGLES);
    setColour(colour, 0.0f);
    vertex(base.minus(across.scaled(0.5f)));
    vertex(base.plus(across.scaled(0.5f)));
    setColour(colour, 1.0f);
    vertex(base.plus(tip.scaled(0.5f)));
    glEnd();
}

} // namespace

// Goes through the queue in the order it was filled. The OpenGL state is saved once for the whole
// queue, not per marker, so each drawing method has to put back whatever the next marker relies
// on, such as culling, stipple and texturing.
void SceneRenderer::drawMarkers(const GameMap *map)
{
    if (markerQueue.count == 0)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT
                 | GL_POLYGON_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    for (int i = 0; i < markerQueue.count; ++i) {
        const Marker &m = markerQueue.items[i];
        MarkerUnit unit;
        // The unit is looked up anew while drawing, through a callback that may be unset or may
        // not find it. Kinds 0 and 2 are then skipped, while rings and placements have a form
        // without a unit.
        const bool hasUnit = m.unit >= 0 && markerUnit && markerUnit(m.unit, unit);
        switch (m.kind) {
        case 0:
            if (hasUnit)
                drawHighlight(m, unit);
            break;
        case 2:
            if (hasUnit)
                drawArrowhead(m, unit);
            break;
        case 3: drawRing(m, hasUnit ? &unit : nullptr); break;
        case 4: drawScreenRing(m); break;
        case 5: drawPlacement(m, hasUnit ? &unit : nullptr, map); break;
        default: break;
        }
    }
    glPopAttrib();
}

// Only the unit's centre decides: once it leaves the viewport the highlight gives way to an arrow,
// even if part of the model can still be seen.
void SceneRenderer::drawHighlight(const Marker &m, const MarkerUnit &unit)
{
    double wx, wy, wz;
    // The depth test rejects what lies beyond the far plane, and also points behind the camera,
    // which can project to x and y inside the window.
    const bool onScreen = projectScene(CVec3(m.x, m.y, m.z), &wx, &wy, &wz) && wx > viewport[0]
                          && wx < viewport[0] + viewport[2] && wy > viewport[1] && wy < viewport[1] + viewport[3]
                          && wz < 1.0;
    if (!onScreen) {
        drawOffscreenArrow(m, unit);
        return;
    }
    COvModel *model = renderer.modelTable.model(unit.model);
    if (!model)
        return;
    // The back faces are drawn as lines (the scene's polygon mode): culling the front ones
    // leaves a thick coloured silhouette around the unit.
    glPolygonMode(GL_FRONT, GL_FILL);
    // Set here and not taken for granted, since an arrow drawn earlier in the queue leaves both
    // faces filled.
    glPolygonMode(GL_BACK, GL_LINE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glLineWidth(5.0f);
    setColour(paletteColour(m.relation, m.flag), kHighlightAlpha);
    model->draw(std::max(0, unit.motion), unit.frame, m.x, m.y, m.z, unit.a, unit.b, unit.c, 1.0f, true, true);
    // The next marker may be a placement ghost, which needs its front faces.
    glCullFace(GL_BACK);
}

// The arrow starts from the player's position if the callback supplies one, otherwise from the
// point the camera looks at, and lies halfway out along the direction to the unit.
void SceneRenderer::drawOffscreenArrow(const Marker &m, const MarkerUnit &unit)
{
    CVec3 from = camera.center;
    if (playerPosition)
        playerPosition(from);
    const CVec3 eyeToFrom = from.minus(camera.eye);
    const CVec3 towards = CVec3(m.x, m.y, m.z).minus(from);
    const float distance = eyeToFrom.length();
    // With either length zero there is no direction to build the arrow from.
    if (distance <= 0.0f || towards.length() <= 0.0f)
        return;
    // Scaling by the eye's distance keeps the arrow about the same size on screen at any zoom. At
    // distance 200 a unit of size 8 gives 16: a base 16 wide, a tip 24 long, placed 100 from the
    // start. A unit of size 30 is capped at 10 and gives 20.
    const float size = distance * std::min(unit.size, kMaxArrowSize) / 100.0f;
    const CVec3 across = withLength(eyeToFrom.cross(towards), size / 2.0f);
    const CVec3 tip = towards.normalized().scaled(size * 1.5f);
    const CVec3 base = from.plus(withLength(towards, distance / 2.0f));
    glDisable(GL_CULL_FACE);
    glLineWidth(2.0f);
    drawArrow(base, across, tip, paletteColour(m.relation, m.flag));
    glEnable(GL_CULL_FACE);
}

// Points from the unit through the marker and beyond it, in a fixed orange whatever the relation.
void SceneRenderer::drawArrowhead(const Marker &m, const MarkerUnit &unit)
{
    const CVec3 p(m.x, m.y, m.z);
    const CVec3 away = p.minus(unit.position);
    const CVec3 view = p.minus(camera.eye);
    if (away.length() <= 0.0f || view.length() <= 0.0f)
        return;
    // Grows with the distance from the eye to hold its size on screen: 150 away with a unit of
    // size 5 gives 10, used for both the width and the length.
    const float size = view.length() * unit.size / 75.0f;
    glDisable(GL_CULL_FACE);
    glLineWidth(1.0f);
    drawArrow(p, withLength(view.cross(away), size / 2.0f), withLength(away, size), Rgb{1.0f, 0.5f, 0.0f});
    glEnable(GL_CULL_FACE);
}

// The ring lies flat in the x-y plane at the marker's height, with its first corner towards +x.
void SceneRenderer::drawRing(const Marker &m, const MarkerUnit *unit)
{
    glLineWidth(4.0f);
    setColour(paletteColour(m.relation, m.flag), 1.0f);
    // A ring without a unit is a plain stippled circle; a unit's ring has its own corners.
    const int corners = unit ? unit->corners : kUnitlessRingCorners;
    if (!unit) {
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, kStipple);
    }
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < corners; ++k) {
        const double t = 2.0 * kGamePi * k / corners;
        glVertex3f(m.x + m.size * float(std::cos(t)), m.y + m.size * float(std::sin(t)), m.z);
    }
    glEnd();
    // Switched off even when it was not on, so that later markers are not dashed.
    glDisable(GL_LINE_STIPPLE);
}

// Unlike drawRing, this circle faces the camera. Its radius is in world units, so it shrinks on
// screen with distance.
void SceneRenderer::drawScreenRing(const Marker &m)
{
    const CVec3 forward = camera.center.minus(camera.eye).normalized();
    const CVec3 right = forward.cross(camera.up).normalized();
    // Derived again from the other two axes, because camera.up need not be at right angles to the
    // view; using it directly could squash the circle.
    const CVec3 screenUp = right.cross(forward).normalized();
    const CVec3 p(m.x, m.y, m.z);
    glLineWidth(1.0f);
    setColour(paletteColour(m.relation, m.flag), 1.0f);
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < kScreenRingCorners; ++k) {
        const double t = 2.0 * kGamePi * k / kScreenRingCorners;
        vertex(p.plus(right.scaled(m.size * float(std::cos(t)))).plus(screenUp.scaled(m.size * float(std::sin(t)))));
    }
    glEnd();
}

// Draws the unit's model if there is one, and falls back to the footprint square when there is no
// unit or its model cannot be found.
void SceneRenderer::drawPlacement(const Marker &m, const MarkerUnit *unit, const GameMap *map)
{
    if (unit) {
        if (COvModel *model = renderer.modelTable.model(unit->model)) {
            // The unit's own model as a ghost that fades out while it is being built.
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            glEnable(GL_TEXTURE_2D);
            // A build fraction of 0.25 gives an opacity of 0.75, and a finished unit disappears.
            // Clamping keeps values outside 0 to 1 from giving an invalid alpha.
            const float alpha = 1.0f - std::clamp(unit->buildFraction, 0.0f, 1.0f);
            if (m.relation == 1)
                glColor4f(0.0f, 1.0f, 0.0f, alpha);
            else
                glColor4f(1.0f, 0.5f, 0.0f, alpha);
            model->draw(std::max(0, unit->motion), unit->frame, m.x, m.y, m.z, unit->a, unit->b, unit->c, 1.0f, true,
                        true);
            // The other markers are plain coloured lines and expect texturing to be off.
            glDisable(GL_TEXTURE_2D);
            return;
        }
    }
    // A footprint square coloured from the terrain under it.
    float colour[3] = {0.25f, 0.25f, 0.25f};
    // The cell is looked up only if the terrain holds at least columns × rows cells. Without that,
    // or off the map, the square stays dark grey.
    if (map && map->terrain.cellCount() >= size_t(map->columns) * map->rows) {
        if (const std::optional<TerrainCell> cell = map->cellUnder(m.x, m.y)) {
            for (int c = 0; c < 3; ++c)
                colour[c] = (*cell)[c] + 0.25f;
        }
    }
    glColor4f(colour[0], colour[1], colour[2], 1.0f);
    if (!m.flag) {
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, kStipple);
    }
    // The square covers 70% of the marker's size: size 10 gives h = 3.5, so sides of 7.
    const float h = 0.7f * m.size / 2.0f;
    const double heading = unit ? degreesToRadians(unit->a) : 0.0;
    const float cs = float(std::cos(heading)), sn = float(std::sin(heading));
    const float corners[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    glBegin(GL_LINE_LOOP);
    // Each corner is turned about z by the unit's heading before it is moved to the marker;
    // without a unit the square stays aligned to the axes.
    for (const auto &c : corners)
        glVertex3f(m.x + c[0] * cs - c[1] * sn, m.y + c[0] * sn + c[1] * cs, m.z);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
}
