#pragma once

#include <QImage>
#include <QString>

// The picture fields keep what the core read so that the rendering layer can turn it into
// a texture; `texture` stays 0 until it does.
struct Halo {
    float a = 0.0f, b = 0.0f; // heading and elevation, degrees
    float radius = 0.0f;
    int sampleSize = 0;
    unsigned texture = 0;
    QString picturePath;
    QImage picture;
};

struct MistType {
    float radius = 1.0f;
    unsigned texture = 0;
    QString picturePath;
    QImage picture;
};

struct MistCloud {
    int type = -1; // mist type index, −1 for none
    float angle = 0.0f;
    float size = 0.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float spin = 0.0f; // always 0 when placed
    float alpha = 1.0f;
};
