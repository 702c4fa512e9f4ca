/*
 * Checks how dialog units become pixels: widths are scaled by a quarter of the horizontal base
 * unit, heights by an eighth of the vertical one. One test fixes the base units at 6 and 13 to pin
 * the rounding, the other derives them from fonts.
 */
#include "app/ovlaunch/DialogUnits.h"
#include "support/GuiApp.h"

#include <gtest/gtest.h>

// Edges are rounded one by one, so a control's pixel width depends on where it starts.
TEST(DialogUnits, ConvertsEdgesWithRounding)
{
    const DialogUnits units(6, 13);
    struct Case {
        int x, y, width, height;
        QRect pixels;
    };
    const Case cases[] = {
        {0, 0, 150, 231, QRect(0, 0, 225, 375)},
        {5, 135, 140, 70, QRect(8, 219, 210, 114)},  // 7.5 -> 8, 217.5 -> 218; 219.4 -> 219, 333.1 -> 333
        {105, 185, 35, 15, QRect(158, 301, 52, 24)}, // 157.5 -> 158, 210; 300.6 -> 301, 325
        {10, 145, 60, 15, QRect(15, 236, 90, 24)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(units.toPixels(c.x, c.y, c.width, c.height), c.pixels) << c.x << "," << c.y;
    // A bare size counts from edge 0: 231 * 13 / 8 = 375.4 becomes 375.
    EXPECT_EQ(units.toPixels(150, 231), QSize(225, 375));
}

TEST(DialogUnits, BaseUnitsFollowTheFont)
{
    guiApp();
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(10);
    QFont large = small;
    large.setPixelSize(20);
    const DialogUnits a(small), b(large);
    EXPECT_GT(a.baseX, 0);
    EXPECT_GT(b.baseX, a.baseX);
    EXPECT_GT(b.baseY, a.baseY);
}
