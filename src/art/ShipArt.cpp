/*
 * Draws the ship as two filled shapes scaled by `length`: a fading flare first, then an opaque
 * four-point hull over it, whose third point lies nearer the nose and so notches the tail. The
 * painter keeps the hull's brush afterwards.
 */
#include "art/ShipArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

void paintShip(QPainter &painter, const QPointF &nose, double length)
{
    QRadialGradient flare(nose + QPointF(-length, length * 0.5), length * 0.5);
    flare.setColorAt(0.0, QColor(255, 220, 140, 230));
    flare.setColorAt(1.0, QColor(255, 120, 40, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(flare);
    painter.drawEllipse(nose + QPointF(-length, length * 0.5), length * 0.5, length * 0.5);

    QPainterPath hull;
    hull.moveTo(nose);
    hull.lineTo(nose + QPointF(-length * 1.1, length * 0.15));
    hull.lineTo(nose + QPointF(-length * 0.8, length * 0.5));
    hull.lineTo(nose + QPointF(-length * 0.95, length * 0.85));
    hull.closeSubpath();
    painter.setBrush(QColor(200, 210, 225));
    painter.drawPath(hull);
}
