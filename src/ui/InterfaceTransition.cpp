// The flip between two panels: the hiding one turns away about y, then the showing one turns in.
#include "ui/InterfaceManager.h"

#include <algorithm>

namespace {

constexpr float kEdgeOn = 90.0f;

// Moves `angle` by `step` towards `target`; true once it is there.
bool turnTowards(float &angle, float target, float step)
{
    if (angle < target)
        angle = std::min(target, angle + step);
    else
        angle = std::max(target, angle - step);
    return angle == target;
}

} // namespace

bool InterfaceManager::startTransition(Panel *hiding, Panel *showing)
{
    if (transitionRunning())
        return false;
    hidingPanel = hiding;
    showingPanel = showing;
    if (hiding) {
        hiding->rotY = 0;
        hiding->interactive = false;
    }
    if (showing) {
        showing->interactive = false;
        if (!hiding) {
            showing->rotY = kEdgeOn;
            showing->visible = true;
        }
    }
    return true;
}

void InterfaceManager::advanceTransition(int elapsed)
{
    const float step = kTransitionDegreesPerMs * float(std::max(0, elapsed));
    if (Panel *p = hidingPanel) {
        // Followed by a panel it turns up to 90 degrees, alone down to -90.
        if (!turnTowards(p->rotY, showingPanel ? kEdgeOn : -kEdgeOn, step))
            return;
        p->visible = false;
        p->rotY = 0;
        p->interactive = true;
        hidingPanel = nullptr;
        if (showingPanel) {
            showingPanel->rotY = -kEdgeOn;
            showingPanel->visible = true;
            showingPanel->interactive = false;
        }
        return;
    }
    if (Panel *p = showingPanel) {
        if (!turnTowards(p->rotY, 0.0f, step))
            return;
        p->interactive = true;
        showingPanel = nullptr;
    }
}
