/*
 * Puts a COpenGL view, or a widget derived from it, on screen with a model of its own and drives
 * it with hand-built Qt events. Tests turn world points into widget pixels with the view's current
 * camera, then feed those pixels to the mouse helpers. Events go through sendEvent, so the view
 * has handled each one before the helper returns. A drag must run press, move, release, because
 * the button state is carried between the calls.
 */
#pragma once

#include "app/modrel/COpenGL.h"
#include "support/GuiApp.h"
#include "support/RequireDisplay.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// One real view on its own document, shown at a fixed size.
struct ViewWindow {
    CMyModel model;
    // Declared after the model so that it is destroyed first, while the model it points to still
    // exists.
    std::unique_ptr<COpenGL> view;

    // A view of another kind (the mapper) when one is given.
    explicit ViewWindow(int width = 400, int height = 300, std::unique_ptr<COpenGL> widget = nullptr)
    {
        // Qt needs the application before any widget; a caller passing its own widget must
        // therefore call guiApp() before constructing it.
        guiApp();
        view = widget ? std::move(widget) : std::make_unique<COpenGL>();
        view->setModel(&model);
        view->resize(width, height);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // Where a world point shows in the view, in widget pixels.
    QPoint at(const CVec3 &p) const
    {
        double x = 0.0, y = 0.0;
        EXPECT_TRUE(projectToWidget(view->cameraMatrices(), p, &x, &y));
        return QPoint(int(std::lround(x)), int(std::lround(y)));
    }

    void press(Qt::MouseButton button, QPoint p, Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(p), QPointF(view->mapToGlobal(p)), button, button, modifiers);
        QApplication::sendEvent(view.get(), &e);
        held = button;
        heldButton = button;
    }
    void move(QPoint p)
    {
        // A move has no causing button; the held one goes in the buttons state, which marks a
        // drag.
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(view->mapToGlobal(p)), Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &e);
    }
    void release(QPoint p, Qt::KeyboardModifiers modifiers = {})
    {
        // Qt's button state on release excludes the button just let go, hence heldButton as cause
        // and NoButton as state.
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(p), QPointF(view->mapToGlobal(p)), heldButton, Qt::NoButton,
                      modifiers);
        QApplication::sendEvent(view.get(), &e);
        held = Qt::NoButton;
        heldButton = Qt::NoButton;
    }
    void click(QPoint p, Qt::KeyboardModifiers modifiers = {})
    {
        press(Qt::LeftButton, p, modifiers);
        release(p, modifiers);
    }
    void wheel(int delta)
    {
        // The delta is in eighths of a degree, so 120 is one usual 15-degree notch.
        const QPointF p(view->width() / 2.0, view->height() / 2.0);
        QWheelEvent e(p, QPointF(view->mapToGlobal(p.toPoint())), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.get(), &e);
    }
    void focusIn()
    {
        QFocusEvent e(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(view.get(), &e);
    }

    Qt::MouseButtons held = Qt::NoButton;
    Qt::MouseButton heldButton = Qt::NoButton;
};
