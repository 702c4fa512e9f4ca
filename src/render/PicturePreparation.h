#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

// A picture read and made ready for upload, without OpenGL: safe on any thread.
struct PreparedPicture {
    // The picture as decoded.
    QImage decoded;
    // RGBA bytes with the bottom row first, as OpenGL takes them.
    QImage rgba;
    // Every pixel fully opaque; looked for only when asked for, true otherwise.
    bool opaque = true;
    // The mipmap levels made ahead, largest first, when a worker had an OpenGL context of its
    // own: those that the loader would make from rgba, byte for byte.
    struct Level {
        int width = 0, height = 0;
        QByteArray bytes;
    };
    std::vector<Level> levels;
    bool isNull() const { return rgba.isNull(); }
};

// Reads and converts a picture; a null result when the file does not decode.
PreparedPicture preparePicture(const QString &path, bool findOpacity = true);
PreparedPicture preparePicture(const QImage &image, bool findOpacity = true);

// Starts reading the given pictures on worker threads, so that a loadTexture of the same path
// later takes the result instead of doing the work itself. A hint only: a path never asked for
// is dropped by dropPreparedPictures, one asked for but not started is read as usual.
void prepareInBackground(const QStringList &paths);
// Starts building the mipmaps of the pictures asked for so far, each on a worker with an
// offscreen context of its own. Call it from the application's thread once the window's
// context is made: the first surface of the process loads the driver on the thread that
// makes it, and made earlier it would hold up the window's start by as much.
void buildPreparedMipmaps();
// Waits for the workers and forgets what nobody took.
void dropPreparedPictures();
// The picture asked for ahead with this path, waited for; false when none was.
bool takePrepared(const QString &path, PreparedPicture *out);
// Loads the bound texture's levels from RGBA bytes, bottom row first, as the loader always has.
void buildMipmaps(const QImage &rgba);
