// The tick's player step: building with F1 … F12, the cursor, steering and aiming.
#include "world/GameWorld.h"

#include "data/AttributeRepository.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "sim/Commanders.h"
#include "sim/PlayerControl.h"
#include "sim/UnitMotion.h"
#include "ui/InterfaceManager.h"
#include "world/GameWindow.h"

#include <Qt>

#include <cmath>

namespace {

constexpr double kPi = 3.1416;
constexpr int kBuildKeys[12] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4,  Qt::Key_F5,  Qt::Key_F6,
                                Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12};
// Marker colour codes.
constexpr int kFriendly = 1;
constexpr int kHostile = 2;
constexpr int kRingKind = 3;

} // namespace

// Places the site straight ahead of the player with a gap of one unit between the two circles. The
// heading is in degrees: 0 points along +y and 90 along −x. With radii 5 and 3 the distance is 9,
// so a heading of 0 gives (x, y + 9). On false, x and y stay as they were.
bool GameWorld::buildPoint(int type, float *x, float *y) const
{
    const Unit *player = battle.unit(battle.playerUnit);
    const UnitDefinition *def = player ? repository.unit(player->type) : nullptr;
    const UnitDefinition *building = repository.unit(type);
    if (!def || !building)
        return false;
    const float distance = building->radius + def->radius + 1.0f;
    const double a = player->a * kPi / 180.0;
    *x = player->x - float(std::sin(a)) * distance;
    *y = player->y + float(std::cos(a)) * distance;
    return true;
}

void GameWorld::playerStep(int elapsed, float dt)
{
    Unit *player = battle.unit(battle.playerUnit);
    if (!player || player->dockedIn >= 0)
        return;
    Team &team = battle.teams[size_t(player->team)];
    const RaceDefinition *race = repository.race(team.race);
    if (playerControl && race) {
        // k also indexes kBuildKeys, so BuildingCapacity must not exceed its 12 keys.
        for (int k = 0; k < RaceDefinition::BuildingCapacity; ++k) {
            const int type = race->buildings[size_t(k)];
            const UnitDefinition *building = repository.unit(type);
            if (!building || !keyboard.justPressed(kBuildKeys[k]))
                continue;
            // Building takes two presses of one key: the first selects when the cooldown has run
            // out and the team can pay, the second builds at the point in front and drops the
            // selection. Another building's key moves the selection over if it passes the same
            // test.
            if (buildSelection == type) {
                float x = 0, y = 0;
                if (buildPoint(type, &x, &y))
                    buildUnit(battle, type, player->team, x, y, player->z, player->a);
                buildSelection = -1;
            } else if (team.buildCooldown <= 0.0f && building->resource <= team.resources) {
                buildSelection = type;
            }
        }
    }
    // The placement ring in front, red where something stands in the way.
    if (buildSelection >= 0 && lastSlice) {
        float x = 0, y = 0;
        const UnitDefinition *building = repository.unit(buildSelection);
        if (building && buildPoint(buildSelection, &x, &y)) {
            bool blocked = false;
            battle.contactGrid.forEachInRange(x, y, battle.contactGrid.cellSize, [&](int other) {
                const Unit &o = battle.units[size_t(other)];
                const UnitDefinition *od = repository.unit(o.type);
                // Touching circles do not block, since the test is strict. The player's own circle
                // stays one unit clear by the distance from buildPoint, so it does not turn the
                // ring red.
                if (o.active && od && std::hypot(o.x - x, o.y - y) < od->radius + building->radius)
                    blocked = true;
            });
            window.queueMarker(x, y, player->z, building->radius, blocked ? kHostile : kFriendly, kRingKind, false, -1);
        }
    }
    // The cursor: plain without control, the aim without a target or with Control held.
    if (ui.cursorIndex >= 0) {
        const bool freeAim = keyboard.isDown(Qt::Key_Control);
        ui.cursorIndex = !playerControl ? 0 : (player->target < 0 || freeAim) ? 2 : 1;
    }
    if (playerControl) {
        // Steering comes first: it may move the cursor, and playerAim casts its ray through the
        // mouse position.
        steerPlayer(elapsed);
        playerAim(dt);
    }
}

void GameWorld::moveUnit(int index, int elapsed)
{
    unitMotionStep(battle, index, float(elapsed), motionHooks);
}

void GameWorld::steerPlayer(int)
{
    PlayerView view;
    view.simpleScheme = !advancedControls;
    const bool menuOpen = (refs.commandmenu.panel && refs.commandmenu.panel->visible)
                          || (refs.basemenu.panel && refs.basemenu.panel->visible);
    // While either menu is visible, the mouse is left to it and does not steer.
    view.mouseSteers = !menuOpen;
    window.windowSize(&view.windowWidth, &view.windowHeight);
    view.cameraYaw = camera.yaw;
    view.cameraPitch = camera.pitch;
    const PlayerControlResult r = playerControlStep(battle, battle.playerUnit, keyboard, mouse, view);
    if (r.moveCursor) {
        window.moveCursor(r.cursorX, r.cursorY);
        // The stored position follows the window's cursor at once, so that the aim in this same
        // tick starts from the new place.
        mouse.setPosition(r.cursorX, r.cursorY);
    }
    if (r.cameraTurns) {
        // Only the turning rates are set here; when the result asks for no turn, the former rates
        // stay.
        camera.yawRate = r.cameraYawRate;
        camera.pitchRate = r.cameraPitchRate;
    }
}
