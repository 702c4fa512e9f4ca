#include "render/TextureLoader.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <future>
#include <map>
#include <mutex>

namespace {

// Pictures being read ahead, by the path they were asked for with.
struct Prepared {
    std::mutex lock;
    std::map<QString, std::future<PreparedPicture>> pending;
};

Prepared &prepared()
{
    static Prepared instance;
    return instance;
}

bool takePrepared(const QString &path, PreparedPicture *out)
{
    std::future<PreparedPicture> future;
    {
        Prepared &p = prepared();
        const std::lock_guard<std::mutex> guard(p.lock);
        const auto found = p.pending.find(path);
        if (found == p.pending.end())
            return false;
        future = std::move(found->second);
        p.pending.erase(found);
    }
    *out = future.get();
    return true;
}

bool allOpaque(const QImage &rgba)
{
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar *row = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x)
            if (row[4 * x + 3] != 255)
                return false;
    }
    return true;
}

} // namespace

PreparedPicture preparePicture(const QImage &image)
{
    PreparedPicture picture;
    if (image.isNull())
        return picture;
    picture.decoded = image;
    // One conversion, then the rows turned over in place: no third copy of the picture.
    picture.rgba = image.convertToFormat(QImage::Format_RGBA8888);
    picture.rgba.mirror();
    picture.opaque = !image.hasAlphaChannel() || allOpaque(picture.rgba);
    return picture;
}

PreparedPicture preparePicture(const QString &path)
{
    QImage image;
    if (!image.load(path) || image.isNull())
        return {};
    return preparePicture(image);
}

void prepareInBackground(const QStringList &paths)
{
    Prepared &p = prepared();
    const std::lock_guard<std::mutex> guard(p.lock);
    for (const QString &path : paths)
        if (!p.pending.count(path))
            p.pending.emplace(path, std::async(std::launch::async, [path] { return preparePicture(path); }));
}

void dropPreparedPictures()
{
    std::map<QString, std::future<PreparedPicture>> left;
    {
        Prepared &p = prepared();
        const std::lock_guard<std::mutex> guard(p.lock);
        left.swap(p.pending);
    }
    // The futures' destructors wait for their workers.
}

unsigned createTexture(const PreparedPicture &picture)
{
    const QImage &rgba = picture.rgba;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, rgba.width(), rgba.height(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.constBits());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return name;
}

unsigned createTexture(const QImage &image)
{
    return createTexture(preparePicture(image));
}

bool loadTexture(const QString &path, unsigned *textureOut, QImage *imageOut, bool *opaqueOut)
{
    PreparedPicture picture;
    if (!takePrepared(path, &picture))
        picture = preparePicture(path);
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
