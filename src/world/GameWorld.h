#pragma once

#include "sim/Battle.h"
#include "sim/CombatHooks.h"
#include "sim/CommanderCareer.h"
#include "sim/CommanderHooks.h"
#include "sim/MotionHooks.h"
#include "sim/PassBodies.h"
#include "sim/Sight.h"
#include "world/EffectOwners.h"
#include "world/InterfaceRefs.h"
#include "world/MenuTransitions.h"
#include "world/Settings.h"
#include "world/map/ModelFacts.h"
#include "world/mapedit/MapEditor.h"

#include <QString>

#include <vector>

#include <cstdint>
#include <functional>
#include <memory>

class AttributeRepository;
class EffectTable;
class GameMap;
class GameWindow;
class InterfaceManager;
class KeyboardManager;
class LogSink;
class MapEditPanel;
class ModPaths;
class MouseManager;
class Panel;
class ScriptHost;
class SoundEngine;
class Widget;

// The game world: the game state, the interface references it acts on, the map and the
// battle. The world is headless: it reaches the window, the sound and the input through
// the narrow interfaces it is given.
// The S-shot label's text for a count of S-shots in a row.
QString sshotText(int count);

class GameWorld {
public:
    enum State {
        Uninitialised = 0,
        Menus = 1,
        Running = 2,
        Paused = 3
    };
    // What a battle is: given by the menus and the map editor.
    enum BattleKind {
        Skirmish = 0,
        Story = 1,
        EditNewMap = 3,
        EditOpenedMap = 4
    };

    // `seed` starts the battle's generator (the game passes the time of day).
    GameWorld(LogSink &engineLog, const QString &modDirectory, GameWindow &window, InterfaceManager &ui,
              SoundEngine &sound, AttributeRepository &repository, KeyboardManager &keyboard, MouseManager &mouse,
              std::uint32_t seed);
    // Saves the program configuration.
    ~GameWorld();

    bool initialiseGameState();
    // Builds every panel and widget of the interface (run once, from the first OpenGL set-up).
    void buildInterface();
    bool loadConfiguration();
    bool saveConfiguration();
    void tick(int elapsed, bool lastStep);

    // The battle's lifecycle (GameLifecycle.cpp). Each returns false and changes nothing
    // when the state does not allow it.
    bool newGame(int kind, const QString &mapPath);
    bool pause();
    bool resume();
    bool endGame();
    // A map-editing battle: EditNewMap from a PNG picture, EditOpenedMap from a terrain file;
    // the camera looks down on the map's middle and way-point 0 (when there is one) is chosen.
    bool editMap(int kind, const QString &path);
    // Way-point n becomes the editor's current one and the camera looks at it (n ≥ 0).
    void chooseWayPoint(int n);

    // The menus (MenuActions.cpp, MapChoice.cpp): the interface handler, run as the last step
    // of every tick in every state.
    void handleInterface(int elapsed);
    // Fills the single-play menu's map list from the map directory.
    bool fillMapList();
    // The map of the map list's current line: its name, and its path without extension (the
    // player's copy first, then the mod's); empty when the list is.
    QString chosenMapName() const;
    QString chosenMapBase() const;
    // Shows the chosen map's picture, name and description and offers its team rows.
    void showChosenMap();

    // The units of the battle into the window's render queue (UnitDrawing.cpp): with
    // `bySight`, other teams' units as the player's team sees them.
    void queueUnits(bool bySight = false);
    // The pilot chosen in the hangar at battle start: every commander's flagship comes out.
    void choosePilot(int pilotButton);

    void logMessage(const QString &text);
    // The interface sound of every click.
    void clickSound();

    // The battle's camera: mode 0 free, 1 orbit around the player's unit, 2 behind it, 3 the
    // player and the target together; angles in radians.
    struct BattleCamera {
        int mode = 0;
        float yaw = 0.7854f, pitch = 0.7854f, distance = 50.0f;
        float yawRate = 0.0f, pitchRate = 0.0f;
        float x = 0.0f, y = 0.0f, z = 0.0f; // the point it looks at
    };

    int state = Uninitialised;
    int battleKind = Skirmish;
    // A person plays commander slot 0. Without one (the headless runner) the slot is flown by
    // the computer from the start, with a pilot drawn like the others'.
    bool humanPlays = true;
    // The player's settings are written back when the world goes (not by the headless runner,
    // which leaves the mod as it found it).
    bool savesConfiguration = true;
    BattleCamera camera;
    // The player's side of the tick.
    bool advancedControls = false;
    int aimAssist = 0;
    bool displaySwitch = false;
    bool markerOverlay = false;
    bool playerControl = true;
    bool cockpit = false;
    bool lockWarning = false;
    int buildSelection = -1; // unit type chosen with F1 … F12, −1 for none
    bool lastSlice = false;  // the tick's slice is the frame's last
    bool definitionsLoaded = false;
    // Units of other teams shown whatever the sight (map editing; scripts).
    bool revealAll = false;
    bool scriptLock = false;
    // The map script declared the battle won (4) or lost (5) with its `control`; 0 until then.
    int scriptResult = 0;
    // The map script's pictures are decoded (not by the headless runner, which draws nothing).
    bool scriptPictures = true;
    bool editorActive = false;
    int editorModel = 0;
    // The map editor (MapEditing.cpp): its state, and its side window when the game has one.
    MapEditor mapEditor;
    MapEditPanel *mapPanel = nullptr;
    // The running menu animation, 0 for none (world/MenuTransitions.h).
    int menuTransition = 0;
    Panel *configReturnPanel = nullptr;
    int sortieCountdown = 0;
    bool sortiePending = false;
    // The order menu's unit, and what its opening put aside (OrderMenu.cpp).
    int commandedUnit = -1;
    int savedCameraMode = 0;
    int savedTarget = -1;
    int savedState = Running;
    // The widget under the mouse after this step's interface update, kept by the engine.
    Widget *hoveredWidget = nullptr;
    // A skirmish or story is about to start (a replay recorder takes the start from here).
    std::function<void(int kind, const QString &mapPath)> battleStarting;
    MenuAnimation::State menuAnimationState() const { return menuAnimation.state(); }
    void restoreMenuAnimation(const MenuAnimation::State &s) { menuAnimation.restore(s); }
    // Whether the console window is shown; Escape is left to it then.
    std::function<bool()> consoleVisible;
    // Whether the chosen map asks for its script (its description's `usescript`).
    bool chosenMapScripted = false;
    // The start points the chosen map offers team rows for (at most four).
    int chosenMapTeamRows = 0;
    // What motion and contact need of the models.
    MotionHooks motionHooks;
    // What weapons and bullets show and play (CombatWiring.cpp).
    CombatHooks combatHooks;
    // What the commanders' promotions, capsules and returns reach (CommanderWiring.cpp).
    CommanderHooks commanderHooks;
    // The effect references of bullets and the turrets' last reloads (EffectWiring.cpp).
    EffectOwners effectOwners;
    // What the hangar offers since the human's capsule last came home (its unit −1 before).
    HangarOffer hangarOffer;
    // The listed models' durability and size, for the map's asteroids and their collisions.
    ModelFacts modelFacts;
    // The skill script, created at the first new game of the run.
    std::unique_ptr<ScriptHost> skillScript;
    // The simulation's own state; it comes before the map, which draws from its generator.
    Battle battle;
    // The battle's map; it lives from one map load to the next.
    std::unique_ptr<GameMap> map;

    QString modDirectory;
    GameWindow &window;
    InterfaceManager &ui;
    SoundEngine &sound;
    AttributeRepository &repository;
    KeyboardManager &keyboard;
    MouseManager &mouse;

    // The panels and widgets the game acts on, kept when the interface is built.
    InterfaceRefs refs;
    // The configuration menu, whose widgets hold the player's settings.
    Panel *&configmenu = refs.configmenu.panel;
    // The configuration menu's values, resolved when the interface is built.
    Settings settings;

private:
    void setProgress(const QString &text, float value);
    void reportConfigurationPlace(const ModPaths &paths);
    bool configurationPlaceReported = false;
    void wireCombat();
    void wireCommanders();
    // The graphic effects (EffectWiring.cpp): spawned by the battle, attached to what is seen
    // at the end of every tick, released with their bullets, cleared with the battle.
    void wireEffects();
    void unwireEffects();
    EffectTable *effects();
    void spawnEffect(int effect, const CVec3 &position, const CVec3 &direction);
    void attachEffects();
    void releaseBulletEffects();
    void clearEffects();
    // The human's capsule came home in `unit`: the hangar opens with its offer.
    void openHangar(int unit);
    // What a script's commands reach in the world: bullets (and effects, once they exist).
    void wireScriptHooks(ScriptHost &host);
    // The map's script host, when the map has one, given what its commands reach (MapScript.cpp).
    void wireMapScript();
    // Operation 14 of the map script.
    void scriptControl(int control);
    void loadDefinitions();
    void setUpSides(int kind);
    void placeBase(int team, std::vector<int> &startPoints);
    void showPilotChoice();
    void removeScriptInterface();
    void stepMenuTransition();
    void handleCopyright();
    void handleMainMenu();
    void handleSinglePlayMenu();
    void handleConfigMenu();
    void handlePauseMenu();
    void handleFirstRunMenu();
    // The map editor's mouse step and panel refresh, the editor bar and the panel's opening.
    void mapEditorStep();
    void handleMapEditMenu();
    void openMapEditPanel();
    void handleBattleKeys();
    // The player's turrets: aim under the mouse (with the aim assistance) and fire with its
    // buttons; the pick ray under the cursor and the camera's forward direction.
    void playerAim(float dt);
    bool playerAimRay(CVec3 *nearEnd, CVec3 *farEnd, CVec3 *forward) const;
    // A click alone picks the player's target among the enemies in view.
    void pickTarget();
    // Of the units `accept` lets through, the one drawn nearest to the cursor (only points in
    // front of the camera count); −1 for none, or without a picture.
    int unitNearestCursor(const std::function<bool(int, const Unit &)> &accept) const;
    // The order menu (OrderMenu.cpp): Space and the order keys, and its buttons.
    void orderMenuKeys();
    void openOrderMenu();
    void closeOrderMenu();
    void handleOrderMenu();
    // The base screens (BaseMenu.cpp). The player's unit has docked in a base, or its capsule
    // came home in a new unit: the hangar turns in (in place of `from`) with the unit's texts.
    void enterBase(Panel *from = nullptr);
    void handleBaseMenu(int elapsed);
    void baseAction(int elapsed);
    void refreshBaseTexts(bool afterVehicleChange = false);
    void fillBulletList();
    void sortie();
    // Panels that turn in and out, or simply appear and go while another turn runs.
    void flipIn(Panel *panel);
    void flipAway(Panel *panel);
    // The order menu, the pause menu or the hangar takes the mouse.
    bool panelOpen() const;
    // The steps of the battle tick (GameTick.cpp), in their order.
    void freeCamera(int elapsed);
    void slowMotionStep(int elapsed);
    void rebuildGrids();
    void sweepUnits();
    void destroyUnit(int index);
    void contactPass(float dt);
    void cameraModeAndCockpit();
    void bulletPass(float dt);
    // Step 11: the skill script's clock, the skill reloads, the skill areas, the map script.
    void runScripts(int elapsed, float dt);
    void runMapScript(int elapsed, float dt);
    void upkeep(int elapsed, float dt, bool lastStep);
    void moveUnit(int index, int elapsed);
    void playerStep(int elapsed, float dt);
    // Where a building of `type` would stand: in front of the player's unit.
    bool buildPoint(int type, float *x, float *y) const;
    void steerPlayer(int elapsed);
    void hudKeys();
    void thinkUnits(int elapsed);
    // Step 16: the result, the commanders' turns and the computer's decisions.
    void commandersStep(int elapsed);
    // Victory or defeat on the pause panel (BattleResultPanel.cpp).
    void checkBattleResult();
    // The computer commanders' decisions (ComputerCommanders.cpp).
    void runComputerCommanders(int elapsed);
    void updateHud();
    void updateCamera(int elapsed);
    void handlePilotChoice();
    float hearingRange() const;
    void showFactionRows();

    MenuAnimation menuAnimation;
    SightTerrain sightTerrain;
    SightBoard sightBoard;
    PassBodies bulletBodies; // the bullet pass's, kept for their room
    LogSink &engineLog;
    bool configurationSaved = false;
};
