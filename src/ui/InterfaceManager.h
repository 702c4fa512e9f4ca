#pragma once

#include "ui/Panel.h"

#include <QString>
#include <memory>
#include <vector>

class KeyboardManager;
class LogSink;
class MouseManager;

// Owner of every panel of the in-game interface. This is the interface as data: panels,
// widgets, lookup by name. Drawing belongs to the rendering layer.
class InterfaceManager {
public:
    static constexpr int kMaxPanels = 128;

    InterfaceManager(LogSink &log, MouseManager &mouse, KeyboardManager &keyboard);

    // Once per simulation step: hit testing and the widget under the mouse. Nothing happens
    // before the interface has been measured by its first draw.
    Widget *update(int elapsed);

    Panel *addPanel(const QString &name, float x, float y, float z, float rotX, float rotY, float rotZ, float width,
                    float height, const QString &caption);
    Panel *findPanel(const QString &name) const;
    // A widget by panel name and widget name; nullptr when either is missing.
    Widget *findWidget(const QString &panel, const QString &widget) const;

    void log(const QString &text);

    MouseManager &mouse;
    KeyboardManager &keyboard;
    std::vector<std::unique_ptr<Panel>> panels; // sorted by z, equal z in insertion order
    Widget *captured = nullptr;
    bool measured = false;
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    int cursorIndex = -1;
    bool cursorAtCentre = false;
    bool blending = true;
    Panel *hidingPanel = nullptr;
    Panel *showingPanel = nullptr;

private:
    LogSink &logSink;
};
