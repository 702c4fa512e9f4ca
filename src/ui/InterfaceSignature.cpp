/*
 * Reduces the drawing data of the visible panels to one number, and tells separately whether they
 * show content from outside the interface. interfaceSignature feeds fields to a Digest, panel by
 * panel in drawing order, and addWidget does the same for one widget. The result depends on the
 * order of the fields as well as their values. A new field that affects drawing has to be fed
 * here, or changing it leaves the signature as it was.
 */
#include "ui/InterfaceSignature.h"

#include "ui/InterfaceManager.h"

#include <cstring>
#include <type_traits>

namespace {

// FNV-1a over the bytes of each field, in a fixed order.
class Digest {
public:
    // Hashes the value's bytes, so 0.0f and -0.0f give different input although they compare
    // equal. The constraint keeps out structs, whose padding bytes could differ between equal
    // values.
    template <typename T>
    requires std::is_arithmetic_v<T>
    void add(T value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        addBytes(bytes, sizeof(T));
    }
    void add(const QString &text)
    {
        // The length goes first so that neighbouring texts cannot run together: "ab", "c" and "a",
        // "bc" would otherwise feed the same bytes.
        add(text.size());
        addBytes(text.constData(), size_t(text.size()) * sizeof(QChar));
    }
    void add(const Rgba &c)
    {
        add(c.r);
        add(c.g);
        add(c.b);
        add(c.a);
    }
    void add(const Palette &palette)
    {
        for (const Rgba &c : palette)
            add(c);
    }
    std::uint64_t value() const { return hash; }

private:
    void addBytes(const void *data, size_t size)
    {
        const auto *p = static_cast<const unsigned char *>(data);
        for (size_t i = 0; i < size; ++i) {
            hash ^= p[i];
            // The unsigned product wraps modulo 2^64, as the hash expects.
            hash *= 0x100000001b3ull;
        }
    }
    std::uint64_t hash = 0xcbf29ce484222325ull;
};

void addWidget(Digest &d, const Widget &w)
{
    d.add(w.palette);
    for (float f : {w.x, w.y, w.z, w.w, w.h, w.captionHeight, w.maxvalue, w.value, w.thumbWidth, w.texr, w.texg, w.texb,
                    w.texa, w.texx, w.texy, w.texw, w.texh})
        d.add(f);
    for (bool b : {w.enabled, w.highlight, w.pressed, w.clicked, w.changed, w.uselock, w.checked, w.vertical,
                   w.showtext, w.largefont, w.texturePending, w.minimap})
        d.add(b);
    for (int i : {w.widget, w.group, w.drawmodel, w.drawunit, w.linecount, w.currentline, w.lineperscreen, w.startline})
        d.add(i);
    d.add(w.textureName);
    d.add(w.caption);
    d.add(w.texture);
    // The count marks where the lines end and the next widget's data begins.
    d.add(w.line.size());
    for (const QString &line : w.line)
        d.add(line);
}

} // namespace

std::uint64_t interfaceSignature(const InterfaceManager &ui, std::size_t firstPanel)
{
    Digest d;
    d.add(ui.blending);
    d.add(ui.screenWidth);
    d.add(ui.screenHeight);
    for (size_t i = firstPanel; i < ui.panels.size(); ++i) {
        const Panel &p = *ui.panels[i];
        if (!p.visible)
            continue;
        // The index records the panel's place in the list, so a hidden panel inserted below
        // changes the signature too, at the cost of one needless redraw.
        d.add(i);
        d.add(p.caption);
        d.add(p.palette);
        for (float f : {p.x, p.y, p.z, p.rotX, p.rotY, p.rotZ, p.width, p.height})
            d.add(f);
        const Panel::Background &bg = p.background;
        d.add(bg.file);
        d.add(bg.texture);
        d.add(bg.pending);
        // QImage's key changes when the image is altered, which spares hashing the pixels.
        d.add(bg.image.cacheKey());
        for (float f : {bg.texx, bg.texy, bg.texw, bg.texh})
            d.add(f);
        d.add(bg.colour);
        d.add(p.widgets.size());
        for (const auto &w : p.widgets) {
            // Fed for hidden widgets as well, but their other fields are not, so changing a hidden
            // widget's text leaves the signature alone.
            d.add(w->visible);
            if (w->visible)
                addWidget(d, *w);
        }
    }
    return d.value();
}

// drawmodel and drawunit are -1 when unset, so 0 already counts as live content. The search stops
// at the first such widget.
bool interfaceShowsLiveContent(const InterfaceManager &ui, std::size_t firstPanel)
{
    for (size_t i = firstPanel; i < ui.panels.size(); ++i) {
        const Panel &p = *ui.panels[i];
        if (!p.visible)
            continue;
        for (const auto &w : p.widgets)
            if (w->visible && (w->minimap || w->drawmodel >= 0 || w->drawunit >= 0))
                return true;
    }
    return false;
}
