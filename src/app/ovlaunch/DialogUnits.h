#pragma once

#include <QFont>
#include <QRect>

// Dialog layouts are given in dialog units, which scale with the dialog's font: a
// horizontal unit is a quarter of the font's average character width, a vertical unit an
// eighth of its height. Edges are converted one by one and rounded, as a dialog manager
// does, so neighbouring controls stay flush.
class DialogUnits {
public:
    explicit DialogUnits(const QFont &font);
    DialogUnits(int baseX, int baseY) : baseX(baseX), baseY(baseY) {}

    int baseX = 0;
    int baseY = 0;

    QRect toPixels(int x, int y, int width, int height) const;
    QSize toPixels(int width, int height) const;
};
