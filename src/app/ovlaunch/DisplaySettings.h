#pragma once

#include <QSize>

// The launcher's view of the display: how big the primary screen is, and a way to put it
// into another mode for as long as the game runs. A mode the display does not offer is
// refused with false and leaves the display as it was; the launcher goes on either way.
class DisplaySettings {
public:
    virtual ~DisplaySettings() = default;
    virtual QSize primaryScreenSize() = 0;
    // Not remembered across sessions: the next login starts in the usual mode.
    virtual bool applyMode(int width, int height) = 0;
};
