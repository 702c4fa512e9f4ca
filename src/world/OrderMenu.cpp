// The order menu: Space opens it for the follower or building nearest to the cursor, the
// order keys press its buttons, and an order goes to the unit and, by the chosen scope, to its
// team mates under the same leader. A base offers the player's unit a dock instead.
#include "world/GameWorld.h"

#include "data/AttributeRepository.h"
#include "input/KeyboardManager.h"
#include "sim/Orders.h"
#include "ui/InterfaceManager.h"
#include "ui/Palette.h"

#include <Qt>

#include <array>
#include <limits>

namespace {

constexpr int kDockButton = 1;

const std::array<QString, InterfaceRefs::kOrderButtons> kOrderLabels = {
    QStringLiteral("自由[/6/Y/0/]"), QStringLiteral("助攻[/6/U/0/]"), QStringLiteral("掩护[/6/I/0/]"),
    QStringLiteral("强攻[/6/H/0/]"), QStringLiteral("留守[/6/J/0/]"), QStringLiteral("紧随[/6/K/0/]"),
};
const QString kDockLabel = QStringLiteral("停泊[/6/U/0/]");
// The keys of the six buttons, in order.
constexpr std::array<int, InterfaceRefs::kOrderButtons> kOrderKeys = {Qt::Key_Y, Qt::Key_U, Qt::Key_I,
                                                                      Qt::Key_H, Qt::Key_J, Qt::Key_K};

bool isBase(const AttributeRepository &r, const Unit *u)
{
    const UnitDefinition *d = u ? r.unit(u->type) : nullptr;
    return d && d->buildingtype == 1;
}

// Checked radio buttons are orange, the others blue.
void paintScopes(InterfaceRefs::CommandMenu &m)
{
    for (Widget *w : m.selection)
        if (w)
            applyPreset(w->palette, w->checked ? PalettePreset::Orange : PalettePreset::Blue);
}

OrderScope scopeOf(const InterfaceRefs::CommandMenu &m)
{
    if (m.selection[2] && m.selection[2]->checked)
        return OrderScope::AllFollowers;
    if (m.selection[1] && m.selection[1]->checked)
        return OrderScope::SameType;
    return OrderScope::Unit;
}

} // namespace

void GameWorld::flipIn(Panel *panel)
{
    if (!panel)
        return;
    if (!ui.startTransition(nullptr, panel)) {
        panel->visible = true;
        panel->interactive = true;
    }
}

void GameWorld::flipAway(Panel *panel)
{
    if (!panel)
        return;
    if (!ui.startTransition(panel, nullptr)) {
        panel->visible = false;
        panel->interactive = true;
    }
}

void GameWorld::orderMenuKeys()
{
    InterfaceRefs::CommandMenu &m = refs.commandmenu;
    if (!m.panel || !keyboard.justPressed(Qt::Key_Space)) {
        if (m.panel && m.panel->visible)
            for (int i = 0; i < InterfaceRefs::kOrderButtons; ++i)
                if (keyboard.justPressed(kOrderKeys[size_t(i)]) && m.cmdbtn[size_t(i)] && m.cmdbtn[size_t(i)]->enabled)
                    m.cmdbtn[size_t(i)]->clicked = true;
        return;
    }
    if (!m.panel->visible) {
        openOrderMenu();
        return;
    }
    // Space inside the menu: this unit only → same type → all followers → this unit only.
    int checked = 0;
    for (int i = 0; i < InterfaceRefs::kSelectionScopes; ++i)
        if (m.selection[size_t(i)] && m.selection[size_t(i)]->checked)
            checked = i;
    const int next = (checked + 1) % InterfaceRefs::kSelectionScopes;
    for (int i = 0; i < InterfaceRefs::kSelectionScopes; ++i)
        if (m.selection[size_t(i)])
            m.selection[size_t(i)]->checked = i == next;
    paintScopes(m);
}

void GameWorld::openOrderMenu()
{
    Unit *player = battle.unit(battle.playerUnit);
    // Nothing to command from inside a base, and the hangar or the pause menu has the mouse.
    if (!player || player->dockedIn >= 0 || panelOpen() || (refs.basemenu.panel && refs.basemenu.panel->visible))
        return;
    const int team = player->team;
    const int leader = battle.playerUnit;
    // A team knows where its own units are, whatever the sight pass made of them.
    const auto commandable = [&](int index, const Unit &u) {
        const UnitDefinition *d = repository.unit(u.type);
        return d && index != leader && u.team == team && u.dockedIn < 0
               && (d->buildingtype != 0 || u.captain == leader);
    };
    int chosen = unitNearestCursor(commandable);
    if (chosen < 0) {
        // None on screen: the follower nearest to the player's unit across the ground.
        float best = std::numeric_limits<float>::max();
        battle.forEachUnit([&](int index, const Unit &u) {
            if (u.captain != leader || u.team != team || index == leader || u.dockedIn >= 0)
                return;
            const float d = (u.x - player->x) * (u.x - player->x) + (u.y - player->y) * (u.y - player->y);
            if (d < best) {
                best = d;
                chosen = index;
            }
        });
    }
    const Unit *commanded = battle.unit(chosen);
    if (!commanded)
        return;
    commandedUnit = chosen;
    InterfaceRefs::CommandMenu &m = refs.commandmenu;
    const bool base = isBase(repository, commanded);
    for (int i = 0; i < InterfaceRefs::kOrderButtons; ++i) {
        Widget *b = m.cmdbtn[size_t(i)];
        if (!b)
            continue;
        const bool offered = !base || i == kDockButton;
        b->enabled = offered;
        b->visible = offered;
        b->caption = base ? (i == kDockButton ? kDockLabel : QString()) : kOrderLabels[size_t(i)];
        b->highlight = !base && commanded->order == i;
    }
    paintScopes(m);
    savedCameraMode = camera.mode;
    savedTarget = player->target;
    savedState = state;
    // The battle waits while the player gives the order.
    state = Paused;
    ui.raise(m.panel);
    flipIn(m.panel);
}

void GameWorld::closeOrderMenu()
{
    flipAway(refs.commandmenu.panel);
    camera.mode = savedCameraMode;
    if (Unit *player = battle.unit(battle.playerUnit))
        if (battle.unit(savedTarget))
            player->target = savedTarget;
    state = savedState;
}

void GameWorld::handleOrderMenu()
{
    InterfaceRefs::CommandMenu &m = refs.commandmenu;
    if ((state != Running && state != Paused) || !m.panel || !m.panel->visible)
        return;
    for (Widget *w : m.selection)
        if (w && w->clicked) {
            clickSound();
            paintScopes(m);
        }
    const Unit *commanded = battle.unit(commandedUnit);
    if ((m.exit && m.exit->clicked) || !commanded) {
        if (m.exit && m.exit->clicked)
            clickSound();
        closeOrderMenu();
        return;
    }
    // The unit's standing order stays lit; the interface update lights only what the mouse is on.
    if (!isBase(repository, commanded) && commanded->order >= 0 && commanded->order < InterfaceRefs::kOrderButtons)
        if (Widget *current = m.cmdbtn[size_t(commanded->order)])
            current->highlight = true;
    for (int i = 0; i < InterfaceRefs::kOrderButtons; ++i) {
        Widget *b = m.cmdbtn[size_t(i)];
        if (!b || !b->clicked || !b->enabled)
            continue;
        clickSound();
        if (!isBase(repository, commanded)) {
            setOrder(battle, commandedUnit, i, scopeOf(m));
            closeOrderMenu();
        } else if (i == kDockButton) {
            if (dock(battle, battle.playerUnit, commandedUnit)) {
                // The base screens take over; the battle goes on waiting until the sortie.
                camera.mode = savedCameraMode;
                enterBase(m.panel);
            } else {
                logMessage(QStringLiteral("<font color=orange>离基地太远，无法停泊</font>"));
                closeOrderMenu();
            }
        }
        return;
    }
}
