/*
 * Builds small model files in memory and returns them as pairs of file name and bytes. Current
 * files are made by editing a CMyModel through its own operations and serialising it, so they
 * follow whatever modelFileBytes writes. Older files are written by hand, and there the counts at
 * the head must agree with the records that follow.
 */
#include "fuzz/model/ModelSeeds.h"

#include "common/ModelStream.h"
#include "model/ModelFile.h"

namespace {

// A current-version file made through the document: a strip of triangles with a smoothing
// group, materials, and a motion whose frames move vertices and hide a marker surface.
QByteArray currentFile(int triangles, int motions)
{
    CMyModel model;
    // A strip of n triangles needs n + 2 vertices, so zero triangles still leave two. The y value
    // alternates between 0 and 1, which keeps the triangles from being flat.
    for (int i = 0; i < triangles + 2; ++i)
        model.addVertex(float(i), float(i % 2), 0.0f);
    for (int i = 0; i < triangles; ++i)
        model.addSurface(i, i + 1, i + 2);
    // Without a surface, surfaces[0] and back() would be invalid. With one triangle both are the
    // same surface.
    if (triangles > 0) {
        model.surfaces[0]->selected = true;
        model.newGroup(QStringLiteral("$smooth"));
        model.newGroup(QStringLiteral("plain"));
        model.surfaces[0]->selected = false;
        model.newMaterial(QStringLiteral("m"));
        model.surfaces.back()->material = 0;
        model.surfaces.back()->textureNumber = 201;
        model.surfaces.back()->visible = false;
    }
    for (int m = 0; m < motions; ++m) {
        model.newMotion(QStringLiteral("motion%1").arg(m));
        model.vertices[0]->z += 1.0f;
        // Vertex 0 exists in every seed, but surface 1 needs at least two triangles.
        if (triangles > 1)
            model.surfaces[1]->textureNumber = 7 + m;
        model.newFrame(m, 3 + m);
        model.applyFrame(m, 0);
    }
    return modelFileBytes(model);
}

// The older layouts, written field by field.
QByteArray olderFile(qint32 magic, int triangles)
{
    ModelStreamWriter out;
    const int vertices = triangles + 2;
    out.int32(magic);
    out.int32(vertices);
    out.int32(triangles);
    // These two counts announce the single group (from 4087) and the single material (from 4088)
    // written at the end, so both places must test the same versions.
    if (magic >= 4087)
        out.int32(1);
    if (magic >= 4088)
        out.int32(1);
    for (int i = 0; i < vertices; ++i) {
        out.float32(float(i));
        out.float32(float(i % 2));
        out.float32(0.0f);
    }
    for (int i = 0; i < triangles; ++i) {
        out.int32(i);
        out.int32(i + 1);
        out.int32(i + 2);
        out.int32(i);
        if (magic >= 4088)
            out.int32(0);
        for (int c = 0; c < 3; ++c) {
            out.float32(0.5f);
            out.float32(0.25f);
            // Up to 4088 every corner carries an extra integer and float; 4089 has neither, but
            // adds four floats once per surface.
            if (magic <= 4088) {
                out.int32(static_cast<qint32>(0xff808080u));
                out.float32(1.0f);
            }
        }
        if (magic == 4089)
            for (int k = 0; k < 4; ++k)
                out.float32(0.5f);
    }
    if (magic >= 4087) {
        out.string(QStringLiteral("$g"));
        out.int32(triangles);
        for (int i = 0; i < triangles; ++i)
            out.int32(i);
    }
    if (magic >= 4088) {
        out.string(QStringLiteral("metal"));
        for (int k = 0; k < 17; ++k)
            out.float32(0.5f);
    }
    return out.bytes();
}

} // namespace

std::vector<std::pair<QString, QByteArray>> modelSeedFiles()
{
    std::vector<std::pair<QString, QByteArray>> seeds;
    // Stops short of the current version, whose layout comes from currentFile instead.
    for (qint32 magic = kModelMagicOldest; magic < kModelMagicCurrent; ++magic)
        for (int triangles : {1, 3})
            seeds.emplace_back(QStringLiteral("v%1-%2.mdr").arg(magic).arg(triangles), olderFile(magic, triangles));
    seeds.emplace_back(QStringLiteral("v4090-empty.mdr"), currentFile(0, 0));
    seeds.emplace_back(QStringLiteral("v4090-1.mdr"), currentFile(1, 0));
    seeds.emplace_back(QStringLiteral("v4090-3-motion.mdr"), currentFile(3, 1));
    seeds.emplace_back(QStringLiteral("v4090-4-motions.mdr"), currentFile(4, 2));
    return seeds;
}
