// The interface handler: the menu animations and what the menus' widgets do.
#include "world/GameWorld.h"

#include "audio/SoundEngine.h"
#include "common/LogSink.h"
#include "data/AttributeRepository.h"
#include "sim/Commanders.h"
#include "ui/InterfaceManager.h"
#include "world/GameWindow.h"
#include "world/map/GameMap.h"

#include <cmath>

namespace {

// Sliders of the configuration menu snap to the nearest multiple of 10.
float snapToTen(float value)
{
    // Adding 5 before the integer division rounds to the nearest ten: 44 becomes 49 / 10 = 4 and
    // so 40, while 45 becomes 50. The fraction is dropped first, so 44.9 also gives 40.
    return float((int(std::trunc(value)) + 5) / 10 * 10);
}

bool clicked(const Widget *w)
{
    return w && w->clicked;
}

bool changed(const Widget *w)
{
    return w && w->changed;
}

// A panel's widgets are looked at while it is shown or takes the mouse.
bool active(const Panel *p)
{
    return p && (p->visible || p->interactive);
}

void toggle(Widget *w)
{
    if (w)
        w->visible = !w->visible;
}

} // namespace

void GameWorld::clickSound()
{
    sound.playEffect(0, false, 0.0f, 5.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

// Runs once per interface step. The transition moves first, so one that a handler requests below
// begins on the next call, and a battle started at its end is already there for the handlers of
// this step.
void GameWorld::handleInterface(int elapsed)
{
    stepMenuTransition();
    handleCopyright();
    handleMainMenu();
    handleSinglePlayMenu();
    handleConfigMenu();
    handlePauseMenu();
    handleFirstRunMenu();
    handleMapEditMenu();
    handlePilotChoice();
    handleOrderMenu();
    handleBaseMenu(elapsed);
}

void GameWorld::handlePilotChoice()
{
    InterfaceRefs::SelectPilotPanel &m = refs.selectpilotpanel;
    // Being interactive is not enough here: the panel must be visible, as choosePilot hides it
    // without clearing its interactive flag.
    if ((state != Running && state != Paused) || !active(m.panel) || !m.panel->visible)
        return;
    for (int i = 0; i < InterfaceRefs::kPilotButtons; ++i)
        if (clicked(m.pilot[size_t(i)])) {
            clickSound();
            choosePilot(i);
            return;
        }
}

// Puts the chosen pilot into the battle and swaps the choice panel for the battle displays. The
// button number indexes the pilots of team 0's race, so buttons beyond pilotCount do nothing.
void GameWorld::choosePilot(int button)
{
    const RaceDefinition *race = repository.race(battle.teams[0].race);
    if (!race || button < 0 || button >= race->pilotCount)
        return;
    deployCommanders(battle, race->pilots[size_t(button)], float(map->columns) * map->cellSize * 0.5f,
                     float(map->rows) * map->cellSize * 0.5f);
    // Must follow deployCommanders, so that the views take the player's unit as it stands after
    // the deployment.
    for (Widget *view : {refs.hud.unitview, refs.playerpanel.turretview})
        if (view)
            view->drawunit = battle.playerUnit;
    for (Panel *p : {refs.hud.panel, refs.hud2.panel, refs.combopanel.panel})
        if (p)
            p->visible = true;
    // The map view starts hidden with its panel; a pilot in the battle wants it in view.
    if (refs.hud2.mapview)
        refs.hud2.mapview->visible = true;
    if (refs.basemenu.panel) {
        refs.basemenu.panel->interactive = true;
        ui.startTransition(refs.basemenu.panel, nullptr);
    }
    if (refs.selectpilotpanel.panel)
        refs.selectpilotpanel.panel->visible = false;
}

// Advances the requested animation by one step and, when 6 or 13 ends, starts the battle. Until
// step() reports the end, menuTransition keeps its number and the same animation goes on.
void GameWorld::stepMenuTransition()
{
    if (menuTransition == 0)
        return;
    const int running = menuTransition;
    if (!menuAnimation.step(running, refs))
        return;
    // Cleared before newGame, so a transition requested while the battle starts is not wiped out
    // afterwards. The local copy still tells which animation has ended.
    menuTransition = 0;
    if (running == 6 || running == 13) {
        const QString base = chosenMapBase();
        newGame(running == 6 ? Story : Skirmish, base + QStringLiteral(".ovm"));
    }
}

void GameWorld::handleCopyright()
{
    if (!active(refs.copyright.panel) || !clicked(refs.copyright.enter))
        return;
    clickSound();
    // The preview and team rows are filled in here, before the single-play menu can be reached,
    // since otherwise they would wait for a change in the list.
    showChosenMap();
    window.resetFrameClock();
    menuTransition = 1;
}

void GameWorld::handleMainMenu()
{
    const InterfaceRefs::MainMenu &m = refs.mainmenu;
    if (!active(m.panel))
        return;
    if (clicked(m.singleplay)) {
        clickSound();
        menuTransition = 3;
    }
    if (clicked(m.config)) {
        clickSound();
        // Remembers where the configuration was opened from. Its exit button compares this with
        // the main menu to choose between animations 4 and 12.
        configReturnPanel = m.panel;
        menuTransition = 2;
    }
    if (clicked(m.exit)) {
        clickSound();
        // Leaving the program is sent as a command through the log, the same way the pause menu
        // does it.
        engineLog.logMessage(QStringLiteral("/exit"));
    }
}

void GameWorld::handleSinglePlayMenu()
{
    InterfaceRefs::SinglePlayMenu &m = refs.singleplaymenu;
    if (!active(m.panel))
        return;
    if (clicked(m.exit)) {
        clickSound();
        menuTransition = 5;
    }
    if (changed(m.maplist)) {
        clickSound();
        showChosenMap();
        window.resetFrameClock();
    }
    // Without a map there is no battle to start.
    const bool mapChosen = !chosenMapBase().isEmpty();
    if ((clicked(m.storymode) || clicked(m.vsai)) && mapChosen) {
        clickSound();
        // Both numbers play the same animation. They differ only in what stepMenuTransition starts
        // at its end: a story battle for 6, a skirmish for 13.
        menuTransition = clicked(m.storymode) ? 6 : 13;
        // The loading panel flies in empty, not with the end of the last battle's loading.
        if (refs.loadingmenu.progress)
            refs.loadingmenu.progress->value = 0.0f;
        if (refs.loadingmenu.profile)
            refs.loadingmenu.profile->caption = QStringLiteral("正在载入游戏数据...");
    }
    // Several boxes can change in one step, so the changes are collected and the rows are laid out
    // once, after the last box has been looked at.
    bool rowsChanged = false;
    for (Widget *box : m.faction)
        if (changed(box)) {
            clickSound();
            rowsChanged = true;
        }
    if (changed(m.usemapscript)) {
        clickSound();
        rowsChanged = true;
    }
    if (rowsChanged)
        showFactionRows();
}

void GameWorld::handleConfigMenu()
{
    const InterfaceRefs::ConfigMenu &m = refs.configmenu;
    if (!active(m.panel))
        return;
    if (clicked(m.exit)) {
        clickSound();
        menuTransition = configReturnPanel == refs.mainmenu.panel ? 4 : 12;
    }
    if (changed(m.fullscreen)) {
        clickSound();
        if (m.fullscreen->checked)
            window.enterFullScreen();
        else
            window.leaveFullScreen();
    }
    if (changed(m.geffectlevel)) {
        // The rounded value is written back so the slider itself jumps to the step. At 47 it moves
        // to 50, and the window gets effect level 5.
        m.geffectlevel->value = snapToTen(m.geffectlevel->value);
        window.setEffectLevel(int(m.geffectlevel->value) / 10);
    }
    if (changed(m.densitymark))
        window.setAsteroidDensity(m.densitymark->value / 5.0f);
    if (changed(m.sightrange))
        m.sightrange->value = snapToTen(m.sightrange->value);
    if (changed(m.antialias))
        window.setMultisampling(m.antialias->checked);
    if (changed(m.mapedit))
        openMapEditPanel();
}

// Handles leaving, resuming and configuring a paused battle. Both ways out take two clicks: the
// first only shows or hides a confirming button, and that button does the work.
void GameWorld::handlePauseMenu()
{
    const InterfaceRefs::PauseMenu &m = refs.pausemenu;
    if (!active(m.panel))
        return;
    // resume() is called only on a click and may refuse. Then there is neither sound nor
    // animation, and the menu stays open.
    if (clicked(m.resume) && resume()) {
        clickSound();
        menuTransition = 9;
    }
    if (clicked(m.config)) {
        configReturnPanel = m.panel;
        clickSound();
        menuTransition = 11;
    }
    if (clicked(m.exit)) {
        clickSound();
        toggle(m.exitconfirm);
    }
    if (clicked(m.exitgame)) {
        clickSound();
        toggle(m.exitgameconfirm);
    }
    if (clicked(m.exitgameconfirm)) {
        clickSound();
        engineLog.logMessage(QStringLiteral("/exit"));
    }
    if (clicked(m.exitconfirm)) {
        clickSound();
        menuTransition = 10;
        endGame();
        // Both confirming buttons are hidden again, so the next pause does not open with a
        // question left over from this one. The clicked button is known to exist, the other needs
        // its check.
        m.exitconfirm->visible = false;
        if (m.exitgameconfirm)
            m.exitgameconfirm->visible = false;
    }
    // `save` and `load` have nothing to do: there is no saved game.
}

void GameWorld::handleFirstRunMenu()
{
    InterfaceRefs::FirstRunMenu &m = refs.firstrunmenu;
    if (!active(m.panel) || !m.panel->visible)
        return;
    // The fourth answer cannot be chosen: it hides under the mouse and comes back while the
    // mouse is over one of the others.
    if (m.four) {
        if (hoveredWidget == m.four)
            m.four->visible = false;
        else if (hoveredWidget && (hoveredWidget == m.one || hoveredWidget == m.two || hoveredWidget == m.three))
            m.four->visible = true;
    }
    Widget *descent = refs.configmenu.descent, *lookdown = refs.configmenu.lookdown;
    // Shared by the three answers, which differ only in two flags: descent on, both off, or
    // lookdown on. No answer turns on both. A missing checkbox is skipped, and the menu still
    // closes.
    auto answer = [&](bool descentOn, bool lookdownOn) {
        if (descent)
            descent->checked = descentOn;
        if (lookdown)
            lookdown->checked = lookdownOn;
        clickSound();
        if (refs.copyright.panel)
            refs.copyright.panel->interactive = true;
        ui.startTransition(m.panel, nullptr);
    };
    if (clicked(m.one))
        answer(true, false);
    else if (clicked(m.two))
        answer(false, false);
    else if (clicked(m.three))
        answer(false, true);
}
