// The base screens: the hangar the player's unit docks in, its shop and the sortie.
#include "world/GameWorld.h"

#include "data/AttributeRepository.h"
#include "sim/BaseShop.h"
#include "sim/Orders.h"
#include "ui/InterfaceManager.h"
#include "ui/Palette.h"

#include <algorithm>

namespace {

// Shared by setBar and refreshBaseTexts, so a bar and its list line change colour at the same
// point. The test is strict: with a maximum of 200, a value of 50 still looks sound and 49 does
// not.
constexpr float kAlarmShare = 0.25f;
const QString kSortieCaption = QStringLiteral("<<出击");
const QString kSortieKeyCaption = QStringLiteral("<<出击[Esc]");

// A disabled button counts as not clicked, so callers need no check of their own. The unused
// vehicle buttons rely on this.
bool clicked(const Widget *w)
{
    return w && w->clicked && w->enabled;
}

bool changed(const Widget *w)
{
    return w && w->changed;
}

void show(Panel *p, bool visible)
{
    if (p)
        p->visible = visible;
}

void setCaption(Widget *w, const QString &text)
{
    if (w)
        w->caption = text;
}

int whole(float value)
{
    return int(value);
}

// An empty plug slot passes 0 for both numbers; 0 >= 0 holds, so its bar stays blue instead of
// raising the alarm.
void setBar(Widget *bar, float maximum, float value)
{
    if (!bar)
        return;
    bar->maxvalue = maximum;
    bar->value = value;
    applyPreset(bar->palette, value >= kAlarmShare * maximum ? PalettePreset::Blue : PalettePreset::Orange);
}

// Rebuilds the rows but keeps the player's selection where it can. If a list shrinks from 8 rows
// to 3, row 7 becomes row 2; an empty list ends at row 0.
void setLines(Widget *list, const QStringList &lines)
{
    if (!list)
        return;
    list->line.clear();
    list->linecount = 0;
    for (const QString &l : lines)
        list->addLine(l);
    list->currentline = std::clamp(list->currentline, 0, std::max(0, list->linecount - 1));
}

void firstLine(Widget *list)
{
    if (list) {
        list->currentline = 0;
        list->startline = 0;
    }
}

// The skill slots of a vehicle that hold a skill, in the order the skill list shows them.
std::vector<int> skillSlots(const UnitDefinition &d)
{
    std::vector<int> held;
    // A negative entry is a free slot. Skills {-1, 4, -1, 7} give {1, 3}, so list row 1 means slot
    // 3; callers must go through this table and never use the row as a slot.
    for (int i = 0; i < UnitDefinition::SkillCapacity; ++i)
        if (d.skills[size_t(i)] >= 0)
            held.push_back(i);
    return held;
}

} // namespace

// Holds the battle and puts the hangar in front. Does nothing unless the player's unit and its
// definition both exist. A null from means no panel is being replaced.
void GameWorld::enterBase(Panel *from)
{
    Unit *u = battle.unit(battle.playerUnit);
    const UnitDefinition *d = u ? repository.unit(u->type) : nullptr;
    if (!d)
        return;
    // Saved only when no panel is handed over; coming from another panel must not overwrite the
    // mode that sortie will restore.
    if (!from)
        savedCameraMode = camera.mode;
    state = Paused;
    // Weariness turns into waiting time before it is cleared: 300 becomes 3000 ms. Swapping these
    // two lines would lose the wait.
    sortieCountdown = int(10.0f * u->weariness);
    u->weariness = 0.0f;
    // A request left over from an earlier visit would otherwise launch the unit as soon as the
    // countdown ran out.
    sortiePending = false;
    InterfaceRefs::BaseMenu &bm = refs.basemenu;
    // When the transition does not start, the panels are switched directly, so the hangar is
    // usable either way.
    if (bm.panel && !ui.startTransition(from, bm.panel)) {
        show(from, false);
        bm.panel->visible = true;
        bm.panel->interactive = true;
    }
    ui.raise(bm.panel);
    setCaption(bm.exit, kSortieCaption);
    InterfaceRefs::PlayerPanel &pp = refs.playerpanel;
    show(pp.panel, true);
    show(refs.vehiclepanel.panel, false);
    if (pp.turretview)
        pp.turretview->drawunit = battle.playerUnit;
    setCaption(pp.title, d->name + QStringLiteral("/6/[") + d->profile + QStringLiteral("]"));
    setCaption(pp.detail, d->detail);
    // The lists go back to row 0 before the texts are built, because refreshBaseTexts and
    // fillBulletList both read the selected plug row. Row 0 is the hull, so the bullet list starts
    // out empty.
    for (Widget *list : {pp.pluglist, pp.bulletlist, pp.skilllist})
        firstLine(list);
    show(refs.hud.panel, false);
    show(refs.hud2.panel, false);
    // Nothing is built from inside a hangar; the build line would show through it.
    show(refs.buildmenu.panel, false);
    refreshBaseTexts();
    fillBulletList();
}

// Reverses enterBase: hides the hangar's panels, brings back the battle displays and lets time
// run. The screens are restored even if the unit is gone; only the undocking and the turn need it.
void GameWorld::sortie()
{
    sortiePending = false;
    flipAway(refs.basemenu.panel);
    show(refs.playerpanel.panel, false);
    show(refs.vehiclepanel.panel, false);
    show(refs.hud.panel, true);
    show(refs.hud2.panel, true);
    show(refs.buildmenu.panel, true);
    if (Unit *u = battle.unit(battle.playerUnit)) {
        dock(battle, battle.playerUnit, -1);
        // The unit leaves facing the other way. A heading of 270 becomes 450 and wraps to 90; a
        // heading of 180 becomes exactly 360 and stays so.
        u->a += 180.0f;
        if (u->a > 360.0f)
            u->a -= 360.0f;
    }
    state = Running;
    camera.mode = savedCameraMode;
    setCaption(refs.basemenu.exit, kSortieKeyCaption);
}

void GameWorld::handleBaseMenu(int elapsed)
{
    InterfaceRefs::BaseMenu &bm = refs.basemenu;
    if ((state != Running && state != Paused) || !bm.panel || !bm.panel->visible)
        return;
    // At the start of a battle the hangar stands behind the pilot choice, without a unit.
    if ((refs.selectpilotpanel.panel && refs.selectpilotpanel.panel->visible) || !battle.unit(battle.playerUnit))
        return;
    // The wait runs down from the moment of entry, whether or not a sortie has been asked for, so
    // time spent shopping counts. It may end slightly below zero, as 10 - 16 = -6, and then stops.
    if (sortieCountdown >= 1)
        sortieCountdown -= elapsed;
    if (clicked(bm.toplayer)) {
        clickSound();
        show(refs.playerpanel.panel, true);
        show(refs.vehiclepanel.panel, false);
    }
    if (clicked(bm.tovehicle)) {
        clickSound();
        show(refs.playerpanel.panel, false);
        show(refs.vehiclepanel.panel, true);
    }
    // The click is only remembered here. The request lasts over the following ticks until the
    // countdown allows the launch.
    if (clicked(bm.exit)) {
        clickSound();
        sortiePending = true;
    }
    if (sortiePending) {
        if (sortieCountdown < 1) {
            sortie();
            // The unit has left the hangar by now, so no purchase may be handled in this tick.
            return;
        }
        // Milliseconds are cut to whole seconds: 3500 shows 3, and the last second shows 0.
        setCaption(bm.exit, QString::asprintf("%d", sortieCountdown / 1000) + QStringLiteral("秒后出击"));
    }
    // The shop stays open while a sortie is pending, and what is bought then still lengthens the
    // countdown.
    baseAction(elapsed);
}

// Carries out the clicks of one tick, adds up their prices and turns the sum into waiting time.
// The texts are rebuilt once at the end, and only if something happened.
void GameWorld::baseAction(int)
{
    InterfaceRefs::PlayerPanel &pp = refs.playerpanel;
    const int unit = battle.playerUnit;
    // Row 0 of the plug list is the hull and row n is plug slot n - 1, so row 3 works on slot 2.
    const int line = pp.pluglist ? pp.pluglist->currentline : 0;
    float price = 0.0f;
    bool acted = false, vehicleChanged = false;
    // Marks the tick as acted even at price 0, so the texts are refreshed after a click that cost
    // nothing.
    const auto deal = [&](float p) {
        clickSound();
        price += p;
        acted = true;
    };
    const bool playerPanel = pp.panel && pp.panel->visible;
    if (playerPanel) {
        if (clicked(pp.fillall))
            deal(fillAll(battle, unit));
        if (clicked(pp.fixall))
            deal(fixAll(battle, unit));
        // The hull has no magazine of its own, so filling it costs nothing.
        if (clicked(pp.fill))
            deal(line >= 1 ? fillPlug(battle, unit, line - 1) : 0.0f);
        // Takes the list row itself, not a slot: the hull can be repaired too.
        if (clicked(pp.fix))
            deal(fixLine(battle, unit, line));
        // The bullet list follows the order of the plug's own bullets, so its row serves as the
        // bullet index. The list is then refilled because each price shown is relative to the
        // bullet now loaded.
        if (changed(pp.bulletlist) && line >= 1) {
            deal(changeBullet(battle, unit, line - 1, pp.bulletlist->currentline));
            fillBulletList();
        }
        // Another plug row costs nothing, but its bullets, prices and bars have to be shown.
        if (changed(pp.pluglist)) {
            clickSound();
            fillBulletList();
            acted = true;
        }
        const Unit *u = battle.unit(unit);
        const UnitDefinition *d = u ? repository.unit(u->type) : nullptr;
        const std::vector<int> skills = d ? skillSlots(*d) : std::vector<int>();
        const int chosen = pp.skilllist ? pp.skilllist->currentline : -1;
        // Translates the list row into a skill slot. With slots {1, 3}, row 1 gives 3; a row
        // outside the list gives -1.
        const int skillSlot = chosen >= 0 && chosen < int(skills.size()) ? skills[size_t(chosen)] : -1;
        if (clicked(pp.moreskill))
            deal(buySkill(battle, unit, skillSlot));
        if (clicked(pp.reduce))
            deal(refundSkill(battle, unit, skillSlot));
        if (changed(pp.skilllist))
            acted = true;
    }
    InterfaceRefs::VehiclePanel &vp = refs.vehiclepanel;
    if (vp.panel && vp.panel->visible)
        for (int i = 0; i < InterfaceRefs::kVehicleButtons; ++i)
            if (clicked(vp.vehicle[size_t(i)])) {
                float paid = 0.0f;
                const int replaced = buyVehicle(battle, unit, i, &paid);
                deal(paid);
                // A negative result means no unit was replaced. Otherwise both views must be
                // pointed at the new unit, since they hold a unit number of their own.
                if (replaced >= 0) {
                    vehicleChanged = true;
                    for (Widget *view : {pp.turretview, refs.hud.unitview})
                        if (view)
                            view->drawunit = replaced;
                }
            }
    // This button belongs to the hangar itself, so it works whichever of the two side panels is
    // showing.
    if (clicked(refs.basemenu.callsoldier))
        deal(callReinforcements(battle, unit));
    if (!acted)
        return;
    // Prices are summed with their fractions and cut only here. A negative sum would shorten the
    // wait.
    sortieCountdown += int(price * float(kSortieMsPerPoint));
    refreshBaseTexts(vehicleChanged);
}

// Lists the bullets the selected plug can take, each with the cost of changing to it. The hull
// row, an empty slot or an unknown plug leaves the list empty.
void GameWorld::fillBulletList()
{
    InterfaceRefs::PlayerPanel &pp = refs.playerpanel;
    const Unit *u = battle.unit(battle.playerUnit);
    const int line = pp.pluglist ? pp.pluglist->currentline : 0;
    QStringList lines;
    int current = 0;
    if (u && line >= 1 && line <= Unit::kPlugSlots) {
        const PlugInstance &p = u->plugs[size_t(line - 1)];
        if (const PlugDefinition *d = p.mounted() ? repository.plug(p.plug) : nullptr)
            for (size_t k = 0; k < d->bullets.size(); ++k) {
                const BulletDefinition *b = repository.bullet(d->bullets[k]);
                // The cost is cut to whole points before its sign is tested, so 0.6 appears as (0)
                // with the marking used for no extra cost.
                const int difference = whole(bulletChangeCost(battle, battle.playerUnit, line - 1, int(k)));
                lines << (b ? b->name : QString())
                             + QString::asprintf(difference > 0 ? "/6/(%d)" : "/C/(%d)", difference);
                if (d->bullets[k] == p.bulletType)
                    current = int(k);
            }
    }
    setLines(pp.bulletlist, lines);
    // The selection moves to the loaded bullet, or to row 0 if that is not among the choices. The
    // changed flag is left alone, so baseAction does not take this for a choice by the player.
    if (pp.bulletlist)
        pp.bulletlist->currentline = current;
}

// Rebuilds the hangar's texts, bars and prices from the current state of the battle. It changes
// only widgets, so it can be called after any action.
void GameWorld::refreshBaseTexts(bool afterVehicleChange)
{
    const Unit *u = battle.unit(battle.playerUnit);
    const UnitDefinition *d = u ? repository.unit(u->type) : nullptr;
    if (!d)
        return;
    const int unit = battle.playerUnit;
    const PilotDefinition *pilot = repository.pilot(u->pilot);
    if (afterVehicleChange || !pilot)
        setCaption(refs.basemenu.statics,
                   QString::asprintf("EXP:/8/%d/n//0/POINT:/8/%d", whole(u->exp), whole(u->points)));
    else
        setCaption(refs.basemenu.statics,
                   QStringLiteral("/u/") + pilot->name + QStringLiteral("/u//n/等级:")
                       + QString::asprintf("/8/%d/n//0/", pilot->level) + QStringLiteral("经验值:")
                       + QString::asprintf("/8/%d/n//0/", whole(u->exp)) + QStringLiteral("战绩点:")
                       + QString::asprintf("/8/%d/n//0/", whole(u->points)));

    InterfaceRefs::PlayerPanel &pp = refs.playerpanel;
    const auto worn = [](float value, float maximum) {
        return value < kAlarmShare * maximum ? QStringLiteral("/4/") : QStringLiteral("/8/");
    };
    QStringList plugLines;
    // The hull must stay the first row: the rest of this file finds a plug slot by subtracting 1
    // from the row.
    plugLines << QStringLiteral("[机体]/u/") + worn(u->durability, d->durability) + d->name;
    for (int slot = 0; slot < d->slotCount; ++slot) {
        const QString name = d->slotEntries[size_t(slot)] ? d->slotEntries[size_t(slot)]->name : QString();
        const PlugInstance &p = u->plugs[size_t(slot)];
        const PlugDefinition *pd = p.mounted() ? repository.plug(p.plug) : nullptr;
        plugLines << QStringLiteral("[") + name + QStringLiteral("]")
                         + (pd ? worn(p.durability, pd->durability) + pd->name : QStringLiteral("/2/空"));
    }
    setLines(pp.pluglist, plugLines);
    // Read only after setLines, which may have moved the selection if the new vehicle has fewer
    // slots.
    const int line = pp.pluglist ? pp.pluglist->currentline : 0;

    setCaption(pp.fillall, QString::asprintf("全填装/6//n/(%d)", whole(totalReloadCost(battle, unit))));
    setCaption(pp.fixall, QString::asprintf("全维修/6//n/(%d)", whole(totalRepairCost(battle, unit))));
    // Shows 0 for the hull row, matching what baseAction charges there.
    setCaption(pp.fill, QString::asprintf("填装/6//n/(%d)", line >= 1 ? whole(reloadCost(battle, unit, line - 1)) : 0));
    setCaption(pp.fix, QString::asprintf("维修/6//n/(%d)", whole(repairCost(battle, unit, line))));

    // The hull row shows the whole unit: magazines of 100 and 50 holding 80 and 10 shots make a
    // bar of 90 out of 150.
    if (line == 0) {
        float magazine = 0.0f, shots = 0.0f;
        for (const PlugInstance &p : u->plugs)
            if (const PlugDefinition *pd = p.mounted() ? repository.plug(p.plug) : nullptr) {
                magazine += float(pd->maxbulletcount);
                shots += float(p.bullets);
            }
        setBar(pp.durability, d->durability, u->durability);
        setBar(pp.bulletcount, magazine, shots);
    } else if (line <= Unit::kPlugSlots) {
        const PlugInstance &p = u->plugs[size_t(line - 1)];
        const PlugDefinition *pd = p.mounted() ? repository.plug(p.plug) : nullptr;
        setBar(pp.durability, pd ? pd->durability : 0.0f, pd ? p.durability : 0.0f);
        setBar(pp.bulletcount, pd ? float(pd->maxbulletcount) : 0.0f, pd ? float(p.bullets) : 0.0f);
    }

    QStringList skillLines;
    const std::vector<int> held = skillSlots(*d);
    for (int slot : held) {
        const SkillDefinition *s = repository.skill(d->skills[size_t(slot)]);
        skillLines << (s ? s->name : QString()) + QString::asprintf("/A/ x %d", u->skillUses[size_t(slot)]);
    }
    setLines(pp.skilllist, skillLines);
    const int chosen = pp.skilllist ? pp.skilllist->currentline : -1;
    // An empty skill list still has row 0 selected, so the range check is what keeps held from
    // being read past its end. Both buttons then show 0.
    const SkillDefinition *skill =
        chosen >= 0 && chosen < int(held.size()) ? repository.skill(d->skills[size_t(held[size_t(chosen)])]) : nullptr;
    const int skillPrice = skill ? whole(skill->point) : 0;
    setCaption(pp.moreskill, QString::asprintf("增加/n//6/(%d)", skillPrice));
    setCaption(pp.reduce, QString::asprintf("减少/n//c/(%d)", skillPrice));

    const std::vector<int> vehicles = pilot ? pilot->units : std::vector<int>();
    for (int i = 0; i < InterfaceRefs::kVehicleButtons; ++i) {
        Widget *b = refs.vehiclepanel.vehicle[size_t(i)];
        if (!b)
            continue;
        // Button i stands for the pilot's vehicle i, the same index baseAction hands to
        // buyVehicle. Buttons beyond the pilot's list are emptied and disabled.
        const UnitDefinition *v = i < int(vehicles.size()) ? repository.unit(vehicles[size_t(i)]) : nullptr;
        b->enabled = v != nullptr;
        b->drawmodel = v ? v->model : -1;
        b->caption = v ? v->name + QStringLiteral("/B//n/") + v->profile + QStringLiteral("/n/")
                             + QString::asprintf("/6/(%d)", whole(vehiclePrice(battle, unit, i)))
                       : QString();
    }
}
