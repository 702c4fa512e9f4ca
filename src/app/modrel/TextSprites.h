#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>

// Short texts (view names, axis letters) drawn once into pictures in "Helvetica" 12 and kept,
// ready to be copied to the screen at a raster position.
class TextSprites {
public:
    struct Sprite {
        QImage pixels; // RGBA, bottom row first, as glDrawPixels reads it
        int descent = 0;
    };
    const Sprite &sprite(const QString &text, const QColor &colour);

private:
    QHash<QString, Sprite> cache;
};
