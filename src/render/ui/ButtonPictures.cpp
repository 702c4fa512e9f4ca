// Pictures inside push buttons: a model of the model table, a unit (through the battle's
// hook) and the head-up display's minimap.
#include "math/Angles.h"
#include "render/COvModel.h"
#include "render/Camera.h"
#include "render/ModelTable.h"
#include "render/ui/InterfaceRenderer.h"
#include "render/ui/InterfaceShapes.h"
#include "ui/Widget.h"
#include "world/map/GameMap.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace {

// Models and units inside buttons: lit by light 1 alone from the upper left, tipped towards the
// viewer, and a little larger under the mouse.
const GLfloat kModelAmbient[] = {0.5f, 0.5f, 0.5f, 1.0f};
const GLfloat kModelDiffuse[] = {1.0f, 1.0f, 1.0f, 1.0f};
const GLfloat kModelLight[] = {-2.0f, 2.0f, 2.0f, 1.0f};
constexpr float kModelTiltX = -45.0f;
constexpr float kModelTurnZ = -90.0f;
constexpr float kHoverGrowth = 1.2f;

// The minimap: its rectangle, its frame and the view wedge.
constexpr Rgba kMinimapBack{0, 0, 0, 0.75f};
constexpr Rgba kMinimapFrame{0, 0.25f, 1, 0.75f};
constexpr float kMinimapFrameWidth = 3.0f;
constexpr float kPointSizePerValue = 10.0f;
constexpr float kWedgeLength = 0.25f;
constexpr double kWedgeHalfAngle = 0.45;
constexpr float kWedgeAlpha = 0.6f;

float degrees(float radians)
{
    return float(radians * 180.0 / kGamePi);
}

} // namespace

void InterfaceRenderer::drawButtonModel(Widget &w)
{
    COvModel *model = w.drawmodel >= 0 ? models.model(w.drawmodel) : nullptr;
    const bool unit = w.drawunit >= 0 && drawUnit;
    if (!model && !unit)
        return;
    // The panels drew without depth; a picture needs its own, once per frame.
    if (!depthCleared) {
        glClear(GL_DEPTH_BUFFER_BIT);
        depthCleared = true;
    }
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT | GL_TEXTURE_BIT
                 | GL_POLYGON_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_NORMALIZE);
    glEnable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glLightfv(GL_LIGHT1, GL_AMBIENT, kModelAmbient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, kModelDiffuse);
    glPushMatrix();
    glLoadMatrixd(view);
    glLightfv(GL_LIGHT1, GL_POSITION, kModelLight);
    glPopMatrix();
    glEnable(GL_TEXTURE_2D);
    glColor3f(0, 0, 1);

    glPushMatrix();
    glTranslatef(w.x + w.w / 2, -(w.y + w.h / 2), 0);
    glRotatef(kModelTiltX, 1, 0, 0);
    glRotatef(kModelTurnZ + degrees(camera.yaw), 0, 0, 1);
    const float hover = w.highlight ? kHoverGrowth : 1.0f;
    if (unit) {
        drawUnit(w, w.w * hover);
    } else {
        const float scale = model->sizeHint > 0 ? w.w / model->sizeHint * hover : hover;
        model->draw(0, 0, 0, 0, 0, 0, 0, 0, scale, true, true);
    }
    glPopMatrix();
    glPopAttrib();
}

namespace {

// What tells one grid from the next: a new load allocates new cells.
const void *terrainIdentity(const GameMap &map)
{
    return map.terrain.holdsBytes() ? static_cast<const void *>(map.terrain.bytes()) : &map.terrain;
}

} // namespace

bool InterfaceRenderer::buildMinimap(const GameMap &map)
{
    if (!minimapList)
        minimapList = glGenLists(1);
    if (!minimapList)
        return false;
    minimapMap = &map;
    minimapTerrain = terrainIdentity(map);
    minimapColumns = map.columns;
    minimapRows = map.rows;
    minimapStale = false;

    glNewList(minimapList, GL_COMPILE);
    fillShape(rectangle(-0.5f, 0.5f, 0.5f, -0.5f), kMinimapBack);
    const bool hasGrid = map.columns > 0 && map.rows > 0 && map.terrain.cellCount() >= size_t(map.columns) * map.rows;
    if (hasGrid) {
        // One point per cell that the mist leaves clear: asteroids in red, resources in blue.
        const float span = float(std::max(map.columns, map.rows));
        for (unsigned c = 0; c < map.columns; ++c) {
            for (unsigned r = 0; r < map.rows; ++r) {
                const TerrainCell cell = map.cell(c, r);
                const float a = cell[0], cloud = cell[1], b = cell[2];
                if (cloud >= 1.0f || a + b <= 0.0f)
                    continue;
                glPointSize((a + b) * kPointSizePerValue);
                glColor4f(a, 0, b, b + 0.2f * a);
                glBegin(GL_POINTS);
                glVertex2f((float(c) + 0.5f - float(map.columns) / 2) / span,
                           (float(r) + 0.5f - float(map.rows) / 2) / span);
                glEnd();
            }
        }
    }
    outlineShape(rectangle(-0.5f, 0.5f, 0.5f, -0.5f), kMinimapFrame, kMinimapFrameWidth, false);
    glEndList();
    return true;
}

void InterfaceRenderer::drawMinimap(Widget &w)
{
    const GameMap *map = currentMap ? currentMap() : nullptr;
    if (map
        && (minimapStale || map != minimapMap || terrainIdentity(*map) != minimapTerrain || map->columns != minimapColumns
            || map->rows != minimapRows))
        buildMinimap(*map);
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_LINE_BIT);
    glPushMatrix();
    glTranslatef(w.x + w.w / 2, -(w.y + w.h / 2), 0);
    // Turned so that the camera looks up the map: it looks along yaw + 180 degrees.
    glRotatef(-90.0f - degrees(camera.yaw), 0, 0, 1);
    glScalef(w.w, w.h, 1);
    if (map && minimapList) {
        glCallList(minimapList);
    } else {
        fillShape(rectangle(-0.5f, 0.5f, 0.5f, -0.5f), kMinimapBack);
        outlineShape(rectangle(-0.5f, 0.5f, 0.5f, -0.5f), kMinimapFrame, kMinimapFrameWidth, false);
    }
    if (drawMinimapUnits)
        drawMinimapUnits(w);
    if (map && map->columns > 0 && map->rows > 0 && map->cellSize > 0) {
        // The view wedge from the camera's centre, white fading out along the view.
        const float span = float(std::max(map->columns, map->rows)) * map->cellSize;
        const float cx = (camera.center.x - float(map->columns) * map->cellSize / 2) / span;
        const float cy = (camera.center.y - float(map->rows) * map->cellSize / 2) / span;
        const double look = double(camera.yaw) + kGamePi;
        glBegin(GL_TRIANGLES);
        glColor4f(1, 1, 1, kWedgeAlpha);
        glVertex2f(cx, cy);
        glColor4f(1, 1, 1, 0);
        glVertex2f(cx + kWedgeLength * float(std::cos(look - kWedgeHalfAngle)),
                   cy + kWedgeLength * float(std::sin(look - kWedgeHalfAngle)));
        glVertex2f(cx + kWedgeLength * float(std::cos(look + kWedgeHalfAngle)),
                   cy + kWedgeLength * float(std::sin(look + kWedgeHalfAngle)));
        glEnd();
    }
    glPopMatrix();
    glPopAttrib();
}
