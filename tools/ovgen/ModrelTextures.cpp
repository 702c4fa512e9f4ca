/*
 * Makes the six numbered pictures: plates as JPEG in slots 0, 2 and 4, the checker and two stripe
 * patterns as PNG in slots 1, 3 and 5. The JPEG ones are encoded in memory by jpeg() and handed
 * over as bytes, while the others go to the output as images.
 */
#include "ovgen/GenOutput.h"
#include "ovgen/Noise.h"
#include "ovgen/Pictures.h"

#include <QBuffer>
#include <QPainter>

#include <cmath>

// The model editor's texture slots: "data/<n>.jpg" or "data/<n>.png" beside the program. A few
// plain patterns to try texture coordinates on: plates, a checker with numbers, stripes, grain.

namespace {

constexpr int kSize = 128;

QByteArray jpeg(const QImage &image)
{
    // The buffer writes straight into `data`, which therefore has to be declared first and outlive
    // it.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", 90))
        GenOutput::fail(QStringLiteral("cannot encode a JPEG picture"));
    return data;
}

QImage plates(uint32_t seed, QColor base)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool seam = x % 32 == 0 || y % 32 == 0;
            const float g = fractalNoise2(float(x) / 16.0f, float(y) / 16.0f, kSize / 16, 4, seed);
            // The noise stays within +-0.9375, so the factor never reaches 1 and no channel can
            // exceed its base colour. With g = 0, a base of 200 gives 180, or about 99 on a seam.
            const float f = (seam ? 0.55f : 1.0f) * (0.9f + 0.1f * g);
            image.setPixelColor(x, y, QColor(int(base.red() * f), int(base.green() * f), int(base.blue() * f)));
        }
    return image;
}

QImage checker()
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            painter.fillRect(x * 32, y * 32, 32, 32, (x + y) % 2 ? QColor(230, 230, 230) : QColor(60, 90, 160));
    // u grows to the right, v upwards: mark the corner (0, 0) red.
    painter.fillRect(0, kSize - 8, 8, 8, Qt::red);
    return image;
}

// Diagonal bands 16 pixels wide, starting with `b` at the top left. A pair takes 32 pixels, which
// divides 128, so the pattern continues across the edges.
QImage stripes(QColor a, QColor b)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            image.setPixelColor(x, y, ((x + y) / 16) % 2 ? a : b);
    return image;
}

} // namespace

void writeModrelTextures(GenOutput &out)
{
    out.bytes(QStringLiteral("0.jpg"), jpeg(plates(11, QColor(200, 200, 205))));
    out.png(QStringLiteral("1.png"), checker());
    out.bytes(QStringLiteral("2.jpg"), jpeg(plates(12, QColor(170, 120, 80))));
    out.png(QStringLiteral("3.png"), stripes(QColor(240, 200, 40), QColor(40, 40, 40)));
    out.bytes(QStringLiteral("4.jpg"), jpeg(plates(13, QColor(90, 140, 200))));
    out.png(QStringLiteral("5.png"), stripes(QColor(220, 220, 220), QColor(180, 40, 40)));
}
