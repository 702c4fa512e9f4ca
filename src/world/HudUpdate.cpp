// The head-up display from the battle's state, once per tick while the battle runs.
#include "world/GameWorld.h"

#include "data/AttributeRepository.h"
#include "ui/InterfaceManager.h"

#include <algorithm>
#include <cmath>

namespace {

// The share of its maximum below which setBar turns a bar orange.
constexpr float kAlarmShare = 0.25f;

// Shows the bar and colours it by what is left: with a maximum of 200, a value of 50 is still blue
// and 49 is orange. A null widget is skipped.
void setBar(Widget *bar, float maximum, float value)
{
    if (!bar)
        return;
    bar->visible = true;
    bar->maxvalue = maximum;
    bar->value = value;
    applyPreset(bar->palette, value >= kAlarmShare * maximum ? PalettePreset::Blue : PalettePreset::Orange);
}

void hide(Widget *w)
{
    if (w)
        w->visible = false;
}

void setText(Widget *w, const QString &text)
{
    if (w) {
        w->visible = true;
        w->caption = text;
    }
}

// The colour character of an S-shot count: '0' up to 3, the digit for 4–8, 'A' … 'G' for 9–15.
QChar comboColour(int count)
{
    // Zero and negative counts end here too.
    if (count <= 3)
        return QLatin1Char('0');
    if (count <= 8)
        return QLatin1Char(char('0' + count));
    // 9 gives 'A' and 15 gives 'G'. Larger counts would run past 'G', so sshotText handles them
    // before calling this.
    return QLatin1Char(char('A' + count - 9));
}

} // namespace

// A count of 12 gives "/1 S-SHOT:/D 12": first the colour character, then the number itself.
QString sshotText(int count)
{
    if (count > 15)
        return QStringLiteral("/6 ACESHOT!!!");
    return QStringLiteral("/1 S-SHOT:/%1 %2").arg(comboColour(count)).arg(count);
}

// Rewrites the widgets from the battle's current state on every call. Without a player unit, its
// bars, slots, combo and target panel are hidden, while the resource line is still written.
void GameWorld::updateHud()
{
    InterfaceRefs::Hud &hud = refs.hud;
    const Unit *player = battle.unit(battle.playerUnit);
    const UnitDefinition *def = player ? repository.unit(player->type) : nullptr;
    const PilotDefinition *pilot = player ? repository.pilot(player->pilot) : nullptr;

    if (player && def) {
        setBar(hud.durability, def->durability, player->durability);
        // The pilot raises the limit: strength 100 with an adder of 20 gives 120, and a weariness
        // of 130 is then drawn as a full bar.
        const float limit = def->strength + (pilot ? pilot->strengthadder : 0.0f);
        // A full bar is the bad case here, so the colour setBar picks for low values is replaced
        // right after by one that turns orange above the limit.
        setBar(hud.weariness, limit, std::min(player->weariness, limit));
        applyPreset(hud.weariness->palette, player->weariness <= limit ? PalettePreset::Blue : PalettePreset::Orange);
        // The damage of the last hits tints the bar red.
        const float flash = def->durability > 0 ? std::min(1.0f, player->damage * 5.0f / def->durability) : 0.0f;
        // Damage of 10 against a durability of 100 gives an alpha of 0.5, and a fifth of the
        // durability or more gives 1. This comes after setBar, which applies the palette preset.
        if (hud.durability && flash > 0.0f)
            hud.durability->palette[4] = Rgba{1, 0, 0, flash};
    } else {
        hide(hud.durability);
        hide(hud.weariness);
    }
    if (hud.lockwarning)
        hud.lockwarning->caption = lockWarning ? QStringLiteral("/4/[!被锁定!]") : QString();

    // The S-shot combo.
    if (Widget *combo = refs.combopanel.sshotcombo) {
        // The label stays while the timer is below zero, until it reaches -200.
        combo->visible = player && player->sshotTimer > -200.0f && player->sshotCount > 0;
        if (combo->visible)
            combo->caption = sshotText(player->sshotCount);
    }

    // Resources and the build menu.
    if (Widget *line = refs.buildmenu.building) {
        // Without a player unit the line shows team 0.
        const int teamIndex = player ? player->team : 0;
        const Team &team = battle.teams[size_t(teamIndex)];
        QString text = QStringLiteral("/u/资源:/6/") + QString::number(int(team.resources));
        // The seconds are cut, not rounded: a cooldown of 500 with a divisor of 5 shows 2, and
        // under one second shows 0.
        if (team.buildCooldown > 0.0f)
            text += QStringLiteral(" | 建造冷却:/C/")
                    + QString::number(int(team.buildCooldown * float(battle.timeDivisor) / 1000.0f))
                    + QStringLiteral("秒");
        const RaceDefinition *race = repository.race(team.race);
        // A chosen unit type takes the place of the list of the race's buildings.
        if (const UnitDefinition *chosen = repository.unit(buildSelection)) {
            text +=
                QStringLiteral("/0/ | 建造:/8/") + chosen->name + QStringLiteral("/6/(%1)").arg(int(chosen->resource));
        } else if (race) {
            // The colour code is k + 4 in hexadecimal, which keeps 10 to 15 to one character; slot
            // 0 gives "/4/F1:". Slots without a unit are left out, but the later ones keep their
            // key numbers.
            for (int k = 0; k < RaceDefinition::BuildingCapacity; ++k)
                if (const UnitDefinition *b = repository.unit(race->buildings[size_t(k)]))
                    text += QStringLiteral("/n//%1/F%2:/0/").arg(k + 4, 0, 16).arg(k + 1) + b->name
                            + QStringLiteral("/6/(%1)").arg(int(b->resource));
        }
        line->caption = text;
    }

    // The plugs' magazines and the skills' uses.
    InterfaceRefs::Hud2 &hud2 = refs.hud2;
    for (int i = 0; i < InterfaceRefs::kPlugSlots; ++i) {
        const PlugInstance *p = player ? &player->plugs[size_t(i)] : nullptr;
        const PlugDefinition *plug = p && p->mounted() ? repository.plug(p->plug) : nullptr;
        // An empty slot hides both its widgets, so nothing of an earlier plug or unit stays on
        // screen.
        if (!plug) {
            hide(hud2.bulleticon[size_t(i)]);
            hide(hud2.bulletcount[size_t(i)]);
            continue;
        }
        if (Widget *icon = hud2.bulleticon[size_t(i)]) {
            icon->visible = true;
            const BulletDefinition *bullet = repository.bullet(p->bulletType);
            icon->textureName = bullet ? bullet->icon : 0;
            icon->texturePending = false;
            // A maxbulletcount of 0 means no limit: such a plug is never empty and its count reads
            // ∞.
            const bool empty = plug->maxbulletcount != 0 && p->bullets <= 0;
            icon->texr = 1;
            icon->texg = icon->texb = empty ? 0.0f : 1.0f;
            // The icon fades in as the reload runs down: 3 left of 4 gives 0.25, and 0 left gives
            // 1. An empty plug stays opaque so that its red shows, and a reload time of 0 never
            // reaches the division.
            icon->texa = empty || plug->reloadtime <= 0 ? 1.0f : 1.0f - p->reload / plug->reloadtime;
        }
        setText(hud2.bulletcount[size_t(i)],
                plug->maxbulletcount != 0 ? QStringLiteral("/1 %1").arg(p->bullets) : QStringLiteral("/1/∞"));
    }
    for (int i = 0; i < InterfaceRefs::kSkillSlots; ++i) {
        // Without a definition the skill is -1, the number for none.
        const int skill = def ? def->skills[size_t(i)] : -1;
        if (!player || !repository.skill(skill)) {
            hide(hud2.skillicon[size_t(i)]);
            hide(hud2.skillcount[size_t(i)]);
            continue;
        }
        if (Widget *icon = hud2.skillicon[size_t(i)]) {
            icon->visible = true;
            icon->textureName = repository.skill(skill)->icon;
            icon->texturePending = false;
            // Red when no use is left, faint while it reloads.
            const bool spent = player->skillUses[size_t(i)] <= 0;
            icon->texg = icon->texb = spent ? 0.0f : 1.0f;
            icon->texa = player->skillReloads[size_t(i)] > 0.0f ? 0.4f : 1.0f;
        }
        setText(hud2.skillcount[size_t(i)], QStringLiteral("/1/%1").arg(player->skillUses[size_t(i)]));
    }

    // The target: its durability and, when fully seen, its name.
    InterfaceRefs::TargetPanel &tp = refs.targetpanel;
    const Unit *target = player ? battle.unit(player->target) : nullptr;
    const UnitDefinition *tdef = target ? repository.unit(target->type) : nullptr;
    // The panel alone is hidden when there is no target; its widgets keep their last contents.
    if (tp.panel)
        tp.panel->visible = tdef != nullptr;
    if (tdef && player) {
        const int seen = target->sight[size_t(player->team)];
        // Sight is the level the player's team has of the target. Below 2 the bar is drawn full,
        // as 1 of 1, so it gives away nothing; at 2 the real durability appears, and from 3 the
        // name as well.
        if (seen < 2)
            setBar(tp.targetdurability, 1, 1);
        else
            setBar(tp.targetdurability, tdef->durability, target->durability);
        if (tp.targetname)
            tp.targetname->caption = seen >= 3
                                         ? tdef->name + QStringLiteral("/6/[") + tdef->profile + QStringLiteral("]")
                                         : QStringLiteral("/1/[不明目标]");
    }
}
