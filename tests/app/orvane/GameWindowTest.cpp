// The window's OpenGL set-up: log lines, the renderer list, glow buffers and snapshots.
#include "render/GameRenderer.h"
#include "render/scene/SceneRenderer.h"
#include "support/LogOrder.h"
#include "support/RenderFixture.h"

#include <QDir>
#include <QFile>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <QTest>
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// The sampler is not set here, and a GLSL sampler starts at 0, so the pair reads texture unit 0
// unless the caller sets it.
const QByteArray kVertex = "void main() { gl_Position = ftransform(); gl_TexCoord[0] = gl_MultiTexCoord0; }\n";
const QByteArray kFragment = "uniform sampler2D t; void main() { gl_FragColor = texture2D(t, gl_TexCoord[0].st); }\n";

// The fragment half is the same valid source for every program, so a test that passes a bad vertex
// text gets its error from the vertex stage.
void writeProgram(RenderFixture &f, const QString &name, const QByteArray &vertex = kVertex)
{
    f.writeText("shader/" + name + ".vert", vertex);
    f.writeText("shader/" + name + ".frag", kFragment);
}

} // namespace

TEST(GameWindow, InitialisationLogsInOrderAndFillsTheProgramSlots)
{
    REQUIRE_DISPLAY();
    RenderFixture f;
    f.writeText("shader.xml", "<list><a shadername=\"one\"/><b shadername=\"two\"/><c shadername=\"three\"/></list>");
    // Four programs are written but shader.xml lists three: "gap" is found without the list and
    // lands in gapProgram, not in a numbered slot.
    for (const char *name : {"one", "two", "three", "gap"})
        writeProgram(f, name);
    f.writeText("model.xml", "<models><m modelname=\"a\"/></models>");
    // Showing the window runs the set-up, so each file it reads has to be on disk before this.
    f.show();

    EXPECT_TRUE(
        inOrder(f.engine.lines,
                {"<font color=lime>初始化图像引擎</font>", "<font color=white>窗口显示</font>",
                 "<font color=lime>初始化OpenGL</font>", "<font color=white>OpenGL扩展支持使用Shader</font>",
                 "<font color=white>载入渲染器列表</font>", "<font color=white>OpenGL扩展支持使用PBuffer</font>",
                 "<font color=white>创建了一个替代模型</font>", "<font color=white>载入模型列表</font>"}));
    ASSERT_TRUE(f.window->renderer->shaders.shadersSupported);
    // The slots fill from 0, so three listed programs take 0 to 2 and slot 3 keeps the 0 that
    // means no program.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(f.window->renderer->shaders.programs[i], 0u) << i;
    EXPECT_EQ(f.window->renderer->shaders.programs[3], 0u);
    EXPECT_NE(f.window->renderer->shaders.gapProgram, 0u);
    EXPECT_TRUE(f.window->renderer->pixelBuffersSupported);
    // The glow's buffers wait for the first frame that needs them.
    EXPECT_EQ(f.window->renderer->glow.buffers[0], nullptr);
    // Outside a paint event the context is not current by itself, and ensureCreated makes OpenGL
    // objects in whichever context is.
    f.window->makeCurrent();
    f.window->renderer->glow.ensureCreated();
    // Made without antialiasing: nothing multisampled, nothing to resolve.
    EXPECT_EQ(f.window->renderer->glow.sceneTarget, nullptr);
    EXPECT_NE(f.window->renderer->glow.composeProgram, 0u);
    // Each level is square with its own side from kGlowSizes. The ASSERT comes first because the
    // size is read through the pointer.
    for (int i = 0; i < GlowRenderer::kGlowBuffers; ++i) {
        ASSERT_NE(f.window->renderer->glow.buffers[i], nullptr);
        EXPECT_EQ(f.window->renderer->glow.buffers[i]->size(),
                  QSize(GlowRenderer::kGlowSizes[i], GlowRenderer::kGlowSizes[i]));
    }
    // Names only at start-up: the listed model is not loaded yet.
    EXPECT_EQ(f.window->renderer->modelTable.models[0], nullptr);
}

TEST(GameWindow, ShaderErrorsAreLoggedInRed)
{
    REQUIRE_DISPLAY();
    RenderFixture f;
    f.writeText("shader.xml", "<list><a shadername=\"broken\"/></list>");
    // The missing semicolon after ftransform() is the compile error wanted here; the fragment file
    // beside it is valid.
    writeProgram(f, "broken", "void main() { gl_Position = ftransform() }\n");
    writeProgram(f, "gap");
    f.show();
    bool compileError = false;
    // The compiler's own message differs between drivers, so only the start of the line is
    // compared, up to the file name and the colon.
    for (const QString &line : f.engine.lines)
        compileError |= line.startsWith("<font color=red>渲染器broken.vert编译失败:");
    EXPECT_TRUE(compileError) << f.engine.lines.join('\n').toStdString();
}

TEST(GameWindow, MissingRendererListMeansNoProgramsAndNoGlow)
{
    REQUIRE_DISPLAY();
    RenderFixture f;
    // No shader.xml was written. The set-up still finishes, but without the PBuffer line, so the
    // glow counts as unavailable.
    f.show();
    EXPECT_TRUE(f.engine.lines.contains("<font color=red>无法打开渲染器列表文件</font>"));
    EXPECT_FALSE(f.engine.lines.contains("<font color=white>OpenGL扩展支持使用PBuffer</font>"));
    EXPECT_EQ(f.window->renderer->shaders.programs[0], 0u);
    EXPECT_EQ(f.window->renderer->glow.buffers[0], nullptr);
    EXPECT_FALSE(f.window->renderer->glowAvailable());
}

namespace {

// Composes the glow of a scene drawn by `scene` into the 1024 buffer and reads the window back.
QImage composeGlow(RenderFixture &f, GlowRenderer::Composition composition, const std::function<void()> &scene)
{
    GlowRenderer &glow = f.window->renderer->glow;
    // The caller may come straight from show() or grabFramebuffer(), so the context is claimed
    // again before any OpenGL call.
    f.window->makeCurrent();
    glow.ensureCreated();
    // From here the drawing goes to the glow's scene and not to the window, so this must come
    // before the clear and scene().
    glow.bindScene();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene();
    // Set before compose(), which takes the way of adding the layers from this field and not from
    // an argument.
    glow.composition = composition;
    glow.compose(0.0f, f.window->renderer->shaders.gapProgram, f.window->camera.farPlane);
    glFinish();

    const int w = f.window->width(), h = f.window->height();
    QImage image(w, h, QImage::Format_RGBA8888);
    // RGBA at one byte a channel is four bytes a pixel, the layout of Format_RGBA8888, so rows
    // need no padding and go straight into the image.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    // OpenGL hands over the bottom row first and QImage keeps the top row first, hence the flip.
    return image.mirrored();
}

} // namespace

TEST(GameWindow, GlowComposesTheFiveLayersWithTheirTints)
{
    REQUIRE_DISPLAY();
    RenderFixture f;
    f.writeText("shader.xml", "<list/>");
    writeProgram(f, "gap");
    f.show();
    // A uniformly dark red scene: every layer adds red only, 0.75 + 0.125 + 0.25 + 0.5 + 0.25 of it.
    for (auto composition : {GlowRenderer::Composition::OnePass, GlowRenderer::Composition::Layered}) {
        // The scene is nothing but a second clear over the black one. The clear colour is put back
        // to black so that later clears do not turn red.
        const QImage image = composeGlow(f, composition, [] {
            glClearColor(0.4f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glClearColor(0, 0, 0, 0);
        });
        RenderFixture::keep(image, composition == GlowRenderer::Composition::OnePass ? "glow-red" : "glow-red-layered");
        const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
        // The layers sum to 1.875, so 0.4 * 1.875 = 0.75 of full red, 191 of 255. That stays below
        // saturation, where a wrong weight could hide. The margin of 6 leaves room for rounding in
        // the 8-bit layers.
        EXPECT_NEAR(c.red(), int(0.4 * 1.875 * 255), 6);
        EXPECT_LE(c.green(), 3);
        EXPECT_LE(c.blue(), 3);
    }
}

// The single draw gives the picture of the five blended quads: a scene of coloured squares
// whose glow spreads differently at every level.
TEST(GameWindow, OnePassGlowMatchesTheLayeredComposition)
{
    REQUIRE_DISPLAY();
    RenderFixture f;
    f.writeText("shader.xml", "<list/>");
    writeProgram(f, "gap");
    f.show();
    const auto scene = [] {
        // With both matrices at identity the coordinates below are clip space, −1 to 1 across the
        // picture, whatever camera was loaded before.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        // Each row is the left and bottom edge, the side, then red, green, blue and alpha. The
        // third runs from (0.2, 0.1) to (0.8, 0.7); the last, only 0.05 wide, is a small bright
        // spot.
        const float squares[][7] = {{-0.8f, -0.8f, 0.5f, 1.0f, 0.2f, 0.1f, 1.0f},
                                    {-0.1f, -0.6f, 0.3f, 0.1f, 0.9f, 0.3f, 1.0f},
                                    {0.2f, 0.1f, 0.6f, 0.3f, 0.4f, 1.0f, 0.6f},
                                    {-0.7f, 0.3f, 0.05f, 1.0f, 1.0f, 1.0f, 1.0f}};
        for (const auto &s : squares) {
            glColor4f(s[3], s[4], s[5], s[6]);
            glRectf(s[0], s[1], s[0] + s[2], s[1] + s[2]);
        }
        // composeGlow goes on to compose() right after the scene, so depth testing and texturing
        // are switched on again for it.
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
    };
    const QImage layered = composeGlow(f, GlowRenderer::Composition::Layered, scene);
    const QImage onePass = composeGlow(f, GlowRenderer::Composition::OnePass, scene);
    RenderFixture::keep(layered, "glow-reference-layered");
    RenderFixture::keep(onePass, "glow-reference-one-pass");
    int worst = 0;
    long lit = 0;
    for (int y = 0; y < layered.height(); ++y) {
        for (int x = 0; x < layered.width(); ++x) {
            const QRgb a = layered.pixel(x, y), b = onePass.pixel(x, y);
            // The largest difference in any one colour channel at any pixel, so a single stray
            // pixel is enough to fail the test; an average would hide it.
            worst = std::max(
                {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            // A pixel counts as lit when its three channels add up to more than 30. Without this
            // count two black pictures would pass as equal.
            lit += qRed(a) + qGreen(a) + qBlue(a) > 30;
        }
    }
    EXPECT_GT(lit, 1000);
    // Two steps of 255 are allowed, since five blended draws round after each layer and a single
    // draw need not.
    EXPECT_LE(worst, 2);
}

TEST(GameWindow, SnapshotWritesARealPngAndCreatesTheDirectory)
{
    REQUIRE_DISPLAY();
    RenderFixture f;
    f.show();
    // The start-up lines go, so that the log can be compared as a whole and an extra line would
    // fail the test.
    f.engine.lines.clear();
    // Press and release both arrive before the keyboard table is updated, which sets up the tap
    // within one step checked further down.
    QTest::keyPress(f.window.get(), Qt::Key_P);
    QTest::keyRelease(f.window.get(), Qt::Key_P);
    ASSERT_EQ(f.engine.lines, QStringList{"<font color=purple>截屏成功!</font>"});
    // Nothing in the test makes ov/snapshot, so finding a picture there shows that taking the
    // snapshot created the directory.
    const QStringList shots = QDir(f.dir.filePath("ov/snapshot")).entryList({"*.png"}, QDir::Files);
    ASSERT_EQ(shots.size(), 1);
    QFile shot(f.dir.filePath("ov/snapshot/" + shots.first()));
    ASSERT_TRUE(shot.open(QIODevice::ReadOnly));
    // The eight bytes are the complete PNG signature; loading the file as an image afterwards
    // shows that the rest decodes too.
    EXPECT_TRUE(shot.read(8).startsWith("\x89PNG\r\n\x1a\n"));
    EXPECT_TRUE(QImage(shot.fileName()).size().isValid());
    // The key reached the keyboard table as well: a tap within one step is a press in that
    // step and a release in the next.
    EXPECT_TRUE(f.keyboard.justPressed(Qt::Key_P));
    // Starts the next step: the release, already received, is held back until now so that the
    // press is seen for one whole step.
    f.keyboard.update(7);
    EXPECT_TRUE(f.keyboard.justReleased(Qt::Key_P));

    // Where the snapshot cannot be written, the red line.
    f.engine.lines.clear();
    // An ordinary file takes the directory's name. The directory can then neither be used nor made
    // again, which fails the same way for any user rights.
    QDir(f.dir.filePath("ov/snapshot")).removeRecursively();
    QFile blocker(f.dir.filePath("ov/snapshot"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Called directly and not through the key, so the failure line is tested apart from the
    // keyboard.
    f.window->takeSnapshot();
    EXPECT_EQ(f.engine.lines, QStringList{"<font color=red>截屏失败!</font>"});
}

TEST(GameWindow, InputEventsReachTheManagersAndTheCamera)
{
    REQUIRE_DISPLAY();
    RenderFixture f;
    f.show();
    QWidget *w = f.window.get();
    // Auto-repeat is ignored: one press, one release.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(), true);
    QTest::keyPress(w, Qt::Key_A);
    QCoreApplication::sendEvent(w, &repeat);
    // The repeat adds no second entry and does not flip the toggle of the first.
    EXPECT_EQ(f.keyboard.count, 1);
    EXPECT_FALSE(f.keyboard.entries[0].toggle);

    // A move outside the window is stored clamped, the far edges included.
    QMouseEvent move(QEvent::MouseMove, QPointF(w->width() + 50, -20), QPointF(), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    // The stored range includes the width itself, not width − 1: 50 pixels beyond the right edge
    // gives width, and −20 gives 0.
    EXPECT_EQ(f.mouse.x, w->width());
    EXPECT_EQ(f.mouse.y, 0);

    // A middle-button drag turns the camera inputs.
    QTest::mousePress(w, Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
    QMouseEvent drag(QEvent::MouseMove, QPointF(50, 120), QPointF(), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &drag);
    // The drag starts at the press position (100, 100). Moving 50 pixels left gives a positive
    // yaw, so the horizontal sign is reversed, and a drag across the full width would be a quarter
    // of pi.
    EXPECT_NEAR(f.window->yawInput, 50.0f / w->width() * 3.1416f * 0.25f, 1e-6f);
    // Moving 20 pixels down gives a positive pitch. The full height is worth an eighth of pi, half
    // the horizontal rate.
    EXPECT_NEAR(f.window->pitchInput, 20.0f / w->height() * 3.1416f * 0.125f, 1e-6f);

    QWheelEvent up(QPointF(10, 10), QPointF(), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QWheelEvent none(QPointF(10, 10), QPointF(), QPoint(), QPoint(0, 0), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &up);
    QCoreApplication::sendEvent(w, &none);
    QCoreApplication::sendEvent(w, &none);
    // Read after all three wheel events, one of 120 and two of 0.
    EXPECT_FLOAT_EQ(f.window->zoomInput, -0.75f);

    // A button other than the three changes only the position.
    QMouseEvent back(QEvent::MouseButtonPress, QPointF(7, 9), QPointF(), Qt::BackButton, Qt::BackButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &back);
    EXPECT_EQ(f.mouse.x, 7);
    EXPECT_FALSE(f.mouse.justPressed(0));
}

TEST(GameWindow, CameraOrbitsItsCentre)
{
    REQUIRE_DISPLAY();
    RenderFixture f;
    // The arguments are the centre, two angles and the distance. With both angles 0 the eye lies
    // 10 along +x from the centre: 1 + 10 = 11, y and z unchanged.
    f.window->setCamera(1, 2, 3, 0.0f, 0.0f, 10.0f);
    EXPECT_NEAR(f.window->camera.eye.x, 11.0f, 1e-5f);
    EXPECT_NEAR(f.window->camera.eye.y, 2.0f, 1e-5f);
    EXPECT_NEAR(f.window->camera.eye.z, 3.0f, 1e-5f);
    // Both angles are 45 degrees. Height is 25 * sin 45 = 17.678; the horizontal part, 25 * cos
    // 45, is turned once more by cos 45 and leaves 12.5 in x. As the angles are equal, this case
    // does not tell them apart.
    f.window->setCamera(0, 0, 0, 0.7854f, 0.7854f, 25.0f);
    EXPECT_NEAR(f.window->camera.eye.x, 12.5f, 1e-3f);
    EXPECT_NEAR(f.window->camera.eye.z, 17.678f, 1e-3f);
    EXPECT_EQ(f.window->camera.up.z, 1.0f);
}

TEST(GameWindow, EffectTexturesAndTheSceneLoadedStep)
{
    REQUIRE_DISPLAY();
    RenderFixture f;
    f.writePicture("geffect/3.png", Qt::yellow);
    f.writePicture("geffect/255.png", Qt::cyan);
    // The file exists but cannot be decoded. Slot 7 stays 0, and the exact log below shows that no
    // line is written about it.
    f.writeText("geffect/7.png", "not a picture");
    f.show();
    f.engine.lines.clear();
    f.window->loadEffectTextures();
    f.window->markSceneLoaded();
    EXPECT_EQ(f.engine.lines,
              QStringList({"<font color=white>装载图像效果贴图</font>", "<font color=white>载入场景完毕</font>"}));
    // The file's number is its slot, so gaps are allowed: 3 and 255 hold textures and every other
    // slot stays 0.
    for (int i = 0; i < GameRenderer::kEffectTextures; ++i)
        EXPECT_EQ(f.window->renderer->effectTextures[i] != 0, i == 3 || i == 255) << i;
    EXPECT_TRUE(f.window->scene->sceneLoaded);
    EXPECT_NE(f.window->scene->skyQuadric, nullptr);
}

namespace {

// A white square turned by 30 degrees, drawn in clip space over whatever matrices are loaded.
void drawTurnedSquare()
{
    // Saves the switches and the current colour. The matrices are not part of these attributes, so
    // they are pushed separately on their own stacks.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // With blending off, a grey pixel can only come from partial coverage, which is what
    // partlyCovered counts.
    glDisable(GL_BLEND);
    // The turn makes the edges cross the pixel grid at a slant. Upright edges could fall exactly
    // between pixels and show no partial coverage even with samples.
    glRotatef(30, 0, 0, 1);
    glColor4f(1, 1, 1, 1);
    // The corners are about 0.71 from the centre, so the whole outline stays inside clip space
    // after the turn.
    glRectf(-0.5f, -0.5f, 0.5f, 0.5f);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // The matrix mode is not among the saved attributes, so it is left at modelview by hand.
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

// Pixels that are neither background nor square: partly covered edge pixels.
int partlyCovered(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // One channel is enough for white on black. With four samples a pixel covered by one,
            // two or three of them is near 64, 128 or 191, all inside the band, while full and
            // empty pixels fall outside.
            const int v = qRed(image.pixel(x, y));
            count += v > 40 && v < 215;
        }
    return count;
}

} // namespace

// Antialiasing is a property of the surface, chosen when the window is made: with it, the
// edges of a turned square have partly covered pixels, in the window and in the glow's scene
// buffer; without it no buffer anywhere is multisampled.
TEST(GameWindow, AntialiasingSmoothsEdgesOnlyWhenTheWindowHasSamples)
{
    REQUIRE_DISPLAY();
    for (const bool antialias : {false, true}) {
        // A new window for each case, because the sample count cannot be changed once the surface
        // exists.
        RenderFixture f;
        f.writeText("shader.xml", "<list/>");
        writeProgram(f, "gap");
        if (antialias) {
            // Taken from the window's own format, so that only the samples differ, and set before
            // show() creates the surface.
            QSurfaceFormat format = f.window->format();
            format.setSamples(4);
            f.window->setFormat(format);
        }
        f.show();

        // Without the glow: the window itself.
        f.window->scene->drawEffects = drawTurnedSquare;
        const QImage window = f.window->grabFramebuffer();
        RenderFixture::keep(window, antialias ? "antialias-window-on" : "antialias-window-off");
        if (antialias)
            EXPECT_GT(partlyCovered(window), 200);
        else
            EXPECT_EQ(partlyCovered(window), 0);

        // With the glow: the scene buffer, resolved into the sharpest level.
        composeGlow(f, GlowRenderer::Composition::OnePass, drawTurnedSquare);
        GlowRenderer &glow = f.window->renderer->glow;
        EXPECT_EQ(glow.multisample, antialias);
        // The separate scene target exists just for the multisampled case; without samples the
        // pointer stays null.
        EXPECT_EQ(glow.sceneTarget != nullptr, antialias);
        // glReadPixels reads the bound framebuffer, so the sharpest level is bound first;
        // composeGlow has already filled it.
        glow.buffers[0]->bind();
        // This picture is not flipped like the one in composeGlow: only pixels are counted, and
        // the count is the same upside down.
        QImage level(GlowRenderer::kGlowSizes[0], GlowRenderer::kGlowSizes[0], QImage::Format_RGBA8888);
        glReadPixels(0, 0, level.width(), level.height(), GL_RGBA, GL_UNSIGNED_BYTE, level.bits());
        // Gives the binding back to the window, so that later drawing does not end up in the glow
        // level.
        f.window->bindWindowTarget();
        RenderFixture::keep(level, antialias ? "antialias-glow-on" : "antialias-glow-off");
        if (antialias)
            EXPECT_GT(partlyCovered(level), 200);
        else
            EXPECT_EQ(partlyCovered(level), 0);
    }
}
