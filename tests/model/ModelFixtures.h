#pragma once

#include "model/ModelFile.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>

// Small documents and hand-encoded files for the model tests. Files are encoded with Qt's
// own data stream (version 6), independently of the library's writer.

// Writes fields in the model file encoding.
class FileBuilder {
public:
    FileBuilder() : m_stream(&m_bytes, QIODevice::WriteOnly)
    {
        m_stream.setVersion(6);
        m_stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
    }
    FileBuilder &i(qint32 v)
    {
        m_stream << v;
        return *this;
    }
    FileBuilder &f(float v)
    {
        m_stream << v;
        return *this;
    }
    FileBuilder &s(const QString &v)
    {
        m_stream << v;
        return *this;
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    QDataStream m_stream;
};

// One triangle (0,0,0) (1,0,0) (0,1,0) and nothing else.
inline void addTriangle(CMyModel &model, float dz = 0.0f)
{
    const int a = model.addVertex(0, 0, dz);
    const int b = model.addVertex(1, 0, dz);
    const int c = model.addVertex(0, 1, dz);
    model.addSurface(a, b, c);
}

// A document using every part of the format: two triangles sharing an edge, a smoothing
// group and a plain group, two materials, a motion with a moved vertex in frame 1 and a
// hidden marker surface (texture 203).
inline void buildRichModel(CMyModel &model)
{
    addTriangle(model);
    model.addVertex(1, 1, 0.5f);
    model.addSurface(1, 3, 2);
    model.addVertex(0, 0, 2);
    model.addVertex(1, 0, 2);
    model.addVertex(0, 1, 2);
    const int marker = model.addSurface(4, 5, 6);
    CMySurface &s = *model.surfaces[marker];
    s.textureNumber = 203;
    s.visible = false;
    model.surfaces[0]->corner[1].u = 0.25f;
    model.surfaces[0]->corner[2].v = 0.1f;
    model.surfaces[1]->colour = CMyRgba{0.5f, 0.25f, 1.0f, 0.75f};
    model.surfaces[0]->selected = model.surfaces[1]->selected = true;
    model.newGroup(QStringLiteral("$hull"));
    model.surfaces[1]->selected = false;
    model.newGroup(QStringLiteral("wing"));
    model.surfaces[0]->selected = false;
    model.newMaterial(QStringLiteral("steel"));
    model.newMaterial(QStringLiteral("glass"));
    model.setMaterial(1, {0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f, 0.8f}, {0.9f, 1.0f, 0.0f, 1.0f},
                      {0.3f, 0.3f, 0.3f, 1.0f}, 12.5f);
    model.surfaces[1]->material = 1;
    model.newMotion(QStringLiteral("fly"));
    model.setMotionLength(0, 10);
    model.vertices[5]->z = 3.0f; // the marker triangle tilts in frame 1
    model.newFrame(0, 4);
    model.applyFrame(0, 0);
}
