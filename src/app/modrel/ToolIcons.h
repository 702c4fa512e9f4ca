#pragma once

#include <QIcon>

// The tool bar's pictures, drawn at run time so that the editor needs no picture files of its
// own beside the textures in ./data.
enum class ToolIcon {
    NewModel,
    Open,
    Import,
    Save,
    Export,
    Delete,
    Copy,
    UserView,
    FrontView,
    SideView,
    TopView,
};

QIcon toolIcon(ToolIcon which);
