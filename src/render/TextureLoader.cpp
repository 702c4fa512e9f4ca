/*
 * Decodes an image file and uploads it as a mipmapped OpenGL texture; the upload needs a current
 * context and leaves the new texture bound.
 */
#include "render/TextureLoader.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <QImage>

unsigned createTexture(const QImage &image)
{
    // OpenGL wants RGBA bytes with the bottom row first.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888).mirrored();
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Fills the whole mipmap chain, which the minifying filter below needs for a complete texture.
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, rgba.width(), rgba.height(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.constBits());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return name;
}

bool loadTexture(const QString &path, unsigned *textureOut, QImage *imageOut)
{
    QImage image;
    if (!image.load(path) || image.isNull())
        return false;
    // The caller's copy is the image as loaded, before the flip and format conversion.
    if (imageOut)
        *imageOut = image;
    const unsigned name = createTexture(image);
    if (textureOut)
        *textureOut = name;
    return true;
}
