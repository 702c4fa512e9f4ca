// What the mouse does to the interface in one simulation step: hit testing through the matrices
// saved by the last measuring draw, highlight, press and capture, release and the radio groups.
#include "ui/InterfaceManager.h"

#include "input/MouseManager.h"

#include <algorithm>

namespace {

constexpr int kLeftButton = 0;

template <class Visit>
void forEachWidget(const std::vector<std::unique_ptr<Panel>> &panels, Visit visit)
{
    for (const auto &panel : panels)
        for (const auto &widget : panel->widgets)
            visit(*widget);
}

} // namespace

bool InterfaceManager::windowRect(const Widget &widget, WindowRect *out) const
{
    if (!measured || !widget.panel)
        return false;
    const Panel &p = *widget.panel;
    // The widget's corners on the panel's plane; widget y grows downwards from the panel's top.
    const float left = p.x - p.width / 2 + widget.x;
    const float top = p.y + p.height / 2 - widget.y;
    double x0, y0, z0, x1, y1, z1;
    if (!projectPoint(savedMatrices, CVec3(left, top, p.z), &x0, &y0, &z0)
        || !projectPoint(savedMatrices, CVec3(left + widget.w, top - widget.h, p.z), &x1, &y1, &z1))
        return false;
    // Window coordinates grow upwards from the viewport's corner; the mouse's grow downwards
    // from the window's top-left, in pixels that may be larger than the framebuffer's.
    const int *viewport = savedMatrices.viewport;
    const double ratio = pixelRatio > 0 ? pixelRatio : 1.0;
    const auto mouseX = [&](double wx) { return (wx - viewport[0]) / ratio; };
    const auto mouseY = [&](double wy) { return (viewport[3] - (wy - viewport[1])) / ratio; };
    out->left = std::min(mouseX(x0), mouseX(x1));
    out->right = std::max(mouseX(x0), mouseX(x1));
    out->top = std::min(mouseY(y0), mouseY(y1));
    out->bottom = std::max(mouseY(y0), mouseY(y1));
    return true;
}

Widget *InterfaceManager::widgetUnderMouse(double mx, double my, WindowRect *rect) const
{
    // Panels and widgets are kept in drawing order, so the last hit is the one on top: the
    // greatest z, and the later one of equal z.
    Widget *hit = nullptr;
    for (const auto &panel : panels) {
        if (!panel->interactive || !panel->visible)
            continue;
        for (const auto &widget : panel->widgets) {
            if (!widget->enabled || !widget->visible)
                continue;
            WindowRect r;
            if (windowRect(*widget, &r) && r.contains(mx, my)) {
                hit = widget.get();
                *rect = r;
            }
        }
    }
    return hit;
}

Widget *InterfaceManager::update(int elapsed)
{
    if (!measured)
        return nullptr;
    const double mx = mouse.x, my = mouse.y;

    // The one-step flags last one step wherever their widget is, so that a flag set just before
    // its panel is hidden, flipped away or disabled is not left standing. The highlight is the
    // mouse's only where the mouse can reach; elsewhere it stays as the game or a script set it.
    forEachWidget(panels, [](Widget &w) { w.clicked = w.changed = false; });
    for (const auto &panel : panels)
        if (panel->interactive && panel->visible)
            for (const auto &widget : panel->widgets)
                if (widget->enabled && widget->visible)
                    widget->highlight = false;

    WindowRect hitRect;
    Widget *hit = widgetUnderMouse(mx, my, &hitRect);
    Widget *result = hit;
    WindowRect resultRect = hitRect;
    if (captured) {
        result = captured;
        if (!windowRect(*captured, &resultRect))
            result = nullptr;
    }
    const auto localX = [](const Widget &w, const WindowRect &r, double x) {
        return r.right > r.left ? float((x - r.left) / (r.right - r.left)) * w.w : 0.0f;
    };
    const auto localY = [](const Widget &w, const WindowRect &r, double y) {
        return r.bottom > r.top ? float((y - r.top) / (r.bottom - r.top)) * w.h : 0.0f;
    };
    if (result) {
        result->highlight = true;
        result->drag(localX(*result, resultRect, mx), localY(*result, resultRect, my), elapsed);
    }

    if (mouse.justPressed(kLeftButton)) {
        forEachWidget(panels, [](Widget &w) { w.pressed = false; });
        if (hit) {
            hit->pressed = true;
            if (hit->uselock)
                captured = hit;
            hit->pressAt(localY(*hit, hitRect, my));
        }
    }
    if (mouse.justReleased(kLeftButton))
        release(hit);

    advanceTransition(elapsed);
    return result;
}

void InterfaceManager::release(Widget *hit)
{
    if (hit && hit->pressed) {
        hit->clicked = true;
        hit->releaseOver();
        if (hit->widget == RadioButton) {
            // Clicking a checked radio button still tells the rest of its group.
            for (const auto &other : hit->panel->widgets)
                if (other.get() != hit && other->widget == RadioButton && other->group == hit->group) {
                    other->checked = false;
                    other->changed = true;
                }
        }
    }
    forEachWidget(panels, [](Widget &w) { w.pressed = false; });
    captured = nullptr;
}
