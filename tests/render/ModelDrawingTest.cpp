// Models loaded from the list and drawn into the real window; the pictures are kept
// under the build tree.
#include "render/GameRenderer.h"
#include "render/scene/SceneRenderer.h"
#include "support/RenderFixture.h"

#include "model/CMyModel.h"
#include "render/COvModel.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QColor centre(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

TEST(GameModels, TexturedModelShowsItsTextureAndHasTwoLists)
{
    REQUIRE_DISPLAY();
    RenderFixture f;
    CMyModel square;
    // The 3 is the texture number: it has to match the picture's name, 3.png, and the textures
    // slot checked below.
    buildSquare(square, 3);
    f.writeModel("model/square.mdr", square);
    f.writePicture("model/square-texture/3.png", QColor(255, 0, 0));
    f.writeText("model.xml", "<models><m modelname=\"square\" sizehint=\"2.5\" texture1=\"-1\" texture2=\"5\" "
                             "explodegeffect=\"7\"/></models>");
    // The files are written before the window is shown, since showing it already reads the list;
    // the last test here relies on that.
    f.show();
    ASSERT_TRUE(f.window->readModelList(false));
    COvModel *m = f.window->renderer->modelTable.models[0].get();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(f.engine.lines.contains("<font color=white>模型ov/model/square载入成功</font>"));
    EXPECT_FLOAT_EQ(m->sizeHint, 2.5f);
    EXPECT_EQ(m->explosionEffect, 7);
    // The -1 of texture1 is left out and the remaining numbers close up, so the 5 of texture2
    // lands in slot 0.
    EXPECT_EQ(m->extraTextureCount, 1);
    EXPECT_EQ(m->extraTextures[0], 5);
    EXPECT_NE(m->textures[3], 0u);

    // No motions: exactly two lists, the geometry released.
    ASSERT_NE(m->listBase, 0u);
    EXPECT_EQ(m->totalFrames, 0u);
    EXPECT_FALSE(m->hasGeometry());
    // glIsList tells whether a name really holds a list, so this pins down both the two that exist
    // and the end of the range.
    EXPECT_TRUE(glIsList(m->listBase));
    EXPECT_TRUE(glIsList(m->listBase + 1));
    EXPECT_FALSE(glIsList(m->listBase + 2));

    const QImage image = f.render([&] { m->draw(0, 0, 0, 0, 0, 0, 0, 0, 1, true, true); });
    RenderFixture::keep(image, "model-textured");
    const QColor c = centre(image);
    // The limits leave room for shading: the picture is pure red, but only its hue is certain on
    // screen.
    EXPECT_GT(c.red(), 150);
    EXPECT_LT(c.green(), 20);
    EXPECT_LT(c.blue(), 20);
    // Any motion or frame of a model without motions draws its one pose.
    const QImage again = f.render([&] { m->draw(3, 9, 0, 0, 0, 0, 0, 0, 1, true, true); });
    EXPECT_EQ(centre(again), c);
    // Outside the square: the background.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0, 0, 0));
}

TEST(GameModels, TranslucentPassBlendsWithWhatIsBehind)
{
    REQUIRE_DISPLAY();
    RenderFixture f;
    CMyModel glass;
    // The last argument makes the surfaces translucent. The picture itself is fully opaque, so the
    // blending comes from the model and not from the texture.
    buildSquare(glass, 0, true);
    f.writeModel("model/glass.mdr", glass);
    f.writePicture("model/glass-texture/0.png", QColor(255, 0, 0));
    f.writeText("model.xml", "<models><m modelname=\"glass\"/></models>");
    f.show();
    ASSERT_TRUE(f.window->readModelList(false));
    COvModel *m = f.window->renderer->modelTable.models[0].get();
    ASSERT_NE(m, nullptr);

    const QImage opaqueOnly = f.render([&] { m->draw(0, 0, 0, 0, 0, 0, 0, 0, 1, true, false); }, Qt::blue);
    EXPECT_EQ(centre(opaqueOnly), QColor(Qt::blue)); // nothing opaque in it
    // The last two arguments choose the opaque and the translucent pass; only the second runs
    // here.
    const QImage blended = f.render([&] { m->draw(0, 0, 0, 0, 0, 0, 0, 0, 1, false, true); }, Qt::blue);
    RenderFixture::keep(blended, "model-translucent");
    const QColor c = centre(blended);
    // Red between 60 and 200 shows a partial contribution. Blue staying above 240 shows that the
    // red is added to the background: an even alpha mix would have cut the blue to about 128.
    EXPECT_GT(c.red(), 60);
    EXPECT_LT(c.red(), 200);
    EXPECT_GT(c.blue(), 240);
}

TEST(GameModels, WrongVersionAndMissingFilesStandInAsTetrahedra)
{
    REQUIRE_DISPLAY();
    RenderFixture f;
    CMyModel square;
    buildSquare(square, 0);
    f.writeModel("model/old.mdr", square);
    {
        // Turn the file into an older version: the first number becomes 4089.
        QFile file(f.dir.filePath("ov/model/old.mdr"));
        // ReadWrite does not truncate the file, so the write below replaces just the first four
        // bytes. Read with the high byte first, 0x0FF9 is 15 * 256 + 249 = 4089.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(QByteArray::fromHex("00000FF9"));
    }
    // Four kinds of bad entry for slots 0 to 3: a wrong version, a file that does not exist, a
    // name that climbs out of the model directory, and the wrong version again with an extra
    // texture.
    f.writeText("model.xml", "<models><m modelname=\"old\"/><m modelname=\"gone\"/><m modelname=\"../escape\"/>"
                             "<m modelname=\"old\" externtexture=\"9\"/></models>");
    f.show();
    ASSERT_TRUE(f.window->readModelList(false));
    EXPECT_TRUE(f.engine.lines.contains("<font color=red>模型ov/model/old载入失败，错误的文件版本</font>"));
    EXPECT_TRUE(f.engine.lines.contains("<font color=red>模型ov/model/gone载入失败，无法打开文件</font>"));
    for (int slot = 0; slot < 4; ++slot) {
        ASSERT_NE(f.window->renderer->modelTable.models[slot], nullptr) << slot;
        EXPECT_NE(f.window->renderer->modelTable.models[slot]->listBase, 0u) << slot;
    }
    // The tetrahedron is drawn where the model should be: its corner at the origin faces
    // the camera with the triangle (0,0,0), (0,1,0), (0,0,1) in the x = 0 plane.
    COvModel *m = f.window->renderer->modelTable.models[0].get();
    const QImage image = f.render([&] { m->draw(0, 0, 0, 0, 0, 0, 0, 0, 2, true, true); });
    RenderFixture::keep(image, "model-substitute");
    // Samples every fourth pixel in both directions, so 100 hits stand for roughly 1600 lit
    // pixels.
    int lit = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            lit += image.pixelColor(x, y).lightness() > 30;
    EXPECT_GT(lit, 100);
    // An empty slot falls back to the substitute.
    EXPECT_EQ(f.window->model(100), f.window->renderer->modelTable.substituteModel.get());
    // -1 is no slot at all, yet it gets the same substitute, so callers need not check the index.
    EXPECT_EQ(f.window->model(-1), f.window->renderer->modelTable.substituteModel.get());
}

TEST(GameModels, EntriesBeyondTheTableAreIgnoredWithARedLine)
{
    REQUIRE_DISPLAY();
    RenderFixture f;
    QByteArray list = "<models>";
    // Three entries too many, which is the count the message has to name.
    for (int i = 0; i < ModelTable::kModelSlots + 3; ++i)
        list += "<m modelname=\"x\"/>";
    list += "</models>";
    f.writeText("model.xml", list);
    f.show();
    // The expected text spells out 2048, so it has to change together with kModelSlots.
    EXPECT_TRUE(f.engine.lines.contains("<font color=red>模型列表超过2048项，忽略了3项</font>"))
        << f.engine.lines.join('\n').toStdString();
}
