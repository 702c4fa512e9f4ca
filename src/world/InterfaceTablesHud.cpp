// The panels of a running battle: the map editor bar, the head-up display, the overlays
// over the scene, the order menu and the build menu.
#include "world/InterfaceTablesParts.h"

using namespace interface_tables;

namespace {

// Plug slot icons: two rows of six, counting upwards from the bottom row.
constexpr int kPlugIconsPerRow = 6;
// Skill icons: rows of four, counting downwards.
constexpr int kSkillIconsPerRow = 4;
// Column and row of an order button come from its index by this number; buildCommandMenu then
// corrects the height of the middle column.
constexpr int kOrderButtonsPerRow = 3;

} // namespace

namespace interface_tables {

// The controls run down the panel in order of use of space: the last button ends at 4.6 + 0.3 =
// 4.9 of a height of 5, so another row needs a taller panel.
void buildMapEditMenu(InterfaceManager &ui, InterfaceRefs::MapEditMenu &refs)
{
    Panel *p = hidden(addFlatPanel(ui, QStringLiteral("mapeditmenu"), -5, 1, 0.3f, 2.5f, 5));
    refs.panel = p;
    refs.editing = p->addCheckBox(QStringLiteral("editing"), 0.1f, 0, 0, 1, 0.15f, QStringLiteral("地图编辑"), false);
    // The name says "newmap", but the caption offers to save the map.
    refs.newmap = styled(p->addButton(QStringLiteral("newmap"), 0.1f, 0.2f, 0, 1, 0.3f, QStringLiteral("保存地图")),
                         PalettePreset::Orange);
    // The insert button and the two model arrows form one row without gaps: 0.1 + 1 = 1.1 and 1.1
    // + 0.5 = 1.6.
    refs.insertmodel = p->addButton(QStringLiteral("insertmodel"), 0.1f, 0.6f, 0, 1, 0.3f, QStringLiteral("插入模型"));
    refs.prevmodel = p->addButton(QStringLiteral("prevmodel"), 1.1f, 0.6f, 0, 0.5f, 0.3f, QStringLiteral("<<"));
    refs.nextmodel = p->addButton(QStringLiteral("nextmodel"), 1.6f, 0.6f, 0, 0.5f, 0.3f, QStringLiteral(">>"));
    // The three rotation angles of the selected asteroids, in degrees.
    refs.modela = p->addSlider(QStringLiteral("modela"), 0.1f, 1.0f, 0, 2, 0.2f, 360, 0);
    refs.modelb = p->addSlider(QStringLiteral("modelb"), 0.1f, 1.4f, 0, 2, 0.2f, 360, 0);
    refs.modelc = p->addSlider(QStringLiteral("modelc"), 0.1f, 1.8f, 0, 2, 0.2f, 360, 0);
    refs.copyselected =
        p->addButton(QStringLiteral("copyselected"), 0.1f, 2.2f, 0, 1, 0.3f, QStringLiteral("复制选中"));
    refs.deleteselected =
        p->addButton(QStringLiteral("deleteselected"), 0.1f, 2.6f, 0, 1, 0.3f, QStringLiteral("删除选中"));
    refs.rebuildcollision =
        p->addButton(QStringLiteral("rebuildcollision"), 0.1f, 3.0f, 0, 1, 0.3f, QStringLiteral("重建碰撞"));
    refs.position = p->addLabel(QStringLiteral("position"), 0.1f, 3.4f, 0, 2, 0.3f, QStringLiteral("模型坐标"));
    refs.id = p->addLabel(QStringLiteral("id"), 0.1f, 3.8f, 0, 2, 0.3f, QStringLiteral("模型编号"));
    refs.cursorpos = p->addLabel(QStringLiteral("cursorpos"), 0.1f, 4.2f, 0, 2, 0.3f, QStringLiteral("指针坐标"));
    refs.insertwaypoint =
        p->addButton(QStringLiteral("insertwaypoint"), 0.1f, 4.6f, 0, 1, 0.3f, QStringLiteral("插入路径点"));
    // Added last but placed at the top, to the right of the save button, which ends at x 1.1.
    refs.cutasteroid =
        p->addCheckBox(QStringLiteral("cutasteroid"), 1.2f, 0.2f, 0, 1.2f, 0.2f, QStringLiteral("消减小行星"), false);
}

void buildHud(InterfaceManager &ui, InterfaceRefs::Hud &refs)
{
    Panel *p = hidden(styled(addFlatPanel(ui, QStringLiteral("hud"), -4, -3, 0, 3, 1.5f), PalettePreset::Invisible));
    // The flag is cleared on both head-up panels and on the combo, target and build panels. The
    // editor bar, the overlays and the order menu keep what addPanel gave them.
    p->interactive = false;
    refs.panel = p;
    refs.unitview = styled(p->addButton(QStringLiteral("unitview"), 0.1f, 0.1f, 0, 1.3f, 1.3f, QString()),
                           PalettePreset::Invisible);
    // The zero rectangle stands for the button's own, so the symbol fills the 1.3 by 1.3 square.
    refs.unitview->setIcon(QStringLiteral("symbol.png"), 0, 0, 0, 0);
    // Both bar captions are named "label0" and neither is kept in the references, so their texts
    // are fixed from here on.
    p->addLabel(QStringLiteral("label0"), 1.5f, 0.7f, 0, 0.5f, 0.15f, QStringLiteral("耐久"));
    refs.durability = p->addProgressBar(QStringLiteral("durability"), 1.8f, 0.71f, 0, 1.3f, 0.15f, true, 400);
    p->addLabel(QStringLiteral("label0"), 1.5f, 0.9f, 0, 0.5f, 0.15f, QStringLiteral("疲劳"));
    refs.weariness = p->addProgressBar(QStringLiteral("weariness"), 1.8f, 0.91f, 0, 1.3f, 0.15f, false, 400);
    refs.statuslabel = p->addLabel(QStringLiteral("statuslabel"), 1.65f, 0.2f, 0, 1.3f, 0.15f, QString());
    refs.lockwarning = p->addLabel(QStringLiteral("lockwarning"), 1.65f, 0.4f, 0, 1.3f, 0.15f, QString());
}

// The icons and counts are placed relative to this panel but reach beyond its edges: the first
// column starts at x -0.6 and the skill rows at y -0.9. Moving the panel moves them all together.
void buildHud2(InterfaceManager &ui, InterfaceRefs::Hud2 &refs)
{
    Panel *p = hidden(styled(addFlatPanel(ui, QStringLiteral("hud2"), 4.5f, -3, 0, 3, 1.5f), PalettePreset::Invisible));
    p->interactive = false;
    refs.panel = p;
    // Hidden on its own, apart from the panel, so showing the panel does not yet show the map.
    refs.mapview = hidden(styled(p->addButton(QStringLiteral("mapview"), 0.1f, 0.1f, 0, 1.8f, 1.8f, QString()),
                                 PalettePreset::Invisible));
    refs.mapview->minimap = true;

    // One icon and one count per plug slot and per skill slot, shown when the slot is in use.
    const auto iconX = [](int i, int perRow, float step) { return step * float(i % perRow) - 0.6f; };
    // Icon 7 is the second of the second row: x = 0.6 * 1 - 0.6 = 0 and y = 1.25 - 0.25 * 1 = 1.0.
    for (int i = 0; i < InterfaceRefs::kPlugSlots; ++i)
        refs.bulleticon[i] =
            hidden(p->addLabel(QString::asprintf("bulleticon%d", i), iconX(i, kPlugIconsPerRow, 0.6f),
                               1.25f - 0.25f * float(i / kPlugIconsPerRow), 0, 0.32f, 0.25f, QString()));
    // Needs the icons of the loop before, because each count takes its place from its icon: for
    // slot 7 that is x 0.32 and y 1.05. Moving an icon in the table therefore moves its count too.
    // The text is a filler until a real count is set.
    for (int i = 0; i < InterfaceRefs::kPlugSlots; ++i) {
        const Widget *icon = refs.bulleticon[i];
        refs.bulletcount[i] = hidden(p->addLabel(QString::asprintf("bulletcount%d", i), icon->x + 0.32f,
                                                 icon->y + 0.05f, 0, 0.32f, 0.25f, QStringLiteral("999")));
    }
    // Skill 5 gets x = 0.8 * 1 - 0.6 = 0.2 and y = -0.9 - 0.38 * 1 = -1.28.
    for (int i = 0; i < InterfaceRefs::kSkillSlots; ++i)
        refs.skillicon[i] =
            hidden(p->addLabel(QString::asprintf("skillicon%d", i), iconX(i, kSkillIconsPerRow, 0.8f),
                               -0.9f - 0.38f * float(i / kSkillIconsPerRow), 0, 0.45f, 0.38f, QString()));
    // As with the plug counts, the icons must exist first. The offset is larger because the icons
    // are: skill 5 has its count at x 0.7 and y -1.08.
    for (int i = 0; i < InterfaceRefs::kSkillSlots; ++i) {
        const Widget *icon = refs.skillicon[i];
        refs.skillcount[i] = hidden(p->addLabel(QString::asprintf("skillcount%d", i), icon->x + 0.5f, icon->y + 0.2f, 0,
                                                0.45f, 0.38f, QStringLiteral("99")));
    }
}

void buildComboPanel(InterfaceManager &ui, InterfaceRefs::ComboPanel &refs)
{
    // Calls addPanel directly because this panel is turned by -30 about one axis, while
    // addFlatPanel passes zero for all three angles. Its size is zero, so the label inside is not
    // bounded by it.
    Panel *p = styled(ui.addPanel(QStringLiteral("combopanel"), -0.6f, -3, 0, -30, 0, 0, 0, 0, QString()),
                      PalettePreset::Invisible);
    p->interactive = false;
    refs.panel = p;
    // Here the label is hidden and not the panel, so showing the combo takes the label's flag
    // alone.
    refs.sshotcombo =
        hidden(p->addLabel(QStringLiteral("sshotcombo"), 0, 0, 0, 3, 3, QStringLiteral("/2 S-Shot:0"), true));
}

void buildTargetPanel(InterfaceManager &ui, InterfaceRefs::TargetPanel &refs)
{
    Panel *p = hidden(
        styled(addFlatPanel(ui, QStringLiteral("targetpanel"), 0, 3.5f, 0, 2.5f, 0.2f), PalettePreset::Invisible));
    p->interactive = false;
    refs.panel = p;
    // The name lies over its bar.
    refs.targetname = p->addLabel(QStringLiteral("targetname"), 0, 0, 0.1f, 2.5f, 0.15f, QString());
    // The bar stays at z 0 while the name is at z 0.1, which puts the name in front although the
    // bar is added after it.
    refs.targetdurability = p->addProgressBar(QStringLiteral("targetdurability"), 0, 0.01f, 0, 2.5f, 0.15f, false, 10);
}

// Serves both scene overlays, which differ in name and picture alone. The picture takes its size
// from the panel, so the 8 by 8 here sets both. They are created after the head-up panels and
// share z 0 with them, so a shown overlay is drawn over those.
void buildOverlay(InterfaceManager &ui, const QString &name, const QString &picture, InterfaceRefs::Overlay &refs)
{
    Panel *p = hidden(styled(addFlatPanel(ui, name, 0, 0, 0, 8, 8), PalettePreset::Invisible));
    setFullBackground(p, picture);
    refs.panel = p;
}

void buildCommandMenu(InterfaceManager &ui, InterfaceRefs::CommandMenu &refs)
{
    Panel *p =
        hidden(styled(addFlatPanel(ui, QStringLiteral("commandmenu"), 0, 0, 0, 3, 1.6f), PalettePreset::Invisible));
    refs.panel = p;
    // Two rows of three, with the middle ones moved out to make a cross around the cancel
    // button; all wait disabled until the menu opens for a unit.
    for (int i = 0; i < InterfaceRefs::kOrderButtons; ++i) {
        // Without the two exceptions the rows would lie at 0 and 0.8. Button 1 moves from 0 to
        // -0.5 and button 4 from 0.8 to 1.3, which leaves the middle at 0.4 free for the cancel
        // button.
        float y = 0.8f * float(i / kOrderButtonsPerRow);
        if (i == 1)
            y = -0.5f;
        else if (i == 4)
            y = 1.3f;
        refs.cmdbtn[i] = disabled(p->addButton(QString::asprintf("cmdbtn%d", i), float(i % kOrderButtonsPerRow), y, 0,
                                               0.95f, 0.4f, QString()));
    }
    // Unlike the orders it is not disabled, so the menu can be left even when no order is
    // available.
    refs.exit = p->addButton(QStringLiteral("exit"), 1.0f, 0.4f, 0, 0.95f, 0.4f, QStringLiteral("取消[Esc]"));
    // The choice of whom an order addresses starts at the single subordinate. The row lies at 1.8,
    // below the panel's own height of 1.6, to stay clear of button 4, which ends at 1.3 + 0.4 =
    // 1.7.
    refs.selection[0] =
        p->addRadioButton(QStringLiteral("selection0"), 0, 1.8f, 0, 1, 0.15f, QStringLiteral("单一下属"), true, 0);
    refs.selection[1] =
        p->addRadioButton(QStringLiteral("selection1"), 1.0f, 1.8f, 0, 1, 0.15f, QStringLiteral("同类下属"), false, 0);
    refs.selection[2] =
        p->addRadioButton(QStringLiteral("selection2"), 2.0f, 1.8f, 0, 1, 0.15f, QStringLiteral("所有下属"), false, 0);
}

void buildBuildMenu(InterfaceManager &ui, InterfaceRefs::BuildMenu &refs)
{
    // Unlike the order menu, this panel is not hidden here. Being created last, it lies over the
    // other panels at z 0.
    Panel *p = styled(addFlatPanel(ui, QStringLiteral("buildmenu"), 0, 0, 0, 8, 0.2f, QStringLiteral("建造面板")),
                      PalettePreset::Invisible);
    p->interactive = false;
    refs.panel = p;
    // Has neither caption nor icon yet, and lies below the panel's strip of 0.2, from y 0.5 to
    // 1.7.
    refs.building = styled(p->addButton(QStringLiteral("building"), 0.5f, 0.5f, 0, 1.2f, 1.2f, QString()),
                           PalettePreset::Invisible);
}

} // namespace interface_tables
