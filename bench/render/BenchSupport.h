#pragma once

// What the rendering benchmarks share: the OpenGL format the game asks for, and a scratch
// mod holding one generated rock model.
#include "model/CMyModel.h"
#include "model/ModelFile.h"

#include <QDir>
#include <QFile>
#include <QSurfaceFormat>

#include <cmath>

inline void useGameSurfaceFormat()
{
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
}

// A rough asteroid: a sphere of `rings` x `segments` quads, each two triangles, bumped a little.
inline void buildRock(CMyModel &model, int rings, int segments)
{
    for (int r = 0; r <= rings; ++r) {
        const double phi = M_PI * r / rings;
        for (int s = 0; s < segments; ++s) {
            const double theta = 2 * M_PI * s / segments;
            const double bump = 1.0 + 0.15 * std::sin(5 * theta) * std::sin(3 * phi);
            model.addVertex(float(bump * std::sin(phi) * std::cos(theta)),
                            float(bump * std::sin(phi) * std::sin(theta)), float(bump * std::cos(phi)));
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const int a = r * segments + s, b = r * segments + (s + 1) % segments;
            model.addSurface(a, a + segments, b + segments);
            model.addSurface(a, b + segments, b);
        }
}

// Makes "ov" in the working directory with the rock as model 0; returns its triangle count.
inline int writeRockMod(int rings, int segments)
{
    QDir().mkpath("ov/model");
    CMyModel rock;
    buildRock(rock, rings, segments);
    saveModelFile("ov/model/rock.mdr", rock);
    QFile list("ov/model.xml");
    list.open(QIODevice::WriteOnly);
    list.write("<models><m modelname=\"rock\" sizehint=\"2\"/></models>");
    return int(rock.surfaces.size());
}
