/*
 * Paints the interface's pictures in code and hands each finished image to GenOutput::png(), which
 * ends the program if encoding or writing fails. writeInterfacePictures() drives the work: cursors
 * and caption pictures first, then overlays and backgrounds, and writeIcons() last. The helpers
 * each return a new image or draw on the painter they are given; the only state kept between calls
 * is the font id in titleFont().
 */
#include "ovgen/GenOutput.h"
#include "ovgen/Noise.h"
#include "ovgen/Pictures.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

// Cursors, start-up and survey pictures, the cockpit and mist overlays, menu backgrounds
// and the weapon and skill icons of the interface directory.

namespace {

const QString kFontFile = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it must be cleared before anything is painted over
    // it with antialiasing or transparency.
    image.fill(Qt::transparent);
    return image;
}

QFont titleFont(int pixels)
{
    // The font is registered at the first call and its id kept for later ones. The id is -1 when
    // the file cannot be loaded, and the generic "sans" family then takes its place.
    static const int id = QFontDatabase::addApplicationFont(kFontFile);
    QFont font(id >= 0 ? QFontDatabase::applicationFontFamilies(id).value(0) : QStringLiteral("sans"));
    // A size in pixels keeps the text in proportion to the picture, whatever the screen's
    // resolution.
    font.setPixelSize(pixels);
    return font;
}

// A starfield with a coloured nebula: the backdrop of the menus and the start-up picture.
QImage starfield(int w, int h, uint32_t seed, QColor nebula)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The noise is raised by 0.15 and cut at 0, so its low parts leave plain dark sky of
            // colour (8, 6, 18). With n = 0.5 a nebula blue of 200 gives 18 + 100 = 118; min()
            // stops bright spots at 255.
            const float n = std::max(0.0f, fractalNoise2(x / 128.0f, y / 128.0f, 64, 5, seed) + 0.15f);
            image.setPixelColor(x, y,
                                QColor(std::min(255, int(8 + nebula.red() * n)),
                                       std::min(255, int(6 + nebula.green() * n)),
                                       std::min(255, int(18 + nebula.blue() * n))));
        }
    Random rnd(seed);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // One star for every 900 pixels, so density does not depend on the size: 1024 x 768 gets 873
    // stars.
    for (int i = 0; i < w * h / 900; ++i) {
        const float size = rnd.unit() < 0.05f ? 2.2f : 1.0f;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220 + int(rnd.unit() * 35), 220 + int(rnd.unit() * 35), 255, 120 + int(rnd.unit() * 135)));
        p.drawEllipse(QPointF(rnd.unit() * w, rnd.unit() * h), size, size);
    }
    return image;
}

void planet(QPainter &p, QPointF centre, float r, QColor light, QColor dark)
{
    // The gradient starts up and left of the centre, so the light seems to come from there. The
    // rim point farthest from it, at the lower right, is about 1.57 r away, just past the
    // gradient's end at 1.5 r, and so is fully dark.
    QRadialGradient g(centre - QPointF(r * 0.4, r * 0.4), r * 1.5);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, r, r);
}

QImage cursor(bool aim, QColor colour)
{
    QImage image = canvas(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (!aim) {
        // The arrow's tip is the picture's centre: the game draws the cursor centred on the mouse.
        QPainterPath arrow;
        arrow.moveTo(32, 32);
        arrow.lineTo(32, 58);
        arrow.lineTo(38, 51);
        arrow.lineTo(44, 62);
        arrow.lineTo(48, 60);
        arrow.lineTo(42, 49);
        arrow.lineTo(51, 48);
        arrow.closeSubpath();
        p.setPen(QPen(QColor(10, 20, 40), 2));
        p.setBrush(colour);
        p.drawPath(arrow);
        return image;
    }
    p.setPen(QPen(colour, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(32, 32), 18, 18);
    // Four ticks, a quarter turn apart, run from 10 to 28 pixels from the centre. They cross the
    // ring at 18 and leave a gap round the middle dot; for k = 0 the tick goes from (42, 32) to
    // (60, 32).
    for (int k = 0; k < 4; ++k) {
        const double a = k * M_PI / 2;
        p.drawLine(QPointF(32 + std::cos(a) * 10, 32 + std::sin(a) * 10),
                   QPointF(32 + std::cos(a) * 28, 32 + std::sin(a) * 28));
    }
    p.setBrush(colour);
    p.drawEllipse(QPointF(32, 32), 2, 2);
    return image;
}

// Font sizes and positions are fractions of the picture's size, so one layout serves both formats:
// a height of 768 gives text of 85 and 34 pixels, a height of 400 gives 44 and 18.
QImage captionPicture(int w, int h, uint32_t seed, const QString &title, const QString &line)
{
    QImage image = starfield(w, h, seed, QColor(60, 90, 200));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    planet(p, QPointF(w * 0.78, h * 0.3), h * 0.18f, QColor(120, 170, 255), QColor(10, 20, 60));
    p.setPen(QColor(230, 240, 255));
    p.setFont(titleFont(h / 9));
    p.drawText(QRect(0, int(h * 0.45), w, h / 6), Qt::AlignCenter, title);
    p.setPen(QColor(150, 190, 255));
    p.setFont(titleFont(h / 22));
    // This box starts just below the title's. At a height of 768 the title's box covers 345 to 473
    // and this one begins at 476, so the two lines cannot share a row.
    p.drawText(QRect(0, int(h * 0.62), w, h / 8), Qt::AlignCenter, line);
    return image;
}

// Icons: a dark rounded tile with a bright glyph drawn by `glyph` in a 64 x 64 box.
QImage icon(QColor colour, const std::function<void(QPainter &)> &glyph)
{
    QImage image = canvas(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 2));
    p.setBrush(QColor(10, 16, 30, 200));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 8, 8);
    // The glyph starts with a thick round-capped pen and a solid brush of the icon's colour. It
    // may change both freely, because the painter serves this one icon and is then gone.
    p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(colour);
    glyph(p);
    return image;
}

void writeIcons(GenOutput &out)
{
    struct Icon {
        const char *name;
        QColor colour;
        std::function<void(QPainter &)> glyph;
    };
    // The name becomes the file name through QLatin1String, so it must stay Latin-1 and be unique,
    // or a later icon would replace an earlier one.
    const Icon icons[] = {
        {"tracer", QColor(255, 220, 90),
         [](QPainter &p) {
             for (int k = 0; k < 3; ++k)
                 p.drawLine(14 + k * 14, 48, 22 + k * 14, 16);
         }},
        {"laser", QColor(90, 220, 255),
         [](QPainter &p) {
             p.drawLine(12, 52, 52, 12);
             p.drawEllipse(QPointF(12, 52), 4, 4);
         }},
        {"shell", QColor(255, 160, 60), [](QPainter &p) { p.drawRoundedRect(QRectF(24, 14, 16, 36), 8, 8); }},
        {"missile", QColor(240, 240, 240),
         [](QPainter &p) {
             p.drawLine(32, 12, 32, 46);
             p.drawLine(24, 50, 32, 42);
             p.drawLine(40, 50, 32, 42);
         }},
        {"heavyshell", QColor(255, 100, 50), [](QPainter &p) { p.drawRoundedRect(QRectF(20, 10, 24, 44), 12, 12); }},
        {"plasma", QColor(110, 255, 140), [](QPainter &p) { p.drawEllipse(QPointF(32, 32), 14, 14); }},
        {"flak", QColor(255, 255, 210),
         [](QPainter &p) {
             // Two rows of three dots: k % 3 is the column and k / 3 the row, so k = 4 lands at
             // (32, 40).
             for (int k = 0; k < 6; ++k)
                 p.drawEllipse(QPointF(20 + (k % 3) * 12, 24 + (k / 3) * 16), 3, 3);
         }},
        {"torpedo", QColor(140, 160, 255), [](QPainter &p) { p.drawRoundedRect(QRectF(14, 26, 36, 12), 6, 6); }},
        {"emp", QColor(120, 200, 255),
         [](QPainter &p) {
             // A filled circle would have the same colour as the bolt and swallow it.
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(32, 32), 20, 20);
             p.drawPolyline(QPolygonF({QPointF(36, 14), QPointF(26, 34), QPointF(38, 30), QPointF(28, 50)}));
         }},
        {"repair", QColor(120, 255, 140),
         [](QPainter &p) {
             p.drawLine(32, 16, 32, 48);
             p.drawLine(16, 32, 48, 32);
         }},
        {"drones", QColor(255, 220, 120),
         [](QPainter &p) {
             // The middle dot hangs lower than its neighbours: the heights are 28, 36 and 28.
             for (int k = 0; k < 3; ++k)
                 p.drawEllipse(QPointF(18 + k * 14, 32 + (k % 2) * 8 - 4), 5, 5);
         }},
        {"barrage", QColor(255, 140, 90),
         [](QPainter &p) {
             for (int k = 0; k < 3; ++k)
                 p.drawLine(14 + k * 12, 50, 30 + k * 12, 14);
         }},
        {"shockwave", QColor(255, 255, 255),
         [](QPainter &p) {
             p.setBrush(Qt::NoBrush);
             for (int r = 8; r <= 24; r += 8)
                 p.drawEllipse(QPointF(32, 32), r, r);
         }},
        {"gravity", QColor(200, 130, 255),
         [](QPainter &p) {
             p.setBrush(Qt::NoBrush);
             // Qt counts arc angles in sixteenths of a degree, counterclockwise from three
             // o'clock. The outer arc therefore leaves its gap at the lower right and the inner
             // one, which starts at 90 degrees, at the upper right.
             p.drawArc(QRectF(12, 12, 40, 40), 0, 270 * 16);
             p.drawArc(QRectF(22, 22, 20, 20), 90 * 16, 270 * 16);
         }},
    };
    for (const Icon &i : icons)
        out.png(QStringLiteral("interface/icon/%1.png").arg(QLatin1String(i.name)), icon(i.colour, i.glyph));
}

} // namespace

void writeInterfacePictures(GenOutput &out)
{
    out.png(QStringLiteral("interface/arrow.png"), cursor(false, QColor(140, 200, 255)));
    out.png(QStringLiteral("interface/aim.png"), cursor(true, QColor(120, 255, 140)));
    out.png(QStringLiteral("interface/aim2.png"), cursor(true, QColor(255, 90, 70)));
    out.png(QStringLiteral("interface/copyright.png"), captionPicture(1024, 768, 3, QStringLiteral("Orvane Systems"),
                                                                      QStringLiteral("奥文星系 · 点击任意处继续")));
    out.png(QStringLiteral("interface/firstrun.png"),
            captionPicture(512, 400, 5, QStringLiteral("欢迎, 指挥官"), QStringLiteral("请回答一个小问题")));

    QImage symbol = canvas(128, 128);
    {
        // The painter lives in a block of its own, so it has finished with the picture before
        // png() reads it.
        QPainter p(&symbol);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(90, 160, 255, 200), 4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(64, 64), 58, 58);
        p.drawEllipse(QPointF(64, 64), 40, 40);
        p.drawLine(64, 0, 64, 20);
        p.drawLine(64, 108, 64, 128);
    }
    out.png(QStringLiteral("interface/symbol.png"), symbol);

    // Cockpit frame: dark struts round a clear view.
    QImage inner = canvas(512, 512);
    {
        QPainter p(&inner);
        p.setRenderHint(QPainter::Antialiasing);
        // The view is clear up to 0.55 * 360 = 198 pixels from the centre and darkens from there.
        // The middle of each edge, at 256, is about a third of the way to full darkness; the
        // corners, at 362, lie just past the end and keep the last colour.
        QRadialGradient vignette(256, 256, 360);
        vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
        vignette.setColorAt(1.0, QColor(5, 10, 20, 240));
        p.fillRect(inner.rect(), vignette);
        // The struts cut off the four corners. Left and right mirror each other about x = 256, so
        // 140 pairs with 372 and 110 with 402; move both sides together.
        p.setPen(QPen(QColor(30, 40, 55, 235), 22));
        p.drawLine(0, 380, 140, 512);
        p.drawLine(512, 380, 372, 512);
        p.drawLine(0, 90, 110, 0);
        p.drawLine(512, 90, 402, 0);
        p.setPen(QPen(QColor(90, 160, 255, 120), 2));
        // Two short dashes leave the exact centre of the view free, from 246 to 266.
        p.drawLine(236, 256, 246, 256);
        p.drawLine(266, 256, 276, 256);
    }
    out.png(QStringLiteral("interface/inner.png"), inner);

    // Mist overlay: a cloudy veil whose strength the game sets through the panel colour.
    QImage mist(256, 256, QImage::Format_ARGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const float n = 0.5f + 0.5f * fractalNoise2(x / 32.0f, y / 32.0f, 8, 4, 71);
            // The veil has no fully clear spot: alpha runs from 110 at n = 0 to 255 at n = 1, and
            // the clamp catches noise beyond that range.
            mist.setPixelColor(x, y, QColor(170, 140, 220, std::clamp(int(110 + 145 * n), 0, 255)));
        }
    out.png(QStringLiteral("interface/gapmask.png"), mist);

    QImage mapedit(256, 512, QImage::Format_ARGB32);
    {
        QLinearGradient g(0, 0, 256, 512);
        g.setColorAt(0, QColor(20, 40, 70, 220));
        g.setColorAt(1, QColor(10, 15, 30, 220));
        QPainter p(&mapedit);
        // Source mode writes colours with their alpha instead of blending them. The picture was
        // never cleared, so blending the translucent gradient would mix in undefined pixels. The
        // grid lines replace the ground too, and with alpha 90 against 220 they are more
        // transparent than it.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(mapedit.rect(), g);
        p.setPen(QPen(QColor(90, 160, 255, 90), 1));
        for (int k = 0; k < 512; k += 32)
            p.drawLine(0, k, 256, k);
        for (int k = 0; k < 256; k += 32)
            p.drawLine(k, 0, k, 512);
    }
    out.png(QStringLiteral("interface/mapedit.png"), mapedit);

    const QColor nebulae[] = {QColor(70, 110, 230), QColor(200, 70, 120), QColor(60, 200, 150)};
    for (int k = 0; k < 3; ++k) {
        QImage bg = starfield(1024, 640, 20 + uint32_t(k), nebulae[k]);
        QPainter p(&bg);
        p.setRenderHint(QPainter::Antialiasing);
        // From picture to picture the planet moves right and up and grows: centre (200, 460) and
        // radius 90 for k = 0, (760, 280) and 170 for k = 2.
        planet(p, QPointF(200 + k * 280, 460 - k * 90), 90.0f + k * 40, nebulae[k].lighter(150), QColor(5, 5, 15));
        out.png(QStringLiteral("interface/background/%1.png").arg(k), bg);
    }
    writeIcons(out);
}
