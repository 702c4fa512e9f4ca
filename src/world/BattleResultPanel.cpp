// The battle's result on the pause panel: shown, not acted upon; ending the battle is the
// player's choice from the panel.
#include "world/GameWorld.h"

#include "sim/BattleResult.h"
#include "ui/Panel.h"
#include "ui/Widget.h"

namespace {

void announce(InterfaceRefs::PauseMenu &menu, const QString &caption)
{
    if (!menu.panel)
        return;
    menu.panel->caption = caption;
    menu.panel->visible = true;
    // The battle is over for the player: Escape must not hide the result.
    if (menu.resume)
        menu.resume->enabled = false;
}

} // namespace

void GameWorld::checkBattleResult()
{
    // The human is still choosing a unit in the hangar.
    if (refs.basemenu.panel && refs.basemenu.panel->visible)
        return;
    const BattleOutcome outcome = battleOutcome(battle);
    // Defeat first: when both hold in one tick, victory is the caption that stays.
    if (outcome.defeat)
        announce(refs.pausemenu, QStringLiteral("战斗/B/失败!"));
    if (outcome.victory)
        announce(refs.pausemenu, QStringLiteral("战斗/6/胜利!"));
}
