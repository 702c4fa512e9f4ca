#pragma once

#include <QString>

class QImage;

// The one loader that turns a picture into a texture: mipmapped RGBA, minified
// linear-within-nearest-mipmap, magnified linear. Needs a current OpenGL context.
// On failure textureOut is left untouched. imageOut, when given, receives the picture as
// decoded.
bool loadTexture(const QString &path, unsigned *textureOut, QImage *imageOut = nullptr);
// The same from a picture already in memory.
unsigned createTexture(const QImage &image);
