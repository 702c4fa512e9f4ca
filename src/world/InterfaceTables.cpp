#include "world/InterfaceTables.h"

#include "data/DefinitionFile.h"
#include "world/GameWindow.h"
#include "world/InterfaceTablesParts.h"
#include "world/MenuBackground.h"

using namespace interface_tables;

namespace {

void buildBackground(InterfaceManager &ui, const QString &modDirectory, Random &random, InterfaceRefs::Background &refs)
{
    Panel *p = styled(addFlatPanel(ui, QStringLiteral("bg"), 0, 0, 0, 13.44f, 8.4f), PalettePreset::Invisible);
    refs.panel = p;
    const QString picture =
        pickMenuBackground(modFilePath(modDirectory, QStringLiteral("interface/background")), random);
    if (!picture.isEmpty())
        setFullBackground(p, QStringLiteral("background/") + picture);
}

void buildCopyright(InterfaceManager &ui, InterfaceRefs::Copyright &refs)
{
    Panel *p = styled(addFlatPanel(ui, QStringLiteral("copyright"), 0, 0, 0, 8, 6), PalettePreset::Invisible);
    refs.panel = p;
    // The start-up picture is the icon of one button as large as the panel: a click anywhere
    // enters the menus. A zero icon rectangle means the button's own.
    refs.enter = styled(p->addButton(QStringLiteral("enter"), 0, 0, 0, 8, 6, QString()), PalettePreset::Invisible);
    refs.enter->setIcon(QStringLiteral("copyright.png"), 0, 0, 0, 0);
}

} // namespace

void buildInterfaceTables(InterfaceManager &ui, const AttributeRepository &repository, GameWindow &window,
                          const QString &modDirectory, InterfaceRefs &refs)
{
    // The order matters where panels share a z: the later one is drawn over the earlier one
    // and gets the mouse first.
    buildBackground(ui, modDirectory, window.presentationRandom(), refs.bg);
    buildCopyright(ui, refs.copyright);
    buildFirstRunMenu(ui, refs.firstrunmenu);
    buildMainMenu(ui, refs.mainmenu);
    buildSinglePlayMenu(ui, repository, refs.singleplaymenu);
    buildConfigMenu(ui, window, refs.configmenu);
    buildPauseMenu(ui, refs.pausemenu);
    buildLoadingMenu(ui, refs.loadingmenu);
    buildMapEditMenu(ui, refs.mapeditmenu);
    buildHud(ui, refs.hud);
    buildHud2(ui, refs.hud2);
    buildComboPanel(ui, refs.combopanel);
    buildTargetPanel(ui, refs.targetpanel);
    buildOverlay(ui, QStringLiteral("inner"), QStringLiteral("inner.png"), refs.inner);
    buildOverlay(ui, QStringLiteral("gapmask"), QStringLiteral("gapmask.png"), refs.gapmask);
    buildBaseMenu(ui, refs.basemenu);
    buildPlayerPanel(ui, refs.playerpanel);
    buildSelectPilotPanel(ui, refs.selectpilotpanel);
    buildVehiclePanel(ui, refs.vehiclepanel);
    buildCommandMenu(ui, refs.commandmenu);
    buildBuildMenu(ui, refs.buildmenu);
}
