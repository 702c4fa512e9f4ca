// Effects drawn by the window's effect renderer in a real OpenGL context: a halo against the
// depth of a model in front of it, and one picture of each quad type from the default mod.
#include "support/RenderFixture.h"

#include "data/AttributeRepository.h"
#include "fx/EffectTable.h"
#include "model/CMyModel.h"
#include "render/COvModel.h"
#include "render/GameRenderer.h"
#include "render/effects/EffectRenderer.h"
#include "support/RecordingLog.h"

#include <QDir>
#include <QFile>
#include <QSurfaceFormat>

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cmath>
#include <functional>

namespace {

QString outputDirectory()
{
    const QString dir = qEnvironmentVariable("OV_BUILD_DIR", QDir::tempPath()) + "/test-output/effects";
    QDir().mkpath(dir);
    return dir;
}

// The view the scene was just drawn with, as the window hands it to the effects.
EffectView currentView(const COvGraphic &window, float effectTime)
{
    EffectView view;
    view.effectTime = effectTime;
    view.eye = window.camera.eye;
    view.center = window.camera.center;
    view.up = window.camera.up;
    glGetDoublev(GL_MODELVIEW_MATRIX, view.modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, view.projection);
    glGetIntegerv(GL_VIEWPORT, view.viewport);
    return view;
}

// The columns and rows that hold pixels brighter than `level` in every channel.
QRect brightArea(const QImage &image, int level)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > level && c.green() > level && c.blue() > level)
                area |= QRect(x, y, 1, 1);
        }
    return area;
}

// The model leaves only its depth: the halo alone shows in the picture.
void drawDepthOnly(const std::function<void()> &draw)
{
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    draw();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

int litPixels(const QImage &image)
{
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            lit += image.pixelColor(x, y).lightness() > 24;
    return lit;
}

} // namespace

TEST(EffectDrawing, AHaloHalfHiddenBehindAModelIsDrawnAtAQuarterOfItsSize)
{
    REQUIRE_DISPLAY();
    RenderFixture f;
    // A square in front of the halo's left half (depth only): its right edge projects onto
    // the halo's centre column, which an even window width puts on a pixel edge.
    CMyModel square;
    buildSquare(square, 0);
    f.writeModel("model/square.mdr", square);
    f.writeText("model.xml", "<models><model modelname=\"square\" sizehint=\"2.0\"/></models>");
    f.window->resize(640, 480);
    f.show();
    ASSERT_TRUE(f.window->readModelList(false));

    std::vector<GraphicEffectDefinition> defs(1);
    defs[0].type = 1;
    defs[0].radius = 0.5f;
    defs[0].durability = 100;
    defs[0].halosamplesize = 8;
    Random random(1);
    EffectTable table(random);
    table.definitions = [&](int n) { return n == 0 ? &defs[0] : nullptr; };
    const std::array<unsigned, EffectRenderer::kTextures> noTextures{};
    EffectRenderer renderer(table, noTextures);
    table.spawnEffect(0, CVec3(-1, 0, 0), CVec3());

    const auto frame = [&](bool hidden) {
        return f.render([&] {
            if (hidden)
                drawDepthOnly([&] { f.window->model(0)->draw(0, 0, 1.0f, -1.0f, 0.0f, 0, 0, 0, 1.0f, true, true); });
            renderer.draw(currentView(*f.window, 0.0f));
        });
    };
    const QImage whole = frame(false);
    const QImage half = frame(true);
    RenderFixture::keep(whole, "halo-whole");
    RenderFixture::keep(half, "halo-half-hidden");
    QDir().mkpath(outputDirectory());
    half.save(outputDirectory() + "/halo-half-hidden.png", "PNG");
    const QRect full = brightArea(whole, 200), quarter = brightArea(half, 200);
    ASSERT_GT(full.width(), 40);
    ASSERT_FALSE(quarter.isEmpty());
    EXPECT_NEAR(quarter.width(), full.width() / 4.0, 2.0);
    EXPECT_NEAR(quarter.height(), full.height() / 4.0, 2.0);
    EXPECT_NEAR(quarter.center().x(), full.center().x(), 1.5) << "drawn over the model, depth test off";

    // Hidden entirely: nothing is drawn.
    const QImage none = f.render([&] {
        drawDepthOnly([&] { f.window->model(0)->draw(0, 0, 1.0f, -1.0f, 0.0f, 0, 0, 0, 3.0f, true, true); });
        renderer.draw(currentView(*f.window, 0.0f));
    });
    EXPECT_TRUE(brightArea(none, 200).isEmpty());
}

// The game's window is multisampled when antialiasing is on; its depth cannot be read as it
// is and is resolved first. The halo's size tells what was read.
TEST(EffectDrawing, AMultisampledFrameIsResolvedBeforeAHaloReadsItsDepth)
{
    REQUIRE_DISPLAY();
    RenderFixture f;
    CMyModel square;
    buildSquare(square, 0);
    f.writeModel("model/square.mdr", square);
    f.writeText("model.xml", "<models><model modelname=\"square\" sizehint=\"2.0\"/></models>");
    QSurfaceFormat format = f.window->format();
    format.setSamples(4);
    f.window->setFormat(format);
    f.window->resize(640, 480);
    f.show();
    GLint samples = 0;
    f.window->bindWindowTarget();
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    if (samples == 0)
        GTEST_SKIP() << "no multisampled surface here";
    ASSERT_TRUE(f.window->readModelList(false));

    std::vector<GraphicEffectDefinition> defs(1);
    defs[0].type = 1;
    defs[0].radius = 0.5f;
    defs[0].durability = 100;
    defs[0].halosamplesize = 8;
    Random random(1);
    EffectTable table(random);
    table.definitions = [&](int n) { return n == 0 ? &defs[0] : nullptr; };
    const std::array<unsigned, EffectRenderer::kTextures> noTextures{};
    EffectRenderer renderer(table, noTextures);
    table.spawnEffect(0, CVec3(-1, 0, 0), CVec3());
    for (const bool hidden : {false, true}) {
        f.render([&] {
            if (hidden)
                drawDepthOnly([&] { f.window->model(0)->draw(0, 0, 1.0f, -1.0f, 0.0f, 0, 0, 0, 1.0f, true, true); });
            renderer.draw(currentView(*f.window, 0.0f));
        });
        ASSERT_EQ(renderer.lastQuads().size(), 1u);
        const auto &c = renderer.lastQuads()[0].corners;
        const float half = CVec3(c[0].x - c[2].x, c[0].y - c[2].y, c[0].z - c[2].z).length() / 2.0f / std::sqrt(2.0f);
        EXPECT_NEAR(half, hidden ? 0.5f / 4.0f : 0.5f, 1e-4f) << (hidden ? "half hidden" : "in the open");
    }
}

// One picture of each quad type, with the default mod's definitions and pictures.
TEST(EffectDrawing, EachTypeOfTheDefaultModDraws)
{
    REQUIRE_DISPLAY();
    RenderFixture f;
    const QString built = qEnvironmentVariable("OV_BUILD_DIR") + "/ov";
    ASSERT_TRUE(QFile::exists(built + "/geffect.xml"));
    QFile::link(built + "/geffect", f.dir.filePath("ov/geffect"));
    f.window->resize(640, 480);
    f.show();
    RecordingLog log;
    AttributeRepository repository(log, built);
    ASSERT_TRUE(repository.readGraphicEffects());
    f.window->loadEffectTextures();
    EffectTable &table = *f.window->effects;
    table.definitions = [&](int n) { return repository.graphicEffect(n); };
    EffectRenderer &renderer = *f.window->effectRenderer;

    for (unsigned type = 1; type <= 6; ++type) {
        SCOPED_TRACE(type);
        table.clear();
        int effect = -1;
        for (int n = 0; n < repository.graphicEffectCount() && effect < 0; ++n)
            if (repository.graphicEffect(n)->type == type && repository.graphicEffect(n)->durability >= 20)
                effect = n;
        ASSERT_GE(effect, 0);
        const GraphicEffectDefinition &d = *repository.graphicEffect(effect);
        const float extent = std::max({d.radius * std::max(d.size, d.size2), 2.0f * d.h, 1.0f});
        // Trails and ribbons are laid by a marker point moving along a curve; the others stand
        // at the origin, discs and beams pointing up and aside.
        std::function<void(int)> step = [](int) {};
        if (type == 2 || type == 6) {
            auto refs = std::make_shared<std::array<int, 1>>();
            refs->fill(-1);
            const std::vector<ModelMarkerPoint> point{{effect, CVec3(), CVec3(0, 0, 1)}};
            step = [&, refs, point, extent](int i) {
                EffectPlacement at;
                const float t = float(i) / 20.0f;
                at.position = CVec3(0, (t - 1.0f) * 6.0f * extent, std::sin(t * 3.0f) * 1.5f * extent);
                table.attachEffects(point, at, *refs);
            };
        } else {
            table.spawnEffect(effect, CVec3(), type == 5 ? CVec3(1, 0.6f, 0.4f) : CVec3(0.2f, 0.5f, 1));
        }
        f.window->setCamera(0, 0, 0, 0.9f, 0.35f, 7.0f * extent);
        int frames = 0;
        QImage image;
        for (; frames < 40; ++frames) {
            step(frames);
            image = f.render([&] {
                f.window->setCamera(0, 0, 0, 0.9f, 0.35f, 7.0f * extent);
                f.window->applyCamera();
                renderer.draw(currentView(*f.window, 1.0f));
            });
            // Spawned effects are shown young, laid ones once they have their length.
            if (type != 2 && type != 6 && frames >= 2)
                break;
        }
        image.save(outputDirectory() + QString("/type%1.png").arg(type), "PNG");
        EXPECT_GT(litPixels(image), 100) << "effect " << effect;
        int ofType = 0;
        for (const EffectQuad &q : renderer.lastQuads())
            ofType += q.type == int(type);
        EXPECT_GT(ofType, 0);
    }

    // The big explosion with everything that comes with it: shock wave, sparks, smoke.
    table.clear();
    table.spawnEffect(11, CVec3(), CVec3());
    for (int frame = 0; frame < 12; ++frame) {
        const QImage image = f.render([&] {
            f.window->setCamera(0, 0, 0, 0.9f, 0.35f, 90.0f);
            f.window->applyCamera();
            renderer.draw(currentView(*f.window, 3.0f));
        });
        if (frame == 11) {
            image.save(outputDirectory() + "/explosion.png", "PNG");
            EXPECT_GT(litPixels(image), 2000);
        }
    }
}
