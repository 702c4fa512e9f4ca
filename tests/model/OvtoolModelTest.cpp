/*
 * Runs the program's model actions on files in a temporary directory and checks the exit status,
 * the standard output and the error text. Input files come from two sources: documents built in
 * memory and encoded with modelFileBytes, and older versions written field by field with
 * FileBuilder. JSON output is parsed again and looked up by path, so the checks don't depend on
 * its spacing. Failing runs must print nothing on standard output.
 */
#include "model/ModelFixtures.h"
#include "support/ProgramRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

ProgramRun ovtool(const QStringList &args)
{
    return runOvtool(QStringList{QStringLiteral("model")} + args);
}

// GoogleTest constructs a new fixture for each test, so names such as old.mdr can't clash between
// tests, and the directory is removed along with the fixture.
class OvtoolModel : public ::testing::Test {
protected:
    // The file is flushed and closed when f goes out of scope, so its content is complete before
    // the program opens the returned path.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

// Walks down nested JSON one key at a time. A key that parses as an integer indexes an array and
// any other is looked up in an object, so {"vertices", "0"} gives the first vertex. A step that
// doesn't exist yields an undefined value, which converts to 0, false or an empty container.
QJsonValue at(const QJsonValue &v, std::initializer_list<QString> keys)
{
    QJsonValue cur = v;
    for (const QString &k : keys) {
        bool isIndex = false;
        const int i = k.toInt(&isIndex);
        cur = isIndex ? cur.toArray().at(i) : cur.toObject().value(k);
    }
    return cur;
}

} // namespace

TEST_F(OvtoolModel, DumpsTheDocumentAsJson)
{
    CMyModel model;
    buildRichModel(model);
    // 0.1 has no exact binary form, and the other two are the largest finite float and the
    // smallest positive one, so printing too few digits or flushing tiny values to zero would
    // show.
    model.vertices[0]->x = 0.1f;
    model.vertices[0]->y = 3.4028235e38f;
    model.vertices[0]->z = 1e-45f;
    model.groups[1]->name = QStringLiteral("quote\" back\\ tab\t");
    const ProgramRun r = ovtool({QStringLiteral("dump"), write(QStringLiteral("a.mdr"), modelFileBytes(model))});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &perr);
    ASSERT_EQ(perr.error, QJsonParseError::NoError) << perr.errorString().toStdString();
    const QJsonObject o = doc.object();
    // keys() returns the names sorted, so the expected lists are alphabetical, and an extra field
    // fails the test just as a missing one does.
    EXPECT_EQ(o.keys(), (QStringList{"groups", "materials", "motions", "surfaces", "version", "vertices"}));
    EXPECT_EQ(o.value("version").toInt(), 4090);
    // Floats read back to the very same single-precision value.
    const QJsonArray v0 = at(o, {"vertices", "0"}).toArray();
    EXPECT_EQ(float(v0[0].toDouble()), 0.1f);
    EXPECT_EQ(float(v0[1].toDouble()), 3.4028235e38f);
    EXPECT_EQ(float(v0[2].toDouble()), 1e-45f);

    const QJsonObject s1 = at(o, {"surfaces", "1"}).toObject();
    EXPECT_EQ(s1.keys(), (QStringList{"colour", "material", "texture", "uv", "vertices", "visible"}));
    EXPECT_EQ(s1.value("vertices").toArray(), (QJsonArray{1, 3, 2}));
    EXPECT_EQ(s1.value("material").toInt(), 1);
    // These fractions are exact in binary and compare directly as doubles; values such as 0.3 must
    // first be narrowed to float.
    EXPECT_EQ(s1.value("colour").toArray(), (QJsonArray{0.5, 0.25, 1.0, 0.75}));
    EXPECT_EQ(at(o, {"surfaces", "2", "visible"}).toBool(), false);
    EXPECT_EQ(at(o, {"surfaces", "2", "texture"}).toInt(), 203);
    // The uv array is flat, two numbers per corner, so index 2 is the u of corner 1.
    EXPECT_EQ(float(at(o, {"surfaces", "0", "uv", "2"}).toDouble()), 0.25f);

    EXPECT_EQ(at(o, {"groups", "1", "name"}).toString(), QStringLiteral("quote\" back\\ tab\t"));
    EXPECT_EQ(at(o, {"groups", "0", "members"}).toArray(), (QJsonArray{0, 1}));
    const QJsonObject m1 = at(o, {"materials", "1"}).toObject();
    EXPECT_EQ(m1.keys(), (QStringList{"ambient", "diffuse", "emission", "name", "shininess", "specular"}));
    EXPECT_EQ(float(m1.value("ambient").toArray()[2].toDouble()), 0.3f);
    EXPECT_EQ(m1.value("shininess").toDouble(), 12.5);

    const QJsonObject motion = at(o, {"motions", "0"}).toObject();
    EXPECT_EQ(motion.value("name").toString(), QStringLiteral("fly"));
    EXPECT_EQ(motion.value("length").toInt(), 10);
    const QJsonObject f1 = at(motion, {"frames", "1"}).toObject();
    EXPECT_EQ(f1.value("position").toInt(), 4);
    // Vertex 5 starts at (1, 0, 2) and has z moved to 3 before the second frame is made. It is the
    // first key there, so the unmoved vertices 0 to 4 get none.
    EXPECT_EQ(at(f1, {"vertexKeys", "0"}).toObject(), (QJsonObject{{"vertex", 5}, {"x", 1}, {"y", 0}, {"z", 3}}));
    const QJsonObject sk = at(motion, {"frames", "0", "surfaceKeys", "2"}).toObject();
    EXPECT_EQ(sk.keys(), (QStringList{"material", "surface", "texture", "uv", "visible"}));
    EXPECT_EQ(sk.value("surface").toInt(), 2);
    EXPECT_EQ(sk.value("visible").toBool(), false);
}

TEST_F(OvtoolModel, UpgradesOldFilesAndReportsMarkers)
{
    FileBuilder old;
    // Version 4086, then three vertices and one surface; in this version the counts are followed
    // directly by the vertex coordinates.
    old.i(4086).i(3).i(1);
    for (int v = 0; v < 3; ++v)
        old.f(float(v == 1)).f(float(v == 2)).f(0);
    // The surface's corners are vertices 0, 1 and 2, and the 4 is the texture number checked after
    // the upgrade.
    old.i(0).i(1).i(2).i(4);
    for (int c = 0; c < 3; ++c)
        old.f(0).f(0).i(0).f(0);
    const QString out = dir.filePath(QStringLiteral("new.mdr"));
    const ProgramRun up = ovtool({QStringLiteral("upgrade"), write(QStringLiteral("old.mdr"), old.bytes()), out});
    ASSERT_EQ(up.status, 0) << up.err.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray upgraded = f.readAll();
    // 24 bytes come before the vertices, three vertices take 12 each, and the surface takes the
    // remaining 64.
    EXPECT_EQ(upgraded.size(), 124);
    CMyModel back;
    ASSERT_TRUE(loadModelFile(out, back, ModelReadMode::Game));
    EXPECT_EQ(back.surfaces[0]->textureNumber, 4);

    CMyModel model;
    buildRichModel(model);
    const ProgramRun m = ovtool({QStringLiteral("markers"), write(QStringLiteral("m.mdr"), modelFileBytes(model))});
    ASSERT_EQ(m.status, 0) << m.err.toStdString();
    const QJsonArray frames = QJsonDocument::fromJson(m.out).array();
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(at(frames, {"1", "motion"}).toInt(), 0);
    EXPECT_EQ(at(frames, {"1", "frame"}).toInt(), 1);
    const QJsonObject point = at(frames, {"1", "points", "0"}).toObject();
    EXPECT_EQ(point.keys(), (QStringList{"direction", "number", "position"}));
    // Texture 203 marks the surface as point number 3.
    EXPECT_EQ(point.value("number").toInt(), 3);
    // The marker's corners have z of 2, 3 and 2 in frame 1, so their mean is 7/3.
    EXPECT_EQ(float(point.value("position").toArray()[2].toDouble()), 7.0f / 3);
}

TEST_F(OvtoolModel, FailsCleanlyOnBadInput)
{
    CMyModel model;
    buildRichModel(model);
    QByteArray invalid = modelFileBytes(model);
    // Skips the 24 leading bytes and seven vertices of 12 bytes, landing at offset 108 on the
    // first corner of the first surface, which then refers to a vertex that doesn't exist.
    invalid.replace(24 + 7 * 12, 4, FileBuilder().i(99).bytes());
    FileBuilder old;
    old.i(4089).i(0).i(0).i(0).i(0);
    struct Case {
        QStringList args;
        int status;
        const char *message;
    };
    const QString missing = dir.filePath(QStringLiteral("missing.mdr"));
    const QString bad = write(QStringLiteral("bad.mdr"), invalid);
    const QString v4089 = write(QStringLiteral("old.mdr"), old.bytes());
    const QString garbage = write(QStringLiteral("garbage.mdr"), QByteArray("hello world"));
    // Status 1 means the action failed and 2 that the command line was wrong. The 4089 file is
    // readable by upgrade, so that case gets as far as writing, while markers refuses the same
    // file for its version.
    const Case cases[] = {
        {{"dump", missing}, 1, "cannot open"},
        {{"dump", dir.path()}, 1, "cannot"},
        {{"dump", bad}, 1, "names vertex 99"},
        {{"dump", garbage}, 1, "unknown version"},
        {{"markers", v4089}, 1, "wrong file version"},
        {{"upgrade", bad, dir.filePath(QStringLiteral("o.mdr"))}, 1, "invalid model file"},
        {{"upgrade", v4089, dir.filePath(QStringLiteral("no/such/dir.mdr"))}, 1, "cannot write"},
        {{"dump"}, 2, "Usage"},
        {{"frobnicate", v4089}, 2, "Usage"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProgramRun r = ovtool(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    // An upgrade that rejects its input must not leave an output file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("o.mdr"))));
}
