// The map script in the world: what its commands reach (camera, pause and result, the player's
// unit, music, interface) and its turn in the tick.
#include "world/GameWorld.h"

#include "audio/SoundEngine.h"
#include "script/ScriptHost.h"
#include "ui/InterfaceManager.h"
#include "world/GameWindow.h"
#include "world/map/GameMap.h"

namespace {

// These numbers are the interface to the scripts: they reach scriptControl as plain integers, and
// 4 or 5 is also stored as the result. Renumbering them would change what existing scripts do.
enum ScriptControl {
    LockAndPause = 0,
    UnlockAndResume = 1,
    PlayerControlOff = 2,
    PlayerControlOn = 3,
    BattleWon = 4,
    BattleLost = 5,
    RevealAll = 6,
    StopRevealing = 7,
};

} // namespace

// Connects the current map's script host to the world. The host belongs to the map, so a newly
// loaded map must be wired again before runMapScript. The pointers are borrowed and the lambdas
// capture this, so the host must not run after the world is gone.
void GameWorld::wireMapScript()
{
    ScriptHost *host = map ? map->scriptHost.get() : nullptr;
    if (!host)
        return;
    host->world = this;
    host->battle = &battle;
    host->map = map.get();
    host->terrain = map.get();
    host->ui = &ui;
    host->loadsPictures = scriptPictures;
    wireScriptHooks(*host);
    // combatHooks is looked up on each call, not copied here, so a hook set after the wiring still
    // takes effect and an empty one drops the effect quietly.
    host->hooks.spawnEffect = [this](int effect, const CVec3 &position, const CVec3 &direction) {
        if (combatHooks.spawnEffect)
            combatHooks.spawnEffect(effect, position, direction);
    };
    MapScriptHooks &hooks = host->mapHooks;
    hooks.windowSize = [this](int *width, int *height) { window.windowSize(width, height); };
    hooks.camera = [this] {
        return ScriptCamera{camera.mode, camera.x, camera.y, camera.z, camera.yaw, camera.pitch, camera.distance};
    };
    hooks.setCamera = [this](const ScriptCamera &c) {
        camera.mode = c.mode;
        camera.x = c.x;
        camera.y = c.y;
        camera.z = c.z;
        camera.yaw = c.yaw;
        camera.pitch = c.pitch;
        // The distance is held at 1 or more: a script asking for 0.2 gets 1, which keeps the
        // camera from reaching or passing the point it looks at.
        camera.distance = std::max(1.0f, c.distance);
        window.placeCamera(camera.x, camera.y, camera.z, camera.yaw, camera.pitch, camera.distance);
    };
    hooks.control = [this](int control) { scriptControl(control); };
    hooks.makePlayer = [this](int unit) {
        // Nobody sits at the controls of a headless battle: the computer flies the unit.
        if (humanPlays)
            battle.playerUnit = unit;
        else if (Unit *u = battle.unit(unit))
            u->ai = true;
    };
    hooks.playMusic = [this](const QString &file, bool loop) { sound.playMusic(file, loop); };
}

void GameWorld::runMapScript(int elapsed, float dt)
{
    if (map && map->scriptHost)
        map->scriptHost->runMap(elapsed, dt);
}

// Carries out one control number from a script. Numbers outside the list are ignored.
void GameWorld::scriptControl(int control)
{
    switch (control) {
    case LockAndPause:
        scriptLock = true;
        pause();
        break;
    case UnlockAndResume:
        // The lock is lifted before resume(), mirroring the case above, where it is set before
        // pause(). Both calls therefore run with scriptLock already at its new value.
        scriptLock = false;
        resume();
        break;
    case PlayerControlOff: playerControl = false; break;
    case PlayerControlOn: playerControl = true; break;
    case BattleWon:
    case BattleLost:
        // Victory and defeat share one path: the battle stops, the number itself (4 or 5) is kept
        // in scriptResult, and the pause panel serves as the result screen with its caption
        // changed.
        pause();
        scriptResult = control;
        if (refs.pausemenu.panel) {
            refs.pausemenu.panel->caption =
                control == BattleWon ? QStringLiteral("战斗胜利") : QStringLiteral("战斗失败");
            refs.pausemenu.panel->visible = true;
        }
        // A decided battle must not be continued, so the pause menu stays up without a usable
        // resume button.
        if (refs.pausemenu.resume)
            refs.pausemenu.resume->enabled = false;
        break;
    case RevealAll: revealAll = true; break;
    case StopRevealing: revealAll = false; break;
    default: break;
    }
}

void GameWorld::removeScriptInterface()
{
    // The widget under the mouse may be one of them; the next step finds it again.
    hoveredWidget = nullptr;
    ui.removeScriptMade();
}
