/*
 * Turns a document into the bytes of the current model format and stores them on disk. The layout
 * has no tags or offsets, so the order and width of the writes must match what ModelReader takes:
 * six header words, then vertices, surfaces, groups, materials and motions. Saving builds the
 * whole image in memory first, writes it, and only then changes the document.
 */
#include "model/ModelFile.h"

#include "common/AtomicFile.h"
#include "common/ModelStream.h"

QByteArray modelFileBytes(const CMyModel &model)
{
    // Sizes of the fixed records: 24 is the six header words, 64 a surface's 16 words. With 100
    // vertices, 50 surfaces and no motions this gives 24 + 1200 + 3200 = 4424.
    qsizetype estimate = 24 + qsizetype(model.vertexCount()) * 12 + qsizetype(model.surfaceCount()) * 64;
    for (const auto &motion : model.motions)
        for (const auto &frame : motion->frames)
            estimate += 12 + qsizetype(frame->vertexKeys.size()) * 16 + qsizetype(frame->surfaceKeys.size()) * 40;
    // The extra 4096 allows for what the estimate leaves out: groups, materials, names and motion
    // headers.
    ModelStreamWriter out(estimate + 4096);

    // All counts come before any record, so the reader can check a surface's material number
    // before it has read the materials.
    out.int32(kModelMagicCurrent);
    out.int32(model.vertexCount());
    out.int32(model.surfaceCount());
    out.int32(model.groupCount());
    out.int32(model.materialCount());
    out.int32(model.motionCount());
    for (const auto &v : model.vertices) {
        out.float32(v->x);
        out.float32(v->y);
        out.float32(v->z);
    }
    // Vertices and surfaces are written by list position; the stored indices are kept equal
    // to it by every operation, but the position is what the reader will number them by.
    for (const auto &s : model.surfaces) {
        for (const CMyVector *v : s->vertex)
            out.int32(v->index);
        out.int32(s->textureNumber);
        // -1 stands for no material, and the reader accepts it as such.
        out.int32(s->material);
        for (const CMyCorner &c : s->corner) {
            out.float32(c.u);
            out.float32(c.v);
        }
        out.float32(s->colour.red);
        out.float32(s->colour.green);
        out.float32(s->colour.blue);
        out.float32(s->colour.alpha);
        out.int32(s->visible ? 1 : 0);
    }
    for (const auto &g : model.groups) {
        out.string(g->name);
        out.int32(static_cast<qint32>(g->members.size()));
        for (const CMySurface *s : g->members)
            out.int32(s->index);
    }
    for (const auto &m : model.materials) {
        out.string(m->name);
        // Four colours of four floats and the shininess make the 17 words the reader takes in one
        // piece.
        for (const CMyRgba *c : {&m->ambient, &m->diffuse, &m->specular, &m->emission}) {
            out.float32(c->red);
            out.float32(c->green);
            out.float32(c->blue);
            out.float32(c->alpha);
        }
        out.float32(m->shininess);
    }
    for (const auto &motion : model.motions) {
        out.string(motion->name);
        out.int32(static_cast<qint32>(motion->frames.size()));
        // The length follows the frame count, not the name.
        out.int32(motion->length);
        for (const auto &frame : motion->frames) {
            out.int32(static_cast<qint32>(frame->vertexKeys.size()));
            out.int32(static_cast<qint32>(frame->surfaceKeys.size()));
            out.int32(frame->position);
            for (const CMyVertexKey &k : frame->vertexKeys) {
                out.float32(k.x);
                out.float32(k.y);
                out.float32(k.z);
                out.int32(k.vertexNumber);
            }
            for (const CMySurfaceKey &k : frame->surfaceKeys) {
                for (const float f : k.uv)
                    out.float32(f);
                out.int32(k.textureNumber);
                out.int32(k.material);
                out.int32(k.surfaceNumber);
                out.int32(k.visible ? 1 : 0);
            }
        }
    }
    return out.bytes();
}

bool saveModelFile(const QString &path, CMyModel &model, QString *error)
{
    // A failed write returns before applyFrame, so the document stays as it was.
    if (!writeFileAtomically(path, modelFileBytes(model))) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    // Saving leaves the document in the base pose of its first motion; the records above were
    // taken from the state before that.
    if (model.motionCount() > 0)
        model.applyFrame(0, 0);
    return true;
}
