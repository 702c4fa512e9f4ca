/*
 * Copies the live world, interface and input managers into the plain structs of a replay and puts
 * them back. Pointers to panels and widgets cannot be stored, so they travel as positions in the
 * lists, with -1 for none. Those positions count in the recorded order, which `restoreInterface`
 * re-establishes before it writes any values; `restoreWorld` looks its panels up in the same way,
 * so the interface has to be restored first. Each capture function and its restore counterpart
 * must cover the same fields, or a value is lost on the way.
 */
#include "world/ReplaySnapshot.h"

#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "ui/InterfaceManager.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Compares addresses, not names, so two panels with the same name stay distinct. A null pointer or
// a panel that is not in the list gives -1, which `panelAt` turns back into null.
int panelIndex(const InterfaceManager &ui, const Panel *panel)
{
    for (size_t i = 0; i < ui.panels.size(); ++i)
        if (ui.panels[i].get() == panel)
            return int(i);
    return -1;
}

Panel *panelAt(InterfaceManager &ui, int index)
{
    return index >= 0 && size_t(index) < ui.panels.size() ? ui.panels[size_t(index)].get() : nullptr;
}

} // namespace

// The arrays in `m` must hold no more than 16, 16 and 4 elements, as the copies run to the end of
// the source without checking the target.
ReplayMatrices toReplay(bool known, const CameraMatrices &m)
{
    ReplayMatrices r;
    r.known = known;
    std::copy(std::begin(m.modelView), std::end(m.modelView), r.modelView.begin());
    std::copy(std::begin(m.projection), std::end(m.projection), r.projection.begin());
    std::copy(std::begin(m.viewport), std::end(m.viewport), r.viewport.begin());
    return r;
}

CameraMatrices fromReplay(const ReplayMatrices &r)
{
    CameraMatrices m;
    std::copy(r.modelView.begin(), r.modelView.end(), m.modelView);
    std::copy(r.projection.begin(), r.projection.end(), m.projection);
    std::copy(r.viewport.begin(), r.viewport.end(), m.viewport);
    return m;
}

// Serves the interface snapshot and also the recorder's comparison before each step. The matrices
// are always marked known here; whether they mean anything is told by `measured`.
ReplayMeasure captureMeasure(const InterfaceManager &ui)
{
    ReplayMeasure m;
    m.measured = ui.measured;
    m.matrices = toReplay(true, ui.savedMatrices);
    m.cursorDepth = ui.cursorDepth;
    m.pixelRatio = ui.pixelRatio;
    m.screenWidth = ui.screenWidth;
    m.screenHeight = ui.screenHeight;
    return m;
}

void restoreMeasure(InterfaceManager &ui, const ReplayMeasure &m)
{
    ui.measured = m.measured;
    ui.savedMatrices = fromReplay(m.matrices);
    ui.cursorDepth = m.cursorDepth;
    ui.pixelRatio = m.pixelRatio;
    ui.screenWidth = m.screenWidth;
    ui.screenHeight = m.screenHeight;
}

ReplayInterfaceState captureInterface(const InterfaceManager &ui)
{
    ReplayInterfaceState s;
    for (size_t pi = 0; pi < ui.panels.size(); ++pi) {
        const Panel &p = *ui.panels[pi];
        ReplayPanelState ps;
        ps.name = p.name;
        ps.x = p.x, ps.y = p.y, ps.z = p.z, ps.rotX = p.rotX, ps.rotY = p.rotY, ps.rotZ = p.rotZ;
        ps.width = p.width, ps.height = p.height;
        ps.interactive = p.interactive, ps.visible = p.visible, ps.caption = p.caption;
        for (size_t wi = 0; wi < p.widgets.size(); ++wi) {
            const Widget &w = *p.widgets[wi];
            // The captured widget is found by address during the walk and stored as two positions:
            // the third widget of the second panel becomes panel 1, widget 2. With nothing
            // captured both stay -1.
            if (&w == ui.captured) {
                s.capturedPanel = int(pi);
                s.capturedWidget = int(wi);
            }
            ReplayWidgetState ws;
            ws.name = w.name;
            ws.x = w.x, ws.y = w.y, ws.z = w.z, ws.w = w.w, ws.h = w.h;
            ws.enabled = w.enabled, ws.highlight = w.highlight, ws.visible = w.visible, ws.pressed = w.pressed;
            ws.clicked = w.clicked, ws.changed = w.changed, ws.checked = w.checked;
            ws.caption = w.caption;
            ws.captionHeight = w.captionHeight, ws.value = w.value, ws.maxvalue = w.maxvalue;
            ws.currentline = w.currentline, ws.linecount = w.linecount, ws.startline = w.startline;
            ws.lineperscreen = w.lineperscreen, ws.drawunit = w.drawunit, ws.drawmodel = w.drawmodel;
            ws.lines = w.line;
            ps.widgets.push_back(std::move(ws));
        }
        s.panels.push_back(std::move(ps));
    }
    s.hidingPanel = panelIndex(ui, ui.hidingPanel);
    s.showingPanel = panelIndex(ui, ui.showingPanel);
    s.measure = captureMeasure(ui);
    s.cursorIndex = ui.cursorIndex;
    s.cursorAtCentre = ui.cursorAtCentre;
    s.blending = ui.blending;
    return s;
}

namespace {

// Puts `items` into the order of `names` (the first item of each name not taken yet); false,
// changing nothing, when a name has no item left or an item is left over.
template <typename T, typename Names>
bool reorderByName(std::vector<std::unique_ptr<T>> &items, const Names &names)
{
    // Equal sizes, together with a different item for each name, make `order` a full permutation,
    // so no item can be left over.
    if (names.size() != items.size())
        return false;
    std::vector<bool> taken(items.size(), false);
    std::vector<size_t> order;
    order.reserve(items.size());
    for (const QString &name : names) {
        // The size serves as "not found" and also ends the inner loop at the first hit. Items A,
        // B, A with the names A, A, B give the order 0, 2, 1.
        size_t found = items.size();
        for (size_t i = 0; i < items.size() && found == items.size(); ++i)
            if (!taken[i] && items[i]->name == name)
                found = i;
        if (found == items.size())
            return false;
        taken[found] = true;
        order.push_back(found);
    }
    // Moving starts only after every name has found its item, which is why a false result leaves
    // the list as it was. Only the owning pointers move, so the objects keep their addresses and
    // pointers to them stay valid.
    std::vector<std::unique_ptr<T>> sorted;
    sorted.reserve(items.size());
    for (size_t i : order)
        sorted.push_back(std::move(items[i]));
    items = std::move(sorted);
    return true;
}

} // namespace

// Works in three passes: compare names, bring panels and widgets into the recorded order, then
// copy the values by position. No value is written before both orders are settled; on false,
// `error` holds the reason and the caller should not go on with the replay.
bool restoreInterface(InterfaceManager &ui, const ReplayInterfaceState &s, QString &error)
{
    // The same interface first: a replay of another build's menus would press other buttons.
    // Panels and widgets that the game raised over the others stand where they stood.
    bool same = s.panels.size() == ui.panels.size();
    for (size_t pi = 0; same && pi < s.panels.size(); ++pi) {
        const ReplayPanelState &ps = s.panels[pi];
        // Starts at false for each recorded panel and turns true only when some live panel fits,
        // so the outer loop stops at the first panel without a match.
        same = false;
        for (const auto &panel : ui.panels)
            if (panel->name == ps.name && panel->widgets.size() == ps.widgets.size()) {
                std::vector<QString> names;
                for (const ReplayWidgetState &ws : ps.widgets)
                    names.push_back(ws.name);
                std::vector<QString> have;
                for (const auto &w : panel->widgets)
                    have.push_back(w->name);
                // Both lists are sorted so that a different stacking order still matches: OK,
                // Cancel and Cancel, OK compare equal, while a renamed widget does not.
                std::sort(names.begin(), names.end());
                std::sort(have.begin(), have.end());
                same = names == have;
                if (same)
                    break;
            }
    }
    std::vector<QString> panelNames;
    for (const ReplayPanelState &ps : s.panels)
        panelNames.push_back(ps.name);
    // The check above can let one live panel match twice: recorded X, X against live X, Y passes
    // it when the widgets agree. Here each live panel is taken once, so the second X finds nothing
    // and the replay is refused.
    if (!same || !reorderByName(ui.panels, panelNames)) {
        error = QStringLiteral("the replay was recorded with another interface (panels or widgets differ)");
        return false;
    }
    for (size_t pi = 0; pi < s.panels.size(); ++pi) {
        std::vector<QString> widgetNames;
        for (const ReplayWidgetState &ws : s.panels[pi].widgets)
            widgetNames.push_back(ws.name);
        // Panels now stand in recorded order, so the same position means the same name on both
        // sides. Equal widget counts from here on allow the value loop to index both lists
        // together.
        if (!reorderByName(ui.panels[pi]->widgets, widgetNames)) {
            error = QStringLiteral("the replay was recorded with another interface (panels or widgets differ)");
            return false;
        }
    }
    for (size_t pi = 0; pi < s.panels.size(); ++pi) {
        Panel &p = *ui.panels[pi];
        const ReplayPanelState &ps = s.panels[pi];
        p.x = ps.x, p.y = ps.y, p.z = ps.z, p.rotX = ps.rotX, p.rotY = ps.rotY, p.rotZ = ps.rotZ;
        p.width = ps.width, p.height = ps.height;
        p.interactive = ps.interactive, p.visible = ps.visible, p.caption = ps.caption;
        for (size_t wi = 0; wi < p.widgets.size(); ++wi) {
            Widget &w = *p.widgets[wi];
            const ReplayWidgetState &ws = ps.widgets[wi];
            w.x = ws.x, w.y = ws.y, w.z = ws.z, w.w = ws.w, w.h = ws.h;
            w.enabled = ws.enabled, w.highlight = ws.highlight, w.visible = ws.visible, w.pressed = ws.pressed;
            w.clicked = ws.clicked, w.changed = ws.changed, w.checked = ws.checked;
            w.caption = ws.caption;
            w.captionHeight = ws.captionHeight, w.value = ws.value, w.maxvalue = ws.maxvalue;
            w.line = ws.lines;
            w.linecount = ws.linecount, w.currentline = ws.currentline, w.startline = ws.startline;
            w.lineperscreen = ws.lineperscreen, w.drawunit = ws.drawunit, w.drawmodel = ws.drawmodel;
            // A widget may be tied to a variable elsewhere; writing the value through keeps the
            // two in agreement.
            if (w.boundValue)
                *w.boundValue = w.value;
        }
    }
    // Looked up only now, as the stored positions are valid only after the reordering. A panel or
    // widget position out of range gives null, the same as -1.
    Panel *captured = panelAt(ui, s.capturedPanel);
    ui.captured = captured && s.capturedWidget >= 0 && size_t(s.capturedWidget) < captured->widgets.size()
                      ? captured->widgets[size_t(s.capturedWidget)].get()
                      : nullptr;
    ui.hidingPanel = panelAt(ui, s.hidingPanel);
    ui.showingPanel = panelAt(ui, s.showingPanel);
    restoreMeasure(ui, s.measure);
    ui.cursorIndex = s.cursorIndex;
    ui.cursorAtCentre = s.cursorAtCentre;
    ui.blending = s.blending;
    return true;
}

ReplayWorldState captureWorld(const GameWorld &w)
{
    ReplayWorldState s;
    s.advancedControls = w.advancedControls, s.displaySwitch = w.displaySwitch, s.markerOverlay = w.markerOverlay;
    s.playerControl = w.playerControl, s.cockpit = w.cockpit, s.lockWarning = w.lockWarning;
    s.revealAll = w.revealAll, s.scriptLock = w.scriptLock, s.sortiePending = w.sortiePending;
    s.chosenMapScripted = w.chosenMapScripted;
    s.aimAssist = w.aimAssist, s.buildSelection = w.buildSelection, s.menuTransition = w.menuTransition;
    s.configReturnPanel = panelIndex(w.ui, w.configReturnPanel), s.sortieCountdown = w.sortieCountdown;
    s.commandedUnit = w.commandedUnit, s.savedCameraMode = w.savedCameraMode, s.savedTarget = w.savedTarget;
    s.savedState = w.savedState, s.chosenMapTeamRows = w.chosenMapTeamRows;
    const GameWorld::BattleCamera &c = w.camera;
    s.cameraMode = c.mode;
    // The position in this array is the only label of each value: `restoreWorld` reads them back
    // by index 0 to 7, so the order must change in both places together.
    s.camera = {c.yaw, c.pitch, c.distance, c.yawRate, c.pitchRate, c.x, c.y, c.z};
    const MenuAnimation::State a = w.menuAnimationState();
    s.animation = a.current;
    s.animationLeaving = panelIndex(w.ui, a.leaving);
    s.animationArriving = panelIndex(w.ui, a.arriving);
    s.leavingMotion = a.leavingMotion;
    s.arrivingMotion = a.arrivingMotion;
    return s;
}

// `panelAt` searches the interface in its present order, so this must run after
// `restoreInterface`; before it, position 2 could name another panel.
void restoreWorld(GameWorld &w, const ReplayWorldState &s)
{
    w.advancedControls = s.advancedControls, w.displaySwitch = s.displaySwitch, w.markerOverlay = s.markerOverlay;
    w.playerControl = s.playerControl, w.cockpit = s.cockpit, w.lockWarning = s.lockWarning;
    w.revealAll = s.revealAll, w.scriptLock = s.scriptLock, w.sortiePending = s.sortiePending;
    w.chosenMapScripted = s.chosenMapScripted;
    w.aimAssist = s.aimAssist, w.buildSelection = s.buildSelection, w.menuTransition = s.menuTransition;
    w.configReturnPanel = panelAt(w.ui, s.configReturnPanel), w.sortieCountdown = s.sortieCountdown;
    w.commandedUnit = s.commandedUnit, w.savedCameraMode = s.savedCameraMode, w.savedTarget = s.savedTarget;
    w.savedState = s.savedState, w.chosenMapTeamRows = s.chosenMapTeamRows;
    GameWorld::BattleCamera &c = w.camera;
    c.mode = s.cameraMode;
    c.yaw = s.camera[0], c.pitch = s.camera[1], c.distance = s.camera[2], c.yawRate = s.camera[3];
    c.pitchRate = s.camera[4], c.x = s.camera[5], c.y = s.camera[6], c.z = s.camera[7];
    w.restoreMenuAnimation({s.animation, panelAt(w.ui, s.animationLeaving), panelAt(w.ui, s.animationArriving),
                            s.leavingMotion, s.arrivingMotion});
}

ReplayInputState captureInput(const KeyboardManager &keyboard, const MouseManager &mouse)
{
    ReplayInputState s;
    for (int i = 0; i < keyboard.count; ++i) {
        const KeyboardManager::Entry &e = keyboard.entries[size_t(i)];
        // The values are matched to the fields by order alone. Several neighbours are plain bools,
        // so a swapped pair would still compile; the same holds for the buttons and for
        // `restoreInput`.
        s.keys.push_back({e.key, e.timer, e.toggle, e.released, e.releaseDue});
    }
    s.pressX = mouse.pressX, s.pressY = mouse.pressY, s.x = mouse.x, s.y = mouse.y;
    for (size_t i = 0; i < s.buttons.size(); ++i) {
        const MouseManager::Button &b = mouse.buttons[i];
        s.buttons[i] = {b.everPressed, b.timer, b.toggle, b.released, b.releaseDue};
    }
    return s;
}

void restoreInput(KeyboardManager &keyboard, MouseManager &mouse, const ReplayInputState &s)
{
    // Clears all slots first, so that no old key remains behind the new count.
    keyboard.entries.fill(KeyboardManager::Entry{});
    // Recorded keys beyond the manager's capacity are dropped, which keeps the loop below inside
    // both lists.
    keyboard.count = int(std::min(s.keys.size(), keyboard.entries.size()));
    for (int i = 0; i < keyboard.count; ++i) {
        const ReplayKey &k = s.keys[size_t(i)];
        keyboard.entries[size_t(i)] = {k.key, k.timer, k.toggle, k.released, k.releaseDue};
    }
    mouse.pressX = s.pressX, mouse.pressY = s.pressY, mouse.x = s.x, mouse.y = s.y;
    for (size_t i = 0; i < s.buttons.size(); ++i) {
        const ReplayButton &b = s.buttons[i];
        mouse.buttons[i] = {b.everPressed, b.timer, b.toggle, b.released, b.releaseDue};
    }
}
