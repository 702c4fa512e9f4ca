// The tick's first step as far as menus go: Escape and Return in a battle.
#include "world/GameWorld.h"

#include "input/KeyboardManager.h"
#include "ui/InterfaceManager.h"

#include <Qt>

namespace {

bool open(const Panel *p)
{
    return p && p->visible;
}

void press(Widget *w)
{
    if (w)
        w->clicked = true;
}

} // namespace

void GameWorld::handleBattleKeys()
{
    if (keyboard.justPressed(Qt::Key_Escape) && !(consoleVisible && consoleVisible())) {
        // Escape is "back": the order menu, then the hangar once it takes the mouse (not
        // while the pilot is still to be chosen), then the pause menu.
        if (buildSelection >= 0) {
            buildSelection = -1;
        } else if (open(refs.commandmenu.panel)) {
            press(refs.commandmenu.exit);
        } else if (open(refs.basemenu.panel) && refs.basemenu.panel->interactive) {
            press(refs.basemenu.exit);
        } else if (!open(refs.pausemenu.panel)) {
            // The pause menu lies over whatever the battle shows, the pilot choice included.
            ui.raise(refs.pausemenu.panel);
            if (state == Running) {
                menuTransition = 8;
                pause();
            } else if (state == Paused) {
                menuTransition = 8;
            }
        } else if (refs.pausemenu.resume && refs.pausemenu.resume->enabled) {
            press(refs.pausemenu.resume);
        }
    }
    if (keyboard.justPressed(Qt::Key_Shift))
        markerOverlay = !markerOverlay;
    if (state == Running && keyboard.justReleased(Qt::Key_Alt))
        battle.slowMotion = !battle.slowMotion;
    // The player's own keys and clicks: only with a unit under player control.
    if (state == Running && playerControl && battle.unit(battle.playerUnit))
        pickTarget();
    if ((state == Running || state == Paused) && playerControl && battle.unit(battle.playerUnit))
        orderMenuKeys();
    // The order menu and the hangar hold the battle themselves; Return leaves them be.
    if (keyboard.justPressed(Qt::Key_Return) && !open(refs.commandmenu.panel)
        && !(open(refs.basemenu.panel) && battle.unit(battle.playerUnit))) {
        Widget *label = refs.hud.statuslabel;
        if (state == Running) {
            if (pause() && label)
                label->caption = QStringLiteral("游戏/4 暂停");
        } else if (state == Paused && (!refs.pausemenu.resume || refs.pausemenu.resume->enabled)) {
            // A battle whose result is shown (resume disabled) stays over.
            if (resume() && label)
                label->caption = QStringLiteral("游戏/8 继续");
        }
    }
}
