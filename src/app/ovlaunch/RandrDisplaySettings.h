#pragma once

#include "app/ovlaunch/DisplaySettings.h"

#include <QByteArray>

struct _XDisplay;

// The display through X11 RandR, on the primary output (or the first lit one when none is
// marked primary). The mode the output shows when this object is made plays the part of
// the saved desktop settings: asking for its size again gives back exactly that mode, and
// other sizes take the offered mode whose refresh rate is nearest to it.
class RandrDisplaySettings : public DisplaySettings {
public:
    // An empty name means the display of the DISPLAY variable.
    explicit RandrDisplaySettings(const QByteArray &displayName = QByteArray());
    ~RandrDisplaySettings() override;
    RandrDisplaySettings(const RandrDisplaySettings &) = delete;
    RandrDisplaySettings &operator=(const RandrDisplaySettings &) = delete;

    QSize primaryScreenSize() override;
    bool applyMode(int width, int height) override;

private:
    _XDisplay *display = nullptr;
    bool hasRandr = false;
    unsigned long startMode = 0;
};
