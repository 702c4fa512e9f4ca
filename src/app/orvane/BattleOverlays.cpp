// Battle units for the scene's markers and the HUD minimap.
#include "app/orvane/BattleOverlays.h"

#include "data/AttributeRepository.h"
#include "render/scene/SceneRenderer.h"
#include "sim/Alliance.h"
#include "world/GameWorld.h"
#include "world/map/GameMap.h"

#include <GL/glew.h>

#include <algorithm>

namespace {

constexpr int kMaxRingCorners = 16;
constexpr float kUnitPoint = 3.0f;
constexpr float kBuildingPoint = 5.0f;
constexpr float kPlayerPoint = 6.0f;

} // namespace

// Fails, with out untouched, for an empty slot and also for a unit whose type has no definition.
// The ring gets type + 3 corners up to kMaxRingCorners: type 1 gives 4, type 20 would give 23 and
// is cut to 16.
bool markerUnitOf(const GameWorld &world, int index, MarkerUnit &out)
{
    const Unit *u = world.battle.unit(index);
    const UnitDefinition *def = u ? world.repository.unit(u->type) : nullptr;
    if (!def)
        return false;
    out.position = CVec3(u->x, u->y, u->z);
    out.a = u->a;
    out.b = u->b;
    out.c = u->c;
    out.model = def->model;
    out.motion = std::max(0, u->motion);
    out.frame = int(u->motionFrame);
    out.size = def->radius;
    // A unit's ring has a corner more for every class up the line: triangles for the
    // lightest, squares next, and so on.
    out.corners = int(std::min<unsigned>(def->type + 3, kMaxRingCorners));
    // Rises to 1 as the time left runs down: a buildtime of 20 with 5 left gives 0.75. A buildtime
    // of 0 counts as finished and is kept out of the division.
    out.buildFraction = def->buildtime > 0.0f ? 1.0f - u->buildTimeLeft / def->buildtime : 1.0f;
    return true;
}

bool playerPositionOf(const GameWorld &world, CVec3 &out)
{
    const Unit *p = world.battle.unit(world.battle.playerUnit);
    if (!p)
        return false;
    out = CVec3(p->x, p->y, p->z);
    return true;
}

void drawMinimapUnits(const GameWorld &world, const GameMap &map)
{
    if (map.columns == 0 || map.rows == 0 || map.cellSize <= 0.0f)
        return;
    // Both axes are divided by the longer side, so the map keeps its proportions. With 100
    // columns, 50 rows and cellSize 10, span is 1000: x 750 gives 0.25, and y 500, the edge of the
    // map, also gives 0.25 and not 0.5.
    const float span = float(std::max(map.columns, map.rows)) * map.cellSize;
    const float halfWidth = float(map.columns) * map.cellSize / 2.0f;
    const float halfHeight = float(map.rows) * map.cellSize / 2.0f;
    const Unit *player = world.battle.unit(world.battle.playerUnit);
    // Without a player unit the map is seen from team 0.
    const int ownTeam = player ? player->team : 0;
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_POINT_SMOOTH);
    world.battle.forEachUnit([&](int index, const Unit &u) {
        const UnitDefinition *def = world.repository.unit(u.type);
        if (!def || u.dockedIn >= 0)
            return;
        const bool own = u.team == ownTeam;
        const bool ally = !own && friendlyTeams(world.battle, ownTeam, u.team);
        // Own and allied units pass; others need revealAll, alwaysshow or a nonzero sight entry
        // for ownTeam.
        if (!own && !ally && !world.revealAll && !u.alwaysshow && u.sight[size_t(ownTeam)] == 0)
            return;
        // Tested before own, since the player's unit belongs to its own team and would otherwise
        // turn blue.
        if (index == world.battle.playerUnit) {
            glPointSize(kPlayerPoint);
            glColor4f(1, 1, 1, 1);
        } else {
            glPointSize(def->buildingtype > 0 ? kBuildingPoint : kUnitPoint);
            if (own)
                glColor4f(0.0f, 0.5f, 1.0f, 1.0f);
            else if (ally)
                glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
            else
                glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
        }
        // Units beyond the square are held at its edge.
        const float x = std::clamp((u.x - halfWidth) / span, -0.5f, 0.5f);
        const float y = std::clamp((u.y - halfHeight) / span, -0.5f, 0.5f);
        // glPointSize is not allowed between glBegin and glEnd, so each unit has a pair of its
        // own.
        glBegin(GL_POINTS);
        glVertex2f(x, y);
        glEnd();
    });
    glPopAttrib();
}
