// The base (hangar) screens: the base menu and the three panels beside it, which share one
// place.
#include "world/InterfaceTablesParts.h"

using namespace interface_tables;

namespace {

// Pilot and vehicle buttons both take their place from their index: the remainder by three gives
// the column and the quotient the row, so button 4 stands in the second row, middle column.
constexpr int kButtonsPerRow = 3;
// The plug list starts with one line per slot of a three-slot vehicle, four times over;
// the base screen rewrites it for the docked unit.
constexpr int kPlugListRepeats = 4;

// Overwrites palette entries 0 to 2 and leaves the rest as the list was created. The lists of the
// single play menu clear entry 0 alone, so the two kinds are not interchangeable.
void clearFill(Widget *list)
{
    for (int i = 0; i <= 2; ++i)
        list->palette[i] = kClearWhite;
}

// The place of the panels beside the base menu.
Panel *addSidePanel(InterfaceManager &ui, const QString &name)
{
    // All three side panels get the same position and size, so two shown together would cover each
    // other. They start hidden for that reason; whoever shows one has to hide the others.
    return hidden(styled(addFlatPanel(ui, name, 0.75f, -0.1f, 0, 6.5f, 5.8f), PalettePreset::Invisible));
}

} // namespace

namespace interface_tables {

// The upper buttons follow each other in steps of 0.6, while the way out stands apart at the
// bottom: 5.4 + 0.5 = 5.9 of the panel's height of 6.
void buildBaseMenu(InterfaceManager &ui, InterfaceRefs::BaseMenu &refs)
{
    Panel *p = hidden(addFlatPanel(ui, QStringLiteral("basemenu"), 0, 0, 0, 8, 6, QStringLiteral("基地面板")));
    refs.panel = p;
    refs.toplayer =
        styled(p->addButton(QStringLiteral("toplayer"), 0.1f, 0.3f, 0, 1.3f, 0.5f, QStringLiteral("补给/维修>")),
               PalettePreset::Blue);
    refs.tovehicle =
        styled(p->addButton(QStringLiteral("tovehicle"), 0.1f, 0.9f, 0, 1.3f, 0.5f, QStringLiteral("更换机体>")),
               PalettePreset::Blue);
    refs.callsoldier =
        styled(p->addButton(QStringLiteral("callsoldier"), 0.1f, 1.5f, 0, 1.3f, 0.5f, QStringLiteral("补充部队")),
               PalettePreset::Blue);
    refs.exit = styled(p->addButton(QStringLiteral("exit"), 0.1f, 5.4f, 0, 1.3f, 0.5f, QStringLiteral("<<出击")),
                       PalettePreset::Orange);
    // Starts empty and fills the gap in the button column, from 2.1 to 5.1, between the third
    // button's end at 2.0 and the exit button at 5.4.
    refs.statics = p->addLabel(QStringLiteral("statics"), 0.1f, 2.1f, 0, 1.3f, 3, QString());
}

// Three columns, each two units wide, begin at x 0.1, 2.1 and 4.1. Each has a caption at y 2.8, a
// list from 3.0 to 5.0 and two buttons at 5.05, so a change to one list's height also concerns the
// buttons below it.
void buildPlayerPanel(InterfaceManager &ui, InterfaceRefs::PlayerPanel &refs)
{
    Panel *p = addSidePanel(ui, QStringLiteral("playerpanel"));
    refs.panel = p;
    // These captions share the name "label" with the title and the detail text added at the end. A
    // look-up by that name finds this first one, so the other two must be reached through their
    // references.
    p->addLabel(QStringLiteral("label"), 0.1f, 2.8f, 0, 1, 0.15f, QStringLiteral("部件选择："));
    p->addLabel(QStringLiteral("label"), 2.1f, 2.8f, 0, 1, 0.15f, QStringLiteral("弹药选择："));
    p->addLabel(QStringLiteral("label"), 4.1f, 2.8f, 0, 1, 0.15f, QStringLiteral("技能选择："));

    refs.pluglist = p->addTextList(QStringLiteral("pluglist"), 0.1f, 3.0f, 0, 2, 2, 14);
    clearFill(refs.pluglist);
    // Gives 4 * 3 = 12 lines, in the order main gun, left shoulder, right shoulder.
    for (int n = 0; n < kPlugListRepeats; ++n) {
        refs.pluglist->addLine(QStringLiteral("主炮"));
        refs.pluglist->addLine(QStringLiteral("左肩加农"));
        refs.pluglist->addLine(QStringLiteral("右肩加农"));
    }
    refs.fillall = p->addButton(QStringLiteral("fillall"), 0.1f, 5.05f, 0, 1, 0.5f, QStringLiteral("填装所有/n/()"));
    refs.fixall = p->addButton(QStringLiteral("fixall"), 1.1f, 5.05f, 0, 1, 0.5f, QStringLiteral("维修所有/n/()"));
    // Covers y 0.1 to 2.6, so the durability and ammunition bars at 2.21 and 2.41 lie within its
    // lower part.
    refs.turretview =
        styled(p->addButton(QStringLiteral("turretview"), 0.1f, 0.1f, 0, 2, 2.5f, QString()), PalettePreset::Invisible);
    p->addLabel(QStringLiteral("label0"), 0.2f, 2.2f, 0, 0.5f, 0.15f, QStringLiteral("耐久"));
    refs.durability = p->addProgressBar(QStringLiteral("durability"), 0.5f, 2.21f, 0, 1.5f, 0.15f, true, 400);
    p->addLabel(QStringLiteral("label1"), 0.2f, 2.4f, 0, 0.5f, 0.15f, QStringLiteral("弹药"));
    refs.bulletcount = p->addProgressBar(QStringLiteral("bulletcount"), 0.5f, 2.41f, 0, 1.5f, 0.15f, true, 400);

    refs.bulletlist = p->addTextList(QStringLiteral("bulletlist"), 2.1f, 3.0f, 0, 2, 2, 14);
    clearFill(refs.bulletlist);
    refs.fill = p->addButton(QStringLiteral("fill"), 2.1f, 5.05f, 0, 1, 0.5f, QStringLiteral("填装/n/()"));
    refs.fix = p->addButton(QStringLiteral("fix"), 3.1f, 5.05f, 0, 1, 0.5f, QStringLiteral("维修/n/()"));

    refs.skilllist = p->addTextList(QStringLiteral("skilllist"), 4.1f, 3.0f, 0, 2, 2, 14);
    clearFill(refs.skilllist);
    refs.moreskill = p->addButton(QStringLiteral("moreskill"), 4.1f, 5.05f, 0, 1, 0.5f, QStringLiteral("增加/n/()"));
    // Named like the repair button before it, which a look-up by name therefore finds; the
    // game reaches this one only through its reference.
    refs.reduce = p->addButton(QStringLiteral("fix"), 5.1f, 5.05f, 0, 1, 0.5f, QStringLiteral("减少/n/()"));

    refs.title = p->addLabel(QStringLiteral("label"), 0.1f, 0.1f, 0, 4, 0.5f, QString(), true);
    refs.detail = p->addLabel(QStringLiteral("label"), 2.1f, 0.1f, 0, 4, 0.5f, QString());
}

// Button 4 gets x = 0.1 + 2.0 * 1 = 2.1 and y = 0.1 + 2.8 * 1 = 2.9. The division is done on
// integers before the conversion to float, which keeps a row level. Two rows end at 5.6 and fit
// the panel's height of 5.8; a third would not.
void buildSelectPilotPanel(InterfaceManager &ui, InterfaceRefs::SelectPilotPanel &refs)
{
    Panel *p = addSidePanel(ui, QStringLiteral("selectpilotpanel"));
    refs.panel = p;
    for (int i = 0; i < InterfaceRefs::kPilotButtons; ++i)
        refs.pilot[i] = p->addButton(QString::asprintf("pilot%d", i), 0.1f + 2.0f * float(i % kButtonsPerRow),
                                     0.1f + 2.8f * float(i / kButtonsPerRow), 0, 1.9f, 2.7f, QString());
}

// Same grid as the pilots with lower rows: button 5 gets x 4.1 and y 1.5. Four rows end at 0.1 +
// 4.2 + 1.3 = 5.6, so twelve buttons fit the panel.
void buildVehiclePanel(InterfaceManager &ui, InterfaceRefs::VehiclePanel &refs)
{
    Panel *p = addSidePanel(ui, QStringLiteral("vehiclepanel"));
    refs.panel = p;
    // Two empty lines keep the caption's place until the base screen names the vehicles.
    for (int i = 0; i < InterfaceRefs::kVehicleButtons; ++i)
        refs.vehicle[i] =
            styled(p->addButton(QString::asprintf("vehicle%d", i), 0.1f + 2.0f * float(i % kButtonsPerRow),
                                0.1f + 1.4f * float(i / kButtonsPerRow), 0, 1.9f, 1.3f, QStringLiteral("\n\n")),
                   PalettePreset::BlueFlat);
}

} // namespace interface_tables
