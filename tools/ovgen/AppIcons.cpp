// The programs' icons for the desktop: one picture per program at each size the hicolor
// theme looks for, drawn at that size (small icons keep fewer, thicker strokes).
#include "art/ShipArt.h"
#include "ovgen/GenOutput.h"
#include "ovgen/Pictures.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>

#include <functional>

namespace {

const int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The dark disc every icon stands on, so the three read as one family on any panel colour.
void paintDisc(QPainter &painter, double side, QColor inner)
{
    const double r = side / 2.0;
    QRadialGradient disc(QPointF(r * 0.8, r * 0.7), r * 1.3);
    disc.setColorAt(0.0, inner);
    disc.setColorAt(1.0, QColor(6, 8, 24));
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(QPointF(r, r), r - side / 64.0, r - side / 64.0);
}

void paintGame(QPainter &painter, double side)
{
    const double r = side / 2.0;
    paintDisc(painter, side, QColor(40, 70, 140));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(240, 170, 70), std::max(1.0, side / 12.0)));
    painter.drawEllipse(QPointF(r, r), r * 0.55, r * 0.55);
    paintShip(painter, QPointF(r * 1.55, r * 0.65), r * 0.6);
}

// The game's look with a screen frame around it: the launcher picks the screen mode.
void paintLauncher(QPainter &painter, double side)
{
    const double r = side / 2.0;
    paintDisc(painter, side, QColor(30, 90, 110));
    const QRectF screen(side * 0.2, side * 0.25, side * 0.6, side * 0.42);
    painter.setPen(QPen(QColor(200, 230, 240), std::max(1.0, side / 16.0)));
    painter.setBrush(QColor(10, 20, 40));
    painter.drawRoundedRect(screen, side / 32.0, side / 32.0);
    painter.drawLine(QPointF(r, screen.bottom()), QPointF(r, side * 0.78));
    painter.drawLine(QPointF(r - side * 0.14, side * 0.78), QPointF(r + side * 0.14, side * 0.78));
    paintShip(painter, QPointF(screen.right() - side * 0.06, screen.top() + side * 0.08), side * 0.2);
}

// A wire-frame solid: the model editor.
void paintModelEditor(QPainter &painter, double side)
{
    paintDisc(painter, side, QColor(70, 50, 120));
    const double s = side;
    const QPointF top(s * 0.5, s * 0.18), left(s * 0.2, s * 0.7), right(s * 0.8, s * 0.7), front(s * 0.52, s * 0.82),
        back(s * 0.55, s * 0.55);
    painter.setBrush(QColor(120, 200, 255, 70));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygonF({top, left, front}));
    painter.setBrush(QColor(120, 200, 255, 120));
    painter.drawPolygon(QPolygonF({top, front, right}));
    painter.setPen(QPen(QColor(230, 240, 255), std::max(1.0, side / 20.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    for (const auto &[a, b] : {std::pair{top, left}, std::pair{top, right}, std::pair{top, front},
                               std::pair{left, front}, std::pair{front, right}})
        painter.drawLine(a, b);
    if (side >= 32) {
        painter.setPen(QPen(QColor(230, 240, 255, 110), side / 40.0, Qt::DashLine));
        painter.drawLine(top, back);
        painter.drawLine(left, back);
        painter.drawLine(right, back);
    }
    // The selected vertex, as the editor marks it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 90, 90));
    painter.drawEllipse(top, std::max(1.0, side / 18.0), std::max(1.0, side / 18.0));
}

} // namespace

void writeAppIcons(GenOutput &out)
{
    struct Program {
        const char *name;
        std::function<void(QPainter &, double)> paint;
    };
    const Program programs[] = {
        {"org.orvane.Orvane", paintGame},
        {"org.orvane.Ovlaunch", paintLauncher},
        {"org.orvane.Modrel", paintModelEditor},
    };
    for (int side : kIconSizes)
        for (const Program &p : programs) {
            QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            p.paint(painter, double(side));
            painter.end();
            out.png(QStringLiteral("hicolor/%1x%1/apps/%2.png").arg(side).arg(QLatin1String(p.name)), image);
        }
}
