// Models brought in from other tools, loaded through the mod's model list and drawn by the
// game's model renderer; the pictures are kept under build/test-output/import/.
#include "support/RenderFixture.h"

#include "model/CMyModel.h"
#include "model/ModelFile.h"
#include "model/exchange/ModelExchange.h"
#include "render/COvModel.h"
#include "render/GameRenderer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Imports each listed model into a scratch mod, writes a model list naming them, lets the window
// load that list, then draws each model and counts the pixels that differ from the background. The
// import loop, the list and the drawing loop follow the same array order, because a model is found
// by its slot and not by its name. The framing is worked out from the imported file, so models of
// very different sizes can share the same pixel limits.
struct Source {
    const char *name;
    const char *file;
    // Turns on two checks: texture number 1 must be loaded, and the picture must show more than 50
    // colours.
    bool textured;
    bool zUp = false; // the file was made z-up, as STL files mostly are
};

// The name becomes the .mdr file, the list entry and the kept picture, so it has to be unique; the
// file is relative to the assimp models folder.
const Source kSources[] = {
    {"spider_obj", "OBJ/spider.obj", true},
    {"box_gltf", "glTF2/BoxTextured-glTF/BoxTextured.gltf", true},
    {"box_glb", "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb", true},
    {"collada_letters", "Collada/COLLADA.dae", false},
    {"teapots_collada", "Collada/teapot_instancenodes.DAE", false},
    {"test1_3ds", "3DS/test1.3ds", true},
    {"cube_ply", "PLY/cube_uv.ply", false},
    {"wuson_ply", "PLY/Wuson.ply", false},
    {"spider_stl", "STL/Spider_binary.stl", false, true},
};

// The result of saving is not checked, so a picture that cannot be kept does not fail the test.
void keepImport(const QImage &image, const char *name)
{
    const QString dir = qEnvironmentVariable("OV_BUILD_DIR", QDir::tempPath()) + "/test-output/import";
    QDir().mkpath(dir);
    image.save(dir + "/" + name + ".png", "PNG");
}

// Scale and place so that the model fills the middle of the picture, turned a little about z
// for a three-quarter view.
struct Framing {
    float x = 0, y = 0, z = 0, scale = 1;
};
// Used both for the offsets in frame() and for the draw call; with two different angles the model
// would sit off centre.
constexpr float kTurn = 35.0f;

Framing frame(const QString &mdr)
{
    CMyModel model;
    EXPECT_TRUE(loadModelFile(mdr, model, ModelReadMode::Game));
    // The box starts inside out, so the first vertex sets both corners.
    CVec3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (const auto &v : model.vertices) {
        lo = CVec3(std::min(lo.x, v->x), std::min(lo.y, v->y), std::min(lo.z, v->z));
        hi = CVec3(std::max(hi.x, v->x), std::max(hi.y, v->y), std::max(hi.z, v->z));
    }
    const CVec3 c((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
    // Half the box diagonal; the lower bound keeps the division below finite when all vertices
    // coincide.
    const float r = std::max(1e-6f, hi.minus(lo).length() / 2);
    Framing f;
    // A box of 2 x 2 x 1 has diagonal 3, so r is 1.5 and the scale 1.2; the drawn diagonal comes
    // to 3.6 whatever the model's size.
    f.scale = 1.8f / r;
    const float a = kTurn * float(M_PI) / 180.0f;
    // Turns and scales the box centre as the drawing will, then negates it to bring the centre to
    // the origin. With centre (1, 0, 0) and scale 1 the offset is about (-0.82, -0.57, 0).
    f.x = -(std::cos(a) * c.x - std::sin(a) * c.y) * f.scale;
    f.y = -(std::sin(a) * c.x + std::cos(a) * c.y) * f.scale;
    f.z = -c.z * f.scale;
    return f;
}

TEST(ImportedModels, TheGameLoadsAndDrawsEachImportedModel)
{
    REQUIRE_DISPLAY();
    RenderFixture f;
    QByteArray list = "<models>";
    for (const Source &s : kSources) {
        QString error;
        ExchangeImportOptions options;
        options.yUp = !s.zUp;
        ASSERT_TRUE(importModelFile(QStringLiteral("/usr/share/assimp/models/") + s.file,
                                    f.dir.filePath(QStringLiteral("ov/model/%1.mdr").arg(s.name)), options, error))
            << error.toStdString();
        list += QByteArray("<m modelname=\"") + s.name + "\"/>";
    }
    f.writeText("model.xml", list + "</models>");
    f.show();
    ASSERT_TRUE(f.window->readModelList(false));
    int slot = 0;
    for (const Source &s : kSources) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(
            f.engine.lines.contains(QStringLiteral("<font color=white>模型ov/model/%1载入成功</font>").arg(s.name)));
        // Slots follow the order of the list written above, so the counter must advance once for
        // each source.
        COvModel *m = f.window->renderer->modelTable.models[slot++].get();
        ASSERT_NE(m, nullptr);
        ASSERT_NE(m->listBase, 0u);
        if (s.textured) {
            EXPECT_NE(m->textures[1], 0u) << "the picture of texture number 1 was not loaded";
        }
        const Framing at = frame(f.dir.filePath(QStringLiteral("ov/model/%1.mdr").arg(s.name)));
        const QImage image =
            f.render([&] { m->draw(0, 0, at.x, at.y, at.z, kTurn, 0, 0, at.scale, true, true); }, QColor(40, 40, 60));
        keepImport(image, s.name);
        int drawn = 0;
        QSet<QRgb> colours;
        // Looks at every second pixel both ways. At 640 x 480 that is 76800 samples, of which more
        // than 1536 must differ from the background.
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) {
                const QRgb p = image.pixel(x, y);
                if (p != QColor(40, 40, 60).rgb()) {
                    ++drawn;
                    colours.insert(p);
                }
            }
        const int all = (image.width() / 2) * (image.height() / 2);
        EXPECT_GT(drawn, all / 50) << "too little of the model on screen";
        EXPECT_LT(drawn, all) << "the model covers everything";
        if (s.textured) {
            EXPECT_GT(colours.size(), 50) << "a picture shows many colours";
        }
    }
}

} // namespace
