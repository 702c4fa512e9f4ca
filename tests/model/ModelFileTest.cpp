/*
 * Checks the model file reader and writer by comparing bytes. Inputs are encoded by hand with
 * FileBuilder or built as documents and written with modelFileBytes, then read back under Editor
 * or Game rules. Damage is done by overwriting single big-endian words at computed offsets or by
 * cutting the file short, so many tests depend on the exact record sizes of layout 4090. Other
 * tests compare reading from a path with reading from memory, and markers found during loading
 * with those derived afterwards. Two tests change process limits: one inside a child process, the
 * other restoring them before it checks results.
 */
#include "model/ModelFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// An empty result stands both for an empty file and for one that cannot be opened, so compare it
// with known non-empty bytes.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file at `path` with `bytes`; false when it cannot be written whole.
bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// `reset` true replaces what the document holds; false adds the file to it, as the import tests
// do.
ModelReadResult readEditor(const QByteArray &bytes, CMyModel &model, bool reset = true)
{
    return readModel(bytes, model, ModelReadMode::Editor, reset);
}

// One surface record of each old layout on vertices 0, 1, 2 with texture 5, material 1
// where the layout has one, and uv (0.5, 0.25) on every corner.
void oldSurface(FileBuilder &b, qint32 magic)
{
    b.i(0).i(1).i(2).i(5);
    if (magic >= 4088)
        b.i(1);
    // Up to 4088 each corner carries a packed colour and one more float after its uv; 4089 has a
    // single float colour for the whole surface instead. The record therefore takes 64 bytes in
    // 4086 and 4087, 68 in 4088 and 60 in 4089, and a reader using the wrong layout loses its
    // place in what follows.
    for (int c = 0; c < 3; ++c) {
        b.f(0.5f).f(0.25f);
        if (magic <= 4088)
            b.i(qint32(0xff102030)).f(7.0f);
    }
    if (magic == 4089)
        b.f(0.5f).f(0.5f).f(0.5f).f(1.0f);
}

QByteArray oldFile(qint32 magic)
{
    // The header grows with the version: 4086 has only the vertex and surface counts, 4087 adds
    // the group count and 4088 the material count. The sections after the surfaces appear under
    // the same conditions, so a header test and its section test must change together.
    FileBuilder b;
    b.i(magic).i(3).i(1);
    if (magic >= 4087)
        b.i(1);
    if (magic >= 4088)
        b.i(2);
    for (int v = 0; v < 3; ++v)
        b.f(float(v)).f(0).f(0);
    oldSurface(b, magic);
    if (magic >= 4087)
        b.s(QStringLiteral("$g")).i(1).i(0);
    for (int m = 0; magic >= 4088 && m < 2; ++m) {
        b.s(QStringLiteral("mat%1").arg(m));
        for (int k = 0; k < 17; ++k)
            b.f(0.5f);
    }
    return b.bytes();
}

} // namespace

TEST(ModelFile, WritesTheCurrentLayoutByteForByte)
{
    CMyModel empty;
    const QByteArray e = modelFileBytes(empty);
    // The magic is followed by the counts of vertices, surfaces, groups, materials and motions.
    // These six words are the 24 bytes that the offset arithmetic further down starts from.
    EXPECT_EQ(e, FileBuilder().i(4090).i(0).i(0).i(0).i(0).i(0).bytes());

    CMyModel one;
    addTriangle(one);
    one.surfaces[0]->corner[1].u = 0.5f;
    FileBuilder expected;
    expected.i(4090).i(3).i(1).i(0).i(0).i(0);
    expected.f(0).f(0).f(0).f(1).f(0).f(0).f(0).f(1).f(0);
    // Three vertex numbers, texture, material (-1 for none), a uv pair per corner, four colour
    // floats and the visible flag: 16 words, or 64 bytes. With the header and three vertices that
    // gives 24 + 3 * 12 + 64 = 124.
    expected.i(0).i(1).i(2).i(0).i(-1).f(0).f(0).f(0.5f).f(0).f(0).f(0).f(1).f(1).f(1).f(1).i(1);
    EXPECT_EQ(modelFileBytes(one).size(), 124);
    EXPECT_EQ(modelFileBytes(one), expected.bytes());

    // Names go out as Qt strings: a group, a material, a motion with one full frame.
    CMyModel named;
    addTriangle(named);
    // newGroup takes its members from the selected surfaces, so the selection has to be made
    // first; here it yields the one member, number 0.
    named.surfaces[0]->selected = true;
    named.newGroup(QStringLiteral("$ü"));
    named.newMaterial(QString());
    named.newMotion(QStringLiteral("go"));
    FileBuilder tail;
    tail.s(QStringLiteral("$ü")).i(1).i(0);
    tail.s(QString());
    // A material is 17 floats: four colours of four components, then the shininess.
    for (float f : {0.2f, 0.2f, 0.2f, 1.0f, 0.8f, 0.8f, 0.8f, 1.0f, 0.f, 0.f, 0.f, 1.0f, 0.f, 0.f, 0.f, 1.0f, 0.f})
        tail.f(f);
    // After the name come the frame count and the length, then the frame's own header: 3 vertex
    // keys, 1 surface key and its position 0.
    tail.s(QStringLiteral("go")).i(1).i(1).i(3).i(1).i(0);
    for (int v = 0; v < 3; ++v)
        tail.f(v == 1 ? 1.f : 0.f).f(v == 2 ? 1.f : 0.f).f(0).i(v);
    // A surface key is 40 bytes: six uv floats, then texture, material, surface number and visible
    // flag. The material word is thus 28 bytes into the key, which materialWordOf relies on.
    tail.f(0).f(0).f(0).f(0).f(0).f(0).i(0).i(-1).i(0).i(1);
    EXPECT_TRUE(modelFileBytes(named).endsWith(tail.bytes()));
}

TEST(ModelFile, RoundTripsEveryPartOfADocument)
{
    CMyModel model;
    buildRichModel(model);
    const QByteArray bytes = modelFileBytes(model);
    CMyModel back;
    ASSERT_TRUE(readEditor(bytes, back).ok);
    // Encoding again compares each field the format stores in one step. The smoothed flag is not
    // stored, so it needs its own check below.
    EXPECT_EQ(modelFileBytes(back), bytes);
    EXPECT_EQ(back.groups[0]->name, QStringLiteral("$hull"));
    EXPECT_TRUE(back.surfaces[0]->smoothed); // the normal refresh ran after reading
    EXPECT_EQ(back.materials[1]->shininess, 12.5f);
    EXPECT_EQ(back.motions[0]->length, 10);
    EXPECT_FALSE(back.surfaces[2]->visible);
}

TEST(ModelFile, ReadsOlderVersionsWithTheirDefaults)
{
    // What an old layout lacks must come out as a default: material -1 before 4088, the default
    // colour before 4089, and visible in all four. The per-corner colours of 4086 to 4088 are not
    // carried into the surface's colour.
    for (qint32 magic = 4086; magic <= 4089; ++magic) {
        SCOPED_TRACE(magic);
        CMyModel model;
        const ModelReadResult r = readEditor(oldFile(magic), model);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.magic, magic);
        ASSERT_EQ(model.surfaceCount(), 1);
        const CMySurface &s = *model.surfaces[0];
        EXPECT_EQ(s.textureNumber, 5);
        EXPECT_FLOAT_EQ(s.corner[2].u, 0.5f);
        EXPECT_FLOAT_EQ(s.corner[2].v, 0.25f);
        EXPECT_TRUE(s.visible);
        EXPECT_EQ(s.material, magic >= 4088 ? 1 : -1);
        EXPECT_EQ(s.colour, magic == 4089 ? (CMyRgba{0.5f, 0.5f, 0.5f, 1.0f}) : CMyRgba{});
        EXPECT_EQ(model.groupCount(), magic >= 4087 ? 1 : 0);
        EXPECT_EQ(model.materialCount(), magic >= 4088 ? 2 : 0);
        EXPECT_EQ(model.motionCount(), 0);
        // Written back in the current version.
        const QByteArray again = modelFileBytes(model);
        EXPECT_EQ(again.left(4), FileBuilder().i(4090).bytes());
        // Byte 20 is the motion count, a word that the old headers do not have; the rewritten file
        // must state 0 there.
        EXPECT_EQ(again.mid(20, 4), FileBuilder().i(0).bytes());
    }
}

TEST(ModelFile, ImportShiftsNumbersPastTheDocument)
{
    // The document starts with 10 vertices, 4 surfaces and 3 materials, three different sizes, so
    // a number shifted by the wrong list's size gives a wrong result. The file's vertex 1 becomes
    // 11, its surface 1 becomes 5 and its material 1 becomes 4.
    CMyModel model;
    for (int i = 0; i < 10; ++i)
        model.addVertex(float(i), 0, 0);
    for (int i = 0; i < 4; ++i)
        model.addSurface(i, i + 1, i + 2);
    for (int i = 0; i < 3; ++i)
        model.newMaterial(QString::number(i));

    FileBuilder b;
    b.i(4090).i(2).i(2).i(1).i(2).i(1);
    b.f(0).f(0).f(9).f(1).f(1).f(9);
    // The second surface has no material: -1 must stay -1 and not be shifted to 2, which would be
    // a valid but wrong material.
    for (qint32 material : {1, -1}) {
        b.i(0).i(1).i(1).i(0).i(material);
        for (int k = 0; k < 10; ++k)
            b.f(1);
        b.i(1);
    }
    b.s(QStringLiteral("g")).i(1).i(1);
    for (int m = 0; m < 2; ++m) {
        b.s(QString());
        for (int k = 0; k < 17; ++k)
            b.f(0);
    }
    b.s(QStringLiteral("m")).i(1).i(1).i(1).i(1).i(0);
    b.f(0).f(0).f(0).i(1);
    for (int k = 0; k < 6; ++k)
        b.f(0);
    b.i(0).i(1).i(1).i(0);

    ASSERT_TRUE(readEditor(b.bytes(), model, false).ok);
    ASSERT_EQ(model.surfaceCount(), 6);
    const CMySurface &s = *model.surfaces[4];
    EXPECT_EQ(s.vertex[0]->index, 10);
    EXPECT_EQ(s.vertex[1]->index, 11);
    EXPECT_EQ(s.vertex[2]->index, 11);
    EXPECT_EQ(s.material, 4);
    EXPECT_EQ(model.surfaces[5]->material, -1);
    EXPECT_EQ(model.groups[0]->members[0], model.surfaces[5].get());
    const CMyFrame &f = *model.motions[0]->frames[0];
    EXPECT_EQ(f.vertexKeys[0].vertexNumber, 11);
    EXPECT_EQ(f.surfaceKeys[0].surfaceNumber, 5);
    EXPECT_EQ(f.surfaceKeys[0].material, 4);
}

TEST(ModelFile, GameRulesKeepSmoothingGroupsAndDeriveMarkers)
{
    CMyModel model;
    buildRichModel(model);
    // The unnamed group joins `$hull` and `wing` in the file. Under Game rules only `$hull` is
    // left, and the material and motion names are dropped.
    model.surfaces[0]->selected = true;
    model.newGroup(QString());
    const QByteArray bytes = modelFileBytes(model);

    CMyModel game;
    ASSERT_TRUE(readModel(bytes, game, ModelReadMode::Game, true).ok);
    ASSERT_EQ(game.groupCount(), 1);
    EXPECT_EQ(game.groups[0]->name, QStringLiteral("$hull"));
    EXPECT_TRUE(game.materials[0]->name.isEmpty());
    EXPECT_TRUE(game.motions[0]->name.isEmpty());

    const ModelMarkerTable markers = deriveMarkerPoints(game);
    ASSERT_EQ(markers.size(), 1u);
    ASSERT_EQ(markers[0].size(), 2u);
    // Frame 0: the flat marker triangle at z = 2; frame 1: vertex 5 is lifted to z = 3.
    ASSERT_EQ(markers[0][0].size(), 1u);
    // Texture 203 gives marker number 203 - 200 = 3. The position is the mean of the corners
    // (0,0,2), (1,0,2) and (0,1,2), and `second` lies one unit further along the surface normal,
    // here at z = 3.
    const ModelMarkerPoint &p = markers[0][0][0];
    EXPECT_EQ(p.number, 3);
    EXPECT_FLOAT_EQ(p.position.x, 1.0f / 3);
    EXPECT_FLOAT_EQ(p.position.z, 2.0f);
    EXPECT_FLOAT_EQ(p.second.z, 3.0f);
    ASSERT_EQ(markers[0][1].size(), 1u);
    // With vertex 5 at z = 3 the mean height is (2 + 3 + 2) / 3 = 7/3. The edges (1,0,1) and
    // (0,1,0) have the cross product (-1,0,1), whose unit x is -sqrt(0.5).
    const ModelMarkerPoint &q = markers[0][1][0];
    EXPECT_FLOAT_EQ(q.position.z, 7.0f / 3);
    EXPECT_NEAR(q.second.x - q.position.x, -std::sqrt(0.5f), 1e-6f);

    // A frame that takes the surface below 200 (here the lowest int) marks nothing there.
    game.motions[0]->frames[1]->surfaceKeys.push_back(game.motions[0]->frames[0]->surfaceKeys[2]);
    // The lowest int also checks the order of work: subtracting 200 before comparing would
    // overflow.
    game.motions[0]->frames[1]->surfaceKeys.back().textureNumber = std::numeric_limits<int>::min();
    const ModelMarkerTable lowered = deriveMarkerPoints(game);
    EXPECT_EQ(lowered[0][0].size(), 1u);
    EXPECT_TRUE(lowered[0][1].empty());

    // Shown, or below 200: no marker.
    for (auto change :
         {+[](CMySurfaceKey &k) { k.visible = true; }, +[](CMySurfaceKey &k) { k.textureNumber = 199; }}) {
        // Each change gets a freshly read copy, so the second case is not affected by the first.
        CMyModel copy;
        ASSERT_TRUE(readModel(bytes, copy, ModelReadMode::Game, true).ok);
        change(copy.motions[0]->frames[0]->surfaceKeys[2]);
        EXPECT_TRUE(deriveMarkerPoints(copy)[0][0].empty());
    }
}

TEST(ModelFile, RefusesUnknownVersionsWithoutChangingTheDocument)
{
    CMyModel original;
    buildRichModel(original);
    const QByteArray before = modelFileBytes(original);
    struct Case {
        qint32 magic;
        ModelReadMode mode;
    };
    // The cases lie just above the newest version, at zero, just below the oldest, and at an old
    // version that the Editor reads but the Game does not.
    for (const Case c : {Case{4091, ModelReadMode::Editor}, Case{0, ModelReadMode::Editor},
                         Case{4085, ModelReadMode::Editor}, Case{4089, ModelReadMode::Game}}) {
        SCOPED_TRACE(c.magic);
        CMyModel model;
        ASSERT_TRUE(readEditor(before, model).ok);
        QByteArray bytes = oldFile(4089);
        // Only the magic is replaced and the body stays a proper 4089 file, so the refusal comes
        // from the version and mode alone. The document must survive even though a reset was asked
        // for.
        bytes.replace(0, 4, FileBuilder().i(c.magic).bytes());
        const ModelReadResult r = readModel(bytes, model, c.mode, true);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(modelFileBytes(model), before);
    }
    CMyModel model;
    EXPECT_FALSE(readEditor(QByteArray("\x00\x00", 2), model).ok);
}

TEST(ModelFile, RefusesInvalidFilesAndStaysInsideTheLists)
{
    CMyModel rich;
    buildRichModel(rich);
    const QByteArray good = modelFileBytes(rich);
    // Byte offsets into `good`: counts at 4.., the first surface record right after 7 vertices.
    const int surfaces = 24 + 7 * 12;
    // The group record starts with the name `$hull`: a 4-byte length and 5 characters of 2 bytes.
    // The member count is therefore at groups + 14 and the first member at groups + 18.
    const int groups = surfaces + 3 * 64;
    struct Case {
        const char *what;
        int offset;
        qint32 value;
    };
    // The model has 7 vertices, 3 surfaces and 2 materials, so 7, 3 and 2 are the first numbers
    // past each list. For materials -1 is valid, which makes -2 the first bad value below.
    const Case cases[] = {
        {"negative vertex count", 4, -1},
        {"oversized surface count", 8, 1 << 30},
        {"negative motion count", 20, -5},
        {"vertex number past the list", surfaces + 8, 7},
        {"negative vertex number", surfaces, -1},
        {"material past the list", surfaces + 16, 2},
        {"material below -1", surfaces + 16, -2},
        {"group member past the list", groups + 4 + 10 + 4, 3},
        {"oversized member count", groups + 4 + 10, 1 << 28},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = good;
        bytes.replace(c.offset, 4, FileBuilder().i(c.value).bytes());
        for (ModelReadMode mode : {ModelReadMode::Editor, ModelReadMode::Game}) {
            CMyModel model;
            const ModelReadResult r = readModel(bytes, model, mode, true);
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.error.startsWith(QStringLiteral("invalid model file"))) << r.error.toStdString();
        }
    }

    // Cut anywhere, the read fails and what it kept is consistent.
    for (int size = 4; size < good.size(); ++size) {
        CMyModel model;
        ASSERT_FALSE(readEditor(good.left(size), model).ok) << size;
        // Materials come after surfaces and groups in the file, so a cut can leave surfaces whose
        // records name materials that were never read. Such a number must not remain, or using it
        // would index past the list.
        for (const auto &s : model.surfaces)
            ASSERT_LT(s->material, model.materialCount()) << size;
        for (const auto &g : model.groups)
            for (const CMySurface *s : g->members)
                ASSERT_EQ(model.surfaces[s->index].get(), s);
        // The result does not matter; encoding walks what was kept, so a dangling reference has a
        // chance to show.
        modelFileBytes(model);
    }
}

// A file whose one count claims 2^30 entries with nothing behind it. `where` names the count:
// 0–4 the five counts of the header, 5 a group's members, 6 a motion's frames, 7 and 8 a
// frame's vertex and surface keys.
QByteArray hostileCount(int where)
{
    const qint32 huge = qint32(1) << 30;
    FileBuilder b;
    b.i(4090);
    // An inner count is reached only if its owner exists, so case 5 declares one group and cases 6
    // to 8 one motion. The remaining counts stay small and honest, and the data before the huge
    // count is complete, so the reader gets as far as that count.
    const qint32 counts[5] = {where == 0 ? huge : 3, where == 1 ? huge : 1, where == 2 ? huge : (where == 5 ? 1 : 0),
                              where == 3 ? huge : 0, where == 4 ? huge : (where >= 6 ? 1 : 0)};
    for (qint32 n : counts)
        b.i(n);
    if (where == 0)
        return b.bytes();
    for (int v = 0; v < 3; ++v)
        b.f(float(v)).f(0).f(0);
    if (where == 1)
        return b.bytes();
    b.i(0).i(1).i(2).i(0).i(-1);
    for (int k = 0; k < 10; ++k)
        b.f(1.0f);
    b.i(1);
    if (where == 5)
        b.s(QStringLiteral("$g")).i(huge);
    if (where == 6)
        b.s(QStringLiteral("m")).i(huge).i(1);
    if (where == 7 || where == 8)
        b.s(QStringLiteral("m")).i(1).i(1).i(where == 7 ? huge : 0).i(where == 8 ? huge : 0).i(0);
    return b.bytes();
}

// Runs in a child whose address space is capped a few hundred megabytes above what it uses,
// so that making room for any of the hostile counts would fail and end the child.
[[noreturn]] void readHostileFilesCapped()
{
    // The first number in statm is the process's total size in pages. Zero means it could not be
    // read, and the child then exits with 2 instead of testing without a proper cap.
    long pages = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    // 512 MiB above the present size leaves room for ordinary work, while 2^30 entries need more
    // than that even at one byte each.
    const rlim_t cap = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(512) << 20);
    const rlimit limit{cap, cap};
    if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0)
        std::exit(2);
    for (int where = 0; where <= 8; ++where) {
        for (ModelReadMode mode : {ModelReadMode::Editor, ModelReadMode::Game}) {
            CMyModel model;
            const ModelReadResult r = readModel(hostileCount(where), model, mode, true);
            // The exit code names the failing count: 13, for example, means `where` was 3, while 2
            // means the cap was not set.
            if (r.ok || !r.error.startsWith(QStringLiteral("invalid model file")))
                std::exit(10 + where);
        }
    }
    std::exit(0);
}

TEST(ModelFile, HostileCountsAreRefusedBeforeAnythingLargeIsAllocated)
{
    // The limit cannot simply be lifted again once the hard limit is lowered too, so it is applied
    // in the child that EXPECT_EXIT starts and the other tests keep their address space.
    EXPECT_EXIT(readHostileFilesCapped(), ::testing::ExitedWithCode(0), "");
    // The same files, outside the cap: each refusal keeps the document consistent.
    for (int where = 0; where <= 8; ++where) {
        CMyModel model;
        EXPECT_FALSE(readEditor(hostileCount(where), model).ok) << where;
        EXPECT_LE(model.vertexCount(), 3) << where;
        EXPECT_LE(model.surfaceCount(), 1) << where;
    }
}

TEST(ModelFile, SavesAtomicallyAndLeavesTheBasePose)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ship.mdr"));
    CMyModel model;
    buildRichModel(model);
    // Frame 1 puts vertex 5 at z = 3. Finding it at 2 after the save shows that the pose went back
    // to the base.
    model.applyFrame(0, 1);
    const QByteArray expected = modelFileBytes(model);
    ASSERT_TRUE(model.saveModel(path));
    EXPECT_EQ(fileBytes(path), expected);
    EXPECT_FLOAT_EQ(model.vertices[5]->z, 2.0f); // back in the base pose

    // A save that cannot complete (the file size limit stops the write) keeps the old file.
    CMyModel big;
    // Each triangle adds its own three vertices, so the file would take 24 + 6000 * 12 + 2000 * 64
    // = 200024 bytes, far over the 4096 allowed below.
    for (int i = 0; i < 2000; ++i)
        addTriangle(big, float(i));
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that saveModel can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = big.saveModel(path);
    // The limit and the handler are restored before any expectation runs, since a failure message
    // written to a log file would be subject to them too.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(fileBytes(path), expected);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ship.mdr")});

    EXPECT_FALSE(model.saveModel(dir.filePath(QStringLiteral("missing/dir/x.mdr"))));
}

// A document of several megabytes, so that its file spans many read windows: a strip of
// triangles, a smoothing group whose name alone is longer than a window, and a motion.
QByteArray largeFileBytes()
{
    CMyModel model;
    const int columns = 20000;
    for (int x = 0; x < columns; ++x) {
        model.addVertex(float(x), 0, 0);
        model.addVertex(float(x), 1, float(x % 7));
    }
    for (int x = 0; x + 1 < columns; ++x) {
        model.addSurface(2 * x, 2 * x + 2, 2 * x + 1);
        model.addSurface(2 * x + 1, 2 * x + 2, 2 * x + 3);
    }
    for (const auto &s : model.surfaces)
        s->selected = s->index % 3 != 0;
    model.newGroup(QStringLiteral("$") + QString(300000, QLatin1Char('h')));
    model.newMaterial(QStringLiteral("steel"));
    // The markers are set up before the motions are created, so both base poses record them.
    // Surfaces 2 and 5000 both get texture 202 and surface 30001 gets 206: two markers share a
    // number and all three must still be found.
    for (int marker : {2, 5000, 30001}) {
        model.surfaces[marker]->textureNumber = 200 + marker % 7;
        model.surfaces[marker]->visible = false;
    }
    model.newMotion(QStringLiteral("sway"));
    model.vertices[5]->z = 9.0f;
    model.newFrame(0, 5);
    model.newMotion(QStringLiteral("turn"));
    model.vertices[2501]->x = -4.0f;
    model.newFrame(1, 3);
    // The second motion's base keys out of their recorded order.
    std::vector<CMySurfaceKey> &keys = model.motions[1]->frames[0]->surfaceKeys;
    // Surface 2 is a marker, and its key now sits at index 3. Code that takes a key's index for
    // its surface number would pick the wrong surface.
    std::swap(keys[2], keys[3]);
    return modelFileBytes(model);
}

void expectSameMarkers(const ModelMarkerTable &a, const ModelMarkerTable &b)
{
    // Sizes are asserted before anything is indexed. A failed ASSERT leaves only this helper, not
    // the calling test.
    ASSERT_EQ(a.size(), b.size());
    for (size_t m = 0; m < a.size(); ++m) {
        ASSERT_EQ(a[m].size(), b[m].size()) << m;
        for (size_t f = 0; f < a[m].size(); ++f) {
            ASSERT_EQ(a[m][f].size(), b[m][f].size()) << m << " " << f;
            for (size_t p = 0; p < a[m][f].size(); ++p) {
                const ModelMarkerPoint &x = a[m][f][p], &y = b[m][f][p];
                EXPECT_EQ(x.number, y.number);
                // Coordinates are compared exactly: both ways of finding markers must give the
                // same floats, not just close ones.
                EXPECT_EQ(x.position.x, y.position.x);
                EXPECT_EQ(x.position.y, y.position.y);
                EXPECT_EQ(x.position.z, y.position.z);
                EXPECT_EQ(x.second.x, y.second.x);
                EXPECT_EQ(x.second.y, y.second.y);
                EXPECT_EQ(x.second.z, y.second.z);
            }
        }
    }
}

TEST(ModelFile, ReadingTheFileMatchesReadingItsBytes)
{
    const QByteArray whole = largeFileBytes();
    ASSERT_GT(whole.size(), 4 << 20);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.mdr"));
    // The whole file, and cut inside each part: the vertices, the surfaces, the long group
    // name, the group's members, the base pose's vertex keys and surface keys, one byte short.
    const qsizetype surfaces = 24 + 40000 * 12;
    const qsizetype group = surfaces + 39998 * 64;
    const qsizetype members = group + 4 + 600002 + 4;
    // Some cuts fall inside a record or a word: surfaces + 300001 is 33 bytes into surface 4687,
    // and members + 50002 splits a member number in two.
    const qsizetype cuts[] = {whole.size(),          1000,
                              surfaces + 300001,     group + 4 + 400000,
                              members + 50002,       whole.size() - 2000000,
                              whole.size() - 500000, whole.size() - 1};
    for (const qsizetype size : cuts) {
        SCOPED_TRACE(size);
        const QByteArray bytes = whole.left(size);
        ASSERT_TRUE(writeFileBytes(path, bytes));
        for (ModelReadMode mode : {ModelReadMode::Editor, ModelReadMode::Game}) {
            CMyModel fromBytes, fromFile;
            const ModelReadResult expected = readModel(bytes, fromBytes, mode, true);
            const ModelReadResult r = readModelFile(path, fromFile, mode, true);
            EXPECT_EQ(r.ok, expected.ok);
            EXPECT_EQ(r.ok, size == whole.size());
            EXPECT_EQ(r.error, expected.error);
            ASSERT_EQ(fromFile.surfaceCount(), fromBytes.surfaceCount());
            EXPECT_EQ(modelFileBytes(fromFile), modelFileBytes(fromBytes));
            // Smoothing and corner normals are not in the encoded bytes, so they are compared
            // directly. The odd step of 997 samples both triangles of the strip's pairs.
            for (int i = 0; i < fromFile.surfaceCount(); i += 997) {
                EXPECT_EQ(fromFile.surfaces[i]->smoothed, fromBytes.surfaces[i]->smoothed);
                EXPECT_EQ(fromFile.surfaces[i]->corner[1].normal.z, fromBytes.surfaces[i]->corner[1].normal.z);
            }
        }
    }

    ASSERT_TRUE(writeFileBytes(path, whole));
    // The game's loader finds the markers while it reads the base poses: the same points as
    // derived from the document afterwards.
    {
        CMyModel game, derived;
        ModelMarkerTable markers;
        ASSERT_TRUE(loadGameModel(path, game, markers));
        ASSERT_TRUE(readModel(whole, derived, ModelReadMode::Game, true).ok);
        const ModelMarkerTable expected = deriveMarkerPoints(derived);
        ASSERT_EQ(expected.size(), 2u);
        EXPECT_EQ(expected[0][0].size(), 3u);
        EXPECT_EQ(expected[1][0].size(), 3u);
        expectSameMarkers(markers, expected);
    }

    // Added to a document, the numbers shifted past what it holds.
    CMyModel fromBytes, fromFile;
    buildRichModel(fromBytes);
    buildRichModel(fromFile);
    ASSERT_TRUE(readEditor(whole, fromBytes, false).ok);
    ASSERT_TRUE(readModelFile(path, fromFile, ModelReadMode::Editor, false).ok);
    EXPECT_EQ(modelFileBytes(fromFile), modelFileBytes(fromBytes));

    // A file that is not there changes nothing.
    const QByteArray before = modelFileBytes(fromFile);
    // Reset is requested here, so a reader that cleared the document before opening the file would
    // fail the comparison below.
    const ModelReadResult missing =
        readModelFile(dir.filePath(QStringLiteral("none.mdr")), fromFile, ModelReadMode::Editor, true);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.startsWith(QStringLiteral("cannot open"))) << missing.error.toStdString();
    EXPECT_EQ(modelFileBytes(fromFile), before);
}

// Large enough that its motions are read on threads of their own while the geometry is read:
// a grid with a marker surface and four motions, each a base pose and a frame.
QByteArray manyMotionsBytes(int side)
{
    CMyModel model;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            model.addVertex(float(x), float(y), float((x * y) % 5));
    for (int y = 0; y + 1 < side; ++y)
        for (int x = 0; x + 1 < side; ++x) {
            const int a = y * side + x;
            model.addSurface(a, a + 1, a + side + 1);
            model.addSurface(a, a + side + 1, a + side);
        }
    model.surfaces[7]->textureNumber = 201;
    model.surfaces[7]->visible = false;
    model.newMaterial(QStringLiteral("steel"));
    for (const auto &s : model.surfaces)
        s->selected = s->index % 2 == 0;
    model.newGroup(QStringLiteral("$hull"));
    for (int m = 0; m < 4; ++m) {
        model.newMotion(QStringLiteral("m%1").arg(m));
        model.vertices[3 + m]->z += 1.0f;
        model.newFrame(m, 10);
        // Going back to the base pose keeps the raised vertex out of the next motion's base.
        model.applyFrame(m, 0);
    }
    return modelFileBytes(model);
}

TEST(ModelFile, MotionsReadAheadGiveTheDocumentAndFirstFaultOfAReadInOrder)
{
    const int side = 71;
    const int vertices = side * side;
    const QByteArray whole = manyMotionsBytes(side);
    // Where each motion starts: the size of the same file with only the motions before it.
    std::vector<qsizetype> motionAt;
    for (int k = 0; k <= 4; ++k) {
        CMyModel copy;
        ASSERT_TRUE(readModel(whole, copy, ModelReadMode::Editor, true).ok);
        // Motions come last in the file, so removing them from the end leaves the earlier bytes in
        // place, and the shorter size is where motion k starts.
        while (copy.motionCount() > k)
            copy.removeMotion(copy.motionCount() - 1);
        motionAt.push_back(modelFileBytes(copy).size());
    }
    ASSERT_EQ(motionAt[4], whole.size());
    ASSERT_GT(motionAt[4] - motionAt[0], 1 << 20);
    // The material word of the first base surface key of motion k: after the motion's name
    // ("mk"), frame count and length, the frame's counts and position and its vertex keys.
    auto materialWordOf = [&](int k) { return motionAt[k] + 4 + 4 + 4 + 4 + 12 + qsizetype(vertices) * 16 + 28; };

    struct Case {
        const char *what;
        qsizetype size;            // bytes kept of the file
        std::vector<qsizetype> at; // words set to 999999 there
        int motions;               // motions the document keeps
        const char *error;         // part of the message
    };
    // `motions` is the number of whole motions before the first fault in file order. With faults
    // in motions 2 and 3 the message must name motion 2 even if motion 3 was found bad sooner, and
    // a bad surface leaves no motions at all.
    const Case cases[] = {
        {"whole", whole.size(), {}, 4, ""},
        {"bad key in motion 0",
         whole.size(),
         {materialWordOf(0)},
         0,
         "motion 0, frame 0: a surface key names material"},
        {"bad key in motion 1",
         whole.size(),
         {materialWordOf(1)},
         1,
         "motion 1, frame 0: a surface key names material"},
        {"bad keys in motions 2 and 3",
         whole.size(),
         {materialWordOf(3), materialWordOf(2)},
         2,
         "motion 2, frame 0: a surface key names material"},
        {"bad key in motion 3",
         whole.size(),
         {materialWordOf(3)},
         3,
         "motion 3, frame 0: a surface key names material"},
        // Only the first fault counts.
        {"bad surface and bad key",
         whole.size(),
         {materialWordOf(1), 24 + qsizetype(vertices) * 12 + 5 * 64},
         0,
         "surface 5 names vertex"},
        {"cut in motion 3", motionAt[3] + 1000, {}, 3, "motion 3, frame 0"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("motions.mdr"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = whole.left(c.size);
        for (qsizetype at : c.at)
            qToBigEndian<qint32>(999999, bytes.data() + at);
        ASSERT_TRUE(writeFileBytes(path, bytes));
        for (bool fromFile : {false, true}) {
            SCOPED_TRACE(fromFile ? "file" : "bytes");
            CMyModel model;
            const ModelReadResult r = fromFile ? readModelFile(path, model, ModelReadMode::Editor, true)
                                               : readModel(bytes, model, ModelReadMode::Editor, true);
            EXPECT_EQ(r.ok, c.motions == 4 && c.size == whole.size());
            EXPECT_TRUE(r.error.contains(QLatin1String(c.error))) << r.error.toStdString();
            EXPECT_EQ(model.motionCount(), c.motions);
            if (r.ok) {
                EXPECT_EQ(modelFileBytes(model), whole);
            }
            // A motion that is kept must be complete, with its base pose and its one further
            // frame.
            for (const auto &motion : model.motions)
                EXPECT_EQ(motion->frames.size(), 2u);
        }
    }

    // The game's loader: the motions' markers as derived from the document afterwards.
    ASSERT_TRUE(writeFileBytes(path, whole));
    CMyModel game, derived;
    ModelMarkerTable markers;
    ASSERT_TRUE(loadGameModel(path, game, markers));
    ASSERT_TRUE(readModel(whole, derived, ModelReadMode::Game, true).ok);
    const ModelMarkerTable expected = deriveMarkerPoints(derived);
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_EQ(expected[3][1].size(), 1u);
    expectSameMarkers(markers, expected);
}

TEST(ModelFile, EditorLoadPrintsTheFormatLabel)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.mdr"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(oldFile(4087));
    // Closing flushes QFile's buffer; without it loadModel could find the file still empty.
    f.close();

    CMyModel model;
    QStringList lines;
    QObject::connect(&model, &CMyModel::termOut, [&](const QString &line) { lines << line; });
    ASSERT_TRUE(model.loadModel(path));
    EXPECT_EQ(lines, QStringList{QStringLiteral("<font color=orange><b>VF7文件格式</b></font>")});
    EXPECT_FALSE(model.loadModel(dir.filePath(QStringLiteral("none.mdr"))));
    // The failed load of a missing file leaves the document read before it in place.
    EXPECT_EQ(model.surfaceCount(), 1);

    QString error;
    CMyModel game;
    EXPECT_FALSE(loadModelFile(path, game, ModelReadMode::Game, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("wrong file version"))) << error.toStdString();
}
