/*
 * Creates a panel's widgets and keeps them in drawing order. Each public adder goes through
 * addWidget, which checks the limit, fills in the common fields and inserts by z; the adder then
 * sets what its own kind needs, or returns nullptr if the panel is full. The panel owns the
 * widgets, so the raw pointers handed out survive reordering but not the widget's removal. The
 * background setters only record the choice and set `pending`.
 */
#include "ui/Panel.h"

#include "ui/InterfaceManager.h"

#include <algorithm>

namespace {

// Captions of buttons are laid out at this line height.
constexpr float kCaptionLineHeight = 0.14f;

} // namespace

// Names are not checked when widgets are added; of two equal names, the first in z order is found.
Widget *Panel::findWidget(const QString &widgetName) const
{
    for (const auto &w : widgets)
        if (w->name == widgetName)
            return w.get();
    return nullptr;
}

// Call it after changing the widget's z. With z values 0, 1, 2, setting the first to 2 moves it
// behind the other 2. A widget that is not in this panel is ignored.
void Panel::reorder(Widget *widget)
{
    const auto at = std::find_if(widgets.begin(), widgets.end(), [widget](const auto &w) { return w.get() == widget; });
    if (at == widgets.end())
        return;
    // Held here so that the erase does not destroy the widget. It must leave the list before the
    // binary search, which needs the remaining widgets to be sorted.
    std::unique_ptr<Widget> owned = std::move(*at);
    widgets.erase(at);
    const auto pos = std::upper_bound(widgets.begin(), widgets.end(), owned->z,
                                      [](float z, const std::unique_ptr<Widget> &w) { return z < w->z; });
    widgets.insert(pos, std::move(owned));
}

void Panel::setBackground(const QString &file, float tx, float ty, float tw, float th)
{
    background.file = file;
    background.texx = tx;
    background.texy = ty;
    background.texw = tw;
    background.texh = th;
    // Drops a decoded picture left by setBackgroundImage, which would otherwise stay beside the
    // new file name.
    background.image = QImage();
    background.pending = true;
}

// The picture's rectangle stays as last set, by setBackground or, for a new panel, by
// InterfaceManager::addPanel with the panel's width and height.
void Panel::setBackgroundImage(const QString &source, const QImage &image)
{
    background.file = source;
    background.image = image;
    background.pending = true;
}

Widget *Panel::addWidget(int kind, const QString &widgetName, float wx, float wy, float wz, float ww, float wh)
{
    if (static_cast<int>(widgets.size()) >= kMaxWidgets)
        return nullptr;
    auto widget = std::make_unique<Widget>();
    widget->panel = this;
    widget->name = widgetName;
    widget->widget = kind;
    widget->x = wx;
    widget->y = wy;
    widget->z = wz;
    widget->w = ww;
    widget->h = wh;
    // With uselock a press captures the mouse until release, so these three kinds still get drag
    // calls when the pointer leaves them.
    widget->uselock = (kind == Slider || kind == DropDownList || kind == TextList);
    // Taken before the move below, which leaves `widget` empty.
    Widget *raw = widget.get();
    // Keep z order; a new widget goes after every widget of the same z.
    auto pos = std::upper_bound(widgets.begin(), widgets.end(), wz,
                                [](float z, const std::unique_ptr<Widget> &w) { return z < w->z; });
    widgets.insert(pos, std::move(widget));
    return raw;
}

// Without an owner or a measuring function, captionHeight stays 0.
Widget *Panel::addButton(const QString &n, float x_, float y_, float z_, float w_, float h_, const QString &text)
{
    Widget *w = addWidget(PushButton, n, x_, y_, z_, w_, h_);
    if (!w)
        return nullptr;
    w->caption = text;
    // Measured once: the caption is centred by this height however it changes later.
    if (owner && owner->measureTextHeight)
        w->captionHeight = owner->measureTextHeight(text, w_, kCaptionLineHeight);
    return w;
}

Widget *Panel::addCheckBox(const QString &n, float x_, float y_, float z_, float w_, float h_, const QString &text,
                           bool checked)
{
    Widget *w = addWidget(CheckBox, n, x_, y_, z_, w_, h_);
    if (w) {
        w->caption = text;
        w->checked = checked;
    }
    return w;
}

// Adding a checked button does not uncheck the others of its group; that happens in
// InterfaceManager::release, when one is clicked.
Widget *Panel::addRadioButton(const QString &n, float x_, float y_, float z_, float w_, float h_, const QString &text,
                              bool checked, int group)
{
    Widget *w = addWidget(RadioButton, n, x_, y_, z_, w_, h_);
    if (w) {
        w->caption = text;
        w->checked = checked;
        w->group = group;
    }
    return w;
}

// `value` is stored as given, without being limited to `maxvalue`.
Widget *Panel::addSlider(const QString &n, float x_, float y_, float z_, float w_, float h_, float maxvalue,
                         float value)
{
    Widget *w = addWidget(Slider, n, x_, y_, z_, w_, h_);
    if (w) {
        w->maxvalue = maxvalue;
        w->value = value;
        w->thumbWidth = 0.2f;
    }
    return w;
}

Widget *Panel::addLabel(const QString &n, float x_, float y_, float z_, float w_, float h_, const QString &text,
                        bool largefont)
{
    Widget *w = addWidget(Label, n, x_, y_, z_, w_, h_);
    if (w) {
        w->caption = text;
        w->largefont = largefont;
    }
    return w;
}

// The list starts empty; Widget::addLine fills it.
Widget *Panel::addDropDownList(const QString &n, float x_, float y_, float z_, float w_, float h_)
{
    return addWidget(DropDownList, n, x_, y_, z_, w_, h_);
}

Widget *Panel::addProgressBar(const QString &n, float x_, float y_, float z_, float w_, float h_, bool showtext,
                              float maxvalue)
{
    Widget *w = addWidget(ProgressBar, n, x_, y_, z_, w_, h_);
    if (w) {
        w->showtext = showtext;
        w->maxvalue = maxvalue;
    }
    return w;
}

// A `lineperscreen` of 0 or less becomes 1.
Widget *Panel::addTextList(const QString &n, float x_, float y_, float z_, float w_, float h_, int lineperscreen)
{
    Widget *w = addWidget(TextList, n, x_, y_, z_, w_, h_);
    if (w)
        w->lineperscreen = lineperscreen > 0 ? lineperscreen : 1;
    return w;
}
