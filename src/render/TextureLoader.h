#pragma once

#include "render/PicturePreparation.h"

#include <QString>

class QImage;

// The one loader that turns a picture into a texture: mipmapped RGBA, minified
// linear-within-nearest-mipmap, magnified linear. Needs a current OpenGL context.
// On failure textureOut is left untouched. imageOut, when given, receives the picture as
// decoded; opaqueOut whether all of it is opaque.
bool loadTexture(const QString &path, unsigned *textureOut, QImage *imageOut = nullptr, bool *opaqueOut = nullptr);
// The same from a picture already in memory.
unsigned createTexture(const QImage &image);
unsigned createTexture(const PreparedPicture &picture);
