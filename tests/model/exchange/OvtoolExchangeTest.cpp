// ovtool model import and export, the programs run end to end.
#include "ExchangeFixtures.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs ovtool as a separate program on scratch folders and judges it by exit status, its two
// output streams and the files it leaves behind. One test takes a model through import, dump and
// export, each later step reading the .mdr that the import wrote. The other runs a table of
// failing commands that share one output folder. Both compare folder listings, which are sorted by
// name and include hidden entries, so a stray hidden file fails them too.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

TEST(OvtoolExchange, ImportsAndExportsAModelWithItsPictures)
{
    QTemporaryDir dir;
    const QString mdr = dir.filePath("mod/model/spider.mdr");
    QDir().mkpath(dir.filePath("mod/model"));
    ProgramRun run = runOvtool({"model", "import", testModel("OBJ/spider.obj"), mdr, "--scale", "0.5"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_EQ(entries(dir.filePath("mod/model")), QStringList({"spider-texture", "spider.mdr"}));
    EXPECT_EQ(entries(dir.filePath("mod/model/spider-texture")),
              QStringList({"1.png", "2.png", "3.png", "4.png", "5.png"}));
    run = runOvtool({"model", "dump", mdr});
    ASSERT_EQ(run.status, 0);

    // The out folder does not exist yet and the export must not create it; the same command
    // succeeds once the folder is there.
    run = runOvtool({"model", "export", mdr, dir.filePath("out/spider.gltf")});
    EXPECT_NE(run.status, 0) << "no such folder";
    QDir().mkpath(dir.filePath("out"));
    run = runOvtool({"model", "export", mdr, dir.filePath("out/spider.gltf")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(entries(dir.filePath("out")), QStringList({"spider-texture", "spider.bin", "spider.gltf"}));
    // What the surfaces show: one of the spider's materials is on none.
    EXPECT_EQ(entries(dir.filePath("out/spider-texture")).size(), 4);
}

struct Failure {
    const char *name;
    QStringList args; // %S is the scratch folder
    const char *says;
};

TEST(OvtoolExchange, FailuresAreOneLineExitOneAndNoOutput)
{
    QTemporaryDir dir;
    const QString s = dir.path();
    QDir().mkpath(s + "/src");
    // Made beforehand, so that a command cannot fail merely for want of its output folder.
    QDir().mkpath(s + "/out");
    QFile obj(s + "/src/tri.obj");
    ASSERT_TRUE(obj.open(QIODevice::WriteOnly));
    // A valid triangle whose material leads to tri.mtl, leaving the picture path as the reason to
    // refuse it. Indices count from 1, and the three corners share the single texture coordinate.
    obj.write("mtllib tri.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nusemtl hull\nf 1/1 2/1 3/1\n");
    obj.close();
    QFile mtl(s + "/src/tri.mtl");
    ASSERT_TRUE(mtl.open(QIODevice::WriteOnly));
    mtl.write("newmtl hull\nKd 1 1 1\nmap_Kd /etc/hostname\n");
    mtl.close();
    QFile junk(s + "/src/junk.obj");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is no model at all\n");
    junk.close();

    const std::vector<Failure> cases = {
        {"absolute picture path", {"model", "import", s + "/src/tri.obj", s + "/out/tri.mdr"}, "outside the source"},
        {"unknown format", {"model", "import", testModel("3DS/textures.txt"), s + "/out/t.mdr"}, "No suitable reader"},
        {"no triangles", {"model", "import", s + "/src/junk.obj", s + "/out/j.mdr"}, ""},
        {"missing source", {"model", "import", s + "/src/none.obj", s + "/out/n.mdr"}, "cannot open"},
        {"missing picture", {"model", "import", testModel("3DS/cubes_with_alpha.3DS"), s + "/out/c.mdr"}, "missing"},
        {"export format", {"model", "export", s + "/none.mdr", s + "/out/x.fbx"}, ""},
    };
    for (const Failure &c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runOvtool(c.args);
        EXPECT_EQ(run.status, 1);
        // Exactly one newline: a second line fails, and so does a message left without its line
        // end.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("ovtool model: ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        // The folder is not emptied between cases, so a file left by one case fails the later ones
        // as well.
        EXPECT_EQ(entries(s + "/out"), QStringList()) << "partial output";
    }
}

} // namespace
