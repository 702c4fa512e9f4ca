#pragma once

#include <array>

class Panel;
class Widget;

// The panels and widgets that the game acts on, kept when the interface tables build them.
// A use site reads `refs.hud.durability` or `refs.singleplaymenu.race[faction]`; nothing
// looks a widget up by its name after start-up (some names repeat within a panel, so a
// name would not even say which widget is meant). Every member is null until the tables
// have been built. Plain caption labels are not kept.
struct InterfaceRefs {
    static constexpr int kFactions = 4;
    static constexpr int kPlugSlots = 12;
    static constexpr int kSkillSlots = 10;
    static constexpr int kPilotButtons = 6;
    static constexpr int kVehicleButtons = 12;
    static constexpr int kOrderButtons = 6;
    static constexpr int kSelectionScopes = 3;

    template <int N>
    using Widgets = std::array<Widget *, N>;

    // The random picture behind the menus.
    struct Background {
        Panel *panel = nullptr;
    } bg;

    struct Copyright {
        Panel *panel = nullptr;
        Widget *enter = nullptr;
    } copyright;

    // The survey offered on the first run; its four answers.
    struct FirstRunMenu {
        Panel *panel = nullptr;
        Widget *one = nullptr;
        Widget *two = nullptr;
        Widget *three = nullptr;
        Widget *four = nullptr;
    } firstrunmenu;

    struct MainMenu {
        Panel *panel = nullptr;
        Widget *singleplay = nullptr;
        Widget *lanplay = nullptr;
        Widget *config = nullptr;
        Widget *exit = nullptr;
    } mainmenu;

    struct SinglePlayMenu {
        Panel *panel = nullptr;
        Widget *exit = nullptr;
        Widget *loadgame = nullptr;
        Widget *vsai = nullptr;
        Widget *storymode = nullptr;
        Widget *maplist = nullptr;
        Widget *mapinfo = nullptr;
        Widget *usemapscript = nullptr;
        // Indexed by faction: the check box that takes the faction into the battle (named
        // "label0" … "label3") and its four drop-downs. A race line's index is the race's
        // number, line 0 being the random choice.
        Widgets<kFactions> faction{};
        Widgets<kFactions> race{};
        Widgets<kFactions> ally{};
        Widgets<kFactions> playercount{};
        Widgets<kFactions> ailevel{};
    } singleplaymenu;

    // The player's settings live in these widgets (world/Settings.h reads them).
    struct ConfigMenu {
        Panel *panel = nullptr;
        Widget *exit = nullptr;
        Widget *fullscreen = nullptr;
        Widget *geffectlevel = nullptr;
        Widget *edgescroll = nullptr;
        Widget *densitymark = nullptr;
        Widget *mapedit = nullptr;
        Widget *mousesensitive = nullptr;
        Widget *mist = nullptr;
        Widget *shader = nullptr;
        Widget *descent = nullptr;
        Widget *innerturret = nullptr;
        Widget *lookdown = nullptr;
        Widget *sightrange = nullptr;
        Widget *bloom = nullptr;
        Widget *antialias = nullptr;
        Widget *modelframe = nullptr;
        Widget *unitframe = nullptr;
    } configmenu;

    struct PauseMenu {
        Panel *panel = nullptr;
        Widget *resume = nullptr;
        Widget *save = nullptr;
        Widget *load = nullptr;
        Widget *config = nullptr;
        Widget *exit = nullptr;
        Widget *exitconfirm = nullptr;
        Widget *exitgame = nullptr;
        Widget *exitgameconfirm = nullptr;
    } pausemenu;

    struct LoadingMenu {
        Panel *panel = nullptr;
        Widget *profile = nullptr;
        Widget *progress = nullptr;
    } loadingmenu;

    // The in-game map editor bar.
    struct MapEditMenu {
        Panel *panel = nullptr;
        Widget *editing = nullptr;
        Widget *newmap = nullptr;
        Widget *insertmodel = nullptr;
        Widget *prevmodel = nullptr;
        Widget *nextmodel = nullptr;
        Widget *modela = nullptr;
        Widget *modelb = nullptr;
        Widget *modelc = nullptr;
        Widget *copyselected = nullptr;
        Widget *deleteselected = nullptr;
        Widget *rebuildcollision = nullptr;
        Widget *position = nullptr;
        Widget *id = nullptr;
        Widget *cursorpos = nullptr;
        Widget *insertwaypoint = nullptr;
        Widget *cutasteroid = nullptr;
    } mapeditmenu;

    // Bottom left: the player's unit.
    struct Hud {
        Panel *panel = nullptr;
        Widget *unitview = nullptr;
        Widget *durability = nullptr;
        Widget *weariness = nullptr;
        Widget *statuslabel = nullptr;
        Widget *lockwarning = nullptr;
    } hud;

    // Bottom right: the minimap and, per plug slot and per skill slot, an icon and a count.
    struct Hud2 {
        Panel *panel = nullptr;
        Widget *mapview = nullptr;
        Widgets<kPlugSlots> bulleticon{};
        Widgets<kPlugSlots> bulletcount{};
        Widgets<kSkillSlots> skillicon{};
        Widgets<kSkillSlots> skillcount{};
    } hud2;

    struct ComboPanel {
        Panel *panel = nullptr;
        Widget *sshotcombo = nullptr;
    } combopanel;

    struct TargetPanel {
        Panel *panel = nullptr;
        Widget *targetname = nullptr;
        Widget *targetdurability = nullptr;
    } targetpanel;

    // Full-screen pictures over the scene: the cockpit and the mist.
    struct Overlay {
        Panel *panel = nullptr;
    } inner, gapmask;

    // The base (hangar) screens.
    struct BaseMenu {
        Panel *panel = nullptr;
        Widget *toplayer = nullptr;
        Widget *tovehicle = nullptr;
        Widget *callsoldier = nullptr;
        Widget *exit = nullptr;
        Widget *statics = nullptr;
    } basemenu;

    struct PlayerPanel {
        Panel *panel = nullptr;
        Widget *pluglist = nullptr;
        Widget *fillall = nullptr;
        Widget *fixall = nullptr;
        Widget *turretview = nullptr;
        Widget *durability = nullptr;
        Widget *bulletcount = nullptr;
        Widget *bulletlist = nullptr;
        Widget *fill = nullptr;
        Widget *fix = nullptr;
        Widget *skilllist = nullptr;
        Widget *moreskill = nullptr;
        // The skill's reduce button, which carries the name "fix" as well; looking "fix" up
        // finds the repair button.
        Widget *reduce = nullptr;
        // The two unnamed labels at the top: the vehicle's name in the large font and its
        // details.
        Widget *title = nullptr;
        Widget *detail = nullptr;
    } playerpanel;

    struct SelectPilotPanel {
        Panel *panel = nullptr;
        Widgets<kPilotButtons> pilot{};
    } selectpilotpanel;

    struct VehiclePanel {
        Panel *panel = nullptr;
        Widgets<kVehicleButtons> vehicle{};
    } vehiclepanel;

    // The order menu: six orders around the cancel button and the scope of the order.
    struct CommandMenu {
        Panel *panel = nullptr;
        Widgets<kOrderButtons> cmdbtn{};
        Widget *exit = nullptr;
        Widgets<kSelectionScopes> selection{};
    } commandmenu;

    struct BuildMenu {
        Panel *panel = nullptr;
        Widget *building = nullptr;
    } buildmenu;
};
