// Feeds arbitrary bytes to the model reader in both modes, as an open and as an import,
// and checks that whatever it accepts is a document every other operation can work on.
#include "fuzz/FuzzSupport.h"
#include "fuzz/model/ModelSeeds.h"
#include "model/ModelFile.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char *what)
{
    fuzzCheck("model_fuzz", condition, what);
}

// Walks everything the reader built, so that a dangling reference shows up under ASan.
void touchAll(CMyModel &model)
{
    for (int i = 0; i < model.surfaceCount(); ++i) {
        const CMySurface &s = *model.surfaces[i];
        check(s.index == i, "surface index out of step");
        check(s.material >= -1 && s.material < model.materialCount(), "surface names a missing material");
        for (const CMyVector *v : s.vertex)
            check(v->index >= 0 && v->index < model.vertexCount() && model.vertices[v->index].get() == v,
                  "surface names a vertex outside the list");
    }
    for (const auto &g : model.groups)
        for (const CMySurface *s : g->members)
            check(model.surfaces[s->index].get() == s, "group member outside the list");
    for (int m = 0; m < model.motionCount(); ++m) {
        const int frames = static_cast<int>(model.motions[m]->frames.size());
        // Bounded: a motion may carry thousands of empty frames.
        for (int f = 0; f < frames && f < 8; ++f)
            model.applyFrame(m, f);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    writeSeedsWhenAsked(modelSeedFiles());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    CMyModel model;
    const ModelReadResult opened = readModel(bytes, model, ModelReadMode::Editor, true);
    touchAll(model);
    if (opened.ok) {
        // What was accepted writes out and reads back to the same bytes.
        const QByteArray written = modelFileBytes(model);
        CMyModel again;
        check(readModel(written, again, ModelReadMode::Editor, true).ok, "written file does not read back");
        check(modelFileBytes(again) == written, "written file does not read back the same");
        // Importing into a document that already holds it shifts every number.
        check(readModel(bytes, again, ModelReadMode::Editor, false).ok, "import of an accepted file failed");
        touchAll(again);
    }

    CMyModel game;
    const ModelReadResult loaded = readModel(bytes, game, ModelReadMode::Game, true);
    touchAll(game);
    if (loaded.ok) {
        const ModelMarkerTable markers = deriveMarkerPoints(game);
        check(markers.size() == game.motions.size(), "marker table out of step with the motions");
    }
    return 0;
}
