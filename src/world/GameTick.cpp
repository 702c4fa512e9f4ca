// The battle tick: every step in its order. The frame is cut into slices of at most 14 ms by
// the engine; `lastStep` marks the slice whose work feeds the frame's drawing.
#include "world/GameWorld.h"

#include "audio/SoundEngine.h"
#include "data/AttributeRepository.h"
#include "input/KeyboardManager.h"
#include "script/ScriptHost.h"
#include "sim/BulletPass.h"
#include "sim/CommanderCareer.h"
#include "sim/Difficulty.h"
#include "sim/Economy.h"
#include "sim/Sight.h"
#include "sim/SkillAreas.h"
#include "sim/SkillUse.h"
#include "sim/UnitContact.h"
#include "sim/UnitThink.h"
#include "ui/InterfaceManager.h"
#include "world/GameWindow.h"
#include "world/map/GameMap.h"

#include <Qt>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSlowMotionWeariness = 0.05f;
constexpr float kExhaustedWeariness = 1.2f;
constexpr float kDamageDecay = 0.99f;
constexpr float kCameraStep = 7.0f; // free-camera moves per 7 ms

} // namespace

void GameWorld::tick(int elapsed, bool lastStep)
{
    if (state != Running && state != Paused) {
        handleInterface(elapsed);
        return;
    }
    // `dt` is the slice's share of battle time, so a growing divisor slows whatever is fed by it:
    // 14 ms gives 2.0 at a divisor of 7 and 1.0 at 14. Steps that take `elapsed` keep real time.
    // slowMotionStep() changes the divisor later in this tick, so the change shows from the next
    // one.
    const float dt = float(elapsed) / float(battle.timeDivisor);
    lastSlice = lastStep;
    // 1. Order and pause input.
    handleBattleKeys();
    // 2. The free camera, and the map editor's mouse tools with it.
    if (camera.mode == 0) {
        freeCamera(elapsed);
        mapEditorStep();
    }
    // 3. Slow motion.
    slowMotionStep(elapsed);
    // 4. Build cooldowns run while paused too.
    for (Team &t : battle.teams)
        if (t.buildCooldown > 0.0f)
            t.buildCooldown = std::max(0.0f, t.buildCooldown - dt);
    // 5. A paused battle keeps everything but its camera and its interface.
    if (state == Paused) {
        // A pause stops the map script too, unless `scriptLock` is set; then it must keep running
        // here, because the steps from 6 on are not reached.
        if (scriptLock)
            runMapScript(elapsed, dt);
        ui.cursorIndex = ui.cursorIndex >= 0 ? 0 : ui.cursorIndex;
        updateCamera(elapsed);
        handleInterface(elapsed);
        return;
    }
    // The order matters: the grids are emptied here, filled by sweepUnits() and read by
    // contactPass(), which also needs the dead units gone.
    rebuildGrids();                // 6.
    sweepUnits();                  // 7.
    contactPass(dt);               // 8.
    cameraModeAndCockpit();        // 9.
    bulletPass(dt);                // 10.
    runScripts(elapsed, dt);       // 11.
    upkeep(elapsed, dt, lastStep); // 12.
    playerStep(elapsed, dt);       // 13.
    hudKeys();                     // 14.
    thinkUnits(elapsed);           // 15.
    if (battleKind == Skirmish)
        commandersStep(elapsed); // 16.
    attachEffects();             // what this tick drew and fired carries its effects
    updateHud();                 // 17.
    updateCamera(elapsed);
    handleInterface(elapsed); // 18.
}

void GameWorld::freeCamera(int elapsed)
{
    // Integer division counts whole 7 ms units: a 14 ms slice turns the camera by 2 / 40 = 0.05
    // radians. The movement below keeps its fraction.
    const float turn = float(elapsed / 7) / 40.0f;
    if (keyboard.isDown(Qt::Key_Q))
        camera.yaw += turn;
    if (keyboard.isDown(Qt::Key_E))
        camera.yaw -= turn;
    const float move = float(elapsed) / kCameraStep;
    // The camera looks from its eye towards the centre: forward is from the eye, in the plane.
    const float fx = -std::cos(camera.yaw), fy = -std::sin(camera.yaw);
    const float sx = std::sin(camera.yaw), sy = -std::cos(camera.yaw);
    if (keyboard.isDown(Qt::Key_W)) {
        camera.x += fx * move;
        camera.y += fy * move;
    }
    if (keyboard.isDown(Qt::Key_S)) {
        camera.x -= fx * move;
        camera.y -= fy * move;
    }
    if (keyboard.isDown(Qt::Key_D)) {
        camera.x += sx * move;
        camera.y += sy * move;
    }
    if (keyboard.isDown(Qt::Key_A)) {
        camera.x -= sx * move;
        camera.y -= sy * move;
    }
}

void GameWorld::slowMotionStep(int elapsed)
{
    Unit *player = battle.unit(battle.playerUnit);
    // Weariness grows by real time: a 14 ms slice adds 0.7, so a limit of 100 is passed after
    // about 2000 ms from zero if nothing else changes it.
    if (battle.slowMotion && state == Running && player) {
        player->weariness += kSlowMotionWeariness * float(elapsed);
        const UnitDefinition *def = repository.unit(player->type);
        const PilotDefinition *pilot = repository.pilot(player->pilot);
        // A missing unit or pilot definition adds nothing. With both missing the limit is 0, and
        // slow motion ends on its first slice of non-zero length.
        const float limit = (def ? def->strength : 0.0f) + (pilot ? pilot->strengthadder : 0.0f);
        if (player->weariness > limit) {
            // Overrunning costs extra: with a limit of 100 the weariness jumps to 120, not back to
            // 100.
            player->weariness = kExhaustedWeariness * limit;
            battle.slowMotion = false;
        }
    }
    // Runs before the tick's pause return, so pausing cancels slow motion and the divisor still
    // glides back while paused.
    if (!player || state == Paused)
        battle.slowMotion = false;
    // The divisor moves by one per slice between its two bounds, which makes slow motion fade in
    // and out instead of jumping.
    if (battle.slowMotion)
        battle.timeDivisor = std::min(battle.timeDivisor + 1, Battle::kSlowestStepMilliseconds);
    else
        battle.timeDivisor = std::max(battle.timeDivisor - 1, Battle::kNormalStepMilliseconds);
}

void GameWorld::rebuildGrids()
{
    battle.contactGrid.clear();
    battle.searchGrid.clear();
    for (Team &t : battle.teams)
        for (auto &list : t.buildings)
            list.clear();
    releaseBulletEffects();
    rebuildBulletGrid(battle);
}

void GameWorld::sweepUnits()
{
    for (int i = battle.firstUnit; i >= 0;) {
        Unit &u = battle.units[size_t(i)];
        // Read before destroyUnit() removes the unit from the battle, since the walk continues
        // from this index.
        const int next = u.next;
        // Strictly below zero: a unit at exactly 0 survives the sweep.
        if (u.durability < 0.0f) {
            destroyUnit(i);
            i = next;
            continue;
        }
        // Docked units stay out of both grids, so neither contacts nor searches through them find
        // one.
        if (u.dockedIn < 0) {
            battle.contactGrid.insert(i, u.x, u.y);
            battle.searchGrid.insert(i, u.x, u.y);
        }
        u.sight.fill(0);
        const UnitDefinition *def = repository.unit(u.type);
        // Building types 1 to 4 fill lists 0 to 3, and the team check keeps a unit without a valid
        // team from indexing outside `teams`. The lists hold unit indices and are rebuilt every
        // running tick.
        if (def && def->buildingtype >= 1 && def->buildingtype <= 4 && u.team >= 0 && u.team < Battle::kTeams)
            battle.teams[size_t(u.team)].buildings[def->buildingtype - 1].push_back(i);
        i = next;
    }
}

// Everything that reads the unit, and the clearing of targets aimed at it, comes before
// removeUnit(); `u` refers to the slot itself and must not be used after that call.
void GameWorld::destroyUnit(int index)
{
    const Unit &u = battle.units[size_t(index)];
    // A replaced unit only makes room for its successor: it is not lost and does not explode.
    if (!u.retired && u.team >= 0 && u.team < Battle::kTeams)
        ++battle.teams[size_t(u.team)].lost;
    const UnitDefinition *def = u.retired ? nullptr : repository.unit(u.type);
    if (def)
        spawnEffect(def->explodegeffect, CVec3(u.x, u.y, u.z), CVec3(u.sx, u.sy, u.sz));
    // The explosion is heard within range.
    if (def && def->explodeaeffect >= 0) {
        // Measured from the point the camera looks at, not from its eye.
        const float dx = u.x - camera.x, dy = u.y - camera.y, dz = u.z - camera.z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) < hearingRange())
            sound.playEffect(def->explodeaeffect, false, u.x, u.y, u.z, u.sx, u.sy, u.sz, 0.0f);
    }
    for (Unit &other : battle.units)
        if (other.active && other.target == index)
            other.target = -1;
    battle.removeUnit(index);
}

float GameWorld::hearingRange() const
{
    // The renderer's far view distance.
    const float k = (settings.sightRange() + 30.0f) / 30.0f;
    // With a sight range of 30, k is 2: a camera distance of 50 hears up to 450, and the cap of
    // 800 takes over beyond a distance of 400.
    return std::min(camera.distance + 200.0f * k, 400.0f * k);
}

void GameWorld::contactPass(float)
{
    const bool allInSight = refs.pausemenu.exitgameconfirm && refs.pausemenu.exitgameconfirm->visible;
    // The terrain is read first because the board is built from it.
    sightTerrain.read(battle, map.get());
    sightBoard.read(battle, sightTerrain);
    // The sweep fills the contact grid as it fills the search grid: the board then serves the
    // contact steps too.
    const SightBoard *contactBoard = battle.contactGrid.holdsTheSameAs(battle.searchGrid) ? &sightBoard : nullptr;
    battle.forEachUnit([&](int i, const Unit &) {
        Unit &u = battle.units[size_t(i)];
        const Unit *target = battle.unit(u.target);
        // A target that is gone or has docked is dropped here, before the unit's contact step and
        // the later passes use it.
        if (!target || target->dockedIn >= 0)
            u.target = -1;
        // When the host is gone its guest is free at once and takes the contact step below, though
        // sweepUnits() puts it in the grids only from the next tick.
        if (u.dockedIn >= 0 && !battle.unit(u.dockedIn))
            u.dockedIn = -1;
        if (u.dockedIn < 0) {
            unitContactStep(battle, i, *map, motionHooks, contactBoard);
            // The contact step may have shifted the unit, so the board is told before sight is
            // graded from it.
            sightBoard.moved(battle, i);
        }
        gradeSight(battle, i, sightTerrain, sightBoard, allInSight);
    });
}

void GameWorld::cameraModeAndCockpit()
{
    const Unit *player = battle.unit(battle.playerUnit);
    const int mode = player ? (advancedControls ? 2 : 1) : 0;
    // The distance is reset only on a change into mode 1 or 2, and a camera at 10 or closer keeps
    // its place.
    if (mode != camera.mode && mode != 0 && camera.distance > 10.0f)
        camera.distance = mode == 1 ? 80.0f : 50.0f;
    camera.mode = mode;
    bool inside = false;
    if (player && camera.mode != 0) {
        const UnitDefinition *def = repository.unit(player->type);
        const float r = def ? window.modelRadius(def->model) : 0.0f;
        // An unknown model has radius 0, so the camera never counts as inside it.
        inside = camera.distance < r;
    }
    // Compared with last tick's `cockpit`, so the player's effect references are cleared once on
    // entering; the assignment must stay below.
    if (inside && !cockpit)
        battle.units[size_t(battle.playerUnit)].effects.fill(-1);
    cockpit = inside;
    if (refs.inner.panel)
        refs.inner.panel->visible = cockpit;
}

void GameWorld::bulletPass(float dt)
{
    // The leading `::` is needed: without it the name would find this method instead of the
    // simulation's function.
    lockWarning = ::bulletPass(battle, map.get(), motionHooks, combatHooks, dt, bulletBodies);
}

void GameWorld::runScripts(int elapsed, float dt)
{
    ScriptHost *skills = skillScript.get();
    if (skills)
        skills->updateRuntime(dt);
    // Reloads and areas advance even without a script host; then the callback just does nothing.
    coolSkills(battle, dt);
    stepSkillAreas(battle, dt, [skills](SkillArea &area, const std::vector<int> &units) {
        if (skills)
            skills->runSkill(area, units);
    });
    runMapScript(elapsed, dt);
}

void GameWorld::upkeep(int elapsed, float dt, bool lastStep)
{
    battle.forEachUnit([&](int i, const Unit &) {
        Unit &u = battle.units[size_t(i)];
        const UnitDefinition *def = repository.unit(u.type);
        if (!def)
            return;
        // Applied per slice whatever its length: 100 becomes 99, then 98.01.
        u.damage *= kDamageDecay;
        if (u.sshotTimer > -200.0f) {
            // The count is cleared once, as the timer crosses zero: 1.0 less a `dt` of 2.0 gives
            // -1.0 and clears it, while later slices only run down to -200 and rest there.
            const bool running = u.sshotTimer >= 0.0f;
            u.sshotTimer = std::max(-200.0f, u.sshotTimer - dt);
            if (running && u.sshotTimer < 0.0f)
                u.sshotCount = 0;
        }
        if (!u.finished()) {
            constructionStep(u, *def, dt);
        } else if (def->buildingtype == 1 && u.team >= 0 && u.team < Battle::kTeams) {
            const auto cell = map->cellUnder(u.x, u.y);
            // The doubled rate and the difficulty line's bonus or malus are the computer's: the
            // team the human plays in earns by the plain rate (in a battle nobody plays, team 0
            // is a computer side like the others).
            const bool computerRate = battleKind == Skirmish && !battle.teams[size_t(u.team)].human;
            float rate = incomeRate(cell ? &*cell : nullptr, computerRate);
            const float scale = teamIncomeScale(battle, u.team);
            if (scale != 1.0f)
                rate *= scale;
            // Uses `elapsed`, so slow motion does not slow income: a rate of 5 earns 0.7 in 14 ms.
            battle.teams[size_t(u.team)].resources += float(elapsed) * rate / 100.0f;
        }
        if (u.dockedIn < 0)
            moveUnit(i, elapsed);
    });
    // Queued on the frame's last slice only, or a frame of several slices would queue its units
    // several times.
    if (lastStep)
        queueUnits(true);
}

void GameWorld::hudKeys()
{
    Widget *label = refs.hud.statuslabel;
    if (keyboard.justPressed(Qt::Key_G)) {
        // The camera step has already run, so the new scheme reaches the camera mode on the next
        // tick.
        advancedControls = !advancedControls;
        if (label)
            label->caption = advancedControls ? QStringLiteral("/8/高级操作方式") : QStringLiteral("/6/简易操作方式");
    }
    if (keyboard.justPressed(Qt::Key_T)) {
        // Cycles 0, 1, 2, 0; the value also indexes `kTexts`, so the modulus and the table must
        // change together.
        aimAssist = (aimAssist + 1) % 3;
        static const char *const kTexts[] = {"AI辅助瞄准/4/关闭", "AI辅助瞄准/6/50%", "AI辅助瞄准/8/100%"};
        if (label)
            label->caption = QString::fromUtf8(kTexts[aimAssist]);
    }
    if (keyboard.justPressed(Qt::Key_Delete))
        displaySwitch = !displaySwitch;
}

void GameWorld::thinkUnits(int elapsed)
{
    // Units made during the pass (skills, scripts) think from the next tick on.
    for (int i = battle.firstUnit; i >= 0;) {
        // Taken before the unit thinks, so the walk does not depend on what thinking does to its
        // link.
        const int next = battle.units[size_t(i)].next;
        unitThink(battle, map.get(), i, float(elapsed), combatHooks);
        i = next;
    }
}

void GameWorld::commandersStep(int elapsed)
{
    checkBattleResult();
    commanderTurns(battle, elapsed, commanderHooks);
    runComputerCommanders(elapsed);
}
