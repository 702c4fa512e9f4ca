/*
 * Tracks each button with one timer, below 200 while down and from 200 after a release, beside the
 * pointer position. Events change the state between updates, the queries read it, and the update
 * ages it and clears the release flag. Both a fresh press and an untouched button can have timer
 * 0, so a separate flag tells them apart.
 */
#include "input/MouseManager.h"

#include "common/LogSink.h"
#include "input/InputTap.h"

#include <algorithm>

MouseManager::MouseManager(LogSink *log)
{
    if (log)
        log->logMessage(QStringLiteral("<font color=lime>初始化鼠标管理器</font>"));
}

void MouseManager::press(int button)
{
    if (tap)
        tap->buttonEvent(true, button);
    if (!valid(button))
        return;
    Button &b = buttons[button];
    // A press within 200 ms of the previous release flips the toggle: the double click.
    if (b.everPressed && b.timer < 400)
        b.toggle = !b.toggle;
    else
        b.toggle = false;
    b.everPressed = true;
    b.timer = 0;
    b.releaseDue = false;
    // All buttons share one press position, copied from the last reported pointer position, so a
    // move has to be fed before its press.
    pressX = x;
    pressY = y;
}

void MouseManager::release(int button)
{
    if (tap)
        tap->buttonEvent(false, button);
    if (!valid(button))
        return;
    Button &b = buttons[button];
    // Setting the timer to 200 now would hide the press from the queries, so the next update
    // completes the release.
    if (b.everPressed && b.timer == 0) {
        b.releaseDue = true;
        return;
    }
    b.released = true;
    b.timer = 200;
}

void MouseManager::setPosition(int x_, int y_)
{
    if (tap)
        tap->moveEvent(x_, y_);
    x = x_;
    y = y_;
}

void MouseManager::positions(int *px, int *py, int *cx, int *cy) const
{
    if (px)
        *px = pressX;
    if (py)
        *py = pressY;
    if (cx)
        *cx = x;
    if (cy)
        *cy = y;
}

void MouseManager::update(int elapsed)
{
    for (Button &b : buttons) {
        if (b.releaseDue) {
            b.releaseDue = false;
            b.released = true;
            b.timer = 200;
            // Skipping the reset below leaves the release visible until the following update.
            continue;
        }
        // A held button stops at 199, which neither branch advances, so it stays down; a released
        // one climbs to 400, where a new press clears the toggle.
        if (b.timer < 199)
            b.timer = std::min(b.timer + elapsed, 199);
        else if (b.timer >= 200)
            b.timer = std::min(b.timer + elapsed, 400);
        b.released = false;
    }
}

bool MouseManager::isDown(int button, bool *toggle) const
{
    if (!valid(button)) {
        if (toggle)
            *toggle = false;
        return false;
    }
    const Button &b = buttons[button];
    if (toggle)
        *toggle = b.toggle;
    // The timer of a button never pressed also ages towards 199 and alone would read as down.
    return b.everPressed && b.timer < 200;
}

bool MouseManager::justPressed(int button, bool *toggle) const
{
    if (!valid(button)) {
        if (toggle)
            *toggle = false;
        return false;
    }
    const Button &b = buttons[button];
    if (toggle)
        *toggle = b.toggle;
    return b.everPressed && b.timer == 0;
}

bool MouseManager::justReleased(int button, bool *toggle) const
{
    if (!valid(button)) {
        if (toggle)
            *toggle = false;
        return false;
    }
    const Button &b = buttons[button];
    if (toggle)
        *toggle = b.toggle;
    return b.released;
}
