// The battle's lifecycle: a new game with its loading sequence, pause, resume and the end.
#include "world/GameWorld.h"

#include "audio/SoundEngine.h"
#include "common/LogSink.h"
#include "common/ModPaths.h"
#include "data/AttributeRepository.h"
#include "script/ScriptHost.h"
#include "sim/Commanders.h"
#include "sim/Difficulty.h"
#include "ui/InterfaceManager.h"
#include "world/GameWindow.h"
#include "world/map/GameMap.h"
#include "world/mapedit/MapEditPanel.h"

#include <QThread>

namespace {

constexpr float kStartResources = 500.0f;
constexpr float kCameraAngle = 0.7854f;
constexpr float kCameraDistance = 50.0f;

// Panels may be absent from the interface, so null is accepted and ignored.
void show(Panel *p, bool visible)
{
    if (p)
        p->visible = visible;
}

// Teams count from 0 in the code and from 1 in the message: team 0 is shown as 阵营1.
QString factionName(int faction)
{
    return QStringLiteral("阵营%1").arg(faction + 1);
}

} // namespace

// Each stage of loading reports here. newGame does all its work in one call, so the window is
// redrawn at once for the new text and value to appear between stages. The values passed rise from
// 0 to 10.
void GameWorld::setProgress(const QString &text, float value)
{
    if (refs.loadingmenu.profile)
        refs.loadingmenu.profile->caption = text;
    if (refs.loadingmenu.progress)
        refs.loadingmenu.progress->value = value;
    window.redrawNow();
}

// Starts a battle of the given kind from the menus; in any other state it returns false and
// changes nothing. The order is definitions, empty tables, map, grids, sides, camera, and `state`
// becomes Running only near the end, so pause() and endGame() refuse until then.
bool GameWorld::newGame(int kind, const QString &mapPath)
{
    if (state != Menus)
        return false;
    // Called before anything is loaded or cleared, and only for the two kinds that are played, not
    // for the editor's.
    if (battleStarting && (kind == Skirmish || kind == Story))
        battleStarting(kind, mapPath);
    logMessage(QStringLiteral("<font color=white>开始新游戏</font>"));
    show(refs.loadingmenu.panel, true);
    battleKind = kind;
    setProgress(QStringLiteral("正在载入游戏数据"), 0.0f);
    // Definitions are read once per run. Later battles skip the stages 3, 5 and 7, so the progress
    // goes straight from 0 to 8.
    if (!definitionsLoaded)
        loadDefinitions();

    battle.clearTables();
    // This also resets the effect references kept by bullet slot and the reloads kept by unit
    // slot, which would otherwise be taken for those of the new battle's bullets and units.
    clearEffects();
    battle.definitions = &repository;

    if (kind == EditNewMap)
        map->newFromPicture(mapPath, false);
    else
        map->load(mapPath, kind == Story);
    window.loadMapPictures(*map);
    wireMapScript();
    // The skill script lives for the run, but sees each battle's map: it is given the map while
    // its clock stands at 0.
    if (skillScript)
        skillScript->runtime = 0.0;
    // The extent comes from the loaded map, so this follows the load; it precedes setUpSides,
    // which may already create units. A map of 100 columns with a cell size of 2 gives a width of
    // 200.
    battle.resizeGrids(float(map->columns) * map->cellSize, float(map->rows) * map->cellSize);

    setUpSides(kind);
    // The editor's lists are filled after the definitions, the map and the sides are in place.
    if ((kind == EditNewMap || kind == EditOpenedMap) && mapPanel) {
        mapPanel->fillModelLists();
        mapPanel->refreshInformation();
        mapPanel->fillUnitLists();
    }

    setProgress(QStringLiteral("正在载入场景"), 8.0f);
    window.setSceneLoaded(true);
    // Starting from a fresh camera drops whatever the last battle left in it; the view then opens
    // on the middle of the map.
    camera = BattleCamera{};
    camera.x = float(map->columns) * map->cellSize * 0.5f;
    camera.y = float(map->rows) * map->cellSize * 0.5f;
    camera.yaw = camera.pitch = kCameraAngle;
    camera.distance = kCameraDistance;
    window.placeCamera(camera.x, camera.y, camera.z, camera.yaw, camera.pitch, camera.distance);
    buildSelection = -1;
    cockpit = false;
    show(refs.loadingmenu.panel, false);
    setProgress(QStringLiteral("游戏载入完成"), 10.0f);
    QThread::msleep(1);

    if (refs.pausemenu.panel)
        refs.pausemenu.panel->caption = QStringLiteral("游戏暂停");
    // A finished battle's result disabled resuming; the next battle may be paused again.
    if (refs.pausemenu.resume)
        refs.pausemenu.resume->enabled = true;
    hangarOffer = HangarOffer{};
    battle.slowMotion = false;
    window.resetFrameClock();
    scriptLock = false;
    scriptResult = 0;
    playerControl = true;
    state = Running;
    show(refs.bg.panel, false);
    revealAll = kind == EditNewMap || kind == EditOpenedMap;
    // With a human in a skirmish, the pilot choice opens and no commander is deployed here.
    // Without one, the commanders are deployed right away, using the camera's position set above.
    if (kind == Skirmish && humanPlays)
        showPilotChoice();
    else if (kind == Skirmish)
        deployCommanders(battle, -1, camera.x, camera.y);
    sound.playMusic(QString(), false);
    // The loading panel flies away.
    menuTransition = 7;
    return true;
}

// Runs in the first newGame only. `definitionsLoaded` is set as the last step, after the
// repository, the skill script, the effect textures and the models.
void GameWorld::loadDefinitions()
{
    repository.readUnits();
    repository.readPlugs();
    repository.readPilots();
    repository.readBullets();
    repository.readSkills();
    // The hooks, the random source, the battle and the map are all set before load(), so that code
    // the script runs while loading already finds them.
    skillScript = std::make_unique<ScriptHost>(engineLog, this);
    wireScriptHooks(*skillScript);
    skillScript->random = &battle.random;
    skillScript->battle = &battle;
    // The host gets a plain pointer, once per run. newGame therefore loads each map into the same
    // object; replacing that object would leave the script with the old address.
    skillScript->map = map.get();
    // A script that fails to load is only reported; the game goes on loading.
    if (!skillScript->load(modFilePath(modDirectory, QStringLiteral("skill.lua"))))
        logMessage(QStringLiteral("<font color=red>技能脚本装载失败!</font>"));

    setProgress(QStringLiteral("正在载入图像效果"), 3.0f);
    repository.readGraphicEffects();
    window.loadEffectTextures();

    setProgress(QStringLiteral("正在载入模型"), 5.0f);
    window.loadModels();

    setProgress(QStringLiteral("正在创建游戏"), 7.0f);
    definitionsLoaded = true;
}

// Fills the team and commander tables, which newGame has just cleared. Outside a skirmish every
// team exists, with teams 0 and 1 in alliance 0 and the others in alliance 1, and a single
// commander joins team 0. A skirmish follows the menu's rows instead.
void GameWorld::setUpSides(int kind)
{
    if (kind != Skirmish) {
        for (int i = 0; i < Battle::kTeams; ++i) {
            Team &t = battle.teams[size_t(i)];
            t.exists = true;
            t.number = i;
            t.alliance = i < 2 ? 0 : 1;
            t.allowAll();
        }
        battle.addCommander(0, QStringLiteral("player"));
        battle.teams[0].builderSlot = 0;
        return;
    }

    // The skirmish rows of the single-play menu: a row is in the battle when the map offers
    // it and its box is checked. The human is the first commander of the first row.
    const InterfaceRefs::SinglePlayMenu &menu = refs.singleplaymenu;
    // A copy, because placeBase takes out each point it uses: no later team can draw it, and the
    // map keeps its own list for the next battle.
    std::vector<int> startPoints(map->startPoints.begin(), map->startPoints.end());
    for (int i = 0; i < Battle::kTeams; ++i) {
        const Widget *box = menu.faction[size_t(i)];
        if (!box || !box->visible || !box->checked)
            continue;
        Team &t = battle.teams[size_t(i)];
        t.exists = true;
        t.number = i;
        const int raceLine = menu.race[size_t(i)] ? menu.race[size_t(i)]->currentline : 0;
        t.race = raceLine > 0 ? raceLine : 1 + battle.random.below(3);
        t.alliance = (menu.ally[size_t(i)] ? menu.ally[size_t(i)]->currentline : 0) - 1;
        t.difficulty = menu.ailevel[size_t(i)] ? menu.ailevel[size_t(i)]->currentline : DifficultyNormal;
        t.human = humanPlays && i == 0;
        t.resources = kStartResources;
        t.allowAll();
        const int commanders = (menu.playercount[size_t(i)] ? menu.playercount[size_t(i)]->currentline : 0) + 1;
        for (int c = 0; c < commanders; ++c) {
            const bool human = i == 0 && c == 0;
            const int slot = battle.addCommander(i, human ? QStringLiteral("player") : QStringLiteral("CPU"));
            // The first commander of each team is its builder.
            if (c == 0)
                t.builderSlot = slot;
        }
        // A race that is unknown, or whose first building is negative, starts without a base.
        const RaceDefinition *race = repository.race(t.race);
        if (race && race->buildings[0] >= 0)
            placeBase(i, startPoints);
    }
}

// Puts the first building of the team's race on a random free start point and makes that point the
// team's home. The caller has checked that the race exists and has this building, since it is used
// here without another test.
void GameWorld::placeBase(int team, std::vector<int> &startPoints)
{
    Team &t = battle.teams[size_t(team)];
    // Start points are indices into the map's way points; those outside that list are left out
    // before the draw.
    std::vector<int> usable;
    for (int p : startPoints)
        if (p >= 0 && size_t(p) < map->wayPoints.size())
            usable.push_back(p);
    // With no point left, the team stays in the battle without a base, and its start position is
    // not set here.
    if (usable.empty()) {
        logMessage(QStringLiteral("<font color=red>") + factionName(team)
                   + QStringLiteral("没有剩余的出生点，无法建立基地</font>"));
        return;
    }
    const int chosen = usable[size_t(battle.random.below(int(usable.size())))];
    const WayPoint &w = map->wayPoints[size_t(chosen)];
    const int type = repository.race(t.race)->buildings[0];
    const float yaw = float(battle.random.below(360));
    battle.createUnit(type, team, w.x, w.y, 0.0f, yaw);
    t.startPoint = chosen;
    t.startX = w.x;
    t.startY = w.y;
    // Until the builder picks a strategic target, the flagships sent to it gather at home
    // rather than at the map's corner.
    t.strategicX = w.x;
    t.strategicY = w.y;
    // Removes every entry with this index, so a point listed twice is not handed out again either.
    std::erase(startPoints, chosen);
}

// Opens the hangar and, with it, the pilots of team 0's race, one per button.
void GameWorld::showPilotChoice()
{
    show(refs.basemenu.panel, true);
    // The hangar waits behind the pilot choice; it takes the mouse once a pilot is chosen.
    if (refs.basemenu.panel)
        refs.basemenu.panel->interactive = false;
    show(refs.selectpilotpanel.panel, true);
    const RaceDefinition *race = repository.race(battle.teams[0].race);
    for (int i = 0; i < InterfaceRefs::kPilotButtons; ++i) {
        Widget *button = refs.selectpilotpanel.pilot[size_t(i)];
        if (!button)
            continue;
        // Null when the race is unknown, has fewer pilots than buttons, or names a pilot that the
        // repository lacks. With three pilots, the buttons from index 3 on are emptied, hidden and
        // disabled, which also clears what an earlier battle showed.
        const PilotDefinition *pilot =
            race && i < race->pilotCount ? repository.pilot(race->pilots[size_t(i)]) : nullptr;
        button->caption = pilot ? pilot->name : QString();
        button->visible = pilot != nullptr;
        button->enabled = pilot != nullptr;
    }
}

// Returns true only when it really stopped a running battle; handleBattleKeys relies on that
// before it changes the status label.
bool GameWorld::pause()
{
    if (state != Running)
        return false;
    logMessage(QStringLiteral("<font color=white>暂停游戏</font>"));
    state = Paused;
    show(refs.hud.panel, false);
    show(refs.hud2.panel, false);
    show(refs.combopanel.panel, false);
    return true;
}

// The reverse of pause(), showing the same three panels again. While `scriptLock` is set it
// refuses and the battle stays paused.
bool GameWorld::resume()
{
    if (state != Paused || scriptLock)
        return false;
    logMessage(QStringLiteral("<font color=white>继续游戏</font>"));
    state = Running;
    show(refs.hud.panel, true);
    show(refs.hud2.panel, true);
    show(refs.combopanel.panel, true);
    return true;
}

// Ends a running or paused battle and returns to the menus; in any other state it returns false
// and touches nothing. The definitions stay loaded for the next battle.
bool GameWorld::endGame()
{
    if (state != Running && state != Paused)
        return false;
    logMessage(QStringLiteral("<font color=white>结束游戏，释放资源</font>"));
    battle.clearTables();
    clearEffects();
    removeScriptInterface();
    // From here on newGame accepts a new battle, so the old one's tables, effects and script
    // interface are cleared first.
    state = Menus;
    window.setSceneLoaded(false);
    show(refs.hud.panel, false);
    show(refs.hud2.panel, false);
    show(refs.combopanel.panel, false);
    // What only a battle shows goes with it.
    for (Panel *p : {refs.basemenu.panel, refs.selectpilotpanel.panel, refs.playerpanel.panel, refs.vehiclepanel.panel,
                     refs.commandmenu.panel, refs.targetpanel.panel, refs.inner.panel, refs.gapmask.panel})
        show(p, false);
    show(refs.bg.panel, true);
    sound.playMusic(QStringLiteral("menu.wav"), true);
    return true;
}
