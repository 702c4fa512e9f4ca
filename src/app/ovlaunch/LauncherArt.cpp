/*
 * Draws the title picture from back to front, each layer covering the one before: sky, stars,
 * planet, ship, then the name. Positions and sizes are fractions of the picture, so it scales with
 * the dialog. The icon uses the same ship at three sizes over a disc and a ring. The helpers share
 * one QPainter and its state: stars and planet expect the pen to be off, and paintPlanet() turns
 * it off again after its ring.
 */
#include "app/ovlaunch/LauncherArt.h"

#include "art/ShipArt.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cstdint>

namespace {

// A fixed sequence, so the picture is the same on every start and every machine.
class StarSequence {
public:
    double next()
    {
        // The unsigned state wraps at 32 bits, which acts as the generator's modulus. Dropping the
        // low eight bits, the least random ones, leaves 24 bits, so the result runs from 0 up to
        // but not including 1.
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24);
    }

private:
    std::uint32_t state = 20240611u;
};

void paintStars(QPainter &painter, const QSizeF &size)
{
    StarSequence random;
    // One star for every 180 square pixels: a 360 by 100 picture gets 200.
    const int count = int(size.width() * size.height() / 180.0);
    for (int i = 0; i < count; ++i) {
        // A star takes four numbers in a fixed order; adding or moving a draw gives a different
        // sky.
        const double x = random.next() * size.width();
        const double y = random.next() * size.height();
        // Ranges from 90 to 254, so the bluish tint of 30 more needs the cap at 255 below.
        const int brightness = 90 + int(random.next() * 165);
        const double radius = random.next() < 0.1 ? 1.1 : 0.6;
        painter.setBrush(QColor(brightness, brightness, std::min(255, brightness + 30)));
        painter.drawEllipse(QPointF(x, y), radius, radius);
    }
}

void paintPlanet(QPainter &painter, const QPointF &centre, double radius)
{
    QRadialGradient glow(centre, radius * 1.35);
    glow.setColorAt(0.7, QColor(70, 140, 255, 90));
    glow.setColorAt(1.0, QColor(70, 140, 255, 0));
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius * 1.35, radius * 1.35);

    QRadialGradient body(centre - QPointF(radius * 0.4, radius * 0.4), radius * 1.6);
    body.setColorAt(0.0, QColor(120, 190, 255));
    body.setColorAt(0.5, QColor(30, 70, 150));
    body.setColorAt(1.0, QColor(5, 10, 30));
    painter.setBrush(body);
    painter.drawEllipse(centre, radius, radius);

    // Only the outline is drawn, so the body stays visible inside the flat ellipse that forms the
    // ring.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(230, 180, 110, 170), radius * 0.06));
    painter.drawEllipse(centre, radius * 1.7, radius * 0.35);
    painter.setPen(Qt::NoPen);
}

} // namespace

QPixmap paintLauncherPicture(const QSize &size)
{
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QSizeF area(size);

    QLinearGradient sky(0, 0, 0, area.height());
    sky.setColorAt(0.0, QColor(4, 6, 20));
    sky.setColorAt(1.0, QColor(18, 22, 52));
    painter.fillRect(pixmap.rect(), sky);
    paintStars(painter, area);
    paintPlanet(painter, QPointF(area.width() * 0.28, area.height() * 0.72), area.height() * 0.26);
    paintShip(painter, QPointF(area.width() * 0.78, area.height() * 0.42), area.height() * 0.14);

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setStyleHint(QFont::SansSerif);
    title.setBold(true);
    title.setPixelSize(std::max(8, size.height() / 9));
    title.setLetterSpacing(QFont::PercentageSpacing, 115);
    const QString name = QStringLiteral("ORVANE SYSTEMS");
    // Narrow dialogs (small fonts) get a smaller title rather than a clipped one.
    const double room = area.width() * 0.9;
    const double wide = QFontMetricsF(title).horizontalAdvance(name);
    // With 300 pixels of room and a title 400 wide at size 20, the new size is int(20 * 300 / 400)
    // = 15.
    if (wide > room)
        title.setPixelSize(std::max(6, int(title.pixelSize() * room / wide)));
    painter.setFont(title);
    painter.setPen(QColor(170, 215, 255));
    painter.drawText(QRectF(0, area.height() * 0.06, area.width(), area.height() * 0.2), Qt::AlignCenter, name);
    return pixmap;
}

QIcon paintLauncherIcon()
{
    QIcon icon;
    for (int side : {16, 32, 48}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const double r = side / 2.0;
        QRadialGradient disc(QPointF(r * 0.8, r * 0.8), r * 1.2);
        disc.setColorAt(0.0, QColor(40, 70, 140));
        disc.setColorAt(1.0, QColor(6, 8, 24));
        painter.setBrush(disc);
        // The half pixel of inset keeps the smoothed edge inside the pixmap.
        painter.drawEllipse(QPointF(r, r), r - 0.5, r - 0.5);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(240, 170, 70), side / 10.0));
        painter.drawEllipse(QPointF(r, r), r * 0.55, r * 0.55);
        painter.setPen(Qt::NoPen);
        paintShip(painter, QPointF(r * 1.55, r * 0.7), r * 0.55);
        // Painting has to end before the icon takes the pixmap.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
