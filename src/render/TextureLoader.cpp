/*
 * Makes mipmapped textures from pictures, using what background workers prepared when there is any
 * and otherwise doing the same work on the spot.
 */
#include "render/TextureLoader.h"

#include <GL/glew.h>

unsigned createTexture(const PreparedPicture &picture)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    if (picture.levels.empty()) {
        buildMipmaps(picture.rgba);
    } else {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // A 4 x 2 picture has levels 4 x 2, 2 x 1 and 1 x 1; the mipmap filter below needs the
        // chain complete.
        for (size_t level = 0; level < picture.levels.size(); ++level) {
            const PreparedPicture::Level &l = picture.levels[level];
            glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA, l.width, l.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         l.bytes.constData());
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return name;
}

unsigned createTexture(const QImage &image)
{
    // The opacity scan is skipped because its answer would be dropped here.
    return createTexture(preparePicture(image, false));
}

bool loadTexture(const QString &path, unsigned *textureOut, QImage *imageOut, bool *opaqueOut)
{
    PreparedPicture picture;
    // Taking removes the entry, so a second load of this path decodes the file again. Background
    // reads look for opacity, so opaque holds either way.
    if (!takePrepared(path, &picture))
        picture = preparePicture(path, opaqueOut != nullptr);
    if (picture.isNull())
        return false;
    if (imageOut)
        *imageOut = picture.decoded;
    if (opaqueOut)
        *opaqueOut = picture.opaque;
    const unsigned name = createTexture(picture);
    if (textureOut)
        *textureOut = name;
    return true;
}
