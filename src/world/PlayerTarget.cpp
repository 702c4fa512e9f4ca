// The player's target, chosen with a click: the enemy nearest to the cursor on screen.
#include "world/GameWorld.h"

#include "data/AttributeRepository.h"
#include "input/MouseManager.h"
#include "math/ScreenRay.h"
#include "sim/Alliance.h"
#include "ui/InterfaceManager.h"
#include "world/GameWindow.h"

#include <limits>

namespace {

constexpr int kLeftButton = 0;
constexpr int kRightButton = 2;

bool shown(const Panel *p)
{
    return p && p->visible;
}

} // namespace

// Compares squared distances on screen, which order units as the true distances would, without a
// root. On a tie the unit visited first wins. There is no upper limit, so a unit far from the
// cursor can still be chosen; −1 means that none was accepted or the scene has no matrices.
int GameWorld::unitNearestCursor(const std::function<bool(int, const Unit &)> &accept) const
{
    CameraMatrices m;
    if (!window.sceneMatrices(m))
        return -1;
    // The mouse counts y from the top, the projection from the bottom: in a viewport 600 high, a
    // mouse y of 100 becomes 500.
    const double cursorX = mouse.x, cursorY = double(m.viewport[3]) - mouse.y;
    double best = std::numeric_limits<double>::max();
    int chosen = -1;
    battle.forEachUnit([&](int index, const Unit &u) {
        double wx, wy, wz;
        // Only what lies in front of the camera counts.
        if (!accept(index, u) || !projectPoint(m, CVec3(u.x, u.y, u.z), &wx, &wy, &wz) || wz <= 0.0 || wz >= 1.0)
            return;
        const double d = (wx - cursorX) * (wx - cursorX) + (wy - cursorY) * (wy - cursorY);
        if (d < best) {
            best = d;
            chosen = index;
        }
    });
    return chosen;
}

bool GameWorld::panelOpen() const
{
    // A visible base menu counts only while it is interactive.
    return shown(refs.commandmenu.panel) || shown(refs.pausemenu.panel)
           || (shown(refs.basemenu.panel) && refs.basemenu.panel->interactive);
}

void GameWorld::pickTarget()
{
    Unit *player = battle.unit(battle.playerUnit);
    if (!player || panelOpen())
        return;
    // One button alone: both together belong to neither click.
    const bool left = mouse.justPressed(kLeftButton) && !mouse.isDown(kRightButton);
    const bool right = mouse.justPressed(kRightButton) && !mouse.isDown(kLeftButton);
    if (!left && !right)
        return;
    const int ownTeam = player->team;
    const int chosen = unitNearestCursor([&](int, const Unit &u) {
        const UnitDefinition *def = repository.unit(u.type);
        if (!def || def->fake || u.dockedIn >= 0 || friendlyTeams(battle, ownTeam, u.team))
            return false;
        // 3 is also the level from which queueUnits draws the model when it goes by sight.
        return revealAll || u.alwaysshow || u.sight[size_t(ownTeam)] >= 3;
    });
    // A click that finds none keeps the former target.
    if (chosen >= 0)
        player->target = chosen;
}
