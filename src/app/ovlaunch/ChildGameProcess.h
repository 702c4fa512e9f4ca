#pragma once

#include "app/ovlaunch/GameProcess.h"

// Starts the game from the launcher's working directory with no arguments. The game shares
// the launcher's terminal, so its log on standard error stays visible. While it runs, the
// caller's event loop keeps turning: windows repaint and the desktop never sees a frozen
// launcher; the caller decides which input it accepts meanwhile.
class ChildGameProcess : public GameProcess {
public:
    bool startAndWait(const QString &program) override;
};
