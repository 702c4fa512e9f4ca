// The eight widget kinds, drawn from their panel's top-left corner (widget y grows downwards,
// the plane's y upwards).
#include "render/text/InterfaceFont.h"
#include "render/ui/InterfaceRenderer.h"
#include "render/ui/InterfaceShapes.h"
#include "ui/Widget.h"

#include <GL/glew.h>

#include <algorithm>

namespace {

constexpr float kLineHeight = 0.14f;
constexpr float kLargeLineHeight = 0.28f;
constexpr float kBorderWidth = 1.0f;
// Push buttons: corners cut by 0.05, the bottom-left one by 0.1.
constexpr float kButtonCut = 0.05f;
constexpr float kButtonFootCut = 0.1f;
// Check boxes and radio buttons: the box, the mark inside it and where the caption starts.
constexpr float kBoxSize = 0.15f;
constexpr float kMarkInset = 0.04f;
constexpr float kBoxCaptionLeft = 0.2f;
constexpr float kButtonCaptionLeft = 0.2f;
// Sliders: the thumb stands clear of the track's edges and has slanted ends.
constexpr float kThumbMargin = 0.02f;
constexpr float kThumbSlant = 0.05f;
// Lists: their text starts 0.1 in; the scroll marks of text lists.
constexpr float kListTextInset = 0.1f;
constexpr float kScrollMarkWidth = 0.12f;
constexpr float kScrollMarkHeight = 0.08f;
constexpr float kScrollMarkInset = 0.1f;
constexpr float kScrollMarkMargin = 0.02f;

// A widget's rectangle on the plane, and its colours in its present state.
struct Look {
    float left, top, right, bottom;
    Rgba fill, border, ink;
    bool dashed;
};

// Palette entries 0 to 2 are fills and 3 to 5 borders, in the order normal, highlighted, pressed;
// 6 and 7 are the ink when enabled and disabled. Pressed wins over highlighted: a widget that is
// both uses 2 and 5. The y values are negated, so y 0.5 with height 0.3 gives top -0.5 and bottom
// -0.8.
Look lookOf(const Widget &w)
{
    const Palette &p = w.palette;
    const int state = w.pressed ? 2 : w.highlight ? 1 : 0;
    return {w.x,       -w.y, w.x + w.w, -(w.y + w.h), p[size_t(state)], p[size_t(3 + state)], p[w.enabled ? 6 : 7],
            !w.enabled};
}

// The top of a single line of text centred in a row.
float centredTop(float rowTop, float rowHeight)
{
    // A row of 0.2 puts the text 0.03 below its top. In a row lower than the line the text starts
    // at the row's top instead of rising above it.
    return rowTop - std::max(0.0f, (rowHeight - kLineHeight) / 2);
}

bool hasLine(const Widget &w, int index)
{
    // The count and the container are checked separately because linecount may differ from the
    // number of stored lines. A negative index, such as a currentline with nothing chosen, is
    // refused too.
    return index >= 0 && index < w.linecount && index < w.line.size();
}

} // namespace

void InterfaceRenderer::drawWidget(Widget &w)
{
    // A drop-down list gets only its closed box here; its rows come from drawOpenList, which needs
    // a call of its own. An unknown kind draws nothing.
    switch (w.widget) {
    case PushButton: drawButton(w); break;
    case CheckBox: drawCheck(w, false); break;
    case RadioButton: drawCheck(w, true); break;
    case Slider: drawSlider(w); break;
    case Label: drawLabel(w); break;
    case DropDownList: drawDropDown(w); break;
    case ProgressBar: drawProgress(w); break;
    case TextList: drawTextList(w); break;
    default: break;
    }
}

void InterfaceRenderer::drawButton(Widget &w)
{
    const Look k = lookOf(w);
    const Shape shape =
        cutRectangle(k.left, k.top, k.right, k.bottom, kButtonCut, kButtonCut, kButtonCut, kButtonFootCut);
    // In the normal state both ends are palette entry 0 and the button is flat; highlighted or
    // pressed, the state's colour fades out towards the right.
    fillShapeShaded(shape, k.fill, w.palette[0]);
    outlineShape(shape, k.border, kBorderWidth, k.dashed);
    drawIcon(w, k.left, k.top);
    if (w.minimap)
        drawMinimap(w);
    // A unit picture needs the drawUnit hook, a plain model does not. Without the hook the rest of
    // the button is still drawn.
    if (w.drawmodel >= 0 || (w.drawunit >= 0 && drawUnit))
        drawButtonModel(w);
    // Centred by the measured height, which may span several lines: height 0.3 and caption 0.14
    // leave 0.08 above. A caption taller than the button starts above its top edge.
    text(w.caption, k.left + kButtonCaptionLeft, k.top - (w.h - w.captionHeight) / 2, w.w, kLineHeight, k.ink);
}

void InterfaceRenderer::drawCheck(Widget &w, bool radio)
{
    const Look k = lookOf(w);
    const float r = k.left + kBoxSize, b = k.top - kBoxSize;
    // Serves both the box (inset 0) and the mark. An inset of 0.04 leaves a square of side 0.07,
    // or a diamond reaching 0.075 - 0.04 = 0.035 from its centre.
    const auto box = [&](float inset) {
        if (!radio)
            return rectangle(k.left + inset, k.top - inset, r - inset, b + inset);
        // A diamond: the corners at the middles of the square's edges.
        const float cx = (k.left + r) / 2, cy = (k.top + b) / 2, half = kBoxSize / 2 - inset;
        Shape d;
        d.add(cx, cy + half);
        d.add(cx + half, cy);
        d.add(cx, cy - half);
        d.add(cx - half, cy);
        return d;
    };
    fillShape(box(0), k.fill);
    if (w.checked)
        fillShape(box(kMarkInset), k.border);
    outlineShape(box(0), k.border, kBorderWidth, k.dashed);
    text(w.caption, k.left + kBoxCaptionLeft, k.top, w.w - kBoxCaptionLeft, kLineHeight, k.ink);
}

void InterfaceRenderer::drawSlider(Widget &w)
{
    const Look k = lookOf(w);
    const Shape track = rectangle(k.left, k.top, k.right, k.bottom);
    fillShape(track, k.fill);
    outlineShape(track, k.border, kBorderWidth, k.dashed);
    // Limited to the track's width, so the travel w.w - thumb below cannot become negative.
    const float thumb = std::min(w.thumbWidth, w.w);
    // A maximum of 0 would divide by zero and counts as an empty share; values out of range stop
    // at the track's ends.
    const float share = w.maxvalue > 0 ? std::clamp(w.value / w.maxvalue, 0.0f, 1.0f) : 0.0f;
    // The share applies to the free travel, not the full width: width 1, thumb 0.2 and share 0.25
    // put the left end at 0.2, and share 1 brings the right end exactly to the track's edge.
    const float left = k.left + share * (w.w - thumb), right = left + thumb;
    const float top = k.top - kThumbMargin, bottom = k.bottom + kThumbMargin, middle = (top + bottom) / 2;
    // A quarter of the thumb at most, so the two slants never meet: a thumb of 0.12 gets slants of
    // 0.03 and keeps 0.06 flat.
    const float slant = std::min(kThumbSlant, thumb / 4);
    Shape hexagon;
    hexagon.add(left, middle);
    hexagon.add(left + slant, top);
    hexagon.add(right - slant, top);
    hexagon.add(right, middle);
    hexagon.add(right - slant, bottom);
    hexagon.add(left + slant, bottom);
    fillShape(hexagon, k.border);
}

// The picture of a button or label, loaded at its first draw; an empty rectangle means the
// widget's own.
void InterfaceRenderer::drawIcon(Widget &w, float left, float top)
{
    // The flag is cleared even when loading fails and returns 0, so a missing file is not tried
    // again at every frame.
    if (w.texturePending) {
        w.textureName = picture(w.texture);
        w.texturePending = false;
    }
    if (w.textureName) {
        // Both sizes must be positive to count; otherwise the widget's size is used, while the
        // texx and texy offset still applies.
        const bool own = w.texw > 0 && w.texh > 0;
        drawPicture(w.textureName, left + w.texx, top - w.texy, own ? w.texw : w.w, own ? w.texh : w.h,
                    Rgba{w.texr, w.texg, w.texb, w.texa}, opaque(w.textureName));
    }
}

void InterfaceRenderer::drawLabel(Widget &w)
{
    const Look k = lookOf(w);
    drawIcon(w, k.left, k.top);
    text(w.caption, k.left, k.top, w.w, w.largefont ? kLargeLineHeight : kLineHeight, k.ink, w.largefont);
}

void InterfaceRenderer::drawDropDown(Widget &w)
{
    const Look k = lookOf(w);
    // Only the top-right corner is cut, by half the height: a box 0.2 high loses 0.1 along its top
    // and right edges.
    const Shape box = cutRectangle(k.left, k.top, k.right, k.bottom, 0, w.h / 2, 0, 0);
    fillShape(box, k.fill);
    outlineShape(box, k.border, kBorderWidth, k.dashed);
    if (hasLine(w, w.currentline))
        textClipped(w.line[w.currentline], k.left + kListTextInset, centredTop(k.top, w.h), w.w - 2 * kListTextInset,
                    kLineHeight, kLineHeight, k.ink);
}

void InterfaceRenderer::drawOpenList(Widget &w)
{
    if (w.linecount < 1)
        return;
    const Look k = lookOf(w);
    const Palette &p = w.palette;
    // The list hangs below the closed box with rows as high as the box: five lines at 0.2 reach
    // 1.0 down, outside the widget's own rectangle.
    const float top = k.bottom, bottom = top - w.h * float(w.linecount);
    fillShape(rectangle(k.left, top, k.right, bottom), p[0]);
    // The chosen row is the one below the box's own row of the current line.
    if (w.currentline >= 0 && w.currentline < w.linecount) {
        const float rowTop = top - w.h * float(w.currentline);
        fillShapeShaded(rectangle(k.left, rowTop, k.right, rowTop - w.h), p[4], p[1]);
    }
    for (int i = 0; i < w.linecount; ++i)
        if (hasLine(w, i))
            textClipped(w.line[i], k.left + kListTextInset, centredTop(top - w.h * float(i), w.h),
                        w.w - 2 * kListTextInset, kLineHeight, kLineHeight, k.ink);
    // Drawn after the rows so their fills do not cover it. Its colour is fixed to entry 4 and does
    // not follow the widget's state.
    outlineShape(rectangle(k.left, top, k.right, bottom), p[4], kBorderWidth, false);
}

void InterfaceRenderer::drawProgress(Widget &w)
{
    const Look k = lookOf(w);
    const Shape frame = rectangle(k.left, k.top, k.right, k.bottom);
    fillShape(frame, k.fill);
    const float share = w.maxvalue > 0 ? std::clamp(w.value / w.maxvalue, 0.0f, 1.0f) : 0.0f;
    // The bar grows from the left edge: width 2 at 30 of 120 fills 0.5. At share 0 the polygon
    // would have no area and is left out.
    if (share > 0)
        fillShape(rectangle(k.left, k.top, k.left + w.w * share, k.bottom), k.border);
    outlineShape(frame, k.border, kBorderWidth, k.dashed);
    if (w.showtext) {
        // Shows the value itself, not a percentage, with the fraction dropped: 99.7 reads 99.
        const QByteArray number = QByteArray::number(int(w.value));
        const TextSize size = normalFont->measureText(number, w.w, kLineHeight);
        text(QString::fromLatin1(number), k.left + (w.w - size.width) / 2, centredTop(k.top, w.h), w.w, kLineHeight,
             k.ink);
    }
}

void InterfaceRenderer::drawTextList(Widget &w)
{
    const Look k = lookOf(w);
    const Shape frame = rectangle(k.left, k.top, k.right, k.bottom);
    fillShape(frame, k.fill);
    outlineShape(frame, k.border, kBorderWidth, k.dashed);
    // At least one row, since the row height divides by this number.
    const int rows = std::max(1, w.lineperscreen);
    const float row = w.h / float(rows);
    for (int r = 0; r < rows; ++r) {
        const int index = w.startline + r;
        if (!hasLine(w, index))
            continue;
        const float rowTop = k.top - row * float(r);
        // Compares the line index, not the screen row, so the mark scrolls along with its text.
        if (index == w.currentline)
            fillShapeShaded(rectangle(k.left, rowTop, k.right, rowTop - row), w.palette[7], k.fill);
        textClipped(w.line[index], k.left + kListTextInset, centredTop(rowTop, row), w.w - 2 * kListTextInset,
                    kLineHeight, kLineHeight, k.ink);
    }
    if (!w.highlight)
        return;
    // Scroll marks where the top and bottom rows would scroll.
    const float markRight = k.right - kScrollMarkInset, markLeft = markRight - kScrollMarkWidth;
    const float markMiddle = (markLeft + markRight) / 2;
    setColour(w.palette[4]);
    // One begin and end pair serves both marks; when neither condition holds it draws nothing.
    glBegin(GL_TRIANGLES);
    if (w.startline > 0) {
        const float apex = k.top - kScrollMarkMargin;
        glVertex2f(markMiddle, apex);
        glVertex2f(markLeft, apex - kScrollMarkHeight);
        glVertex2f(markRight, apex - kScrollMarkHeight);
    }
    if (w.startline + rows < w.linecount) {
        const float apex = k.bottom + kScrollMarkMargin;
        glVertex2f(markMiddle, apex);
        // Right comes before left here, which gives this downward triangle the same winding as the
        // upper one.
        glVertex2f(markRight, apex + kScrollMarkHeight);
        glVertex2f(markLeft, apex + kScrollMarkHeight);
    }
    glEnd();
}
