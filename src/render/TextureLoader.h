#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// A picture read and made ready for upload, without OpenGL: safe on any thread.
struct PreparedPicture {
    // The picture as decoded.
    QImage decoded;
    // RGBA bytes with the bottom row first, as OpenGL takes them.
    QImage rgba;
    // Every pixel fully opaque.
    bool opaque = true;
    bool isNull() const { return rgba.isNull(); }
};

// Reads and converts a picture; a null result when the file does not decode.
PreparedPicture preparePicture(const QString &path);
PreparedPicture preparePicture(const QImage &image);

// Starts reading the given pictures on worker threads, so that a loadTexture of the same path
// later takes the result instead of reading the file itself. A hint only: a path never asked
// for is dropped by dropPreparedPictures, one asked for but not started is read as usual.
void prepareInBackground(const QStringList &paths);
// Waits for the workers and forgets what nobody took.
void dropPreparedPictures();

// The one loader that turns a picture into a texture: mipmapped RGBA, minified
// linear-within-nearest-mipmap, magnified linear. Needs a current OpenGL context.
// On failure textureOut is left untouched. imageOut, when given, receives the picture as
// decoded; opaqueOut whether all of it is opaque.
bool loadTexture(const QString &path, unsigned *textureOut, QImage *imageOut = nullptr, bool *opaqueOut = nullptr);
// The same from a picture already in memory.
unsigned createTexture(const QImage &image);
unsigned createTexture(const PreparedPicture &picture);
