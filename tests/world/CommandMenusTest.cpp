// The order menu and the base screens in the headless world: keys, buttons, the shop's prices
// on the default mod and the sortie.
#include "HeadlessGame.h"

#include "sim/BaseShop.h"
#include "ui/Panel.h"

#include <Qt>

namespace {

struct Command : Game {
    static constexpr int kPlayerRace = 1;
    Command()
    {
        choose("duel");
        setRows({true, true, false, false});
        // The player's race is chosen, not drawn: the shop's tests need its flagship's magazine.
        refs().singleplaymenu.race[0]->currentline = kPlayerRace;
        EXPECT_TRUE(startSkirmish());
        world->choosePilot(0);
        // The hangar has turned away (no interface update turns it here).
        refs().basemenu.panel->visible = false;
        // The enemy stays at home: these tests are about the player's side.
        world->battle.forEachUnit([&](int i, const Unit &u) {
            if (u.team != 0)
                world->battle.units[size_t(i)].ai = false;
        });
    }
    Battle &battle() { return world->battle; }
    Unit &player() { return battle().units[size_t(battle().playerUnit)]; }
    // One step: the tick, then what the next step's input and interface updates do to the
    // one-step flags.
    void step()
    {
        world->tick(14, true);
        keyboard.update(14);
        for (const auto &panel : ui->panels)
            for (const auto &w : panel->widgets)
                w->clicked = w->changed = false;
    }
    void tap(int key)
    {
        keyboard.press(key);
        step();
        keyboard.release(key);
        step();
    }
    void click(Widget *w)
    {
        ASSERT_NE(w, nullptr);
        w->clicked = true;
        world->tick(14, true);
        w->clicked = false;
    }
    int ownBase()
    {
        int base = -1;
        battle().forEachUnit([&](int i, const Unit &u) {
            const UnitDefinition *d = repository->unit(u.type);
            if (base < 0 && u.team == 0 && d && d->buildingtype == 1)
                base = i;
        });
        return base;
    }
};

} // namespace

TEST(OrderMenu, SpaceCommandsTheNearestFollowerAndCyclesTheScope)
{
    Command f;
    Battle &b = f.battle();
    int followers = 0;
    b.forEachUnit([&](int, const Unit &u) { followers += u.captain == b.playerUnit; });
    ASSERT_GE(followers, 2) << "the default pilot comes with an escort";
    const InterfaceRefs::CommandMenu &m = f.refs().commandmenu;
    f.player().target = -1;
    f.tap(Qt::Key_Space);
    // No picture to find a unit under the cursor: the follower nearest to the player's unit.
    ASSERT_TRUE(m.panel->visible);
    const Unit *commanded = b.unit(f.world->commandedUnit);
    ASSERT_NE(commanded, nullptr);
    EXPECT_EQ(commanded->captain, b.playerUnit);
    EXPECT_EQ(f.world->state, GameWorld::Paused) << "the battle waits for the order";
    for (int i = 0; i < InterfaceRefs::kOrderButtons; ++i) {
        EXPECT_TRUE(m.cmdbtn[size_t(i)]->enabled);
        EXPECT_EQ(m.cmdbtn[size_t(i)]->highlight, i == commanded->order);
    }
    EXPECT_EQ(m.cmdbtn[5]->caption, QStringLiteral("紧随[/6/K/0/]"));
    // Space cycles this unit → same type → all followers → this unit, painting the checked one.
    const int expected[] = {1, 2, 0, 1, 2};
    for (int scope : expected) {
        f.tap(Qt::Key_Space);
        for (int i = 0; i < InterfaceRefs::kSelectionScopes; ++i)
            EXPECT_EQ(m.selection[size_t(i)]->checked, i == scope);
    }
    EXPECT_EQ(m.selection[2]->palette, [] {
        Palette p = defaultPalette();
        applyPreset(p, PalettePreset::Orange);
        return p;
    }());
    f.tap(Qt::Key_K);
    b.forEachUnit([&](int, const Unit &u) {
        if (u.captain == b.playerUnit) {
            EXPECT_EQ(u.order, 5) << "every follower follows";
        }
    });
    EXPECT_TRUE(!m.panel->visible || f.ui->hidingPanel == m.panel) << "the menu goes";
    EXPECT_EQ(f.world->state, GameWorld::Running);
}

TEST(OrderMenu, EscapeClosesItWithoutAnOrderAndNoFollowerMeansNoMenu)
{
    Command f;
    Battle &b = f.battle();
    const int before = b.units[size_t(f.ownBase())].order;
    f.tap(Qt::Key_Space);
    ASSERT_TRUE(f.refs().commandmenu.panel->visible);
    const int commanded = f.world->commandedUnit;
    const int order = b.units[size_t(commanded)].order;
    f.tap(Qt::Key_Escape);
    EXPECT_EQ(b.units[size_t(commanded)].order, order);
    EXPECT_EQ(f.world->state, GameWorld::Running);
    EXPECT_FALSE(f.refs().pausemenu.panel->visible) << "Escape was the menu's";
    EXPECT_EQ(b.units[size_t(f.ownBase())].order, before);

    Command g;
    g.battle().forEachUnit([&](int i, const Unit &u) {
        if (u.captain == g.battle().playerUnit)
            g.battle().units[size_t(i)].durability = -1.0f;
    });
    g.step();
    g.tap(Qt::Key_Space);
    EXPECT_FALSE(g.refs().commandmenu.panel->visible);
    EXPECT_EQ(g.world->state, GameWorld::Running);
}

TEST(BaseMenu, DockBuyASharedReloadAndSortieAfterTheCountdown)
{
    Command f;
    Battle &b = f.battle();
    const int base = f.ownBase();
    ASSERT_GE(base, 0);
    const Unit &home = b.units[size_t(base)];
    // Beside the base, with the cursor on it in a picture seen from above.
    f.window.topDown = true;
    f.player().x = home.x + f.repository->unit(home.type)->radius;
    f.player().y = home.y;
    f.player().weariness = 300.0f;
    f.mouse.x = home.x;
    f.mouse.y = 1000.0 - home.y;
    f.tap(Qt::Key_Space);
    const InterfaceRefs::CommandMenu &m = f.refs().commandmenu;
    ASSERT_EQ(f.world->commandedUnit, base);
    for (int i = 0; i < InterfaceRefs::kOrderButtons; ++i)
        EXPECT_EQ(m.cmdbtn[size_t(i)]->enabled, i == 1);
    EXPECT_EQ(m.cmdbtn[1]->caption, QStringLiteral("停泊[/6/U/0/]"));
    f.tap(Qt::Key_U);

    const InterfaceRefs::BaseMenu &bm = f.refs().basemenu;
    const InterfaceRefs::PlayerPanel &pp = f.refs().playerpanel;
    EXPECT_EQ(f.player().dockedIn, base);
    ASSERT_TRUE(bm.panel->visible);
    EXPECT_TRUE(pp.panel->visible);
    EXPECT_FALSE(f.refs().hud.panel->visible);
    EXPECT_EQ(f.world->state, GameWorld::Paused);
    EXPECT_EQ(bm.exit->caption, QStringLiteral("<<出击"));
    EXPECT_FLOAT_EQ(f.player().weariness, 0.0f);
    // Ten times the weariness, less the steps the hangar has been open.
    EXPECT_NEAR(f.world->sortieCountdown, 3000, 2 * 14);
    const UnitDefinition &type = *f.repository->unit(f.player().type);
    EXPECT_EQ(pp.title->caption, type.name + "/6/[" + type.profile + "]");
    EXPECT_EQ(pp.pluglist->line.size(), type.slotCount + 1);
    EXPECT_TRUE(pp.pluglist->line[0].startsWith(QStringLiteral("[机体]/u//8/")));

    // A magazine emptied, and points for a share of it only.
    int slot = -1;
    for (int i = 0; i < Unit::kPlugSlots && slot < 0; ++i) {
        const PlugInstance &p = f.player().plugs[size_t(i)];
        if (p.mounted() && f.repository->plug(p.plug)->maxbulletcount >= 4)
            slot = i;
    }
    ASSERT_GE(slot, 0) << "the default flagship carries a magazine";
    PlugInstance &plug = f.player().plugs[size_t(slot)];
    const int magazine = int(f.repository->plug(plug.plug)->maxbulletcount);
    plug.bullets = 0;
    const float cost = reloadCost(b, b.playerUnit, slot);
    ASSERT_GT(cost, 0.0f);
    f.player().points = cost / 4.0f;
    pp.pluglist->currentline = slot + 1;
    pp.pluglist->changed = true;
    f.step();
    EXPECT_EQ(pp.fill->caption, QString::asprintf("填装/6//n/(%d)", int(cost)));
    const int countdown = f.world->sortieCountdown;
    f.click(pp.fill);
    EXPECT_EQ(plug.bullets, magazine / 4);
    EXPECT_FLOAT_EQ(f.player().points, 0.0f);
    EXPECT_NEAR(f.world->sortieCountdown, countdown + int(cost * kSortieMsPerPoint), 14);
    EXPECT_TRUE(bm.statics->caption.contains(QStringLiteral("战绩点:/8/0/n//0/")));

    // The sortie waits for the countdown and says how long.
    f.click(bm.exit);
    EXPECT_TRUE(f.world->sortiePending);
    EXPECT_TRUE(bm.exit->caption.endsWith(QStringLiteral("秒后出击")));
    const float heading = f.player().a;
    for (int i = 0; i < 2000 && f.world->sortiePending; ++i)
        f.step();
    EXPECT_FALSE(f.world->sortiePending);
    EXPECT_EQ(f.player().dockedIn, -1);
    EXPECT_EQ(f.world->state, GameWorld::Running);
    EXPECT_TRUE(f.refs().hud.panel->visible);
    EXPECT_FALSE(pp.panel->visible);
    EXPECT_EQ(bm.exit->caption, QStringLiteral("<<出击[Esc]"));
    const float turned = heading + 180.0f > 360.0f ? heading - 180.0f : heading + 180.0f;
    EXPECT_NEAR(f.player().a, turned, 1.0f);
}
