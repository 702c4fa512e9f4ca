/*
 * Each call of toolIcon makes a new transparent square picture, lets draw paint one icon into it
 * and returns it wrapped in a QIcon; nothing is kept between calls. draw chooses by the ToolIcon
 * value and builds the icon from the shape helpers above it, painting later shapes over earlier
 * ones. Each helper sets the pen and brush it needs and leaves them set, so a shape drawn after
 * another must choose its own colours.
 */
#include "app/modrel/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace {

// Side of the square picture in pixels. The helpers' coordinates are written for this size and are
// not scaled, so a larger value would only add empty space to the right and below.
constexpr int kSize = 32;

const QColor kInk(40, 40, 48);

// A sheet of paper with its top-right corner folded.
void page(QPainter &p, const QRectF &r)
{
    // The fold is a share of the width: a page 20 wide loses a corner of 6 by 6.
    const qreal fold = r.width() * 0.3;
    QPolygonF sheet;
    sheet << r.topLeft() << QPointF(r.right() - fold, r.top()) << QPointF(r.right(), r.top() + fold) << r.bottomRight()
          << r.bottomLeft();
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(250, 250, 245));
    p.drawPolygon(sheet);
    QPolygonF corner;
    corner << QPointF(r.right() - fold, r.top()) << QPointF(r.right() - fold, r.top() + fold)
           << QPointF(r.right(), r.top() + fold);
    p.setBrush(QColor(210, 210, 200));
    p.drawPolygon(corner);
}

void folder(QPainter &p, bool open)
{
    p.setPen(QPen(QColor(120, 85, 10), 1.5));
    p.setBrush(QColor(220, 170, 50));
    QPolygonF back;
    back << QPointF(3, 8) << QPointF(12, 8) << QPointF(15, 11) << QPointF(28, 11) << QPointF(28, 26) << QPointF(3, 26);
    p.drawPolygon(back);
    p.setBrush(QColor(250, 205, 85));
    QPolygonF front;
    // The open folder's flap is a slanted shape, its top edge 4 to the right of its bottom edge;
    // the closed one is upright and starts one pixel higher.
    if (open)
        front << QPointF(7, 15) << QPointF(31, 15) << QPointF(27, 26) << QPointF(3, 26);
    else
        front << QPointF(3, 14) << QPointF(28, 14) << QPointF(28, 26) << QPointF(3, 26);
    p.drawPolygon(front);
}

// A thick arrow from `from` to `to`.
void arrow(QPainter &p, QPointF from, QPointF to, const QColor &colour)
{
    p.setPen(QPen(colour.darker(150), 1.0));
    p.setBrush(colour);
    const QLineF line(from, to);
    // Dividing by the length gives a direction of length 1, so the two points must differ. They
    // should also lie more than headLength apart, or the neck falls behind the start. From (20, 0)
    // to (20, 21) the direction is (0, 1) and the neck is at (20, 14).
    const QPointF along = (to - from) / line.length();
    const QPointF across(-along.y(), along.x());
    const qreal shaft = 2.5, head = 6.0, headLength = 7.0;
    const QPointF neck = to - along * headLength;
    QPolygonF shape;
    shape << from + across * shaft << neck + across * shaft << neck + across * head << to << neck - across * head
          << neck - across * shaft << from - across * shaft;
    p.drawPolygon(shape);
}

void floppy(QPainter &p)
{
    p.setPen(QPen(QColor(20, 40, 90), 1.5));
    p.setBrush(QColor(60, 110, 200));
    QPolygonF body;
    body << QPointF(4, 4) << QPointF(24, 4) << QPointF(28, 8) << QPointF(28, 28) << QPointF(4, 28);
    p.drawPolygon(body);
    p.setBrush(QColor(235, 235, 240));
    p.drawRect(QRectF(8, 4, 14, 9));
    p.setBrush(QColor(60, 110, 200));
    p.drawRect(QRectF(17, 6, 3, 5));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(8, 17, 16, 11));
}

// A cube seen from above one corner; the faces asked for (front, side, top) are coloured and
// the others left pale, so each view's icon shows the face it looks at.
void cube(QPainter &p, bool front, bool side, bool top)
{
    // The three faces share these corners, so their outlines meet exactly; the back corner at the
    // lower left is hidden and has no point.
    const QPointF a(5, 11), b(19, 11), c(19, 27), d(5, 27); // front face
    const QPointF e(12, 4), f(27, 4), g(27, 20);            // back corners seen
    const QColor pale(235, 235, 235);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(front ? QColor(220, 60, 60) : pale);
    p.drawPolygon(QPolygonF() << a << b << c << d);
    p.setBrush(side ? QColor(60, 170, 70) : pale);
    p.drawPolygon(QPolygonF() << b << f << g << c);
    p.setBrush(top ? QColor(60, 110, 220) : pale);
    p.drawPolygon(QPolygonF() << a << e << f << b);
}

void draw(QPainter &p, ToolIcon which)
{
    // There is no default case: a ToolIcon value without a case here would give a fully
    // transparent icon.
    switch (which) {
    case ToolIcon::NewModel:
        page(p, QRectF(6, 3, 20, 26));
        // A sparkle on the blank page: something new.
        p.setPen(QPen(QColor(230, 170, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 4; ++i) {
            // Each ray is extended backwards through its start, so four lines make eight points.
            // For i = 0 the line runs from (7, 17) through the centre (13, 17) to (19, 17).
            const QLineF ray = QLineF::fromPolar(6.0, i * 45.0).translated(QPointF(13, 17));
            p.drawLine(QLineF(ray.p1() * 2 - ray.p2(), ray.p2()));
        }
        break;
    case ToolIcon::Open: folder(p, true); break;
    case ToolIcon::Import:
        folder(p, false);
        arrow(p, QPointF(20, 0), QPointF(20, 21), QColor(50, 180, 60));
        break;
    case ToolIcon::Save: floppy(p); break;
    case ToolIcon::Export:
        page(p, QRectF(3, 3, 18, 26));
        arrow(p, QPointF(10, 18), QPointF(31, 18), QColor(240, 140, 30));
        break;
    case ToolIcon::Delete:
        p.setPen(QPen(QColor(210, 30, 30), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
        break;
    case ToolIcon::Copy:
        page(p, QRectF(3, 3, 16, 20));
        // The second sheet lies 9 right and 6 down and is drawn last, so it covers part of the
        // first.
        page(p, QRectF(12, 9, 16, 20));
        break;
    case ToolIcon::UserView: cube(p, true, true, true); break;
    case ToolIcon::FrontView: cube(p, true, false, false); break;
    case ToolIcon::SideView: cube(p, false, true, false); break;
    case ToolIcon::TopView: cube(p, false, false, true); break;
    }
}

} // namespace

QIcon toolIcon(ToolIcon which)
{
    QPixmap picture(kSize, kSize);
    // A new QPixmap has undefined contents, so it must be cleared before anything is painted.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, which);
    painter.end();
    return QIcon(picture);
}
