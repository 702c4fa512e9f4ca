#pragma once

class QPainter;
class QPointF;

// The arrow-head ship with its engine flare that the programs' icons and the launcher's picture
// share, nose at `nose`, pointing up and to the right, `length` long. Leaves the pen off.
void paintShip(QPainter &painter, const QPointF &nose, double length);
