#include "world/MenuTransitions.h"

#include "ui/Panel.h"
#include "world/InterfaceRefs.h"

#include <array>

namespace {

constexpr float kGrow = 1.1f;
constexpr float kShrink = 0.9f;
constexpr float kFarY = 16.0f;
constexpr float kFarX = 20.0f;
constexpr float kNear = 0.1f;

// How a panel leaves or arrives.
enum Motion {
    None,
    LeaveUp,      // y, z, rotX from 0.1, 0.1, 1 until y ≥ 16
    LeaveLeft,    // x, z, rotY from −0.1, 0.1, 1 until x ≤ −20
    LeaveRight,   // x, z, rotY from 0.1, 0.1, −1 until x ≥ 20
    LeaveLoading, // y from 0.1 until y ≥ 16
    LeaveDown,    // y from −0.1 until y ≤ −16
    ArriveBelow,  // y, z, rotX from −16, 16, −90 until y > −0.1
    ArriveLeft,   // x, z, rotY from −20, 16, 90 until x > −0.1
    ArriveAbove,  // y, z, rotX from 16, 16, 90 until y < 0.1
};

enum Which {
    NoPanel,
    Copyright,
    MainMenu,
    ConfigMenu,
    SinglePlayMenu,
    LoadingMenu,
    PauseMenu
};

struct Row {
    Which leaving;
    Motion leave;
    Which arriving;
    Motion arrive;
};

constexpr std::array<Row, MenuAnimation::kLast + 1> kRows = {{
    {NoPanel, None, NoPanel, None},
    {Copyright, LeaveUp, MainMenu, ArriveBelow},
    {MainMenu, LeaveUp, ConfigMenu, ArriveLeft},
    {MainMenu, LeaveUp, SinglePlayMenu, ArriveLeft},
    {ConfigMenu, LeaveLeft, MainMenu, ArriveAbove},
    {SinglePlayMenu, LeaveRight, MainMenu, ArriveBelow},
    {SinglePlayMenu, LeaveRight, LoadingMenu, ArriveBelow},
    {LoadingMenu, LeaveLoading, NoPanel, None},
    {NoPanel, None, PauseMenu, ArriveBelow},
    {PauseMenu, LeaveDown, NoPanel, None},
    {PauseMenu, LeaveDown, MainMenu, ArriveBelow},
    {PauseMenu, LeaveDown, ConfigMenu, ArriveLeft},
    {ConfigMenu, LeaveLeft, PauseMenu, ArriveBelow},
    {SinglePlayMenu, LeaveRight, LoadingMenu, ArriveBelow},
}};

Panel *panelOf(Which which, const InterfaceRefs &refs)
{
    switch (which) {
    case Copyright: return refs.copyright.panel;
    case MainMenu: return refs.mainmenu.panel;
    case ConfigMenu: return refs.configmenu.panel;
    case SinglePlayMenu: return refs.singleplaymenu.panel;
    case LoadingMenu: return refs.loadingmenu.panel;
    case PauseMenu: return refs.pausemenu.panel;
    case NoPanel: break;
    }
    return nullptr;
}

void place(Panel &p, float x, float y, float z, float rotX, float rotY)
{
    p.x = x;
    p.y = y;
    p.z = z;
    p.rotX = rotX;
    p.rotY = rotY;
    p.rotZ = 0;
}

void start(Panel &p, Motion m)
{
    switch (m) {
    case LeaveUp: place(p, 0, kNear, kNear, 1, 0); break;
    case LeaveLeft: place(p, -kNear, 0, kNear, 0, 1); break;
    case LeaveRight: place(p, kNear, 0, kNear, 0, -1); break;
    case LeaveLoading: place(p, 0, kNear, 0, 0, 0); break;
    case LeaveDown: place(p, 0, -kNear, 0, 0, 0); break;
    case ArriveBelow: place(p, 0, -kFarY, kFarY, -90, 0); break;
    case ArriveLeft: place(p, -kFarX, 0, kFarY, 0, 90); break;
    case ArriveAbove: place(p, 0, kFarY, kFarY, 90, 0); break;
    case None: break;
    }
}

// One step of the panel's motion; true when it has gone (or come) far enough.
bool advance(Panel &p, Motion m)
{
    const bool leaving = m == LeaveUp || m == LeaveLeft || m == LeaveRight || m == LeaveLoading || m == LeaveDown;
    const float k = leaving ? kGrow : kShrink;
    p.x *= k;
    p.y *= k;
    p.z *= k;
    p.rotX *= k;
    p.rotY *= k;
    switch (m) {
    case LeaveUp:
    case LeaveLoading: return p.y >= kFarY;
    case LeaveLeft: return p.x <= -kFarX;
    case LeaveRight: return p.x >= kFarX;
    case LeaveDown: return p.y <= -kFarY;
    case ArriveBelow: return p.y > -kNear;
    case ArriveLeft: return p.x > -kNear;
    case ArriveAbove: return p.y < kNear;
    case None: break;
    }
    return true;
}

void settle(Panel &p, bool hide)
{
    place(p, 0, 0, 0, 0, 0);
    p.interactive = true;
    if (hide)
        p.visible = false;
}

} // namespace

bool MenuAnimation::step(int value, const InterfaceRefs &refs)
{
    if (value < 1 || value > kLast)
        return false;
    if (value != current) {
        // Another animation replaces one still running: its panels go where they were going.
        if (leaving)
            settle(*leaving, true);
        if (arriving)
            settle(*arriving, false);
        const Row &row = kRows[size_t(value)];
        current = value;
        leaving = panelOf(row.leaving, refs);
        arriving = panelOf(row.arriving, refs);
        leavingMotion = row.leave;
        arrivingMotion = row.arrive;
        if (leaving) {
            leaving->interactive = false;
            start(*leaving, Motion(leavingMotion));
        }
        if (arriving) {
            arriving->visible = true;
            arriving->interactive = false;
            start(*arriving, Motion(arrivingMotion));
        }
    }
    // Both panels move in the same step; the animation ends when both are where they go.
    if (leaving && advance(*leaving, Motion(leavingMotion))) {
        settle(*leaving, true);
        leaving = nullptr;
    }
    if (arriving && advance(*arriving, Motion(arrivingMotion))) {
        settle(*arriving, false);
        arriving = nullptr;
    }
    if (leaving || arriving)
        return false;
    current = 0;
    return true;
}
