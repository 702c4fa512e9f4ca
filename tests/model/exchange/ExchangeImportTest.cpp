// Real files from other tools into model documents: counts as Assimp reports them, materials,
// pictures onto texture numbers, and the refusals.
#include "ExchangeFixtures.h"

#include "model/ModelFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

// Feeds source files to importScene and compares the resulting CMyModel with what assimpCounts
// reports for the same path, so the expected numbers come from the source rather than from
// constants. Two parameterised suites cover sources that must load and sources that must be
// refused; smaller tests write their own OBJ text, call resolveSourcePicture directly or lower the
// import limits. Several tests pass the same model, ExchangeImport and error string to one import
// after another, so each import has to replace what the previous one left.
struct SourceCase {
    const char *file;
    // The exact size expected of imported.pictures. This counts pictures the materials name,
    // including one that no surface shows, as with spider.obj and its 5.
    int pictures;
};

class ImportsRealModels : public testing::TestWithParam<SourceCase> {};

TEST_P(ImportsRealModels, CountsMaterialsAndPicturesAreTheSource)
{
    const QString path = testModel(GetParam().file);
    ASSERT_TRUE(QFile::exists(path)) << "assimp-testmodels is not installed";
    // Vertices and triangles are summed per node here, so a mesh placed by two nodes counts twice;
    // the model must hold both placements to match.
    const AssimpCounts expected = assimpCounts(path);
    ASSERT_TRUE(expected.read);

    CMyModel model;
    ExchangeImport imported;
    QString error;
    ASSERT_TRUE(importScene(path, ExchangeImportOptions(), model, imported, error)) << error.toStdString();
    EXPECT_EQ(model.vertexCount(), expected.vertices);
    EXPECT_EQ(model.surfaceCount(), expected.triangles);
    EXPECT_EQ(model.materialCount(), int(expected.materials));
    ASSERT_EQ(int(imported.pictures.size()), GetParam().pictures);

    std::set<int> numbers;
    for (const ExchangePicture &p : imported.pictures) {
        EXPECT_GE(p.number, kExchangeFirstPicture);
        EXPECT_LE(p.number, kExchangeLastPicture);
        // insert() reports false in second when the number is already in the set, which is how a
        // repeated number is caught.
        EXPECT_TRUE(numbers.insert(p.number).second) << "number given twice";
        // Naming the format means the bytes must decode as PNG, whatever kind of picture file the
        // source used.
        EXPECT_FALSE(QImage::fromData(p.png, "PNG").isNull());
    }
    // Every surface is shown, carries its material, and a texture number that is one of the
    // pictures' or 0 (a material may go unused, and its picture with it).
    std::set<int> used;
    for (const auto &s : model.surfaces) {
        EXPECT_TRUE(s->visible);
        EXPECT_GE(s->material, 0);
        EXPECT_LT(s->material, model.materialCount());
        EXPECT_TRUE(s->textureNumber == 0 || numbers.count(s->textureNumber)) << s->textureNumber;
        used.insert(s->textureNumber);
    }
    if (!numbers.empty()) {
        // upper_bound(0) finds the first number above 0: with used = {0} it is end() and the check
        // fails, with {0, 3} it finds 3. Sources without pictures skip this, since all their
        // surfaces have 0.
        EXPECT_TRUE(used.upper_bound(0) != used.end()) << "no surface shows a picture";
    }
    // What is read back from the written file is what was imported.
    QTemporaryDir dir;
    // This writes the pictures as well as the model, into a folder named after the model file:
    // m.mdr gets m-texture/<number>.png.
    ASSERT_TRUE(writeImportedModel(dir.filePath("m.mdr"), model, imported, error)) << error.toStdString();
    CMyModel back;
    ASSERT_TRUE(loadModelFile(dir.filePath("m.mdr"), back, ModelReadMode::Game));
    EXPECT_EQ(back.surfaceCount(), model.surfaceCount());
    for (const ExchangePicture &p : imported.pictures)
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("m-texture/%1.png").arg(p.number))));
}

INSTANTIATE_TEST_SUITE_P(
    AssimpTestModels, ImportsRealModels,
    testing::Values(SourceCase{"OBJ/spider.obj", 5}, SourceCase{"OBJ/cube_with_vertexcolors.obj", 0},
                    SourceCase{"glTF2/BoxTextured-glTF/BoxTextured.gltf", 1},
                    SourceCase{"glTF2/BoxTextured-glTF-Binary/BoxTextured.glb", 1},
                    SourceCase{"glTF2/BoxTextured-glTF-Embedded/BoxTextured.gltf", 1},
                    SourceCase{"Collada/COLLADA.dae", 0}, SourceCase{"Collada/teapot_instancenodes.DAE", 0},
                    SourceCase{"3DS/test1.3ds", 3}, SourceCase{"3DS/fels.3ds", 0}, SourceCase{"PLY/cube_uv.ply", 0},
                    SourceCase{"PLY/Wuson.ply", 0}, SourceCase{"STL/Spider_binary.stl", 0},
                    SourceCase{"STL/triangle_with_two_solids.stl", 0}),
    [](const testing::TestParamInfo<SourceCase> &info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so
        // "OBJ/spider.obj" becomes "OBJ_spider_obj". The folder stays in the name because it tells
        // the three BoxTextured files apart; names must be unique within the suite.
        std::string name = info.param.file;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// Colours, groups, the up axis and the scale, on a file small enough to know by heart.
TEST(ImportDetails, VertexColoursGroupsUpAxisAndScale)
{
    QTemporaryDir dir;
    QFile obj(dir.filePath("tri.obj"));
    ASSERT_TRUE(obj.open(QIODevice::WriteOnly));
    // Each v line holds a position followed by a colour: the first two vertices are red, the third
    // is blue. Only the third lies off the x axis, at height 2, so it shows what happens to the up
    // axis.
    obj.write("o wing\nv 0 0 0 1 0 0\nv 1 0 0 1 0 0\nv 0 2 0 0 0 1\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1 2/2 3/3\n");
    obj.close();
    CMyModel model;
    ExchangeImport imported;
    QString error;
    ExchangeImportOptions options;
    options.scale = 2.0f;
    ASSERT_TRUE(importScene(obj.fileName(), options, model, imported, error)) << error.toStdString();
    ASSERT_EQ(model.surfaceCount(), 1);
    const CMySurface &s = *model.surfaces[0];
    // y up in the file is z up here; the scale applies to every position.
    EXPECT_FLOAT_EQ(s.vertex[2]->z, 4.0f);
    // The file's third coordinate is 0 for every vertex, so nothing may end up in y once the
    // height has moved to z.
    EXPECT_FLOAT_EQ(s.vertex[2]->y, 0.0f);
    EXPECT_FLOAT_EQ(s.vertex[1]->x, 2.0f);
    EXPECT_FLOAT_EQ(s.corner[1].u, 1.0f);
    EXPECT_FLOAT_EQ(s.corner[2].v, 1.0f);
    // The surface gets the mean of its corner colours: red is (1 + 1 + 0) / 3 and blue (0 + 0 + 1)
    // / 3.
    EXPECT_NEAR(s.colour.red, 2.0f / 3.0f, 1e-6);
    EXPECT_NEAR(s.colour.blue, 1.0f / 3.0f, 1e-6);
    ASSERT_EQ(model.groupCount(), 1);
    EXPECT_EQ(model.groups[0]->name, QStringLiteral("wing"));
    EXPECT_EQ(model.groups[0]->members.size(), 1u);

    // Fresh options also drop the scale of 2, so with yUp off the third vertex keeps the file's
    // own y of 2.
    options = ExchangeImportOptions();
    options.yUp = false;
    ASSERT_TRUE(importScene(obj.fileName(), options, model, imported, error));
    EXPECT_FLOAT_EQ(model.surfaces[0]->vertex[2]->y, 2.0f);
}

// Node animations become motions whose frames move the vertices.
TEST(ImportDetails, NodeAnimationBecomesAMotion)
{
    CMyModel model;
    ExchangeImport imported;
    QString error;
    ASSERT_TRUE(importScene(testModel("3DS/RotatingCube.3DS"), ExchangeImportOptions(), model, imported, error));
    ASSERT_EQ(model.motionCount(), 1);
    const CMyMotion &motion = *model.getMotion(0);
    ASSERT_GT(motion.frames.size(), 2u);
    // The first frame must hold a key for each vertex, a complete pose; for the middle frame below
    // it is enough that some vertices have keys.
    EXPECT_EQ(motion.frames[0]->vertexKeys.size(), size_t(model.vertexCount()));
    EXPECT_FALSE(motion.frames[motion.frames.size() / 2]->vertexKeys.empty());
    // The length lies strictly beyond the last frame's position, so that frame too has a stretch
    // of time before the motion ends.
    EXPECT_GT(motion.length, motion.frames.back()->position);
    // Morph targets (glTF's vertex animation) blend the vertices frame by frame.
    ASSERT_TRUE(importScene(testModel("glTF2/glTF-Sample-Models/AnimatedMorphCube-glTF/AnimatedMorphCube.gltf"),
                            ExchangeImportOptions(), model, imported, error))
        << error.toStdString();
    ASSERT_EQ(model.motionCount(), 1);
    const CMyMotion &morph = *model.getMotion(0);
    EXPECT_GT(morph.frames.size(), 50u);
    EXPECT_FALSE(morph.frames[morph.frames.size() / 4]->vertexKeys.empty());
    // Bones of a skinned mesh move no vertex of ours: no motion.
    ASSERT_TRUE(
        importScene(testModel("Collada/box_nested_animation.dae"), ExchangeImportOptions(), model, imported, error));
    // The model still held the morph motion from the import before, so 0 also shows that old
    // motions are cleared.
    EXPECT_EQ(model.motionCount(), 0);
}

struct Refusal {
    // Becomes the test's name, and the file name of the OBJ for cases that carry their own text,
    // so it has to suit both uses.
    const char *name;
    const char *file; // under the test models, or written by the case
    // A part of the message to look for, not the whole of it.
    const char *reason;
};

class RefusesSources : public testing::TestWithParam<Refusal> {};

TEST_P(RefusesSources, OneLineOfReasonAndNoModel)
{
    QTemporaryDir dir;
    QString path = testModel(GetParam().file);
    // The file field is first tried as a path under the test models; when nothing exists there,
    // the field itself is written out as OBJ text. A listed path therefore has to exist, or its
    // name would be imported as OBJ content.
    if (!QFile::exists(path)) {
        path = dir.filePath(QString::fromUtf8(GetParam().name) + ".obj");
        // The file object ends with this block, which closes it and flushes the text before
        // importScene opens the path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().file);
    }
    CMyModel model;
    // The model starts with a vertex of its own, so the count of 0 at the end proves that a
    // refused import empties the model rather than leaving it as it was.
    model.addVertex(1, 2, 3);
    ExchangeImport imported;
    QString error;
    ASSERT_FALSE(importScene(path, ExchangeImportOptions(), model, imported, error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().reason))) << error.toStdString();
    EXPECT_FALSE(error.contains(u'\n'));
    EXPECT_EQ(model.vertexCount(), 0);
    EXPECT_TRUE(imported.pictures.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, RefusesSources,
    testing::Values(Refusal{"NotAModel", "3DS/textures.txt", "No suitable reader"},
                    Refusal{"PointsOnly", "PLY/points.ply", "no faces"},
                    Refusal{"EscapingPicture", "Collada/teapots.DAE", "outside the source's folder"},
                    Refusal{"UnreadablePicture", "Collada/duck.dae", "cannot be read"},
                    Refusal{"MissingPicture", "3DS/cubes_with_alpha.3DS", "is missing"},
                    Refusal{"BrokenIndex", "v 0 0 0\nv 1 0 0\nf 1 2 7\n", ""},
                    Refusal{"MarkerOutOfRange", "o ov_marker_77\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
                            "needs a number"}),
    [](const testing::TestParamInfo<Refusal> &info) { return std::string(info.param.name); });

// Outside files name pictures; they must stay in the source's folder.
TEST(SourcePictures, NamesStayInsideTheSourcesFolder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("src/maps");
    QDir(dir.path()).mkpath("outside");
    // The files are created empty: resolving looks at names and places, not at picture contents.
    for (const char *name : {"src/wood.jpg", "src/maps/Stone.PNG", "outside/secret.png"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The link sits inside src and its name has no "..", so it can only be refused by following it
    // to its target.
    QFile::link(dir.filePath("outside/secret.png"), dir.filePath("src/link.png"));
    const QString src = dir.filePath("src");
    struct Case {
        const char *name;
        bool ok;
        // Relative to the temporary folder, not to src; null for refused names, where it is not
        // read.
        const char *resolved;
    };
    // The accepted names show that backslashes count as separators and that letter case may differ
    // from the disk: maps\STONE.png finds maps/Stone.PNG. In maps/../../outside the first ".."
    // only returns to src, and the second leaves it.
    const Case cases[] = {
        {"wood.jpg", true, "src/wood.jpg"},
        {".\\wood.jpg", true, "src/wood.jpg"},
        {"./maps/stone.png", true, "src/maps/Stone.PNG"},
        {"maps\\STONE.png", true, "src/maps/Stone.PNG"},
        {"../outside/secret.png", false, nullptr},
        {"maps/../../outside/secret.png", false, nullptr},
        {"..\\outside\\secret.png", false, nullptr},
        {"/etc/passwd", false, nullptr},
        {"C:\\textures\\wood.jpg", false, nullptr},
        {"file:///etc/passwd", false, nullptr},
        {"link.png", false, nullptr},
        {"", false, nullptr},
        {"nothere.png", false, nullptr},
    };
    for (const Case &c : cases) {
        QString path, error;
        const bool ok = resolveSourcePicture(src, QString::fromUtf8(c.name), path, error);
        EXPECT_EQ(ok, c.ok) << c.name << ": " << error.toStdString();
        // The expected path is made canonical because the temporary folder may itself be reached
        // through a link; plain strings could then differ for the same file.
        if (ok)
            EXPECT_EQ(path, QFileInfo(dir.filePath(c.resolved)).canonicalFilePath()) << c.name;
        else
            EXPECT_FALSE(error.isEmpty());
    }
}

// More than the model can hold is refused, never cut.
TEST(ImportLimits, TooManyVerticesOrSurfacesIsRefused)
{
    CMyModel model;
    ExchangeImport imported;
    QString error;
    const QString spider = testModel("OBJ/spider.obj");
    const AssimpCounts counts = assimpCounts(spider);
    ExchangeImportOptions options;
    // One below the real count, the tightest limit that must still refuse the file.
    options.mostVertices = counts.vertices - 1;
    ASSERT_FALSE(importScene(spider, options, model, imported, error));
    EXPECT_TRUE(error.contains(
        QStringLiteral("%1 vertices; a model holds at most %2").arg(counts.vertices).arg(counts.vertices - 1)))
        << error.toStdString();
    EXPECT_EQ(model.surfaceCount(), 0);
    // Resetting lifts the vertex limit again, so the next refusal can only come from the surface
    // limit.
    options = ExchangeImportOptions();
    options.mostSurfaces = counts.triangles - 1;
    ASSERT_FALSE(importScene(spider, options, model, imported, error));
    EXPECT_TRUE(error.contains(QStringLiteral("%1 triangles").arg(counts.triangles))) << error.toStdString();
    // A limit equal to the count is accepted: the limits are inclusive.
    options.mostSurfaces = counts.triangles;
    EXPECT_TRUE(importScene(spider, options, model, imported, error)) << error.toStdString();
}

} // namespace
