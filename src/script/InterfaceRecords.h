#pragma once

#include <vector>

struct lua_State;
class InterfaceManager;
class Panel;
class Widget;
struct ScriptTexture;

// The panel and widget records of the map script (operations 4 to 8) and their export.

// Captions, list lines and other texts longer than this (bytes of UTF-8) are refused: the
// interface lays them out every frame.
constexpr int kMaxScriptTextBytes = 16384;
// The six colour styles a record's `color` chooses: the kind's own palette, blue, blue flat,
// orange, orange flat and invisible.
constexpr int kColourStyles = 6;

// Pushes the panel's record (operation 5) with one field per widget, named after the widget,
// holding the widget's record (operation 6).
void pushPanelRecord(lua_State *L, const Panel &panel);
void pushWidgetRecord(lua_State *L, const Widget &widget);

// Operation 5 and operation 6 (the record at stack index `record`): the fields present and of
// the right type are written; `texture` picks a picture of `textures` (−1 none).
void readPanelRecord(lua_State *L, int record, Panel &panel, const std::vector<ScriptTexture> &textures);
void readWidgetRecord(lua_State *L, int record, Widget &widget, const std::vector<ScriptTexture> &textures);

// Operation 7: a panel of a name no panel has yet, marked for export and as made by the
// script. Operation 8: a widget of kind 0–7 on a panel, of a name the panel does not hold yet.
// Nothing (nullptr) when the record cannot make one.
Panel *createPanel(lua_State *L, int record, InterfaceManager &ui, const std::vector<ScriptTexture> &textures);
Widget *createWidget(lua_State *L, int record, InterfaceManager &ui, const std::vector<ScriptTexture> &textures);
