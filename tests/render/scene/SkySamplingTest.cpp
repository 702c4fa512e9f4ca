#include "render/scene/SkySampling.h"

#include <gtest/gtest.h>

TEST(SkySampling, DirectionPicksTheColumnAndRow)
{
    // Four vertical bands (columns by heading) over a top half red, bottom half blue.
    QImage sky(400, 200, QImage::Format_RGB32);
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 200; ++y)
            sky.setPixel(x, y, qRgb(x / 100 * 60, y < 100 ? 200 : 0, y < 100 ? 0 : 200));
    const CVec3 eye(0, 0, 0);
    // Just left of +y: heading 0 after the quarter turn, the first band.
    SkyColour c = sampleSky(sky, eye, CVec3(-0.5f, 10, 0));
    EXPECT_FLOAT_EQ(c.r, 0.0f);
    // Towards -x and -y: past the first quarter of the way round, the second band.
    c = sampleSky(sky, eye, CVec3(-10, -3, 0));
    EXPECT_FLOAT_EQ(c.r, 60 / 255.0f);
    // Towards +x and -y: the third band.
    c = sampleSky(sky, eye, CVec3(10, -3, 0));
    EXPECT_FLOAT_EQ(c.r, 120 / 255.0f);
    // Upwards reads the upper half, downwards the lower half.
    EXPECT_GT(sampleSky(sky, eye, CVec3(0, 10, 5)).g, 0.5f);
    EXPECT_GT(sampleSky(sky, eye, CVec3(0, 10, -5)).b, 0.5f);
    // Straight up or down, and a point at the eye, stay inside the picture.
    sampleSky(sky, eye, CVec3(0, 0, 10));
    sampleSky(sky, eye, CVec3(0, 0, -10));
    sampleSky(sky, eye, eye);
    EXPECT_EQ(sampleSky(QImage(), eye, CVec3(1, 1, 1)).r, 0.0f);
}
