/*
 * Measures a font once for its base units, then scales the edges of dialog-unit rectangles by them
 * to get pixels.
 */
#include "app/ovlaunch/DialogUnits.h"

#include <QFontMetrics>

namespace {

// a * b / c rounded half away from zero, without overflow for dialog-sized numbers.
int mulDiv(int a, int b, int c)
{
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

DialogUnits::DialogUnits(const QFont &font)
{
    const QFontMetrics metrics(font);
    const int alphabet =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // 52 letters over 26 give twice the average width, so halving with + 1 rounds to nearest: 390
    // pixels give 15, then 8.
    baseX = (alphabet / 26 + 1) / 2;
    baseY = metrics.height();
}

QRect DialogUnits::toPixels(int x, int y, int width, int height) const
{
    const int left = mulDiv(x, baseX, 4);
    const int top = mulDiv(y, baseY, 8);
    // With baseX 7, x 2 and width 1 the edges land on 4 and 5, so the width is 1; scaling the
    // width alone would give 2.
    const int right = mulDiv(x + width, baseX, 4);
    const int bottom = mulDiv(y + height, baseY, 8);
    return QRect(left, top, right - left, bottom - top);
}

QSize DialogUnits::toPixels(int width, int height) const
{
    return toPixels(0, 0, width, height).size();
}
