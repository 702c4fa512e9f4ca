#pragma once

#include "math/ScreenRay.h"
#include "ui/Panel.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class KeyboardManager;
class LogSink;
class MouseManager;

// A widget's rectangle on the window, in the mouse's pixels (y downwards).
struct WindowRect {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool contains(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Owner of every panel of the in-game interface. This is the interface as data: panels,
// widgets, lookup by name, and what the mouse does to them. Drawing belongs to the rendering
// layer, which also owns the two fonts and the cursor pictures; it measures the screen at its
// first draw after every resize and leaves the matrices here, as plain numbers, for hit testing.
class InterfaceManager {
public:
    static constexpr int kMaxPanels = 128;
    // The flip of a transition, in degrees per millisecond.
    static constexpr float kTransitionDegreesPerMs = 0.5f;

    InterfaceManager(LogSink &log, MouseManager &mouse, KeyboardManager &keyboard);

    // Once per simulation step: hit testing, highlight, press, capture, release and the
    // widgets' own mouse handling, then the transition. Returns the widget under the mouse
    // (the captured one while it holds the mouse). Nothing happens before the interface has
    // been measured by a draw.
    Widget *update(int elapsed);

    Panel *addPanel(const QString &name, float x, float y, float z, float rotX, float rotY, float rotZ, float width,
                    float height, const QString &caption);
    // Puts a panel over every other panel of its z: drawn after them and first to take the mouse.
    void raise(Panel *panel);
    Panel *findPanel(const QString &name) const;
    // Removes every panel and widget a map script made, closing the gaps in the lists; the
    // capture and a transition that named one of them end.
    void removeScriptMade();
    // A widget by panel name and widget name; nullptr when either is missing.
    Widget *findWidget(const QString &panel, const QString &widget) const;

    // Flips `hiding` away and then `showing` in; either may be nullptr. Refused while a
    // transition runs.
    bool startTransition(Panel *hiding, Panel *showing);
    bool transitionRunning() const { return hidingPanel || showingPanel; }

    // The widget's rectangle projected with the saved matrices (the panel's rotation plays no
    // part); false before the first measurement or when the matrices cannot project.
    bool windowRect(const Widget &widget, WindowRect *out) const;

    void log(const QString &text);

    MouseManager &mouse;
    KeyboardManager &keyboard;
    std::vector<std::unique_ptr<Panel>> panels; // sorted by z, equal z in insertion order
    Widget *captured = nullptr;
    bool measured = false;
    // Written by the measuring draw: the interface camera's matrices and viewport, the window
    // depth of the cursor plane, the screen extent in interface units, and framebuffer pixels
    // per mouse pixel.
    CameraMatrices savedMatrices;
    double cursorDepth = 0.0;
    double pixelRatio = 1.0;
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    int cursorIndex = -1;
    bool cursorAtCentre = false;
    bool blending = true;
    Panel *hidingPanel = nullptr;
    Panel *showingPanel = nullptr;
    // Height of a text at a width and line height in the normal font. The rendering side sets
    // it when it makes its fonts; button captions are measured with it when they are created.
    std::function<float(const QString &text, float maxWidth, float lineHeight)> measureTextHeight;

private:
    void advanceTransition(int elapsed);
    // The topmost enabled, visible widget of an interactive, visible panel under the mouse.
    Widget *widgetUnderMouse(double mx, double my, WindowRect *rect) const;
    void release(Widget *hit);

    LogSink &logSink;
};
