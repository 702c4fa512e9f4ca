// Pictures read ahead and their mipmaps built by workers give the textures the loader makes
// itself, level for level and byte for byte; what cannot be read ahead is read as usual.
#include "render/PicturePreparation.h"
#include "render/TextureLoader.h"
#include "support/RenderFixture.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Noise in every channel, alpha included, so that any difference in rounding shows.
QImage noise(int width, int height, std::uint32_t seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    std::uint32_t state = seed;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, state);
        }
    return image;
}

struct Level {
    int width = 0, height = 0;
    std::vector<unsigned char> bytes;
    bool operator==(const Level &) const = default;
};

std::vector<Level> levelsOf(unsigned texture)
{
    std::vector<Level> levels;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int level = 0;; ++level) {
        Level l;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &l.width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &l.height);
        if (l.width <= 0)
            break;
        l.bytes.resize(size_t(l.width) * size_t(l.height) * 4);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, l.bytes.data());
        levels.push_back(std::move(l));
    }
    return levels;
}

} // namespace

TEST(PicturePreparation, MipmapsBuiltAheadAreTheLoadersOwn)
{
    REQUIRE_DISPLAY();
    RenderFixture f;
    // Powers of two, shrunk and grown to them (the menu backgrounds and the start picture are
    // 1024 x 640 and 1024 x 768), and the thin ends of the chain.
    const struct {
        int width, height;
    } sizes[] = {{64, 64}, {1024, 640}, {1024, 768}, {300, 200}, {5, 3}, {1, 7}, {1, 1}};
    QStringList paths;
    for (const auto &size : sizes) {
        const QString path = f.dir.filePath(QStringLiteral("ov/%1x%2.png").arg(size.width).arg(size.height));
        ASSERT_TRUE(noise(size.width, size.height, std::uint32_t(size.width * 31 + size.height)).save(path, "PNG"));
        paths << path;
    }
    f.show();
    prepareInBackground(paths);
    buildPreparedMipmaps();
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        PreparedPicture ahead;
        ASSERT_TRUE(takePrepared(path, &ahead));
        ASSERT_FALSE(ahead.isNull());
        // Built by the worker, not left to the loader.
        ASSERT_FALSE(ahead.levels.empty());
        f.window->makeCurrent();
        const unsigned fromWorker = createTexture(ahead);
        const unsigned fromLoader = createTexture(QImage(path));
        const std::vector<Level> worker = levelsOf(fromWorker), loader = levelsOf(fromLoader);
        ASSERT_EQ(worker.size(), loader.size());
        for (size_t i = 0; i < worker.size(); ++i)
            EXPECT_TRUE(worker[i] == loader[i]) << "level " << i;
        // And the same state around them.
        for (const GLenum parameter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_BASE_LEVEL,
                                       GL_TEXTURE_MAX_LEVEL, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
            GLint byWorker = -1, byLoader = -2;
            glBindTexture(GL_TEXTURE_2D, fromWorker);
            glGetTexParameteriv(GL_TEXTURE_2D, parameter, &byWorker);
            glBindTexture(GL_TEXTURE_2D, fromLoader);
            glGetTexParameteriv(GL_TEXTURE_2D, parameter, &byLoader);
            EXPECT_EQ(byWorker, byLoader) << "parameter " << parameter;
        }
        glDeleteTextures(1, &fromWorker);
        glDeleteTextures(1, &fromLoader);
    }
}

TEST(PicturePreparation, WhatCannotBeReadAheadIsReadAsUsual)
{
    REQUIRE_DISPLAY();
    RenderFixture f;
    f.show();
    const QString broken = f.dir.filePath(QStringLiteral("ov/broken.png"));
    f.writeText(QStringLiteral("broken.png"), "not a picture");
    const QString late = f.dir.filePath(QStringLiteral("ov/late.png"));
    f.writePicture(QStringLiteral("late.png"), QColor(0, 255, 0));
    prepareInBackground({broken, late});
    buildPreparedMipmaps();

    // A picture that does not decode fails as the loader's own reading does, and leaves the
    // texture alone.
    unsigned texture = 77;
    EXPECT_FALSE(loadTexture(broken, &texture));
    EXPECT_EQ(texture, 77u);
    // Dropped before it was asked for, it is read again from its file.
    dropPreparedPictures();
    PreparedPicture none;
    EXPECT_FALSE(takePrepared(late, &none));
    QImage decoded;
    bool opaque = false;
    ASSERT_TRUE(loadTexture(late, &texture, &decoded, &opaque));
    EXPECT_NE(texture, 77u);
    EXPECT_EQ(decoded.pixelColor(0, 0), QColor(0, 255, 0));
    EXPECT_TRUE(opaque);
    glDeleteTextures(1, &texture);
}

TEST(PicturePreparation, OpacityIsThatOfEveryPixel)
{
    QImage withAlpha(4, 4, QImage::Format_ARGB32);
    withAlpha.fill(qRgba(10, 20, 30, 255));
    EXPECT_TRUE(preparePicture(withAlpha).opaque);
    withAlpha.setPixel(3, 3, qRgba(10, 20, 30, 254));
    EXPECT_FALSE(preparePicture(withAlpha).opaque);
    QImage premultiplied = withAlpha.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_FALSE(preparePicture(premultiplied).opaque);
    QImage plain(4, 4, QImage::Format_RGB32);
    plain.fill(Qt::red);
    EXPECT_TRUE(preparePicture(plain).opaque);
    // The rows are turned over for OpenGL: the top left pixel is the last row's first.
    const PreparedPicture p = preparePicture(withAlpha);
    EXPECT_EQ(p.rgba.pixel(3, 0), withAlpha.pixel(3, 3));
    EXPECT_TRUE(preparePicture(QImage()).isNull());
}
