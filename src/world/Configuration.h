#pragma once

#include <QString>

class GameWindow;
class InterfaceManager;
class LogSink;

// The player's settings live in the widgets of the configuration menu; these two move
// them between "config.xml" and those widgets.
//
// load: sets the configmenu controls (and the survey panels on a first run) from the file
// and pushes the derived values into the window. False, with the red line, when the file
// cannot be opened or parsed; the controls then keep their values.
bool loadConfiguration(const QString &path, InterfaceManager &ui, GameWindow &window, LogSink &log);
// The antialiasing setting alone, read before the window exists: the window's surface is
// multisampled only when it is on (the menu's caption says a restart is needed). On when the
// file is missing, as the default configuration has it.
bool antialiasAtStart(const QString &path);
// save: writes the sixteen settings, replacing the file in one step so that a failed
// write leaves the previous file intact.
bool saveConfiguration(const QString &path, const InterfaceManager &ui, LogSink &log);
