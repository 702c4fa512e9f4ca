#pragma once

// What the files of the interface tables share. Each file builds one group of panels, one
// function per panel; InterfaceTables.cpp calls them in creation order.

#include "ui/InterfaceManager.h"
#include "ui/Palette.h"
#include "world/InterfaceRefs.h"

class AttributeRepository;
class GameWindow;

namespace interface_tables {

// Lists and the faction boxes are filled with transparent white: the panel shows through
// them and only the border and the text are drawn.
inline constexpr Rgba kClearWhite{1, 1, 1, 0};

inline Widget *styled(Widget *widget, PalettePreset preset)
{
    applyPreset(widget->palette, preset);
    return widget;
}

inline Panel *styled(Panel *panel, PalettePreset preset)
{
    applyPreset(panel->palette, preset);
    return panel;
}

inline Widget *hidden(Widget *widget)
{
    widget->visible = false;
    return widget;
}

inline Panel *hidden(Panel *panel)
{
    panel->visible = false;
    return panel;
}

inline Widget *disabled(Widget *widget)
{
    widget->enabled = false;
    return widget;
}

// A panel facing the camera without a tilt.
inline Panel *addFlatPanel(InterfaceManager &ui, const QString &name, float x, float y, float z, float width,
                           float height, const QString &caption = QString())
{
    return ui.addPanel(name, x, y, z, 0, 0, 0, width, height, caption);
}

// A picture that covers the whole panel.
inline void setFullBackground(Panel *panel, const QString &file)
{
    panel->setBackground(file, 0, 0, panel->width, panel->height);
}

// Menus (InterfaceTablesMenus.cpp).
void buildFirstRunMenu(InterfaceManager &ui, InterfaceRefs::FirstRunMenu &refs);
void buildMainMenu(InterfaceManager &ui, InterfaceRefs::MainMenu &refs);
void buildSinglePlayMenu(InterfaceManager &ui, const AttributeRepository &repository,
                         InterfaceRefs::SinglePlayMenu &refs);
void buildConfigMenu(InterfaceManager &ui, const GameWindow &window, InterfaceRefs::ConfigMenu &refs);
void buildPauseMenu(InterfaceManager &ui, InterfaceRefs::PauseMenu &refs);
void buildLoadingMenu(InterfaceManager &ui, InterfaceRefs::LoadingMenu &refs);

// The battle's panels: editor bar, head-up display, overlays, orders (InterfaceTablesHud.cpp).
void buildMapEditMenu(InterfaceManager &ui, InterfaceRefs::MapEditMenu &refs);
void buildHud(InterfaceManager &ui, InterfaceRefs::Hud &refs);
void buildHud2(InterfaceManager &ui, InterfaceRefs::Hud2 &refs);
void buildComboPanel(InterfaceManager &ui, InterfaceRefs::ComboPanel &refs);
void buildTargetPanel(InterfaceManager &ui, InterfaceRefs::TargetPanel &refs);
void buildOverlay(InterfaceManager &ui, const QString &name, const QString &picture, InterfaceRefs::Overlay &refs);
void buildCommandMenu(InterfaceManager &ui, InterfaceRefs::CommandMenu &refs);
void buildBuildMenu(InterfaceManager &ui, InterfaceRefs::BuildMenu &refs);

// The base screens (InterfaceTablesBase.cpp).
void buildBaseMenu(InterfaceManager &ui, InterfaceRefs::BaseMenu &refs);
void buildPlayerPanel(InterfaceManager &ui, InterfaceRefs::PlayerPanel &refs);
void buildSelectPilotPanel(InterfaceManager &ui, InterfaceRefs::SelectPilotPanel &refs);
void buildVehiclePanel(InterfaceManager &ui, InterfaceRefs::VehiclePanel &refs);

} // namespace interface_tables
