// What the mouse does to each kind of widget, in widget-local coordinates.
#include "ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace {

// The ends of a slider's track where holding the button steps the value instead of placing
// the thumb.
constexpr float kSliderStepZone = 0.15f;
// One step of a held slider end per this many milliseconds.
constexpr int kSliderStepMs = 7;

void dragSlider(Widget &w, float lx, int elapsed)
{
    const float step = float(elapsed / kSliderStepMs);
    if (lx < kSliderStepZone) {
        w.value = std::max(0.0f, w.value - step);
    } else if (lx > w.w - kSliderStepZone) {
        w.value = std::min(w.maxvalue, w.value + step);
    } else if (w.w > w.thumbWidth) {
        // The thumb's centre follows the mouse; the thumb stays on the track.
        const float thumbLeft = std::clamp(lx - w.thumbWidth / 2, 0.0f, w.w - w.thumbWidth);
        w.value = thumbLeft * w.maxvalue / (w.w - w.thumbWidth);
    }
    w.changed = true;
    if (w.boundValue)
        *w.boundValue = w.value;
}

// Rows of the open list lie below the box, one widget height each.
void dragDropDown(Widget &w, float ly)
{
    if (w.linecount < 1 || w.h <= 0)
        return;
    if (w.h < ly && ly <= w.h * float(w.linecount + 1))
        w.currentline = int(std::trunc(ly / w.h - 1));
    w.changed = true;
}

} // namespace

void Widget::drag(float lx, float ly, int elapsed)
{
    if (!pressed)
        return;
    if (widget == Slider)
        dragSlider(*this, lx, elapsed);
    else if (widget == DropDownList)
        dragDropDown(*this, ly);
}

void Widget::pressAt(float ly)
{
    if (widget != TextList)
        return;
    const int rows = std::max(1, lineperscreen);
    const float row = h / float(rows);
    // The top and bottom rows scroll while there is somewhere to scroll to; otherwise they
    // select like any row.
    if (ly <= row && startline > 0) {
        --startline;
        return;
    }
    if (ly >= h - row && startline < linecount - rows) {
        ++startline;
        return;
    }
    currentline = std::min(startline + int(std::trunc(ly / row)), linecount - 1);
    changed = true;
}

void Widget::releaseOver()
{
    if (widget == CheckBox) {
        checked = !checked;
        changed = true;
    } else if (widget == RadioButton && !checked) {
        checked = true;
        changed = true;
    }
}
