#pragma once

#include "input/KeyboardManager.h"
#include "input/MouseManager.h"

#include <QElapsedTimer>
#include <QTest>

// The game reads its input once per step. A press and its release that both arrive between two
// steps are a click or a key the game never sees, and on a loaded machine a step can take longer
// than a quick hand; so a test keeps a button or key down until a step has seen it pressed.

// The managers' button index of a Qt mouse button (0 left, 1 middle, 2 right).
inline int managerButton(Qt::MouseButton button)
{
    return button == Qt::RightButton ? 2 : button == Qt::MiddleButton ? 1 : 0;
}

inline void waitUntilPressSeen(const MouseManager &mouse, Qt::MouseButton button, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (mouse.justPressed(managerButton(button)) && t.elapsed() < ms)
        QTest::qWait(5);
}

inline void waitUntilKeySeen(const KeyboardManager &keyboard, int key, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (keyboard.justPressed(key) && t.elapsed() < ms)
        QTest::qWait(5);
}
