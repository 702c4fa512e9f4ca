// Every model of the default mod out to OBJ and glTF and back: positions, surfaces, texture
// coordinates, materials, pictures and marker points survive.
#include "ExchangeFixtures.h"

#include "model/ModelFile.h"
#include "model/ModelMarkerBases.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace {

// Exports models with exportModel or exportModelFile, imports the result with importScene and
// compares the two documents. For the default mod, expectRoundTrip pairs each original surface
// with one that came back by position, since the order of surfaces may change, and treats hidden
// marker surfaces separately; motions and their marker points are compared where the format
// carries them. The remaining tests start from Assimp's sample files and cover embedded pictures,
// frame-by-frame motion and failed exports. kClose is the default tolerance; normals, second
// marker points and posed motion frames get the wider 1e-4.
constexpr float kClose = 1e-5f;

// Both conditions are needed: a visible surface with such a high texture number is still geometry.
// The marker's own number is the texture number less kMarkerTextureBase.
bool isMarker(const CMySurface &s)
{
    return !s.visible && s.textureNumber >= kMarkerTextureBase;
}

// Compares axis by axis rather than by distance. A NaN on either side makes the comparison false,
// so a broken coordinate never counts as near.
bool near(const CVec3 &a, const CVec3 &b, float tolerance = kClose)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

bool near(const CMyRgba &a, const CMyRgba &b)
{
    return std::fabs(a.red - b.red) <= kClose && std::fabs(a.green - b.green) <= kClose
           && std::fabs(a.blue - b.blue) <= kClose && std::fabs(a.alpha - b.alpha) <= kClose;
}

// Corners are compared in order, so a triangle that comes back with its corners rotated or its
// winding reversed does not match.
bool sameCorners(const CMySurface &a, const CMySurface &b)
{
    for (int c = 0; c < 3; ++c)
        if (!near(a.vertex[c]->position(), b.vertex[c]->position()) || std::fabs(a.corner[c].u - b.corner[c].u) > kClose
            || std::fabs(a.corner[c].v - b.corner[c].v) > kClose)
            return false;
    return true;
}

using Cell = std::tuple<long, long, long>;
// Rounds a position to a grid of hundredths, to find candidate surfaces without comparing every
// pair. Two positions within kClose can still fall into different cells: x = 0.124996 gives 12 and
// 0.125004 gives 13. A lookup must therefore try the neighbouring cells too.
Cell cellOf(const CVec3 &p)
{
    return {std::lround(p.x * 100), std::lround(p.y * 100), std::lround(p.z * 100)};
}

struct Format {
    const char *extension;
    bool allMaterialValues; // OBJ's .mtl has ambient, specular and shininess; glTF has not
    bool motions;           // glTF carries them
};

// Exports one model, imports it again and checks both directions: each original surface must find
// a partner of its own, and the final counts leave no room for extra ones. The ASSERT lines leave
// this function only, so the caller goes on with the next format or model.
void expectRoundTrip(const QString &mdr, const Format &format)
{
    SCOPED_TRACE((QFileInfo(mdr).fileName() + " via " + format.extension).toStdString());
    CMyModel original;
    ASSERT_TRUE(loadModelFile(mdr, original, ModelReadMode::Editor));
    // Puts the model into the first frame of its first motion before the export, so that the
    // written file and the comparisons below use the same pose.
    if (original.motionCount() > 0)
        original.applyFrame(0, 0);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("ship.") + format.extension);
    QString error;
    ASSERT_TRUE(exportModel(original, textureFolderOf(mdr), out, error)) << error.toStdString();
    CMyModel back;
    ExchangeImport imported;
    ASSERT_TRUE(importScene(out, ExchangeImportOptions(), back, imported, error)) << error.toStdString();

    // Filed under the cell of the first corner only, which is enough because sameCorners expects
    // the corners in the same order.
    std::map<Cell, std::vector<const CMySurface *>> cells;
    std::vector<const CMySurface *> backMarkers;
    for (const auto &s : back.surfaces) {
        if (isMarker(*s))
            backMarkers.push_back(s.get());
        else
            cells[cellOf(s->vertex[0]->position())].push_back(s.get());
    }
    // Surfaces shown now that mark points in other motions come back as those motions' markers
    // (checked with the motions below), not as geometry.
    std::set<int> elsewhere;
    // The first frame of each motion is its base pose, whose surface keys can hide a surface and
    // give it a marker number there. A set is used so that a surface marking points in several
    // motions is counted once in the totals below.
    for (const auto &motion : original.motions)
        for (const CMySurfaceKey &key : motion->frames[0]->surfaceKeys)
            if (!key.visible && key.textureNumber >= kMarkerTextureBase
                && !isMarker(*original.surfaces[key.surfaceNumber]))
                elsewhere.insert(key.surfaceNumber);
    // Each returned surface may serve as a partner once. Two identical surfaces lying on each
    // other therefore need two returned ones; operator[] starts an unseen surface at false.
    std::map<const CMySurface *, bool> used;
    int surfaces = 0, markers = 0;
    for (const auto &s : original.surfaces) {
        if (elsewhere.count(s->index))
            continue;
        if (isMarker(*s)) {
            ++markers;
            bool found = false;
            // Markers are matched by number, centroid and normal instead of by corners. A match is
            // not used up, so a lost duplicate would go unnoticed here; the count of backMarkers
            // further down catches it.
            for (const CMySurface *m : backMarkers)
                if (m->textureNumber == s->textureNumber && near(m->centroid(), s->centroid())
                    && near(m->faceNormal, s->faceNormal, 1e-4f))
                    found = true;
            EXPECT_TRUE(found) << "marker " << s->textureNumber - kMarkerTextureBase << " of surface " << s->index;
            continue;
        }
        ++surfaces;
        const CMySurface *match = nullptr;
        const auto [cx, cy, cz] = cellOf(s->vertex[0]->position());
        // Searches the 27 cells around the first corner, since rounding may have put the returned
        // surface next door. The loops stop as soon as a partner is found.
        for (long dx = -1; dx <= 1 && !match; ++dx)
            for (long dy = -1; dy <= 1 && !match; ++dy)
                for (long dz = -1; dz <= 1 && !match; ++dz) {
                    const auto it = cells.find({cx + dx, cy + dy, cz + dz});
                    if (it == cells.end())
                        continue;
                    for (const CMySurface *b : it->second)
                        if (!used[b] && sameCorners(*s, *b)) {
                            match = b;
                            break;
                        }
                }
        // Has to be an ASSERT: the lines below read through match.
        ASSERT_NE(match, nullptr) << "surface " << s->index << " did not come back";
        used[match] = true;
        // A surface may carry a number for which the texture folder has no picture. Nothing can be
        // exported for it, so it is expected back with 0.
        const bool hasPicture =
            QFileInfo::exists(textureFolderOf(mdr) + QStringLiteral("/%1.png").arg(s->textureNumber));
        EXPECT_EQ(match->textureNumber, hasPicture ? s->textureNumber : 0) << "surface " << s->index;
        EXPECT_TRUE(near(match->colour, s->colour)) << "surface " << s->index;
        const CMyMaterial *was = original.getMaterial(s->material);
        const CMyMaterial *is = back.getMaterial(match->material);
        // Either both surfaces have a material or neither has; after this, checking was alone is
        // enough to read both.
        ASSERT_EQ(was == nullptr, is == nullptr) << "surface " << s->index;
        if (was) {
            EXPECT_EQ(is->name, was->name);
            EXPECT_TRUE(near(is->diffuse, was->diffuse)) << was->name.toStdString();
            EXPECT_TRUE(near(is->emission, was->emission)) << was->name.toStdString();
            if (format.allMaterialValues) {
                EXPECT_TRUE(near(is->ambient, was->ambient)) << was->name.toStdString();
                EXPECT_TRUE(near(is->specular, was->specular)) << was->name.toStdString();
                EXPECT_NEAR(is->shininess, was->shininess, kClose);
            }
        }
    }
    // Every original surface has its own partner by now, so equal totals mean that nothing was
    // added on the way.
    EXPECT_EQ(back.surfaceCount(), surfaces + markers + int(elsewhere.size()));
    EXPECT_EQ(int(backMarkers.size()), markers + int(elsewhere.size()));
    // The pictures are the model's own, pixel for pixel.
    for (const ExchangePicture &p : imported.pictures) {
        // The original is looked up by the returned number, so a picture that came back under
        // another number fails here as well.
        const QImage was(textureFolderOf(mdr) + QStringLiteral("/%1.png").arg(p.number));
        ASSERT_FALSE(was.isNull()) << p.number;
        // Both sides are converted to one pixel format first, because the same pixels stored in
        // different formats, such as with a palette, would not compare equal.
        EXPECT_EQ(QImage::fromData(p.png).convertToFormat(QImage::Format_ARGB32),
                  was.convertToFormat(QImage::Format_ARGB32))
            << p.number;
    }
    // glTF carries the motions, and with them the marker points the game takes from each one's
    // base pose (some mark points in some motions only).
    if (format.motions) {
        ASSERT_EQ(back.motionCount(), original.motionCount());
        const ModelMarkerTable was = deriveMarkerPoints(original), is = deriveMarkerPoints(back);
        for (int m = 0; m < original.motionCount(); ++m) {
            EXPECT_EQ(back.getMotion(m)->name, original.getMotion(m)->name);
            // Takes the points by value, so the marker tables keep their own order. Sorting by
            // number and then position lets the two lists be compared index by index, as the
            // surfaces may have come back in another order.
            auto sorted = [](std::vector<ModelMarkerPoint> points) {
                std::sort(points.begin(), points.end(), [](const ModelMarkerPoint &a, const ModelMarkerPoint &b) {
                    return std::tie(a.number, a.position.x, a.position.y, a.position.z)
                           < std::tie(b.number, b.position.x, b.position.y, b.position.z);
                });
                return points;
            };
            // The second index is the frame: only the markers of each motion's first frame are
            // compared.
            const auto a = sorted(was[m][0]), b = sorted(is[m][0]);
            // Stops before the loop below could read past the end of the shorter list.
            ASSERT_EQ(a.size(), b.size()) << "motion " << m;
            for (size_t k = 0; k < a.size(); ++k) {
                EXPECT_EQ(a[k].number, b[k].number) << "motion " << m;
                EXPECT_TRUE(near(a[k].position, b[k].position)) << "motion " << m;
                EXPECT_TRUE(near(a[k].second, b[k].second, 1e-4f)) << "motion " << m;
            }
        }
    }
    // Marker points are what the game reads.
    if (markers > 0) {
        // This holds for OBJ too, which carries no motions: the import must supply one when there
        // are markers, because the marker table is indexed by motion.
        ASSERT_GE(back.motionCount(), 1);
        EXPECT_EQ(deriveMarkerPoints(back)[0][0].size(), size_t(markers));
    }
}

TEST(ExchangeRoundTrip, EveryDefaultModelThroughObjAndGltf)
{
    // The models come from the build folder named by OV_BUILD_DIR, so the default mod has to be
    // built and the variable set before this test runs.
    const QDir models(qEnvironmentVariable("OV_BUILD_DIR") + QStringLiteral("/ov/model"));
    const QStringList files = models.entryList({QStringLiteral("*.mdr")}, QDir::Files, QDir::Name);
    ASSERT_GT(files.size(), 10) << "the default mod is not built";
    // Totals over all the models, checked at the end: without a single marker or picture, the
    // comparisons in expectRoundTrip would pass with nothing to compare.
    int markers = 0, pictures = 0;
    for (const QString &name : files) {
        CMyModel model;
        ASSERT_TRUE(loadModelFile(models.filePath(name), model, ModelReadMode::Editor));
        for (const auto &s : model.surfaces)
            markers += isMarker(*s);
        pictures += QDir(textureFolderOf(models.filePath(name))).entryList({"*.png"}).size();
        for (const Format &format : {Format{"obj", true, false}, Format{"gltf", false, true}})
            expectRoundTrip(models.filePath(name), format);
    }
    // The default mod exercises both.
    EXPECT_GT(markers, 0);
    EXPECT_GT(pictures, 0);
}

// A .glb carries its pictures inside; nothing is written beside it.
TEST(ExchangeRoundTrip, BinaryGltfEmbedsThePictures)
{
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(
        importModelFile(testModel("OBJ/spider.obj"), dir.filePath("spider.mdr"), ExchangeImportOptions(), error))
        << error.toStdString();
    // A folder of its own, so the listing below shows what the export wrote and not the imported
    // model or its texture folder.
    QDir().mkpath(dir.filePath("out"));
    ASSERT_TRUE(exportModelFile(dir.filePath("spider.mdr"), dir.filePath("out/spider.glb"), error))
        << error.toStdString();
    EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"spider.glb"});
    CMyModel back;
    ExchangeImport imported;
    ASSERT_TRUE(importScene(dir.filePath("out/spider.glb"), ExchangeImportOptions(), back, imported, error))
        << error.toStdString();
    // The pictures the surfaces show (one of the spider's materials is on none).
    EXPECT_EQ(imported.pictures.size(), 4u);
}

// Motions go into glTF as morph targets stepped through by an animation, and come back frame
// by frame.
TEST(ExchangeRoundTrip, MotionsGoThroughGltfAndGlb)
{
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(
        importModelFile(testModel("3DS/RotatingCube.3DS"), dir.filePath("cube.mdr"), ExchangeImportOptions(), error));
    CMyModel original;
    ASSERT_TRUE(loadModelFile(dir.filePath("cube.mdr"), original, ModelReadMode::Editor));
    ASSERT_EQ(original.motionCount(), 1);
    const CMyMotion &was = *original.getMotion(0);
    ASSERT_GT(was.frames.size(), 100u);
    for (const char *extension : {"gltf", "glb"}) {
        SCOPED_TRACE(extension);
        const QString out = dir.filePath(QStringLiteral("cube.") + extension);
        ASSERT_TRUE(exportModel(original, QString(), out, error)) << error.toStdString();
        CMyModel back;
        ExchangeImport imported;
        ASSERT_TRUE(importScene(out, ExchangeImportOptions(), back, imported, error)) << error.toStdString();
        ASSERT_EQ(back.motionCount(), 1);
        const CMyMotion &is = *back.getMotion(0);
        EXPECT_EQ(is.name, was.name);
        EXPECT_EQ(is.length, was.length);
        // The loop below uses one index for both lists of frames, so their sizes must agree first.
        ASSERT_EQ(is.frames.size(), was.frames.size());
        // One mesh: the surfaces keep their order, so each frame's corners compare one to one.
        ASSERT_EQ(back.surfaceCount(), original.surfaceCount());
        // Every seventh frame is compared, 0, 7, 14 and so on, which samples the whole motion
        // without posing each frame.
        for (size_t f = 0; f < was.frames.size(); f += 7) {
            EXPECT_EQ(is.frames[f]->position, was.frames[f]->position);
            // applyFrame moves the model's own vertices, so both models must be set to the same
            // frame before their corners are compared.
            original.applyFrame(0, int(f));
            back.applyFrame(0, int(f));
            for (int k = 0; k < original.surfaceCount(); ++k)
                for (int c = 0; c < 3; ++c)
                    ASSERT_TRUE(near(back.surfaces[k]->vertex[c]->position(),
                                     original.surfaces[k]->vertex[c]->position(), 1e-4f))
                        << "frame " << f << " surface " << k;
        }
        // The loop left the original in a late frame; this returns it to the first, so that the
        // next format is exported from that pose.
        original.applyFrame(0, 0);
    }
}

// Every other format writes; a failed export leaves nothing.
TEST(ExchangeExport, ColladaPlyStlWriteAndUnknownFormatsLeaveNothing)
{
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(
        importModelFile(testModel("OBJ/spider.obj"), dir.filePath("spider.mdr"), ExchangeImportOptions(), error));
    CMyModel original;
    ASSERT_TRUE(loadModelFile(dir.filePath("spider.mdr"), original, ModelReadMode::Editor));
    for (const char *extension : {"dae", "ply", "stl"}) {
        const QString out = dir.filePath(QStringLiteral("out/spider.") + extension);
        QDir().mkpath(dir.filePath("out"));
        ASSERT_TRUE(exportModelFile(dir.filePath("spider.mdr"), out, error)) << error.toStdString();
        CMyModel back;
        ExchangeImport imported;
        ASSERT_TRUE(importScene(out, ExchangeImportOptions(), back, imported, error)) << error.toStdString();
        // Only the number of surfaces is compared for these formats, not their materials, pictures
        // or texture coordinates.
        EXPECT_EQ(back.surfaceCount(), original.surfaceCount()) << extension;
    }
    // Beside the model file itself, the model's own pictures are what the export names; nothing
    // in its texture folder goes.
    ASSERT_TRUE(QFile::copy(dir.filePath("spider-texture/1.png"), dir.filePath("spider-texture/77.png")));
    ASSERT_TRUE(exportModelFile(dir.filePath("spider.mdr"), dir.filePath("spider.obj"), error)) << error.toStdString();
    EXPECT_EQ(QDir(dir.filePath("spider-texture")).entryList({"*.png"}).size(), 6);
    CMyModel again;
    ExchangeImport imported;
    ASSERT_TRUE(importScene(dir.filePath("spider.obj"), ExchangeImportOptions(), again, imported, error))
        << error.toStdString();
    EXPECT_EQ(imported.pictures.size(), 4u);

    // Hidden entries are listed too, so a temporary file left behind by a failed export would show
    // up as a difference.
    const QStringList before =
        QDir(dir.filePath("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_FALSE(exportModelFile(dir.filePath("spider.mdr"), dir.filePath("out/spider.xyz"), error));
    EXPECT_TRUE(error.contains("cannot export to this format")) << error.toStdString();
    // Here the format is known but the model file does not exist, so the export fails for another
    // reason and must not leave an m.obj either.
    EXPECT_FALSE(exportModelFile(dir.filePath("missing.mdr"), dir.filePath("out/m.obj"), error));
    EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
}

} // namespace
