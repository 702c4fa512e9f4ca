// Reading pictures ahead on worker threads. Their mipmaps are built by workers in offscreen
// contexts of their own, with the same call the loader makes, and read back: the levels are
// the loader's own, byte for byte, whichever way they were made.
#include "render/PicturePreparation.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <GL/glu.h>

#include <future>
#include <map>
#include <memory>
#include <mutex>

void buildMipmaps(const QImage &rgba)
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, rgba.width(), rgba.height(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.constBits());
}

namespace {

// A picture asked for ahead: read on one worker, its mipmaps built on another once
// buildPreparedMipmaps has started it.
struct Ahead {
    std::shared_future<PreparedPicture> decoded;
    std::future<PreparedPicture> built;
    bool building = false;
};

struct Prepared {
    std::mutex lock;
    std::map<QString, Ahead> pending;
    // The mipmap workers' surfaces: made and destroyed on the application's thread, as Qt
    // asks, and kept until the workers are done.
    std::vector<std::unique_ptr<QOffscreenSurface>> surfaces;
    std::vector<std::shared_future<PreparedPicture>> workers;
};

Prepared &prepared()
{
    static Prepared instance;
    return instance;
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

// The levels gluBuild2DMipmaps makes of the picture, read back from a texture of the current
// context; none when anything on the way fails, and the loader makes them itself.
std::vector<PreparedPicture::Level> readLevels(const PreparedPicture &picture)
{
    std::vector<PreparedPicture::Level> levels;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    buildMipmaps(picture.rgba);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (GLint level = 0;; ++level) {
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        if (width <= 0 || height <= 0)
            break;
        PreparedPicture::Level out{width, height, QByteArray(qsizetype(width) * height * 4, Qt::Uninitialized)};
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, out.bytes.data());
        levels.push_back(std::move(out));
        if (width == 1 && height == 1)
            break;
    }
    glDeleteTextures(1, &name);
    // A chain that does not end at 1 x 1 is not the whole of what the loader makes.
    if (glGetError() != GL_NO_ERROR || levels.empty() || levels.back().width != 1 || levels.back().height != 1)
        levels.clear();
    return levels;
}

PreparedPicture withLevels(std::shared_future<PreparedPicture> decoded, QOffscreenSurface *surface)
{
    PreparedPicture picture = decoded.get();
    if (picture.isNull())
        return picture;
    QOpenGLContext context;
    if (context.create() && context.makeCurrent(surface)) {
        picture.levels = readLevels(picture);
        context.doneCurrent();
    }
    return picture;
}

} // namespace

PreparedPicture preparePicture(const QImage &image, bool findOpacity)
{
    PreparedPicture picture;
    if (image.isNull())
        return picture;
    picture.decoded = image;
    // One conversion, then the rows turned over in place: no third copy of the picture.
    picture.rgba = image.convertToFormat(QImage::Format_RGBA8888);
    picture.rgba.mirror();
    if (findOpacity)
        picture.opaque = !image.hasAlphaChannel() || allOpaque(picture.rgba);
    return picture;
}

PreparedPicture preparePicture(const QString &path, bool findOpacity)
{
    QImage image;
    if (!image.load(path) || image.isNull())
        return {};
    return preparePicture(image, findOpacity);
}

void prepareInBackground(const QStringList &paths)
{
    Prepared &p = prepared();
    const std::lock_guard<std::mutex> guard(p.lock);
    for (const QString &path : paths)
        if (!p.pending.count(path))
            p.pending[path].decoded = std::async(std::launch::async, [path] { return preparePicture(path); }).share();
}

void buildPreparedMipmaps()
{
    if (!QOpenGLContext::supportsThreadedOpenGL())
        return;
    Prepared &p = prepared();
    const std::lock_guard<std::mutex> guard(p.lock);
    for (auto &[path, ahead] : p.pending) {
        if (ahead.building)
            continue;
        auto surface = std::make_unique<QOffscreenSurface>();
        surface->create();
        if (!surface->isValid())
            return;
        ahead.building = true;
        std::shared_future<PreparedPicture> built =
            std::async(std::launch::async, withLevels, ahead.decoded, surface.get()).share();
        p.workers.push_back(built);
        p.surfaces.push_back(std::move(surface));
        ahead.built = std::async(std::launch::deferred, [built] { return built.get(); });
    }
}

bool takePrepared(const QString &path, PreparedPicture *out)
{
    Ahead ahead;
    {
        Prepared &p = prepared();
        const std::lock_guard<std::mutex> guard(p.lock);
        const auto found = p.pending.find(path);
        if (found == p.pending.end())
            return false;
        ahead = std::move(found->second);
        p.pending.erase(found);
    }
    *out = ahead.building ? ahead.built.get() : ahead.decoded.get();
    return true;
}

void dropPreparedPictures()
{
    std::map<QString, Ahead> left;
    std::vector<std::unique_ptr<QOffscreenSurface>> surfaces;
    std::vector<std::shared_future<PreparedPicture>> workers;
    {
        Prepared &p = prepared();
        const std::lock_guard<std::mutex> guard(p.lock);
        left.swap(p.pending);
        surfaces.swap(p.surfaces);
        workers.swap(p.workers);
    }
    // The workers are waited for before their surfaces go; the readers' futures wait for
    // themselves.
    for (const auto &worker : workers)
        worker.wait();
    for (const auto &[path, ahead] : left)
        ahead.decoded.wait();
}
