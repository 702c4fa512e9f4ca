/*
 * Draws a text with QPainter on the first request and answers later ones from a hash keyed by
 * colour and text.
 */
#include "app/modrel/TextSprites.h"

#include <QFontMetrics>
#include <QPainter>

const TextSprites::Sprite &TextSprites::sprite(const QString &text, const QColor &colour)
{
    // The colour name has a fixed length, so a '|' inside the text cannot make two keys equal.
    const QString key = colour.name(QColor::HexArgb) + u'|' + text;
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const int width = std::max(1, metrics.horizontalAdvance(text) + 1);
    const int height = std::max(1, metrics.height());
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(0, metrics.ascent(), text);
    }
    Sprite s;
    // Painting used premultiplied alpha; the kept picture has straight alpha and its rows turned
    // bottom up.
    s.pixels = image.convertToFormat(QImage::Format_RGBA8888).mirrored();
    s.descent = metrics.descent();
    return *cache.insert(key, s);
}
