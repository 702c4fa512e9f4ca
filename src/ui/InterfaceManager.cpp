/*
 * Keeps the interface's panels in one list sorted by z, and adds, raises, finds and removes them
 * there. The list owns the panels, while callers, the mouse capture and a running transition hold
 * raw pointers. Moving an entry within the list leaves those pointers valid; erasing it does not,
 * so removal clears the manager's own pointers first.
 */
#include "ui/InterfaceManager.h"

#include "common/LogSink.h"

#include <algorithm>

InterfaceManager::InterfaceManager(LogSink &log, MouseManager &mouse_, KeyboardManager &keyboard_)
    : mouse(mouse_), keyboard(keyboard_), logSink(log)
{
    log.logMessage(QStringLiteral("<font color=white>初始化UI界面</font>"));
}

Panel *InterfaceManager::addPanel(const QString &name, float x, float y, float z, float rotX, float rotY, float rotZ,
                                  float width, float height, const QString &caption)
{
    if (static_cast<int>(panels.size()) >= kMaxPanels)
        return nullptr;
    auto panel = std::make_unique<Panel>();
    panel->owner = this;
    panel->name = name;
    panel->caption = caption;
    panel->x = x;
    panel->y = y;
    panel->z = z;
    panel->rotX = rotX;
    panel->rotY = rotY;
    panel->rotZ = rotZ;
    panel->width = width;
    panel->height = height;
    panel->background.texw = width;
    panel->background.texh = height;
    Panel *raw = panel.get();
    // Finds the first panel with a greater z: a new panel of z 1 among 0, 1, 2 goes between the 1
    // and the 2.
    auto pos = std::upper_bound(panels.begin(), panels.end(), z,
                                [](float value, const std::unique_ptr<Panel> &p) { return value < p->z; });
    panels.insert(pos, std::move(panel));
    return raw;
}

void InterfaceManager::raise(Panel *panel)
{
    const auto at = std::find_if(panels.begin(), panels.end(), [panel](const auto &p) { return p.get() == panel; });
    if (at == panels.end())
        return;
    // Holding the panel here keeps it alive through the erase. The new place is searched
    // afterwards, because erasing invalidates iterators.
    std::unique_ptr<Panel> owned = std::move(*at);
    panels.erase(at);
    const auto pos = std::upper_bound(panels.begin(), panels.end(), owned->z,
                                      [](float value, const std::unique_ptr<Panel> &p) { return value < p->z; });
    panels.insert(pos, std::move(owned));
}

// Names are not checked when panels are added; of two equal names, the one drawn first is found.
Panel *InterfaceManager::findPanel(const QString &name) const
{
    for (const auto &p : panels)
        if (p->name == name)
            return p.get();
    return nullptr;
}

void InterfaceManager::removeScriptMade()
{
    auto goes = [](const Widget *w) { return w && (w->scriptMade || (w->panel && w->panel->scriptMade)); };
    // Must come before the erasures: the test reads the widget and its panel, which have to exist
    // still.
    if (goes(captured))
        captured = nullptr;
    for (Panel **p : {&hidingPanel, &showingPanel})
        if (*p && (*p)->scriptMade)
            *p = nullptr;
    // Script-made panels take all their widgets with them; the loop then removes script-made
    // widgets from the panels that stay.
    std::erase_if(panels, [](const std::unique_ptr<Panel> &p) { return p->scriptMade; });
    for (const auto &p : panels)
        std::erase_if(p->widgets, [](const std::unique_ptr<Widget> &w) { return w->scriptMade; });
}

Widget *InterfaceManager::findWidget(const QString &panel, const QString &widget) const
{
    const Panel *p = findPanel(panel);
    return p ? p->findWidget(widget) : nullptr;
}

void InterfaceManager::log(const QString &text)
{
    logSink.logMessage(text);
}
